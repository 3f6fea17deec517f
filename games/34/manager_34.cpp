// Scene 34's animals and splashes: each animal's call and wiggle, its
// return to idling, and a splash that clears itself once both of its
// animations have ended. Depends on the controller base, AnimPlay,
// skeletal animation and the audio service.
#include "games/34/manager_34.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

using engine::Engine;
using engine::Object;

ENGINE_REGISTER_COMPONENT(Manager_34)
ENGINE_REGISTER_COMPONENT(Dongwu_34)
ENGINE_REGISTER_COMPONENT(Shuihua_34)

// --- Manager_34 ----------------------------------------------------------------

void Manager_34::describe(engine::TypeBuilder<Manager_34>& t) {
  t.field("shuihua", &Manager_34::shuihua);
}

// A missing template is logged once here and is not fatal: SetClick() then ignores taps on the
// water while the animals still answer.
void Manager_34::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  if (!shuihua)
    engine::logError("Manager_34 on {}: no splash template is set, so the water stays still",
                     engine::logQuoted(object()->path()));
}

// Anything without a Dongwu_34 counts as water. The early return is taken even when the animal
// ignores the tap, so tapping one that is still acting never makes a splash.
void Manager_34::SetClick(Object* click) {
  if (Dongwu_34* animal = click->getComponent<Dongwu_34>()) {
    animal->Click();
    return;
  }
  if (!shuihua) return;
  if (Object* splash = engine::instantiate(*shuihua, object())) {
    // The counter is read before it is raised, giving shuihua_0, shuihua_1 and so on, so names are
    // not reused after a splash has gone.
    splash->setName("shuihua_" + std::to_string(made_++));
    engine::Vec3 at = GameManager::Main().GetPos();
    splash->setAnchoredPosition({at.x, at.y});
    if (AudioManager* audio = AudioManager::Main())
      audio->AddPlay(Engine::get().resources().audio(kSplashSound), 0);
  }
}

// --- Dongwu_34 -----------------------------------------------------------------

void Dongwu_34::describe(engine::TypeBuilder<Dongwu_34>& t) {
  t.field("anim", &Dongwu_34::anim).field("canclick", &Dongwu_34::canclick);
}

void Dongwu_34::start() {
  canclick = true;
  if (anim)
    GameManager::Main().AnimPlay(anim, "hd", 0);
  else
    engine::logError("Dongwu_34 on {}: no animation is set; it only calls",
                     engine::logQuoted(object()->path()));
}

void Dongwu_34::Click() {
  if (!canclick) return;
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(Engine::get().resources().audio("Audio/34/" + object()->name()), 0);
  // The field itself is passed because AnimPlay swaps in a fresh copy of the armature's object; a
  // pointer kept from before the call would not follow it.
  if (anim) GameManager::Main().AnimPlay(anim, "dj", 1);
  // Cleared even when there is no animation; the next update() then sets it again, so the animal
  // can still call.
  canclick = false;
}

void Dongwu_34::update() {
  if (canclick) return;
  if (!anim) {
    canclick = true;  // nothing to wait for
    return;
  }
  // This wait ends only because "dj" is played once; a looped clip would leave the animal deaf to
  // taps for good.
  if (anim->isPlaying()) return;
  GameManager::Main().AnimPlay(anim, "hd", 0);
  canclick = true;
}

// --- Shuihua_34 ----------------------------------------------------------------

void Shuihua_34::describe(engine::TypeBuilder<Shuihua_34>& t) {
  t.field("me", &Shuihua_34::me).field("child", &Shuihua_34::child);
}

void Shuihua_34::start() {
  if (!me) me.reset(getComponent<engine::Armature>());
  if (engine::Armature* a = me.get()) a->play("hd", 1);
  if (engine::Armature* a = child.get()) a->play("hd", 1);
}

// An armature that is unset or gone counts as not playing, so a splash that has neither is removed
// at the first update. start() must have begun both clips before this check means anything.
void Shuihua_34::update() {
  bool playing = (me && me->isPlaying()) || (child && child->isPlaying());
  if (playing) return;
  // This component sits on a child, so destroying only its own object would leave the splash's
  // root behind.
  Object* splash = object()->parent();
  (splash ? splash : object())->destroy();
}
