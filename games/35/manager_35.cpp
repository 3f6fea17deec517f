// Scene 35's jumpers and watchers: jumps that repeat by themselves, one
// bump per jump at its landing, taps that restart a jump or call a bump
// off. Depends on the controller base, skeletal animation and the audio
// service.
#include "games/35/manager_35.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"

using engine::Engine;
using engine::Object;

ENGINE_REGISTER_COMPONENT(Manager_35)
ENGINE_REGISTER_COMPONENT(Dongwu_35)

// --- Manager_35 ----------------------------------------------------------------

void Manager_35::describe(engine::TypeBuilder<Manager_35>& t) {
  t.field("redjump", &Manager_35::redjump)
      .field("bluejump", &Manager_35::bluejump)
      .field("redtime", &Manager_35::redtime)
      .field("bluetime", &Manager_35::bluetime);
}

void Manager_35::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
}

// The controller's two flags are passed by reference because Click() writes to them; an object
// without a Dongwu_35 is ignored.
void Manager_35::SetClick(Object* click) {
  if (Dongwu_35* animal = click->getComponent<Dongwu_35>()) animal->Click(redjump, bluejump);
}

// --- Dongwu_35 -----------------------------------------------------------------

void Dongwu_35::describe(engine::TypeBuilder<Dongwu_35>& t) {
  t.field("m", &Dongwu_35::m)
      .field("waittime", &Dongwu_35::waittime)
      .field("jumppos", &Dongwu_35::jumppos)
      .field("peng", &Dongwu_35::peng)
      .field("pos", &Dongwu_35::pos)
      .field("anim", &Dongwu_35::anim)
      .field("red", &Dongwu_35::red)
      .field("gojump", &Dongwu_35::gojump);
}

// Missing parts are only reported; the other methods check for them again and carry on without.
void Dongwu_35::start() {
  if (!anim)
    engine::logError("Dongwu_35 on {}: no animation is set, so it stands still",
                     engine::logQuoted(object()->path()));
  if (gojump && !m)
    engine::logError("Dongwu_35 on {}: no controller is set, so it never lands with a bump",
                     engine::logQuoted(object()->path()));
}

// `time` is the moment of landing, not a duration: at now() = 10 with a waittime of 0.6 it becomes
// 10.6. Calling this in mid-jump moves the landing later, so the interrupted jump gives no bump of
// its own.
void Dongwu_35::Jump(bool& jump, float& time) {
  if (anim) anim->play("tiao", 1);
  jump = true;
  time = now() + waittime;
}

void Dongwu_35::Click(bool& redjump, bool& bluejump) {
  if (anim) anim->object()->setLocalPosition(pos);
  // The flag belongs to the colour, not to the animal, so a tap on a watcher reaches the pending
  // bump of the jumper with the same `red` value.
  bool& jump = red ? redjump : bluejump;
  float unset = 0;  // no controller: nothing is timed
  float& time = !m ? unset : red ? m->redtime : m->bluetime;
  if (gojump) {
    Jump(jump, time);
    return;
  }
  if (anim) anim->play("hd", 0);
  // This calls the bump off: update() looks at the flag before the time, so the zero written next
  // cannot set one off.
  jump = false;
  time = 0;
  Engine& e = Engine::get();
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(
        e.resources().audio("Audio/Hit/" + std::to_string(e.randomInt(1, kTapSounds + 1))), 0);
}

// Only jumpers with a controller go further. A finished clip starts the next jump before the
// landing is checked, so waittime must be shorter than the clip; otherwise each new jump pushes
// the landing on and no bump ever comes.
void Dongwu_35::update() {
  if (!gojump || !m) return;
  bool& jump = red ? m->redjump : m->bluejump;
  float& time = red ? m->redtime : m->bluetime;
  if (anim && !anim->isPlaying()) Jump(jump, time);
  if (jump && now() >= time) {
    Peng();
    // Without this the bump would repeat in every frame after the landing time.
    jump = false;
  }
}

// The sound comes first and needs neither template nor parent, so a landing is heard even when no
// picture can be made.
void Dongwu_35::Peng() {
  Engine& e = Engine::get();
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(e.resources().audio(kBumpSound), 0);
  Object* parent = object()->parent();
  if (!peng || !parent) return;
  if (Object* bump = engine::instantiate(*peng, parent)) {
    bump->setName("peng_" + std::to_string(made_++));
    // The bump is a sibling of the animal and takes over jumppos's anchored position unchanged, so
    // both need the same anchoring to coincide. With no jumppos it stays where the template puts
    // it.
    if (Object* at = jumppos.get()) bump->setAnchoredPosition(at->anchoredPosition());
    bump->destroy(kBumpLife);
  }
}
