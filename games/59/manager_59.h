// Scene 59, the picture board: twelve sound buttons that each show their
// own big picture, and a thirteenth that clears it. Depends on the engine
// core, the controller base and the sound board's buttons.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "framework/take_event.h"

// The buttons are siblings, in order: button i (sibling index 0 to 11)
// shows child i of `change`, the button at sibling index kClearIndex hides
// the picture shown. Every button is a generic board button (Song): a tap
// plays its sound and wiggles, and the picture switches even while the
// button's sound is busy. With fewer pictures than buttons the board shows
// what it has: a button past the end of `change` only plays its sound.
class Manager_59 : public TakeEvent {
  ENGINE_COMPONENT(Manager_59, TakeEvent)
 public:
  static constexpr int kClearIndex = 12;

  int number = 0;                        // sibling index of the button tapped last
  engine::Ref<engine::Object> change;    // the pictures, one child per button
  engine::Ref<engine::Object> lastopen;  // the picture shown last (kept after a clear)

  static void describe(engine::TypeBuilder<Manager_59>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}

 protected:
  // Stops the main source; says once when `change` is missing or holds
  // fewer pictures than the board has buttons.
  void start() override;
};
