// Buttons: colour tints while pressed, and clicks that call listeners or the
// operation a scene file names. Depends on ui.h, the registry and the log.
#include "engine/ui.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button)

// --- buttons ---------------------------------------------------------------

void Button::describe(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable)
      .field("transition", &Button::transition)
      .field("targetGraphic", &Button::targetGraphic)
      .field("normalColor", &Button::normalColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .field("onClickTarget", &Button::onClickTarget)
      .field("onClickMethod", &Button::onClickMethod)
      .method("click", &Button::click);
}

void Button::awake() {
  if (!targetGraphic) targetGraphic = getComponent<Graphic>();
  applyTint();
}

void Button::update() {
  applyTint();
}

void Button::onDisable() {
  pressed_ = inside_ = false;
  if (transition == ButtonTransition::ColorTint)
    if (Graphic* g = targetGraphic.get()) g->setStateTint(Color::white());
}

void Button::applyTint() {
  if (transition != ButtonTransition::ColorTint) return;
  Graphic* g = targetGraphic.get();
  if (!g) return;
  g->setStateTint(!interactable ? disabledColor : pressed_ && inside_ ? pressedColor : normalColor);
}

void Button::onPointerDown(const PointerEvent&) {
  if (!interactable) return;
  pressed_ = inside_ = true;
  applyTint();
}

void Button::onDrag(const PointerEvent& e) {
  inside_ = e.hit && (e.hit == object() || e.hit->isDescendantOf(object()));
  applyTint();
}

void Button::onPointerUp(const PointerEvent&) {
  pressed_ = inside_ = false;
  applyTint();
}

void Button::onPointerClick(const PointerEvent&) {
  click();
}

void Button::click() {
  if (!interactable || !isActiveAndEnabled()) return;
  // A listener may destroy this button or clear the scene: work from copies.
  auto listeners = onClick;
  Ref<Component> target = onClickTarget;
  std::string method = onClickMethod;
  std::string where = object()->path();
  bool hadTarget = target.get() != nullptr;
  for (auto& fn : listeners)
    if (fn) fn();
  if (method.empty()) return;
  Component* c = target.get();
  if (!c) {
    // A target that a listener took away is no content fault.
    if (!hadTarget)
      logErrorOnce("Button on \"{}\": onClickMethod \"{}\" has no onClickTarget", where, method);
    return;
  }
  // A scene reference names an object; take whichever of its components
  // has the operation.
  if (!c->type().findMethod(method))
    for (auto& other : c->object()->components())
      if (!other->destroyed() && other->type().findMethod(method)) {
        c = other.get();
        break;
      }
  c->callMethod(method);  // logs when none has it
}

}  // namespace engine
