// Canvas layout: canvases that refit to the screen, their scaler, and the
// mapping of screen points into UI rectangles. Depends on ui.h, camera and
// engine (screen, services).
#include "engine/ui.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas)
ENGINE_REGISTER_COMPONENT(CanvasScaler)

// --- canvases ------------------------------------------------------------

void Canvas::describe(TypeBuilder<Canvas>& t) {
  t.field("renderMode", &Canvas::renderMode)
      .field("planeDistance", &Canvas::planeDistance)
      .field("sortingOrder", &Canvas::sortingOrder);
}

bool Canvas::isRoot() const {
  for (const Object* p = object()->parent(); p; p = p->parent())
    if (p->getComponent<Canvas>()) return false;
  return true;
}

View Canvas::view(Engine& engine) const {
  return overlay() ? screenView(engine.screenWidth(), engine.screenHeight()) : mainView(engine);
}

float Canvas::drawDepth() const {
  return overlay() ? kOverlayDepth : object()->worldPosition().z;
}

void Canvas::awake() {
  Engine::get().service<UiSystem>();  // makes sure the layout step runs
  refit();
}

void Canvas::onEnable() {
  Engine::get().service<UiSystem>().addCanvas(this);
}

void Canvas::onDisable() {
  Engine::get().service<UiSystem>().removeCanvas(this);
}

void Canvas::refit() {
  Object& o = *object();
  if (!o.isRect()) o.setRectLayout(RectLayout{});
  if (o.destroyed() || !isRoot()) return;
  Engine& e = Engine::get();
  int w = e.screenWidth(), h = e.screenHeight();
  auto* scaler = o.getComponent<CanvasScaler>();
  float sf = scaler && scaler->enabled() ? scaler->scaleFactorFor(w, h) : 1.f;
  if (!(sf > 0) || !std::isfinite(sf)) sf = 1;
  scaleFactor_ = sf;

  RectLayout& r = *o.rectLayout();
  r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
  o.setSize({w / sf, h / sf});
  Vec3 pos;
  float scale;
  if (overlay()) {
    pos = {w * 0.5f, h * 0.5f, 0};
    scale = sf;
  } else {
    View v = mainView(e);
    pos = {v.cameraPosition.x, v.cameraPosition.y, v.cameraPosition.z + planeDistance};
    scale = sf / v.pixelsPerUnit();
  }
  // A canvas is meant to be a root; under a plain object only that
  // object's position is allowed for, not its rotation or scale.
  if (o.parent())
    o.setWorldPosition(pos);
  else
    o.setLocalPosition(pos);
  o.setLocalEuler({});
  o.setLocalScale({scale, scale, scale});
}

void CanvasScaler::describe(TypeBuilder<CanvasScaler>& t) {
  t.field("referenceResolution", &CanvasScaler::referenceResolution)
      .field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::scaleFactorFor(int screenWidth, int screenHeight) const {
  const float fit = canvasFit(referenceResolution, screenMatchMode, matchWidthOrHeight,
                              static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  if (!(fit > 0)) {
    logErrorOnce("CanvasScaler on \"{}\": referenceResolution {}x{} is not a size; using scale 1",
                 object() ? object()->path() : "?", referenceResolution.x, referenceResolution.y);
    return 1;
  }
  return fit;
}

// A scaler added or switched after its canvas woke changes the fit at once.
void CanvasScaler::onEnable() {
  if (auto* c = getComponent<Canvas>()) c->refit();
}

void CanvasScaler::onDisable() {
  if (object()->destroyed()) return;  // the canvas goes with it
  if (auto* c = getComponent<Canvas>()) c->refit();
}

Canvas* canvasOf(const Object& o) {
  Canvas* found = nullptr;
  for (const Object* p = &o; p; p = p->parent())
    if (auto* c = p->getComponent<Canvas>()) found = c;
  return found;
}

View viewOf(Engine& engine, const Object& o) {
  Canvas* c = canvasOf(o);
  return c ? c->view(engine) : mainView(engine);
}

std::optional<Vec2> screenToLocal(const Object& o, Vec2 screenPoint, const View& view) {
  Mat4 m = o.worldMatrix();
  // A rectangle squashed to a line or a point (a zero scale) holds nothing.
  if (cross(m.transformVector({1, 0, 0}), m.transformVector({0, 1, 0})).length() < 1e-12f)
    return std::nullopt;
  Mat4 inv = m.inverseAffine();
  // The screen point is a ray along +z; meet it with the local plane z = 0.
  Vec3 a = inv.transformPoint(view.screenToWorld(screenPoint));
  Vec3 d = inv.transformVector({0, 0, 1});
  if (std::fabs(d.z) < 1e-6f) return std::nullopt;
  Vec3 local = a - d * (a.z / d.z);
  return local.xy();
}

bool containsScreenPoint(const Object& o, Vec2 screenPoint, const View& view) {
  if (!o.isRect()) return false;
  auto local = screenToLocal(o, screenPoint, view);
  return local && o.localRect().contains(*local);
}

}  // namespace engine
