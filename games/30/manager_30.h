// Scene 30, the fruit tree: a tapped fruit drops from the shaking tree to
// the grass, grows legs and walks off; when all are gone the tree bears
// another kind. The scene never reloads. Manager_30 is the controller,
// Guozi_30 each fruit. Depends on the controller base, the game state's
// bursts, the audio service, scene copies, armatures and tweens.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/texture.h"
#include "framework/take_event.h"

namespace engine {
class Armature;
class Image;
}  // namespace engine

class Guozi_30;

// The fruits are direct children of the controller's object (and nothing
// else is: a fruit moves to the front or the back among them), each with a
// GetClick receiver under its own name. The tree lies outside, behind them.
class Manager_30 : public TakeEvent {
  ENGINE_COMPONENT(Manager_30, TakeEvent)
 public:
  std::vector<std::shared_ptr<engine::Sprite>> sprites;  // one per kind; kind k is k - 1 (scene)
  std::vector<engine::Ref<Guozi_30>> guozis;             // the fruits; each adds itself on waking
  int number = 0;                                        // fruits gone in this set
  int range = -1;                                        // the kind's index now
  int lastrange = 100;                                   // the one before (100: none yet)
  std::shared_ptr<engine::Sprite> tree1, tree2;          // shaking, at rest (scene)
  engine::Ref<engine::Image> tree;                       // the tree (scene)
  float treetime = 0;                                    // it shakes until then (game clock)

  static constexpr float kShakeSeconds = 1;

  static void describe(engine::TypeBuilder<Manager_30>& t);

  // A new set: every fruit hangs again, of a kind other than the last one
  // when the scene has more than one.
  void SetNew();

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  // The next set once all are gone, and the tree's picture.
  void FatherUpdate() override;
  // The hint points at the first fruit still hanging: its targets are the
  // fruits in the order of the scene, the order they register in.
  int HintStep() const override;

 protected:
  void start() override;
};

// One fruit on the tree. A tap hides it and drops a copy of
// "Prefab/30-zhaiguozi/guozi" that lands on the grass and walks away.
class Guozi_30 : public engine::Component {
  ENGINE_COMPONENT(Guozi_30, engine::Component)
 public:
  engine::Ref<engine::Object> guozi;   // the falling copy
  engine::Ref<engine::Armature> anim;  // its armature
  engine::Ref<Manager_30> manager;     // the parent's controller
  int number = 0;                      // its kind, 1 to n
  engine::Ref<engine::Image> image;    // its picture
  bool isclick = false;                // picked
  std::string name;                    // the kind in decimal, for the sound names

  static constexpr const char* kTemplate = "Prefab/30-zhaiguozi/guozi";
  static constexpr int kCalls = 4;  // "Audio/30/<kind>_1" to "_4"
  static constexpr float kDropSeconds = 1;
  static constexpr float kWalkSeconds = 1.5f;
  static constexpr float kWalkTo = 1500;  // local x at the end of the walk

  static void describe(engine::TypeBuilder<Guozi_30>& t);

  // Drops it, unless it was picked already.
  void SetDown();
  // Hangs it again as kind k, behind the others.
  void SetBack(int k);

 protected:
  void awake() override;
};
