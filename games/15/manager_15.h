// Scene 15, the gear clock: the clock ticks for twelve seconds, its long
// hand spinning and its short hand creeping to twelve, while the child taps
// gears that turn into something else in a puff of smoke. Then the alarm
// rings, the long hand stops, every gear turns back and the scene starts
// again. Manager_15 is the controller, Gear_15 each gear. Depends on the
// controller base, tweens, the bursts and the audio service.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "framework/take_event.h"

class Gear_15;

// Timeline from the scene's start: the alarm at 12 s, the big burst at
// 13 s, the gears back at 14 s and the reload at 17 s.
class Manager_15 : public TakeEvent {
  ENGINE_COMPONENT(Manager_15, TakeEvent)
 public:
  std::vector<engine::Ref<Gear_15>> gears;  // each gear adds itself when it starts
  float waittime = 0;                       // game time of the alarm
  engine::Ref<engine::Object> biaozhen;     // the hand that spins (scene)
  engine::Ref<engine::Object> shizhen;      // the hand that comes to twelve (scene)
  engine::TweenHandle t;                    // the spin of biaozhen

  static constexpr float kRunSeconds = 12;  // from the start to the alarm
  static constexpr float kSpinSeconds = 3;  // biaozhen turns a quarter in this
  static constexpr float kBackSeconds = 2;  // from the alarm to the gears' return
  static constexpr const char* kTick = "Audio/15/2";
  static constexpr const char* kAlarm = "Audio/15/3";
  static constexpr const char* kBack = "Audio/15/4";
  // The smoke of a changing gear. Our smoke burst is sized in reference
  // units, so it is used at 1.5 times its size under the gear's parent.
  static constexpr float kPuffScale = 1.5f;

  static void describe(engine::TypeBuilder<Manager_15>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  // The alarm, once its time has come.
  void FatherUpdate() override;
  // Every gear back, in the order they registered; run by name after the alarm.
  void ChangeBack();

 protected:
  void start() override;
};

// A gear; a direct child of the controller's object with a press receiver.
// Its child 0 is what it turns into, hidden at the start.
class Gear_15 : public engine::Component {
  ENGINE_COMPONENT(Gear_15, engine::Component)
 public:
  engine::Ref<engine::Image> me;  // its picture; this object's image when unset

  static void describe(engine::TypeBuilder<Gear_15>& t);

  // Turns into its child in a puff of smoke; again on a changed gear, a puff.
  void Change();
  // Back to a gear in a puff of smoke.
  void Changeback();

 protected:
  void start() override;
};
