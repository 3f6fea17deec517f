// Scene 12, the frog and the insects: sending the insects, the tap's ray and
// the tongue, the open mouth, and an insect eaten or flown off with its
// buzz. Depends on the controller base, the audio service, tweens, scene
// copies, 3D ray casts and 2D triggers.
#include "games/12/manager_12.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "engine/tween.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

using engine::Engine;
using engine::Object;
using engine::Vec3;

ENGINE_REGISTER_COMPONENT(Manager_12)
ENGINE_REGISTER_COMPONENT(Chongzi_12)

namespace {

constexpr const char* kInsect1 = "Prefab/11-chichongzi/1chongzi1";
constexpr const char* kInsect2 = "Prefab/11-chichongzi/2chongzi2";

}  // namespace

// --- Manager_12 ------------------------------------------------------------------

void Manager_12::describe(engine::TypeBuilder<Manager_12>& t) {
  t.field("waittime", &Manager_12::waittime);
  t.field("chongzi", &Manager_12::chongzi);
  t.field("range", &Manager_12::range);
  t.field("zui", &Manager_12::zui);
  t.field("shetou", &Manager_12::shetou);
  t.field("zuitime", &Manager_12::zuitime);
}

void Manager_12::start() {
  Engine& e = Engine::get();
  waittime = now() + e.randomFloat(kNextLow, kNextHigh);
  if (zui && zui->childCount() > 0)
    shetou.reset(zui->child(0));
  else
    engine::logErrorOnce("Manager_12 on {}: no mouth with a tongue, so taps catch nothing",
                         engine::logQuoted(object()->path()));
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  if (zui) zui->setActive(false);
}

void Manager_12::FatherUpdate() {
  if (now() > waittime) {
    Zhaochongzi();
    waittime = now() + Engine::get().randomFloat(kNextLow, kNextHigh);
  }
  if (zui) {
    const bool open = now() <= zuitime;
    if (zui->activeSelf() != open) zui->setActive(open);
  }
}

void Manager_12::Zhaochongzi() {
  Engine& e = Engine::get();
  range = e.randomInt(0, 2);
  const char* path = range == 1 ? kInsect2 : kInsect1;
  auto templ = e.resources().templ(path);
  if (!templ) return;  // logged once by the resources
  Object* o = engine::instantiate(*templ, object());
  if (!o) return;  // the template's problem is logged by the loader
  o->setName(range == 1 ? "2" : "1");
  auto* insect = o->getComponent<Chongzi_12>();
  if (!insect) {
    engine::logErrorOnce("Manager_12: {} has no Chongzi_12, so it stays where it is made", path);
    o->destroy();
    return;
  }
  chongzi.reset(insect);
  insect->Setheight(e.randomInt(200, 500));
  insect->SetSpeed(e.randomInt(3, 8));
  if (e.randomInt(0, 2) == 1)
    insect->SetRight();
  else
    insect->Setleft();
}

void Manager_12::SetClick(Object*) {
  Engine& e = Engine::get();
  ray = engine::screenPointToRay(e, pointerScreenPosition());
  std::optional<engine::RaycastHit> met = engine::raycast(e, ray);
  if (!met) return;  // a miss leaves the mouth shut and the tongue as it was
  hit = *met;
  zuitime = now() + kMouthOpen;
  if (shetou) {
    // The tongue's up axis towards the point met, in the plane of the screen.
    const Vec3 from = shetou->worldPosition();
    const float dx = hit.point.x - from.x, dy = hit.point.y - from.y;
    if (dx != 0 || dy != 0) {
      // The mouth and the frog are not turned, so the local turn is the world's.
      Vec3 euler = shetou->localEuler();
      euler.z = std::atan2(dy, dx) * 180 / 3.14159265f - 90;
      shetou->setLocalEuler(euler);
    }
  }
  // Shown at once, so the tongue meets the insects in this frame's physics.
  if (zui && !zui->activeSelf()) zui->setActive(true);
}

void Manager_12::win() {
  Win();
}

// --- Chongzi_12 ------------------------------------------------------------------

void Chongzi_12::describe(engine::TypeBuilder<Chongzi_12>& t) {
  t.field("manager", &Chongzi_12::manager);
  t.field("height", &Chongzi_12::height);
  t.field("speed", &Chongzi_12::speed);
}

void Chongzi_12::start() {
  Object* parent = object()->parent();
  manager.reset(parent ? parent->getComponent<Manager_12>() : nullptr);
  if (!manager)
    engine::logErrorOnce("Chongzi_12 on {}: its parent has no Manager_12",
                         engine::logQuoted(object()->path()));
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(Engine::get().resources().audio("Audio/12/" + object()->name()), 0);
}

void Chongzi_12::onDestroy() {
  if (AudioManager* audio = AudioManager::Main())
    audio->Stop(Engine::get().resources().audio("Audio/12/" + object()->name()));
}

void Chongzi_12::cross(float from, float to) {
  Object* o = object();
  o->setLocalPosition({from, static_cast<float>(height), 0});
  engine::Ref<Object> self(o);
  engine::tweenLocalMove(o, {to, static_cast<float>(height), 0}, static_cast<float>(speed))
      .setEase(engine::Ease::Linear)
      .onComplete([self] {
        if (self) self->destroy();
      });
}

void Chongzi_12::Setleft() {
  cross(kLeftStart, kLeftEnd);
}

void Chongzi_12::SetRight() {
  object()->setLocalEuler({0, 180, 0});
  cross(kRightStart, kRightEnd);
}

void Chongzi_12::SetDead() {
  if (object()->destroyed()) return;  // eaten once, never again
  if (manager) manager->win();
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(Engine::get().resources().audio(Manager_12::kEatenSound), 0);
  object()->destroy();
}

void Chongzi_12::onTriggerEnter2D(engine::Collider2D& other) {
  // Only the tongue eats: two insects crossing each other's path fly on.
  if (other.getComponent<Chongzi_12>()) return;
  SetDead();
}
