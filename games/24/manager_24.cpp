// Scene 24, mowing: the mower's motor and animation while it is held, tufts
// turning into cut grass, and the end once every tuft is cut. Depends on the
// controller base, the audio service, the animator, scene copies and physics.
#include "games/24/manager_24.h"

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "framework/audio_manager.h"

using engine::Object;

ENGINE_REGISTER_COMPONENT(Manager_24)
ENGINE_REGISTER_COMPONENT(Cao_24)

namespace {

void setMowing(Object* mower, bool on) {
  if (auto* animator = mower->getComponent<engine::Animator>()) animator->setBool("b", on);
}

}  // namespace

void Manager_24::describe(engine::TypeBuilder<Manager_24>& t) {
  t.field("cao", &Manager_24::cao);
}

void Manager_24::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
}

void Manager_24::SetClick(Object* click) {
  setMowing(click, true);
  if (AudioManager* audio = AudioManager::Main())
    audio->Play(engine::Engine::get().resources().audio(kMowerSound), AudioMode::now, 0);
}

void Manager_24::MoveEnd(Object* click) {
  setMowing(click, false);
  if (AudioManager* audio = AudioManager::Main())
    audio->Stop(engine::Engine::get().resources().audio(kMowerSound));
}

void Manager_24::FatherUpdate() {
  if (maxnumber == nownumber && !iswin) {
    Win();
    LateReplay(1);
  }
}

// --- Cao_24 -----------------------------------------------------------------------

Manager_24* Cao_24::manager() const {
  Object* parent = object()->parent();
  return parent ? parent->getComponent<Manager_24>() : nullptr;
}

void Cao_24::start() {
  if (Manager_24* m = manager())
    ++m->maxnumber;
  else
    engine::logError("Cao_24 on {}: its parent has no Manager_24, so cutting it counts for nothing",
                     engine::logQuoted(object()->path()));
}

void Cao_24::onTriggerEnter2D(engine::Collider2D&) {
  // A tuft already cut is never counted again, whatever else touches it.
  if (object()->destroyed()) return;
  Object* parent = object()->parent();
  if (Manager_24* m = manager()) {
    ++m->nownumber;
    if (m->cao)
      if (Object* cut = engine::instantiate(*m->cao, parent))
        cut->setWorldPosition(object()->worldPosition());
  }
  object()->destroy();
}
