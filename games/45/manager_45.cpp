// Scene 45's dress-up: the controller, the outfit buttons and the ball.
// Depends on the engine's armatures, the game state's routines, the audio
// service and the sound board's wobble.
#include "games/45/manager_45.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/sing.h"

// Passes a tap on a scene object to the part of it that can answer. An outfit button swaps the
// visible outfit, starts its music and copies its own `isdiuqiu` to the controller; the ball reads
// that flag from the controller when tapped. The two never refer to each other, so the last outfit
// accepted decides whether the ball plays.
ENGINE_REGISTER_COMPONENT(Manager_45)
ENGINE_REGISTER_COMPONENT(yifu_45)
ENGINE_REGISTER_COMPONENT(diaoqiu_45)

using engine::Object;

namespace {

constexpr float kRest = 0.5f;  // seconds an outfit button ignores taps after one

}  // namespace

// --- Manager_45 --------------------------------------------------------------------

void Manager_45::describe(engine::TypeBuilder<Manager_45>& t) {
  t.field("tuzi", &Manager_45::tuzi).field("isdiuqiu", &Manager_45::isdiuqiu);
}

void Manager_45::start() {
  StopMainSource();
}

void Manager_45::SetClick(Object* click) {
  if (!click) return;
  for (auto& c : click->components())
    if (auto* i = dynamic_cast<Iclick_45*>(c.get())) {
      // Only the first component that answers gets the tap.
      i->click(this);
      return;
    }
}

void Manager_45::CloseAll() {
  for (auto& o : tuzi)
    if (Object* outfit = o.get()) outfit->setActive(false);
}

// --- yifu_45 -----------------------------------------------------------------------

void yifu_45::describe(engine::TypeBuilder<yifu_45>& t) {
  t.field("isdiuqiu", &yifu_45::isdiuqiu)
      .field("yifu", &yifu_45::yifu)
      .field("canclick", &yifu_45::canclick);
}

void yifu_45::click(Manager_45* m) {
  if (!canclick || !m) return;
  canclick = false;
  startRoutine(GameManager::Wait(kRest, [this] { canclick = true; }));
  // Must come before the outfit is shown: `yifu` is one of the controller's `tuzi`, so hiding them
  // afterwards would hide it too.
  m->CloseAll();
  m->isdiuqiu = isdiuqiu;
  if (Object* outfit = yifu.get())
    outfit->setActive(true);
  else
    engine::logWarningOnce("yifu_45 on {}: no yifu; the rabbit keeps what it wore",
                           engine::logQuoted(object()->path()));
  if (AudioManager* audio = AudioManager::MainOrMake())
    audio->Play(engine::Engine::get().resources().audio("Audio/45/" + object()->name()),
                AudioMode::loop, 0);
  wobble_ = Wiggle(object(), ClcikType::Scale, wobble_);
}

void yifu_45::onDisable() {
  canclick = true;
}

// --- diaoqiu_45 --------------------------------------------------------------------

void diaoqiu_45::describe(engine::TypeBuilder<diaoqiu_45>& t) {
  t.field("anim", &diaoqiu_45::anim);
}

void diaoqiu_45::click(Manager_45* m) {
  if (!m || !m->isdiuqiu) return;
  engine::Armature* a = anim.get();
  if (!a) return;
  a->play("hd2", 1);
  // Each routine remembers its own number. With taps at 0 s and 3 s, the first wakes at 4 s
  // holding 1 while `plays_` is 2 and does nothing; the second brings back "hd1" at 7 s.
  const int play = ++plays_;
  startRoutine(GameManager::Wait(kPlayTime, [this, play] {
    if (play != plays_) return;  // a later tap plays on
    if (engine::Armature* b = anim.get()) b->play("hd1", 0);
  }));
}
