// Scene 58, shaking loose: toys fall from the shelf at a tap, are dragged
// about on the rug and stay where they are let go; the rabbit ends the game.
// Depends on the controller base, the touch receivers, tweens and the audio
// service.
#include "games/58/manager_58.h"

#include "engine/engine.h"
#include "engine/resources.h"
#include "framework/audio_manager.h"
#include "framework/get_hand.h"

using engine::Object;

ENGINE_REGISTER_COMPONENT(Manager_58)

namespace {

void playFree(const char* path) {
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(engine::Engine::get().resources().audio(path), 0);
}

template <class Receiver>
void switchReceiver(Object* thing, bool on) {
  if (auto* r = thing->getComponent<Receiver>()) r->setEnabled(on);
}

}  // namespace

void Manager_58::describe(engine::TypeBuilder<Manager_58>& t) {
  t.field("kutuzi", &Manager_58::kutuzi).field("movein", &Manager_58::movein);
}

void Manager_58::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
}

void Manager_58::SetClick(Object* click) {
  if (!click) return;
  if (click->name() == kRabbitName) {
    click->setActive(false);
    if (Object* crying = kutuzi.get()) {
      crying->setActive(true);
      engine::shakeRotation(crying, kRestartDelay, engine::Vec3{0, 0, 10}, 8);
    }
    playFree(kCrySound);
    LateReplay(kRestartDelay);
    return;
  }
  if (click->name() == kBoardName) {
    click->setActive(false);
    return;
  }
  auto* drag = click->getComponent<GetMoveToPos>();
  if (drag && drag->enabled()) {
    click->setAsLastSibling();
    movein = true;
    return;
  }
  Fall(click);
}

// A tap while the toy is still falling starts the fall again from where it
// is, towards the same spot: the earlier fall is stopped rather than left to
// pull the toy back up after it has landed.
void Manager_58::Fall(Object* thing) {
  playFree(kFallSound);
  engine::killTweensOf(thing);
  engine::Ref<Object> handle(thing);
  engine::Vec3 floor{thing->anchoredPosition().x, kFloorY, thing->localPosition().z};
  engine::tweenLocalMove(thing, floor, kFallTime)
      .setEase(engine::Ease::Linear)
      .onComplete([handle] {
        Object* landed = handle.get();
        if (!landed) return;
        switchReceiver<GetMoveToPos>(landed, true);
        switchReceiver<GetClick>(landed, true);
        switchReceiver<GetClickAll>(landed, false);
      });
}

void Manager_58::MoveEnd(Object* click) {
  if (!movein) return;
  movein = false;
  if (click) click->setParent(object(), true);
}
