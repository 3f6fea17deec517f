// A button that answers a finger at once: it squashes while pressed and
// springs back with a little overshoot when let go, so a toddler sees the
// touch land even when the button then does nothing. Depends on the engine's
// UI pointer events and tweens.
#pragma once

#include "engine/math.h"
#include "engine/tween.h"
#include "engine/ui.h"

class PressBounce : public engine::Component, public engine::PointerHandler {
  ENGINE_COMPONENT(PressBounce, engine::Component)
 public:
  float pressedScale = 0.86f;  // of the resting scale, while held
  static void describe(engine::TypeBuilder<PressBounce>& t);

  void onPointerDown(const engine::PointerEvent& e) override;
  void onPointerUp(const engine::PointerEvent& e) override;

 protected:
  void awake() override;
  void onDisable() override;

 private:
  engine::Vec3 rest_{1, 1, 1};
  engine::TweenHandle tween_;
};
