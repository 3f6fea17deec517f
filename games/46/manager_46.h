// Scene 46, the egg and the pan: one tap cracks the egg, a second breaks it
// into the pan, a tap on the pan fries it and the fried egg pulls a face;
// then the game starts over. Depends on the controller base, the audio
// service, the game state's routines, the animator and the armature module.
#pragma once

#include <memory>
#include <vector>

#include "engine/animator.h"
#include "engine/armature.h"
#include "engine/handle.h"
#include "engine/texture.h"
#include "engine/ui.h"
#include "framework/take_event.h"

// Taps are told apart by object name: "dan", the egg (its armature
// `uanim`, with the clips "dj1" crack and "dj2" break), and "guo", the pan,
// whose animator `anim` shows the egg in it ("dan") and fried ("jiandan").
class Manager_46 : public TakeEvent {
  ENGINE_COMPONENT(Manager_46, TakeEvent)
 public:
  std::vector<std::shared_ptr<engine::Sprite>> biaoqings;  // faces for the fried egg
  engine::Ref<engine::Image> biaoqin;                      // the face, shown once it is fried
  engine::Ref<engine::Animator> anim;                      // what lies in the pan
  engine::Ref<engine::Armature> uanim;                     // the egg
  bool canclick = true;                                    // false while the egg cracks or breaks
  bool haveegg = false;                                    // the egg is in the pan
  bool isclick = false;                                    // the egg is cracked

  static constexpr float kCrackBusy = 0.5f;  // no tap while the egg cracks
  static constexpr float kBreakBusy = 1.1f;  // ... and while it breaks into the pan
  static constexpr float kInThePan = 0.8f;   // the broken egg lands in the pan
  static constexpr float kRestartAfter = 3;  // after the frying tap
  static constexpr const char* kCrackSound = "Audio/46/1";
  static constexpr const char* kFrySound = "Audio/46/2";

  static void describe(engine::TypeBuilder<Manager_46>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}
  // Ends the busy time of a crack or a break.
  void Canclick() { canclick = true; }
  // The egg first, then the pan.
  int HintStep() const override { return haveegg ? 1 : 0; }

 protected:
  void start() override;
};
