// Scene 16, flowers: the tap gate, the bloom with its note and sparkle, the
// face's turns and the end. Depends on the controller base, the game
// state, the audio service and tweens.
#include "games/16/manager_16.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

using engine::Object;

// Turns each accepted tap into one step through the flowers, with index as the only record of
// progress. It picks the flower, its note and the face's look, and moves on at the end of
// SetClick. When it reaches the child count, the round is won and the restart is requested.
ENGINE_REGISTER_COMPONENT(Manager_16)

void Manager_16::describe(engine::TypeBuilder<Manager_16>& t) {
  t.field("face", &Manager_16::face).field("flowwer", &Manager_16::flowwer);
}

int Manager_16::flowers() const {
  Object* f = flowwer.get();
  return f ? static_cast<int>(f->childCount()) : 0;
}

void Manager_16::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  if (!flowwer)
    engine::logError("Manager_16 on {}: no flowwer is set, so nothing blooms",
                     engine::logQuoted(object()->path()));
}

void Manager_16::SetClick(Object*) {
  // Without flowwer the count is 0, so this returns before flowwer is used below.
  if (index >= flowers() || iswin || !canclick) return;
  canclick = false;
  // The pause outlasts the 0.45 s bloom, so one flower is fully grown before the next can start.
  startRoutine(GameManager::Wait(kPause, [this] { canclick = true; }));

  Object* flower = flowwer->child(static_cast<size_t>(index));
  flower->setActive(true);
  // With from(), 0.2 is the starting scale and the flower grows to the scale it has in the scene.
  engine::tweenScale(flower, 0.2f, kBloomSeconds).setEase(engine::Ease::OutBack).from();
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(engine::Engine::get().resources().audio("Audio/16/" + std::to_string(index + 1)),
                   0);
  GameManager::Main().Lizi(::Lizi::xiao, object(), flower->worldPosition(), 1);

  if (Object* f = face.get()) {
    // Even steps show child 0 and odd ones child 1: the fourth flower, index 3, shows child 1 and
    // hides child 0.
    const size_t shown = static_cast<size_t>(index % 2);
    if (Object* c = f->child(shown)) c->setActive(true);
    if (Object* c = f->child(1 - shown)) c->setActive(false);
    if (index == 0)
      if (Object* c = f->child(2)) c->setActive(false);
  }

  if (++index == flowers()) {
    Win();
    LateReplay(1);
  }
}
