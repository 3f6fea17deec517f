// Scene 56's bars, their floating notes and the controller.
// Depends on the engine's UI, tweens and templates, the game state, the
// audio service and the sound board's wiggle.
#include "games/56/sing_56.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

// Turns a tap on a bar into a sound, a wiggle and a rising note picture. Sing_56 receives the tap
// and hands it to the tapped bar's Song_56, which does the rest in song(). Each bar holds its own
// needback flag, so a busy bar doesn't hold up its neighbours.
ENGINE_REGISTER_COMPONENT(Song_56)
ENGINE_REGISTER_COMPONENT(Sing_56)

using engine::Object;

void Song_56::describe(engine::TypeBuilder<Song_56>& t) {
  t.field("clickType", &Song_56::clickType)
      .field("yinfu", &Song_56::yinfu)
      .field("needback", &Song_56::needback)
      .method("song", &Song_56::song)
      .method("Back", &Song_56::Back);
}

std::string Song_56::soundPath() const {
  return "Audio/56/" + object()->name();
}

void Song_56::song() {
  if (needback) return;
  engine::logDebug("{} is song", object()->name());
  if (AudioManager* audio = AudioManager::MainOrMake())
    audio->AddPlay(engine::Engine::get().resources().audio(soundPath()), AudioMode::now, 0);
  wiggle_ = Wiggle(object(), clickType, wiggle_);
  // Set before the template check below, so a bar without a note picture still rests between taps
  // and is still freed by Back.
  needback = true;
  invoke("Back", kSongBusyTime);

  if (!yinfu) return;  // a missing template was logged by the resources
  Object* note = engine::instantiate(*yinfu, object()->parent());
  if (!note) return;
  note->setName(kNoteName);
  engine::Vec2 from = note->anchoredPosition();
  // The note is destroyed 1 s into this 5 s path, so it never reaches kRiseTo.
  engine::tweenLocalMove(note, {from.x, kRiseTo, note->localPosition().z}, kRiseTime);
  if (auto* image = note->getComponent<engine::Image>()) {
    // The callback runs a second later, when the note may already be gone; the Ref then gives null
    // and nothing is destroyed twice.
    engine::Ref<Object> ref(note);
    engine::tweenAlpha(image, 0, kFadeTime).onComplete([ref] {
      if (Object* o = ref.get()) o->destroy();
    });
  } else {
    engine::logWarningOnce("Song_56 on {}: its note has no Image to fade; it goes after {} s",
                           engine::logQuoted(object()->path()), kFadeTime);
    note->destroy(kFadeTime);
  }
}

void Song_56::Back() {
  needback = false;
}

void Sing_56::start() {
  screensetsize = kBoardSize;
  StopMainSource();
}

void Sing_56::SetClick(Object* click) {
  if (!click) return;
  if (Song_56* s = click->getComponent<Song_56>()) s->song();
}
