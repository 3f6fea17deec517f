// The generic sound board: the wiggles, the buttons and the controller.
// Depends on the engine's tweens, routines and resources, the game state
// and the audio service.
#include "framework/sing.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

// A tap reaches Sing::SetClick, which passes it to the Song on the tapped object. song() then
// plays the clip, starts a Wiggle and sets needback, which a routine clears after kSongBusyTime.
// Busy flag and wiggle handle belong to each Song, but the main audio source is shared, so buttons
// wiggle independently while their sounds replace one another.
ENGINE_REGISTER_COMPONENT(Song)
ENGINE_REGISTER_COMPONENT(Sing)

namespace {

constexpr int kVibrato = 10;
constexpr float kRandomness = 90;
constexpr float kScaleStrength = 0.25f;
constexpr float kPositionStrength = 10;
constexpr float kRotationStrength = 15;

}  // namespace

engine::TweenHandle Wiggle(engine::Object* button, ClcikType type, engine::TweenHandle last) {
  // Runs before the null check, so the old shake is finished even when there is no button to
  // shake.
  last.kill(/*complete=*/true);
  if (!button) return {};
  switch (type) {
    case ClcikType::Position:
      return engine::shakePosition(button, kSongBusyTime, kPositionStrength, kVibrato, kRandomness,
                                   /*snapping=*/false, /*fadeOut=*/true);
    case ClcikType::Rotation:
      return engine::shakeRotation(button, kSongBusyTime, engine::Vec3{0, 0, kRotationStrength},
                                   kVibrato, kRandomness, /*fadeOut=*/true);
    // Shares the default, so a value outside the enum still shakes the scale.
    case ClcikType::Scale:
    default:
      return engine::shakeScale(button, kSongBusyTime, kScaleStrength, kVibrato, kRandomness,
                                /*fadeOut=*/true);
  }
}

void StopMainSource() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
}

// --- Song --------------------------------------------------------------------------

void Song::describe(engine::TypeBuilder<Song>& t) {
  t.field("clickType", &Song::clickType)
      .field("needback", &Song::needback)
      .method("song", &Song::song);
}

std::string Song::soundPath() const {
  return "Audio/" + object()->name();
}

void Song::song() {
  if (needback) return;
  engine::logDebug("{} is song", object()->name());
  if (AudioManager* audio = AudioManager::MainOrMake())
    audio->Play(engine::Engine::get().resources().audio(soundPath()), AudioMode::now, 0);
  // The wiggle lasts as long as the busy time, so the old one may still be in its last frame here;
  // passing its handle lets Wiggle finish it first.
  wiggle_ = Wiggle(object(), clickType, wiggle_);
  needback = true;
  startRoutine(GameManager::Wait(kSongBusyTime, [this] { needback = false; }));
}

void Song::onDisable() {
  needback = false;
}

// --- Sing --------------------------------------------------------------------------

void Sing::start() {
  StopMainSource();
}

void Sing::SetClick(engine::Object* click) {
  if (!click) return;
  // A tapped object without a Song is ignored.
  if (Song* s = click->getComponent<Song>()) s->song();
}
