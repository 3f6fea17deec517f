// Scene 36, watering: the child drags the watering can over the bed; two
// seconds of pouring grow a sprout at a random spot, two more turn it into
// a flower, and the scene starts over. Manager_36 is the controller.
// Depends on the controller base, the audio service and the armature.
#pragma once

#include <vector>

#include "engine/armature.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/ui.h"
#include "framework/take_event.h"

// The dragged can `donghuahu` carries GetClick and GetMoveToPos receivers
// and lies, fully transparent, exactly over the standing can `hu`; its first
// child is the water stream. The bed is a MovePos target drawn above the can
// where the can's middle must be for the water to fall on the soil.
class Manager_36 : public TakeEvent {
  ENGINE_COMPONENT(Manager_36, TakeEvent)
 public:
  std::vector<engine::Ref<engine::Armature>>
      cao;  // a sprout for each spot (scene), hidden at first
  std::vector<engine::Ref<engine::Armature>>
      hua;                                    // a flower for each spot (scene), hidden at first
  engine::Ref<engine::Image> donghuahu;       // the can while it is dragged (scene)
  engine::Ref<engine::Object> donghuahurect;  // its layout box, taken at the start
  engine::Ref<engine::Object> hu;             // the standing can (scene)
  engine::Vec3 lastclick;                     // world position of the can at the press
  bool isopen = false;                        // the sprout has grown
  engine::Ref<engine::Object> g;              // the drop over the bed (scene); hides the base's
  float chengzhangtime = 0;                   // seconds poured towards the next step
  int range = -1;                             // the spot chosen for this round

  // Seconds of pouring per growth step.
  static constexpr float kStepSeconds = 2;
  static constexpr const char* kPourSound = "Audio/36/1";
  static constexpr const char* kGrowSound = "Audio/36/2";

  static void describe(engine::TypeBuilder<Manager_36>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object* click) override;
  void FatherUpdate() override;

  // One growth step: the sprout at a random spot, then its flower and the win.
  void Zhang();

 protected:
  void start() override;

 private:
  // The spots that have both a sprout and a flower.
  int spotCount() const;
  // The can at rest: invisible, its stream hidden, the standing can shown.
  void putDown();
  void stopPouring();
};
