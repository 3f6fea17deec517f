// Scene 01's rules on top of the painting surface: the cat's three faces,
// its sounds and the bouncing reward. Depends on the audio service and tweens.
#include "games/01/drow_01.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/tween.h"
#include "framework/audio_manager.h"

ENGINE_REGISTER_COMPONENT(Drow_01)

void Drow_01::describe(engine::TypeBuilder<Drow_01>& t) {
  t.field("cat", &Drow_01::cat)
      .field("xigualian", &Drow_01::xigualian)
      .field("happy", &Drow_01::happy)
      .field("eat", &Drow_01::eat)
      .field("sad", &Drow_01::sad);
}

void Drow_01::start() {
  DrowLine::start();
  // Looked up once: dragin runs for every texel the spoon clears.
  auto& res = engine::Engine::get().resources();
  hello_ = res.audio("Audio/1/1");
  munch_ = res.audio("Audio/1/2");
  yum_ = res.audio("Audio/1/3");
  if (AudioManager* audio = AudioManager::Main()) audio->Play(hello_, AudioMode::now, 0);
}

void Drow_01::update() {
  DrowLine::update();
  engine::Image* face = cat.get();
  if (!face) return;
  float t = now();
  // Fed up, the cat beams for as long as its reward plays.
  const auto& shown = isEndEraser      ? happy
                      : happytime >= t ? (std::fmod(t, 0.25f) >= 0.125f ? happy : eat)
                                       : sad;
  if (face->sprite != shown) face->sprite = shown;
}

void Drow_01::dragin() {
  happytime = now() + 0.5f;
  // "always" leaves the munching running; it starts again once it has ended.
  if (AudioManager* audio = AudioManager::Main()) audio->Play(munch_, AudioMode::always, 0);
}

void Drow_01::win() {
  if (AudioManager* audio = AudioManager::Main()) audio->AddPlay(yum_, 0);
  if (engine::Object* reward = xigualian.get()) {
    reward->setActive(true);
    if (engine::Object* bounce = reward->child(0))
      engine::tweenScale(bounce, 1.25f, 0.2f)
          .setEase(engine::Ease::Linear)
          .setLoops(-1, engine::LoopKind::Yoyo);
  }
  LateReplay(1);
}
