// The squash and spring of a touched button, piece or tool.
// Depends on the engine's tweens.
#include "framework/press_bounce.h"

ENGINE_REGISTER_COMPONENT(PressBounce)

engine::TweenHandle pressSquash(engine::Object* o, engine::Vec3 rest, float pressedScale) {
  return engine::tweenScale(o, rest * pressedScale, kSquashSeconds);
}

engine::TweenHandle pressSpring(engine::Object* o, engine::Vec3 rest) {
  return engine::tweenScale(o, rest, kSpringSeconds).setEase(engine::Ease::OutBack);
}

// --- PressPulse --------------------------------------------------------------------

void PressPulse::play(engine::Object* o) {
  if (!o) return;
  bool running = tween_->isActive();
  bool again = running && target_.get() == o;
  tween_->kill();
  // A pulse cut short leaves its piece part squashed: the rest is the one
  // read before it began.
  if (!again) {
    if (engine::Object* last = target_.get(); running && last && last != o)
      last->setLocalScale(rest_);
    rest_ = o->localScale();
  }
  target_.reset(o);
  engine::Ref<engine::Object> piece(o);
  engine::Vec3 rest = rest_;
  std::weak_ptr<engine::TweenHandle> slot = tween_;
  *tween_ = pressSquash(o, rest).onComplete([piece, rest, slot] {
    engine::Object* p = piece.get();
    auto handle = slot.lock();
    if (p && handle) *handle = pressSpring(p, rest);
  });
}

// --- PressBounce -------------------------------------------------------------------

void PressBounce::describe(engine::TypeBuilder<PressBounce>& t) {
  t.field("pressedScale", &PressBounce::pressedScale);
}

void PressBounce::awake() {
  rest_ = object()->localScale();
}

void PressBounce::onPointerDown(const engine::PointerEvent&) {
  tween_.kill();
  tween_ = pressSquash(object(), rest_, pressedScale);
}

void PressBounce::onPointerUp(const engine::PointerEvent&) {
  tween_.kill();
  tween_ = pressSpring(object(), rest_);
}

void PressBounce::onDisable() {
  // A page change may hide a button mid-squash; it comes back at rest.
  tween_.kill();
  object()->setLocalScale(rest_);
}
