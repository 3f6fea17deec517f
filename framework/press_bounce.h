// The answer of a touched thing: it squashes when pressed and springs back
// with a little overshoot, so a toddler sees the touch land even when it
// then does nothing. PressBounce does it for a button (squashed while held);
// pressPulse does it in one go for a piece or tool that is picked up and
// carried. Depends on the engine's UI pointer events and tweens.
#pragma once

#include <memory>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "engine/ui.h"

// The squash's depth, of the resting scale, and its two timings.
inline constexpr float kPressedScale = 0.86f;
inline constexpr float kSquashSeconds = 0.08f;
inline constexpr float kSpringSeconds = 0.35f;

// Squashes `o` to `pressedScale` of `rest`.
engine::TweenHandle pressSquash(engine::Object* o, engine::Vec3 rest,
                                float pressedScale = kPressedScale);
// Springs `o` back to `rest`, overshooting a little.
engine::TweenHandle pressSpring(engine::Object* o, engine::Vec3 rest);

// A squash and spring in one, for a piece that is picked up: the piece is
// not held squashed while it is carried. Pressing again while it still
// springs starts over from the same resting scale, so quick presses never
// shrink a piece for good.
class PressPulse {
 public:
  void play(engine::Object* o);
  // The piece pulsed last, and its resting scale.
  engine::Object* target() const { return target_.get(); }
  engine::Vec3 rest() const { return rest_; }
  // The squash or the spring is under way.
  bool active() const { return tween_->isActive(); }

 private:
  engine::Ref<engine::Object> target_;
  engine::Vec3 rest_{1, 1, 1};
  // Shared with the squash's callback, which hands over to the spring; the
  // owner may go before the piece does.
  std::shared_ptr<engine::TweenHandle> tween_ = std::make_shared<engine::TweenHandle>();
};

// A button that squashes while pressed and springs back when let go.
class PressBounce : public engine::Component, public engine::PointerHandler {
  ENGINE_COMPONENT(PressBounce, engine::Component)
 public:
  float pressedScale = kPressedScale;  // of the resting scale, while held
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
