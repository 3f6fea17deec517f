// PressBounce: the squash and spring of a touched button.
// Depends on the engine's tweens.
#include "navigation/press_bounce.h"

#include "engine/object.h"

ENGINE_REGISTER_COMPONENT(PressBounce)

void PressBounce::describe(engine::TypeBuilder<PressBounce>& t) {
  t.field("pressedScale", &PressBounce::pressedScale);
}

void PressBounce::awake() {
  rest_ = object()->localScale();
}

void PressBounce::onPointerDown(const engine::PointerEvent&) {
  tween_.kill();
  tween_ = engine::tweenScale(object(), rest_ * pressedScale, 0.08f);
}

void PressBounce::onPointerUp(const engine::PointerEvent&) {
  tween_.kill();
  tween_ = engine::tweenScale(object(), rest_, 0.35f).setEase(engine::Ease::OutBack);
}

void PressBounce::onDisable() {
  // A page change may hide a button mid-squash; it comes back at rest.
  tween_.kill();
  object()->setLocalScale(rest_);
}
