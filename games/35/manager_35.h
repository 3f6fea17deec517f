// Scene 35, jumping animals: two sides, red and blue, each with a jumper
// on its trampoline and a watcher beside it. Jumpers jump over and over on
// their own and land with a bump; a tap on a jumper starts its jump again,
// a tap on a watcher hushes its side's pending bump. Manager_35 is the
// controller, Dongwu_35 each animal. Depends on the controller base,
// skeletal animation and the audio service.
#pragma once

#include <memory>

#include "engine/armature.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "framework/take_event.h"

// Keeps, for each side, whether a landing bump is pending and when it is due.
class Manager_35 : public TakeEvent {
  ENGINE_COMPONENT(Manager_35, TakeEvent)
 public:
  bool redjump = false;  // a landing of the red side is pending
  bool bluejump = false;
  float redtime = 0;  // game time of that landing
  float bluetime = 0;

  static void describe(engine::TypeBuilder<Manager_35>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}

 protected:
  void start() override;
};

// An animal; its object carries the press receiver, `anim` sits on a child
// (the animation object) that a tap puts back at `pos`. A jumper's bump
// shows at `jumppos`, a sibling of the animal marking where it lands.
class Dongwu_35 : public engine::Component {
  ENGINE_COMPONENT(Dongwu_35, engine::Component)
 public:
  engine::Ref<Manager_35> m;               // (scene)
  float waittime = 0;                      // from the start of a jump to its landing (scene)
  engine::Ref<engine::Object> jumppos;     // where the bump shows (scene)
  std::shared_ptr<engine::Template> peng;  // the bump (scene)
  engine::Vec3 pos;                        // the animation object's rest position (scene)
  engine::Ref<engine::Armature> anim;      // (scene)
  bool red = false;                        // of the red side, else of the blue one (scene)
  bool gojump = false;                     // a jumper (scene)

  static constexpr const char* kBumpSound = "Audio/35/1";
  static constexpr float kBumpLife = 0.5f;  // seconds a bump shows
  static constexpr int kTapSounds = 4;      // a watcher answers with "Audio/Hit/1" to "4"

  static void describe(engine::TypeBuilder<Dongwu_35>& t);

  // A tap, with the controller's two flags: a jumper jumps again from the
  // start and its side's bump is due `waittime` from now; a watcher idles
  // and its side's pending bump is called off.
  void Click(bool& redjump, bool& bluejump);
  // The landing: its sound and the bump at `jumppos`, gone after 0.5 s.
  void Peng();

 protected:
  void start() override;
  // A jumper: jumps again once a jump has ended, and bumps when its side's
  // landing is due.
  void update() override;

 private:
  // Plays "tiao" once and sets the side's landing `waittime` from now.
  void Jump(bool& jump, float& time);
  int made_ = 0;  // bumps made so far, for their names
};
