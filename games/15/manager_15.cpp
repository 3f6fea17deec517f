// Scene 15's clock and gears: the ticking, the two hands, the gears that
// change and change back, the alarm and the restart.
// Depends on the controller base, tweens, the bursts and the audio service.
#include "games/15/manager_15.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

using engine::Engine;
using engine::Object;

// Runs a twelve-second clock round and swaps gears between two looks. Each gear adds itself to the
// controller's list in its own start, and a press reaches it through SetClick. FatherUpdate
// compares game time with waittime, set in start, and at the alarm ends the round and schedules
// ChangeBack, which walks that list whether or not a gear was tapped.
ENGINE_REGISTER_COMPONENT(Manager_15)
ENGINE_REGISTER_COMPONENT(Gear_15)

namespace {

void play(const char* clip) {
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(Engine::get().resources().audio(clip), 0);
}

}  // namespace

// --- Manager_15 ----------------------------------------------------------------

void Manager_15::describe(engine::TypeBuilder<Manager_15>& t) {
  t.field("gears", &Manager_15::gears)
      .field("waittime", &Manager_15::waittime)
      .field("biaozhen", &Manager_15::biaozhen)
      .field("shizhen", &Manager_15::shizhen)
      .method("ChangeBack", &Manager_15::ChangeBack);
}

void Manager_15::start() {
  AudioManager* audio = AudioManager::Main();
  if (audio) audio->Stop();
  waittime = now() + kRunSeconds;
  // Linear, so equal times give equal angles: from 120 degrees the hand passes 60 after six
  // seconds and reaches 0 as waittime comes.
  if (Object* hand = shizhen.get())
    engine::tweenRotate(hand, {0, 0, 0}, kRunSeconds).setEase(engine::Ease::Linear);
  play(kTick);
  if (Object* hand = biaozhen.get()) {
    engine::Vec3 e = hand->localEuler();
    // Incremental adds another -90 on each pass instead of jumping back: from 0 the hand reads -90
    // at 3 s and -360 at 12 s. The loop has no end of its own, so FatherUpdate pauses it.
    t = engine::tweenRotate(hand, {e.x, e.y, -90}, kSpinSeconds)
            .setEase(engine::Ease::Linear)
            .setLoops(-1, engine::LoopKind::Incremental);
  }
  if (!biaozhen || !shizhen)
    engine::logError("Manager_15 on {}: a clock hand is not set, so it stands still",
                     engine::logQuoted(object()->path()));
}

void Manager_15::SetClick(Object* click) {
  if (Gear_15* gear = click->getComponent<Gear_15>()) gear->Change();
}

void Manager_15::FatherUpdate() {
  // Once the win has set iswin, later calls return here, so the alarm and the invoke happen once a
  // round.
  if (iswin || now() <= waittime) return;
  t.pause();
  Win();
  LateReplay(1);
  if (AudioManager* audio = AudioManager::Main())
    audio->Stop(Engine::get().resources().audio(kTick));
  play(kAlarm);
  // The string must match the method name registered in describe.
  invoke("ChangeBack", kBackSeconds);
}

void Manager_15::ChangeBack() {
  for (auto& ref : gears)
    if (Gear_15* gear = ref.get()) {
      play(kBack);
      gear->Changeback();
    }
}

// --- Gear_15 -------------------------------------------------------------------

void Gear_15::describe(engine::TypeBuilder<Gear_15>& t) {
  t.field("me", &Gear_15::me);
}

void Gear_15::start() {
  if (!me) me.reset(getComponent<engine::Image>());
  if (auto* m = world().findFirst<Manager_15>())
    m->gears.emplace_back(this);
  else
    engine::logError("Gear_15 on {}: no Manager_15 in the scene, so it never changes back",
                     engine::logQuoted(object()->path()));
}

void Gear_15::Change() {
  // Only the picture turns transparent. The object stays active, since an inactive parent would
  // hide the child too.
  if (engine::Image* image = me.get()) image->color = engine::Color{1, 1, 1, 0};
  Object* into = object()->child(0);
  if (into) into->setActive(true);
  if (Object* parent = object()->parent())
    GameManager::Main().Lizi(::Lizi::yanwu, parent, (into ? into : object())->worldPosition(),
                             Manager_15::kPuffScale);
}

void Gear_15::Changeback() {
  if (Object* into = object()->child(0)) into->setActive(false);
  if (engine::Image* image = me.get()) image->color = engine::Color::white();
  if (Object* parent = object()->parent())
    GameManager::Main().Lizi(::Lizi::yanwu, parent, object()->worldPosition(),
                             Manager_15::kPuffScale);
}
