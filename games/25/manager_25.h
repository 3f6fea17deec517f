// Scene 25, mushrooms: every tapped mushroom wakes with a face, jumps up
// and sparkles; the ninth brings the win and a fresh meadow. Manager_25 is
// the controller, Mogu_25 each mushroom. Depends on the controller base,
// the game state's routines and bursts, the audio service, the animator and
// tweens.
#pragma once

#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/texture.h"
#include "framework/take_event.h"

// The mushrooms carry GetClick receivers, each under its own name (receivers
// answer by name); the scene holds at least kToWin of them.
class Manager_25 : public TakeEvent {
  ENGINE_COMPONENT(Manager_25, TakeEvent)
 public:
  int number = 0;  // mushrooms tapped

  static constexpr int kToWin = 9;  // the ninth tapped mushroom wins

  static void describe(engine::TypeBuilder<Manager_25>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}
  // The hint points at the first sleeping mushroom: its targets are the
  // mushrooms in child order.
  int HintStep() const override;

 protected:
  // The menu's music stops: the mushrooms bring their own sounds.
  void start() override;
};

// One mushroom, with an Animator that has the state "mogu" (its jump) and,
// as child 0, the face picture.
class Mogu_25 : public engine::Component {
  ENGINE_COMPONENT(Mogu_25, engine::Component)
 public:
  std::vector<std::shared_ptr<engine::Sprite>> biaoqing;  // its faces (scene)
  bool isclick = false;                                   // tapped
  engine::Ref<engine::Object> rect;                       // its own rectangle, set at start

  static constexpr float kJump = 100;          // reference units up
  static constexpr float kMoveDelay = 0.25f;   // from the tap to the jump
  static constexpr float kJumpSeconds = 0.5f;  // the jump, and from it to the sparkle
  static constexpr const char* kJumpSound = "Audio/25/1";

  static void describe(engine::TypeBuilder<Mogu_25>& t);

  // Wakes the mushroom and adds 1 to `number`, the caller's counter, unless
  // it was tapped before; then nothing.
  void Click(int& number);
  // The jump: 100 up over half a second, and a sparkle half a second later.
  // Run by name after the tap.
  void moveon();

 protected:
  void start() override;
};
