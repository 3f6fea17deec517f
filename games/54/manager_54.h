// Scene 54, hammer and bricks: each tap on the hammer swings it, knocks the
// bottom brick out of the tower and drops the others by one brick; an empty
// tower starts the game over. Manager_54 is the controller, on the hammer;
// Zhuankuai_54 each brick. Depends on the controller base, the audio
// service and tweens.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/tween.h"
#include "framework/take_event.h"

class Zhuankuai_54;

// The hammer carries a GetClick and turns about its pivot (the handle's
// end). `zhuankuai` lists the bricks from the bottom of the tower up.
class Manager_54 : public TakeEvent {
  ENGINE_COMPONENT(Manager_54, TakeEvent)
 public:
  bool canclick = true;                              // false for kGate after a swing
  std::vector<engine::Ref<Zhuankuai_54>> zhuankuai;  // the bricks, bottom first (scene)

  static constexpr float kGate = 0.5f;   // at most one swing this often
  static constexpr float kTurn = 0.1f;   // each of the three turns of a swing
  static constexpr float kWindUp = -30;  // degrees back, then ...
  static constexpr float kStrike = 15;   // ... forward onto the brick
  static constexpr float kRestartAfter = 1;
  static constexpr const char* kKnockSound = "Audio/54/1";

  static void describe(engine::TypeBuilder<Manager_54>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}
  // Ends the wait after a swing.
  void Canclick() { canclick = true; }

 protected:
  void start() override;

 private:
  void strike();
};

class Zhuankuai_54 : public engine::Component {
  ENGINE_COMPONENT(Zhuankuai_54, engine::Component)
 public:
  engine::Ref<engine::Object> rect;  // the brick's layout box, taken when it starts

  static constexpr float kStep = 160;    // one brick of the tower
  static constexpr float kOutX = -1080;  // where a knocked-out brick slides to
  static constexpr float kMoveTime = 0.5f;

  static void describe(engine::TypeBuilder<Zhuankuai_54>& t);

  // Slides the brick out to the side; it goes when it gets there.
  void Out();
  // Drops the brick by one step. A drop asked for while the last one still
  // runs goes on from where that one ends, so every drop is one whole step.
  void Down();
  // The height the brick is on its way to (its anchored y once it rests).
  float restingY() const { return restingY_; }

 protected:
  void start() override;

 private:
  float restingY_ = 0;
  bool started_ = false;
  engine::TweenHandle move_;
};
