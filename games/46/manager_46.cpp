// Scene 46, the egg and the pan: the crack, the break into the pan, the
// frying tap with its random face. Depends on the controller base, the
// audio service, the game state's routines, the animator and the armature.
#include "games/46/manager_46.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

using engine::Object;

ENGINE_REGISTER_COMPONENT(Manager_46)

namespace {

void playMain(const char* path) {
  if (AudioManager* audio = AudioManager::Main())
    audio->Play(engine::Engine::get().resources().audio(path), AudioMode::now, 0);
}

}  // namespace

void Manager_46::describe(engine::TypeBuilder<Manager_46>& t) {
  t.field("biaoqings", &Manager_46::biaoqings)
      .field("biaoqin", &Manager_46::biaoqin)
      .field("anim", &Manager_46::anim)
      .field("uanim", &Manager_46::uanim)
      .field("canclick", &Manager_46::canclick)
      .field("haveegg", &Manager_46::haveegg)
      .field("isclick", &Manager_46::isclick)
      .method("Canclick", &Manager_46::Canclick);
}

void Manager_46::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  // Dropping empty entries once here means the random pick in SetClick can't land on a missing
  // face.
  std::erase(biaoqings, nullptr);
}

void Manager_46::SetClick(Object* click) {
  // The lock covers egg and pan alike, so no tap gets through during a crack or a break.
  if (!canclick || !click) return;
  const std::string& name = click->name();
  // After the frying tap `iswin` is set, so another pan tap skips this branch and ends at the name
  // check below.
  if (!iswin && haveegg && name == "guo") {
    if (anim) anim->play("jiandan");
    playMain(kFrySound);
    if (biaoqin && !biaoqings.empty()) {
      biaoqin->sprite = biaoqings[static_cast<size_t>(
          engine::Engine::get().randomInt(0, static_cast<int>(biaoqings.size())))];
      biaoqin->object()->setActive(true);
    }
    LateReplay(kRestartAfter);
    return;
  }
  if (name != "dan") return;
  if (isclick) {
    if (uanim) uanim->play("dj2", 1);
    playMain(kCrackSound);
    // The wait can outlast this component, so the callback holds a Ref and checks it before
    // touching anything.
    engine::Ref<Manager_46> self(this);
    startRoutine(GameManager::Wait(kInThePan, [self] {
      if (!self) return;
      if (self->uanim) self->uanim->object()->setActive(false);
      if (self->anim) self->anim->play("dan");
    }));
    canclick = false;
    // Set 0.8 s before the egg shows in the pan. The 1.1 s lock hides that gap, so kBreakBusy has
    // to stay longer than kInThePan, or the pan could fry an egg that has not landed.
    haveegg = true;
    invoke("Canclick", kBreakBusy);
  } else {
    if (uanim) uanim->play("dj1", 1);
    playMain(kCrackSound);
    canclick = false;
    isclick = true;
    // Canclick is called by name, so the string must match the one registered in describe(). The
    // next egg tap after that finds `isclick` set and takes the break branch.
    invoke("Canclick", kCrackBusy);
  }
}
