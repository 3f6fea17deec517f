// Scene 53, whack-a-mole: moles come up out of their holes at random times
// and can be hit for 2 s; every touch swings the mallet. Manager_53 is the
// controller, Dishu_53 each hole with its mole. Depends on the controller
// base, the audio service and the armature module.
#pragma once

#include "engine/armature.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "framework/take_event.h"

// The holes carry a GetClick over the place where their mole comes up; the
// controller hands the touched hole's mole the hit. The scene is laid out
// for a 1300 by 2311 screen.
class Manager_53 : public TakeEvent {
  ENGINE_COMPONENT(Manager_53, TakeEvent)
 public:
  static constexpr engine::Vec2 kReferenceScreen{1300, 2311};
  static constexpr const char* kSwingSound = "Audio/53/3";

  static void describe(engine::TypeBuilder<Manager_53>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  // A new touch anywhere swings the mallet, so a hit sounds swing and bonk.
  void FatherUpdate() override;

 protected:
  void start() override;
};

// One hole. Its mole (`anim`) waits below the turf, comes up with "chu"
// (up, a look about, back down) and can be hit until Cantclick; a hit plays
// "da" and one of two bonks.
class Dishu_53 : public engine::Component {
  ENGINE_COMPONENT(Dishu_53, engine::Component)
 public:
  engine::Ref<engine::Armature> anim;  // the mole (scene)
  float waittime = 0;                  // game time of the next coming out
  bool canclick = false;               // the mole is out and may be hit
  engine::Vec3 uppos;                  // the mole's local position when out
  engine::Vec3 downpos;                // ... and below the turf

  static constexpr float kDown = 250;    // how far below uppos the mole waits
  static constexpr float kHittable = 2;  // seconds a mole can be hit once out
  static constexpr float kFirstWait[2] = {1, 5};
  static constexpr float kNextWait[2] = {3, 10};
  static constexpr const char* kUpSound = "Audio/53/4";

  static void describe(engine::TypeBuilder<Dishu_53>& t);

  // Hits the mole if it is out: "da", a bonk, and no second hit. Returns
  // whether it was hit.
  bool Click();
  // Ends the mole's time out (run by name kHittable after it came up).
  void Cantclick() { canclick = false; }

 protected:
  void start() override;
  void update() override;
};
