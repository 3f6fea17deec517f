// Scene 36, watering: the can lifted and tilted, the water poured while it
// is held over the bed, the two growth steps and the restart. Depends on the
// controller base, the audio service, the random pick and the armature.
#include "games/36/manager_36.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/audio_manager.h"
#include "framework/random_pick.h"

using engine::Object;

// Turns the time a held can spends over the bed into two growth steps. SetClick() lifts the can,
// FatherUpdate() adds up pouring time while it is held in place, and MoveEnd() puts it back
// without clearing that time, so short tries add up. Each full `kStepSeconds` calls Zhang(), where
// `isopen` picks the step: first a sprout at a random spot, then the flower at the same `range`,
// the win and the restart.
ENGINE_REGISTER_COMPONENT(Manager_36)

namespace {

constexpr engine::Color kShown{1, 1, 1, 1};
constexpr engine::Color kHidden{1, 1, 1, 0};

void setShown(Object* o, bool on) {
  if (o) o->setActive(on);
}

// start() hid the plants, so the object is activated before its clip plays; an empty slot is
// skipped.
void grow(engine::Armature* a) {
  if (!a) return;
  a->object()->setActive(true);
  a->play("zhang", 1);
}

AudioManager::Clip clip(const char* path) {
  return engine::Engine::get().resources().audio(path);
}

}  // namespace

void Manager_36::describe(engine::TypeBuilder<Manager_36>& t) {
  t.field("cao", &Manager_36::cao)
      .field("hua", &Manager_36::hua)
      .field("donghuahu", &Manager_36::donghuahu)
      .field("hu", &Manager_36::hu)
      .field("g", &Manager_36::g)
      .method("Zhang", &Manager_36::Zhang);
}

void Manager_36::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  donghuahurect.reset(donghuahu ? donghuahu->object() : nullptr);
  if (!donghuahu || !hu)
    engine::logError("Manager_36 on {}: donghuahu or hu is not set, so the can cannot be lifted",
                     engine::logQuoted(object()->path()));
  if (cao.size() != hua.size())
    engine::logWarning(
        "Manager_36 on {}: {} sprouts but {} flowers; only the first {} spots of the bed are used",
        engine::logQuoted(object()->path()), cao.size(), hua.size(), spotCount());
  for (auto& a : cao)
    if (a) a->object()->setActive(false);
  for (auto& a : hua)
    if (a) a->object()->setActive(false);
}

// The shorter list sets the limit: 3 sprouts and 1 flower give 1, so only index 0 can be picked
// and both lists can be indexed with it.
int Manager_36::spotCount() const {
  return static_cast<int>(std::min(cao.size(), hua.size()));
}

void Manager_36::SetClick(Object* click) {
  if (!click) return;
  // Taken before the drag moves the can; MoveEnd() returns it to this place.
  lastclick = click->worldPosition();
  setShown(hu.get(), false);
  if (engine::Image* can = donghuahu.get()) {
    can->color = kShown;
    setShown(can->object()->child(0), true);
    can->object()->setLocalEuler({0, 0, 30});
  }
}

void Manager_36::FatherUpdate() {
  Object* can = donghuahurect.get();
  // Only the can in the hand pours: at rest it lies away from the bed.
  if (!can || !move || iswin || !GetMovePos(can->anchoredPosition())) return;
  if (AudioManager* audio = AudioManager::Main())
    audio->Play(clip(kPourSound), AudioMode::always, 0);
  chengzhangtime += deltaTime();
  // Pouring 1.5 s, letting go and pouring 0.5 s more reaches the step. Any excess over 2 s is
  // dropped.
  if (chengzhangtime >= kStepSeconds) {
    chengzhangtime = 0;
    Zhang();
  }
}

void Manager_36::Zhang() {
  AudioManager* audio = AudioManager::Main();
  if (!isopen) {
    setShown(g.get(), false);
    // With no usable spot this is -1: nothing grows, but the steps still run on to the win.
    range = randomPick(spotCount());
    if (range >= 0) grow(cao[static_cast<size_t>(range)].get());
    isopen = true;
    if (audio) audio->AddPlay(clip(kGrowSound), 0);
    return;
  }
  if (range >= 0 && range < spotCount()) {
    if (engine::Armature* sprout = cao[static_cast<size_t>(range)].get())
      sprout->object()->setActive(false);
    grow(hua[static_cast<size_t>(range)].get());
  }
  // Sets `iswin`, which keeps FatherUpdate() from restarting the pouring sound stopped below while
  // the can is still held.
  Win();
  if (audio) {
    audio->Stop(clip(kPourSound));
    audio->AddPlay(clip(kGrowSound), 0);
  }
  LateReplay(1);
}

void Manager_36::MoveEnd(Object* click) {
  if (engine::Image* can = donghuahu.get()) {
    // Hidden by alpha alone; the object stays active because it also receives the next press.
    can->color = kHidden;
    setShown(can->object()->child(0), false);
  }
  setShown(hu.get(), true);
  if (click) click->setWorldPosition(lastclick);
  if (AudioManager* audio = AudioManager::Main()) audio->Stop(clip(kPourSound));
}
