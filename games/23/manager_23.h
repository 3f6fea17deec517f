// Scene 23, strawberries: a tapped strawberry pulls faces, and after enough
// taps it drops, grows legs and runs off sideways; when five have run off
// they come back one by one. The scene never reloads. Manager_23 is the
// controller, Caomei_23 each strawberry. Depends on the controller base,
// the audio service, the animator and tweens.
#pragma once

#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/texture.h"
#include "framework/take_event.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

class Caomei_23;

// The strawberries are direct children of the controller's object, each
// with a GetClick receiver under its own name (receivers answer by name).
class Manager_23 : public TakeEvent {
  ENGINE_COMPONENT(Manager_23, TakeEvent)
 public:
  std::shared_ptr<engine::Sprite> numsprite;              // the resting face (scene)
  std::vector<std::shared_ptr<engine::Sprite>> biaoqing;  // the faces of taps (scene)
  std::vector<engine::Ref<Caomei_23>> caomeis;            // run off, in the order they got away

  static constexpr int kToReturn = 5;           // this many run off, then all come back
  static constexpr float kReturnGap = 1 / 3.f;  // seconds between two comebacks

  static void describe(engine::TypeBuilder<Manager_23>& t);

  // Sends every strawberry that has run off home, the i-th (from 0) after
  // i/3 s, and empties the list.
  void Reload();

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  // Brings the runners back once more than four have run off.
  void FatherUpdate() override;
  // The hint points at the first strawberry at home: its targets are the
  // strawberries in child order.
  int HintStep() const override;
};

// One strawberry. Child 0 is its legs (scale 0 until it runs), child 1 its
// face, with an Animator that has the state "caomei".
class Caomei_23 : public engine::Component {
  ENGINE_COMPONENT(Caomei_23, engine::Component)
 public:
  engine::Ref<engine::Animator> me;            // the face's animator
  int hitnumber = 0;                           // taps since it last came back
  engine::Ref<Manager_23> m;                   // the parent's controller
  engine::Ref<engine::Image> myimage;          // the face picture
  engine::Ref<engine::Object> rect;            // its own rectangle
  bool isdown = false;                         // running off or gone, until it is home again
  engine::Vec3 mypos;                          // home, as an anchored position
  engine::Ref<engine::Image> tui;              // the legs
  std::shared_ptr<engine::Sprite> tui1, tui2;  // the two running steps (scene)
  bool change = false;                         // the legs take turns with their pictures
  int range = 0;                               // 1 runs to the left, 0 to the right

  static constexpr const char* kFaceSound = "Audio/23/1";
  static constexpr const char* kRunSound = "Audio/23/2";
  static constexpr float kDropSeconds = 0.75f;
  static constexpr float kLegsSeconds = 0.5f;
  static constexpr float kRunSeconds = 2;
  static constexpr float kRun = 1080;   // reference units sideways
  static constexpr float kStep = 0.1f;  // seconds a leg picture shows
  static constexpr float kGrowSeconds = 0.5f;

  static void describe(engine::TypeBuilder<Caomei_23>& t);

  // A tap: a new face on the first taps, the run on the next, nothing while
  // it is away.
  void Behit();
  // Schedules reback after t/3 s.
  void Reback(int t);
  // Home again: the resting face, then it grows from nothing. Run by name.
  void reback();

 protected:
  void start() override;
  // The legs' steps while it runs.
  void update() override;
};
