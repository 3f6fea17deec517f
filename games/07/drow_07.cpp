// Scene 07's part of the changing pictures: its hello, the twinkle on the
// peeled fruit, and each fruit's threshold and name. Depends on the audio
// service and the bursts.
#include "games/07/drow_07.h"

#include "engine/engine.h"
#include "engine/resources.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

ENGINE_REGISTER_COMPONENT(Drow_07)

namespace {

struct Fruit {
  float rate;
  const char* name;  // the sound added as it comes in
};
// By holder index; a holder past the table keeps the last threshold.
constexpr Fruit kFruits[] = {
    {69, "Audio/7/3"}, {70, "Audio/7/l"}, {74, "Audio/7/2"}, {64, "Audio/7/h"}};
constexpr int kFruitCount = static_cast<int>(std::size(kFruits));

void add(const char* clip) {
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(engine::Engine::get().resources().audio(clip), 0);
}

}  // namespace

void Drow_07::describe(engine::TypeBuilder<Drow_07>& t) {
  t.field("shuoguo", &Drow_07::holders).field("guopi", &Drow_07::covers);
}

void Drow_07::start() {
  DrowChange::start();
  if (AudioManager* audio = AudioManager::Main())
    audio->Play(engine::Engine::get().resources().audio(kHello), AudioMode::now, 0);
}

std::optional<float> Drow_07::rateFor(int index) const {
  if (index < 0 || index >= kFruitCount) return std::nullopt;
  return kFruits[index].rate;
}

void Drow_07::winOwn() {
  engine::RawImage* cover = uiTex.get();
  engine::Object* at = cover ? cover->object() : object();
  GameManager::Main().Lizi(::Lizi::buling, object(), at->worldPosition(), 2);
}

void Drow_07::changeOwn() {
  if (range >= 0 && range < kFruitCount) add(kFruits[range].name);
  add(kPeelOn);
}
