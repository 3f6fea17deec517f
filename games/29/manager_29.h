// Scene 29, vegetables: four of one kind peek out of four holes; a tapped
// one jumps out and walks off, and when all four have gone four of another
// kind grow. The scene never reloads. Manager_29 is the controller,
// ShuCai_29 each vegetable (added when it grows). Depends on the controller
// base, the audio service, scene copies, armatures and tweens.
#pragma once

#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "framework/take_event.h"

namespace engine {
class Armature;
}

// The holes are four children of one parent laid out as: the ground
// behind, `poss` [0] and [1] (the back row), the ground between the rows,
// `poss` [2] and [3] (the front row); the ground in front of the front row
// lies outside, after that parent. A vegetable grows inside its hole and
// both share one name, "<kind>_<hole>", so a tap on the hole is a tap on
// the vegetable's GetClick receiver.
class Manager_29 : public TakeEvent {
  ENGINE_COMPONENT(Manager_29, TakeEvent)
 public:
  std::vector<std::shared_ptr<engine::Template>> shucais;  // one vegetable per kind (scene)
  std::shared_ptr<engine::Template> shucai;                // the kind of this set
  engine::Ref<engine::Object> cai;                         // the vegetable grown last
  std::vector<engine::Ref<engine::Object>> poss;           // the four holes (scene)
  int number = 0;                                          // vegetables gone in this set
  int range = -1;                                          // the kind's index now
  int lastrange = 100;                                     // the one before (100: none yet)

  static constexpr int kHoles = 4;
  static constexpr float kDepth = -200;  // a vegetable's place in its hole

  static void describe(engine::TypeBuilder<Manager_29>& t);

  // A new set: the holes' draw order put back, a kind other than the last
  // one (the same when the scene has only one), a vegetable in every hole.
  void SetNew();

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  // The next set once all four are gone.
  void FatherUpdate() override;
  // The hint points at the first hole whose vegetable still waits: its
  // targets are the holes in the order of `poss`.
  int HintStep() const override;

 protected:
  void start() override;
};

// One vegetable, with its Armature (clips "hd", "zhang" and "zou", each
// followed by the hole number) on the same object.
class ShuCai_29 : public engine::Component {
  ENGINE_COMPONENT(ShuCai_29, engine::Component)
 public:
  engine::Ref<engine::Armature> anim;  // its armature
  engine::Ref<Manager_29> manager;     // the controller, set on the tap
  int number = 0;                      // its hole, 1 to 4
  bool isclick = false;                // tapped

  static constexpr float kWalkSeconds = 2;
  static constexpr float kWalkTo = 1500;  // local x at the end of the walk

  static void describe(engine::TypeBuilder<ShuCai_29>& t);

  // In hole `num`: it peeks out with "hd<num>", looped.
  void Setnumber(int num);
  // The tap: its note, its hole in front of the ground, and the jump
  // ("zhang<num>"); nothing the second time.
  void Run(Manager_29* m);

 protected:
  // Once the jump is over it walks off ("zou<num>") and counts as gone
  // when the walk ends, once.
  void update() override;

 private:
  bool walking_ = false;
};
