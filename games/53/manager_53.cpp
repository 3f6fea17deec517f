// Scene 53, whack-a-mole: the swing on every touch, the hit handed to the
// touched hole, and each hole's own timing of its mole.
// Depends on the controller base, the audio service, the game state and the
// armature module.
#include "games/53/manager_53.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

using engine::Object;

// Each Dishu_53 runs its own clock: update() brings the mole up, opens the time for a hit and
// schedules both its end and the next coming out. Manager_53 passes a touch to the hole's Click()
// and counts a win only when that returns true. The swing sound is polled apart from this, so a
// miss sounds too.
ENGINE_REGISTER_COMPONENT(Manager_53)
ENGINE_REGISTER_COMPONENT(Dishu_53)

namespace {

void playSound(const std::string& clip) {
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(engine::Engine::get().resources().audio(clip), 0);
}

}  // namespace

// --- Manager_53 --------------------------------------------------------------------

void Manager_53::describe(engine::TypeBuilder<Manager_53>&) {}

void Manager_53::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  screensetsize = kReferenceScreen;
}

void Manager_53::SetClick(Object* click) {
  if (!click) return;
  Dishu_53* hole = click->getComponent<Dishu_53>();
  if (hole && hole->Click()) Win();
}

void Manager_53::FatherUpdate() {
  if (GameManager::Main().GetClick()) playSound(kSwingSound);
}

// --- Dishu_53 ----------------------------------------------------------------------

void Dishu_53::describe(engine::TypeBuilder<Dishu_53>& t) {
  t.field("anim", &Dishu_53::anim)
      .field("waittime", &Dishu_53::waittime)
      .field("canclick", &Dishu_53::canclick)
      .field("uppos", &Dishu_53::uppos)
      .field("downpos", &Dishu_53::downpos)
      .method("Cantclick", &Dishu_53::Cantclick);
}

void Dishu_53::start() {
  engine::Engine& e = engine::Engine::get();
  waittime = now() + e.randomFloat(kFirstWait[0], kFirstWait[1]);
  if (!anim) {
    engine::logError("Dishu_53 on {}: no mole (anim) is set, so none comes up",
                     engine::logQuoted(object()->path()));
    return;
  }
  Object* mole = anim->object();
  // The scene places the mole in its out position, and start() takes that as uppos before lowering
  // it. update() relies on this having run.
  uppos = mole->localPosition();
  downpos = uppos - engine::Vec3(0, kDown, 0);
  mole->setLocalPosition(downpos);
}

void Dishu_53::update() {
  if (!anim || now() < waittime) return;
  engine::Engine& e = engine::Engine::get();
  anim->object()->setLocalPosition(uppos);
  anim->play("chu", 1);
  playSound(kUpSound);
  canclick = true;
  // The shortest wait, 3 s, is longer than the 2 s of kHittable, so Cantclick ends one coming out
  // before the next begins.
  waittime = now() + e.randomFloat(kNextWait[0], kNextWait[1]);
  invoke("Cantclick", kHittable);
}

bool Dishu_53::Click() {
  if (!canclick) return false;
  if (anim) anim->play("da", 1);
  // The upper bound is exclusive, so this picks clip 1 or 2; clip 3 is the swing.
  playSound("Audio/53/" + std::to_string(engine::Engine::get().randomInt(1, 3)));
  // Cleared at once, so a second tap returns false; the Cantclick still to come then changes
  // nothing.
  canclick = false;
  return true;
}
