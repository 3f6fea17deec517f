// Scene 58, shaking loose: a tap drops a toy from its shelf onto the rug,
// where it can then be dragged and stays where it is let go; a tap on the
// board takes it away, a tap on the rabbit makes it cry and starts the game
// over. Depends on the controller base, the touch receivers, tweens and the
// audio service.
#pragma once

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "framework/take_event.h"

// Every toy is a UI element with three receivers: GetClickAll (on at the
// start, so a tap reaches it through the board in front of it), and GetClick
// and GetMoveToPos (off until it has landed). The rabbit is named "tuzi" and
// the board "banzi"; both carry a GetClick.
class Manager_58 : public TakeEvent {
  ENGINE_COMPONENT(Manager_58, TakeEvent)
 public:
  engine::Ref<engine::Object> kutuzi;  // the crying rabbit, hidden at first
  bool movein = false;                 // a toy from the rug is in hand

  static constexpr const char* kRabbitName = "tuzi";
  static constexpr const char* kBoardName = "banzi";
  static constexpr const char* kFallSound = "Audio/58/1";
  static constexpr const char* kCrySound = "Audio/58/2";
  static constexpr float kFloorY = -400;    // where a toy lands, in its holder's units
  static constexpr float kFallTime = 0.5f;  // seconds, at an even speed
  static constexpr float kRestartDelay = 1;

  static void describe(engine::TypeBuilder<Manager_58>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object* click) override;
  void FatherUpdate() override {}

 protected:
  void start() override;

 private:
  void Fall(engine::Object* thing);
};
