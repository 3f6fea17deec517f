// Scene 16, flowers: every tap anywhere makes the next flower bloom with its
// own note and a sparkle, and the face above smiles one way, then the other.
// When every flower is out the meadow starts over. Depends on the
// controller base, the game state's routines and bursts, the audio service
// and tweens.
#pragma once

#include "engine/handle.h"
#include "engine/object.h"
#include "framework/take_event.h"

// The taps reach the controller through a GetClick receiver on an element
// that covers the meadow; which one was pressed does not matter.
class Manager_16 : public TakeEvent {
  ENGINE_COMPONENT(Manager_16, TakeEvent)
 public:
  // The face: children 0 and 1 take turns, child 2 shows before the first tap (scene).
  engine::Ref<engine::Object> face;
  // The flowers, hidden at start and shown in child order (scene).
  engine::Ref<engine::Object> flowwer;
  int index = 0;         // flowers shown
  bool canclick = true;  // a tap is taken now

  static constexpr float kPause = 0.5f;          // seconds after a bloom before the next tap counts
  static constexpr float kBloomSeconds = 0.45f;  // a flower's growth from a bud

  static void describe(engine::TypeBuilder<Manager_16>& t);

  // The number of flowers under `flowwer` (0 without it).
  int flowers() const;

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}

 protected:
  // The menu's music stops: the flowers bring their own notes.
  void start() override;
};
