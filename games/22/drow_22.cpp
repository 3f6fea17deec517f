// Scene 22's part of the changing pictures: the twinkle in the middle, the
// hiss that stops at the win, and each piece's threshold. Depends on the
// audio service and the bursts.
#include "games/22/drow_22.h"

#include "engine/engine.h"
#include "engine/resources.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

ENGINE_REGISTER_COMPONENT(Drow_22)

namespace {

// By holder index; a holder past the table keeps the last threshold.
constexpr float kRates[] = {24, 29.5f, 27.5f};
constexpr int kRateCount = static_cast<int>(std::size(kRates));

}  // namespace

void Drow_22::describe(engine::TypeBuilder<Drow_22>& t) {
  t.field("yifu", &Drow_22::holders).field("zhezhou", &Drow_22::covers);
}

void Drow_22::start() {
  DrowChange::start();
  if (engine::Object* iron = pen.get()) penpos = iron->worldPosition();
}

engine::Vec2 Drow_22::GetChange(engine::Vec2 p) {
  return {p.x, p.y + (poschange - 1) * -150.f};
}

std::optional<float> Drow_22::rateFor(int index) const {
  if (index < 0 || index >= kRateCount) return std::nullopt;
  return kRates[index];
}

void Drow_22::winOwn() {
  GameManager::Main().Lizi(::Lizi::buling, object(), {0, 0, 0}, 2);
  if (AudioManager* audio = AudioManager::Main()) audio->Stop(working_);
}

void Drow_22::changeOwn() {
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(engine::Engine::get().resources().audio(kSlide), 0);
}
