// Scene 21's rules on top of the painting surface: the nozzle below the
// hand, the hum while dust goes, the twinkle at the end. Depends on the
// audio service and the bursts.
#include "games/21/drow_21.h"

#include "engine/engine.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

ENGINE_REGISTER_COMPONENT(Drow_21)

void Drow_21::start() {
  DrowLine::start();
  hum_ = engine::Engine::get().resources().audio("Audio/21/1");
  // Whatever the last scene left on the main source would drown the hum.
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
}

engine::Vec2 Drow_21::GetPenPos() {
  return DrowLine::GetPenPos() + kNozzle;
}

engine::Rect Drow_21::GrabArea(engine::Object& piece) {
  engine::Rect r = DrowLine::GrabArea(piece);
  if (&piece == pen.get()) r.h *= kBodyShare;  // the rectangle's origin is its bottom
  return r;
}

void Drow_21::update() {
  DrowLine::update();
  if (StrokeEnds())
    if (AudioManager* audio = AudioManager::Main()) audio->Stop(hum_);
}

void Drow_21::dragin() {
  if (AudioManager* audio = AudioManager::Main()) audio->Play(hum_, AudioMode::always, 0);
}

void Drow_21::win() {
  GameManager::Main().Lizi(::Lizi::buling, object(), object()->worldPosition(), 3);
  if (AudioManager* audio = AudioManager::Main()) audio->Stop(hum_);
  LateReplay(4.5f);
}
