// Scene 40's characters and their controller.
// Depends on the engine's armatures, the game state and the audio service.
#include "games/40/sing_40.h"

#include "engine/log.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/sing.h"

ENGINE_REGISTER_COMPONENT(Song_40)
ENGINE_REGISTER_COMPONENT(Sing_40)

void Song_40::describe(engine::TypeBuilder<Song_40>& t) {
  t.field("audio", &Song_40::audio).field("anim", &Song_40::anim).method("Click", &Song_40::Click);
}

void Song_40::start() {
  if (!anim) {
    engine::logError("Song_40 on {}: no anim; the character cannot dance",
                     engine::logQuoted(object()->path()));
    return;
  }
  if (anim->clipDuration("hd") < 0) {
    // Restarting a loop that is not there would copy the character every frame.
    engine::logError("Song_40 on {}: its character has no clip \"hd\"; it stands still",
                     engine::logQuoted(object()->path()));
    return;
  }
  GameManager::Main().AnimPlay(anim, "hd", 0);
}

void Song_40::update() {
  engine::Armature* a = anim.get();
  if (!a || a->isPlaying() || a->clipDuration("hd") < 0) return;
  GameManager::Main().AnimPlay(anim, "hd", 0);
}

void Song_40::Click() {
  if (anim) GameManager::Main().AnimPlay(anim, "dj", 1);
  if (AudioManager* service = AudioManager::MainOrMake()) {
    service->Stop(audio);
    service->AddPlay(audio, 0);
  }
}

void Sing_40::start() {
  StopMainSource();
}

void Sing_40::SetClick(engine::Object* click) {
  if (!click) return;
  if (Song_40* s = click->getComponent<Song_40>()) s->Click();
}
