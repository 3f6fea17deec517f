// Canvases, graphics, buttons, hit testing and pointer delivery. Depends on
// ui.h, camera, engine (screen, input, services) and the log.
#include "engine/ui.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas)
ENGINE_REGISTER_COMPONENT(CanvasScaler)
ENGINE_REGISTER_COMPONENT(Graphic)
ENGINE_REGISTER_COMPONENT(Image)
ENGINE_REGISTER_COMPONENT(RawImage)
ENGINE_REGISTER_COMPONENT(Button)
ENGINE_REGISTER_COMPONENT(GraphicRaycaster)

// --- canvases ------------------------------------------------------------

void Canvas::describe(TypeBuilder<Canvas>& t) {
  t.field("renderMode", &Canvas::renderMode)
      .field("planeDistance", &Canvas::planeDistance)
      .field("sortingOrder", &Canvas::sortingOrder);
}

// Starts at the parent, so the canvas's own component does not count; one canvas above, at
// whatever distance, makes this one nested.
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

// canvases_ holds raw pointers, so this and onDisable must stay paired: a canvas left in the list
// after its end would be read by the next layout step.
void Canvas::onEnable() {
  Engine::get().service<UiSystem>().addCanvas(this);
}

void Canvas::onDisable() {
  Engine::get().service<UiSystem>().removeCanvas(this);
}

// Makes a root canvas cover the whole screen: its size is the screen in canvas units, and its
// scale turns them back into pixels or world units. With a 1920x1080 screen and factor 2 the size
// is 960x540 and an overlay's scale is 2; through a camera at 100 pixels per unit it is 0.02. A
// nested canvas is given a rect layout if it has none and is otherwise left alone.
void Canvas::refit() {
  Object& o = *object();
  if (!o.isRect()) o.setRectLayout(RectLayout{});
  if (o.destroyed() || !isRoot()) return;
  Engine& e = Engine::get();
  int w = e.screenWidth(), h = e.screenHeight();
  auto* scaler = o.getComponent<CanvasScaler>();
  float sf = scaler && scaler->enabled() ? scaler->scaleFactorFor(w, h) : 1.f;
  // Written as !(sf > 0) so that NaN is caught too; a zero factor would divide the size by zero
  // below.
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
  // Runs in each layout step, so a rotation, scale or position that other code gives a root canvas
  // does not last.
  o.setLocalEuler({});
  o.setLocalScale({scale, scale, scale});
}

void CanvasScaler::describe(TypeBuilder<CanvasScaler>& t) {
  t.field("referenceResolution", &CanvasScaler::referenceResolution)
      .field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

// Pixels per reference unit, from the width ratio kw and the height ratio kh. A 1600x900 screen
// over an 800x600 reference has kw 2 and kh 1.5: Expand gives 1.5, Shrink 2, and an even match
// 2^((1 + 0.585) / 2), about 1.73.
float CanvasScaler::scaleFactorFor(int screenWidth, int screenHeight) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 ||
      screenHeight <= 0) {
    logErrorOnce(fmt::format(
        "CanvasScaler on \"{}\": referenceResolution {}x{} is not a size; using scale 1",
        object() ? object()->path() : "?", referenceResolution.x, referenceResolution.y));
    return 1;
  }
  float kw = screenWidth / referenceResolution.x, kh = screenHeight / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(kw, kh);
    case ScreenMatchMode::Shrink:
      return std::max(kw, kh);
    case ScreenMatchMode::MatchWidthOrHeight: {
      float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
      // Blends the logarithms, so doubling and halving weigh the same: ratios 2 and 0.5 at m = 0.5
      // give 1, where a plain average would give 1.25.
      return std::exp2(lerp(std::log2(kw), std::log2(kh), m));
    }
  }
  return 1;
}

// A scaler added or switched after its canvas woke changes the fit at once.
void CanvasScaler::onEnable() {
  if (auto* c = getComponent<Canvas>()) c->refit();
}

void CanvasScaler::onDisable() {
  if (object()->destroyed()) return;  // the canvas goes with it
  if (auto* c = getComponent<Canvas>()) c->refit();
}

// Keeps walking after a match, so the outermost canvas wins; that is the one refit sizes and whose
// view applies to its whole tree. Null when no canvas is at or above the object.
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

// Gives the point in the object's own space, or nothing when the rectangle has no area or is seen
// edge-on. The area test has to come before the inverse, which such a matrix does not have.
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
  // Steps back along the ray until z is 0: from a = (3, 2, 4) with d = (1, 0, 2) that is 4 / 2 = 2
  // steps, giving (1, 2, 0).
  Vec3 local = a - d * (a.z / d.z);
  return local.xy();
}

bool containsScreenPoint(const Object& o, Vec2 screenPoint, const View& view) {
  if (!o.isRect()) return false;
  auto local = screenToLocal(o, screenPoint, view);
  return local && o.localRect().contains(*local);
}

// --- graphics ------------------------------------------------------------

void Graphic::describe(TypeBuilder<Graphic>& t) {
  t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

// Texel y counts up from the bottom while v grows downward, so the bottom edge gets the larger v:
// rows 0 to 16 of a 64-high texture give v from 1 to 0.75. Needs a sprite that has a texture.
Graphic::UvBox Graphic::uvOf(const Sprite& sprite) {
  const auto& tex = sprite.texture();
  float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
  IntRect t = sprite.texels();
  return {{t.x / w, 1 - t.y / h}, {(t.x + t.w) / w, 1 - (t.y + t.h) / h}};
}

// Takes each point's texture place from where it lies in frame, not in the polygon, so a partial
// shape shows the matching part of the picture. The points must form a fan around the first one.
void Graphic::addPolygon(DrawContext& ctx, const std::shared_ptr<Texture>& texture,
                         const std::vector<Vec2>& points, Rect frame, UvBox box, Color c) const {
  assert(points.size() >= 3);
  Mat4 world = object()->worldMatrix();
  std::vector<Vertex> verts;
  verts.reserve(points.size());
  for (Vec2 p : points) {
    float fx = frame.w != 0 ? (p.x - frame.x) / frame.w : 0;
    float fy = frame.h != 0 ? (p.y - frame.y) / frame.h : 0;
    verts.push_back(
        {ctx.project(world, {p.x, p.y, 0}),
         c,
         {lerp(box.bottomLeft.x, box.topRight.x, fx), lerp(box.bottomLeft.y, box.topRight.y, fy)}});
  }
  std::vector<int> idx;
  idx.reserve((points.size() - 2) * 3);
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
    idx.insert(idx.end(), {0, i, i + 1});
  ctx.list.addTriangles(texture, std::move(verts), std::move(idx), ctx.depth);
}

void Graphic::addRect(DrawContext& ctx, const std::shared_ptr<Texture>& texture, Rect r, UvBox box,
                      Color c) const {
  addPolygon(ctx, texture, {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}},
             r, box, c);
}

void Image::describe(TypeBuilder<Image>& t) {
  t.field("sprite", &Image::sprite)
      .field("imageType", &Image::imageType)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillAmount", &Image::fillAmount)
      .field("preserveAspect", &Image::preserveAspect);
}

void Image::setNativeSize() {
  if (sprite && object()->isRect()) object()->setSize(sprite->nativeSize());
}

namespace {

// The part of the [-1, 1] square swept clockwise from `startDeg` through
// `sweepDeg`, as a polygon around the centre: the centre, the boundary
// point where the sweep starts, the square's corners it passes, and the
// point where it ends. Star-shaped around the centre, so a fan draws it.
std::vector<Vec2> radialSector(float startDeg, float sweepDeg) {
  // Scales the direction until its longer side is 1, which puts it on the edge of the square: 30
  // degrees is (0.87, 0.5) and becomes (1, 0.58).
  auto boundary = [](float deg) {
    Vec2 d{std::cos(deg * kDegToRad), std::sin(deg * kDegToRad)};
    return d / std::max(std::fabs(d.x), std::fabs(d.y));
  };
  std::vector<Vec2> pts{{0, 0}, boundary(startDeg)};
  std::vector<std::pair<float, Vec2>> corners;
  const std::pair<float, Vec2> all[] = {
      {45, {1, 1}}, {135, {-1, 1}}, {225, {-1, -1}}, {315, {1, -1}}};
  for (auto& [deg, p] : all) {
    // Adding 720 keeps fmod from a negative result. From the bottom, -90, the corner at 225 gives
    // 405, so 45 degrees along: bottom left comes first.
    float along = std::fmod(startDeg - deg + 720.f, 360.f);  // clockwise distance from the start
    // A corner right at the start is left out, because boundary() has already put that point in;
    // one right at the end is added by the last boundary() call.
    if (along > 0 && along < sweepDeg) corners.push_back({along, p});
  }
  // The table runs counterclockwise from a fixed corner, while the outline needs the corners in
  // the order the sweep meets them.
  std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& c : corners) pts.push_back(c.second);
  pts.push_back(boundary(startDeg - sweepDeg));
  return pts;
}

}  // namespace

void Image::draw(DrawContext& ctx) {
  Color c = drawColor();
  if (c.a <= 0) return;
  Rect r = object()->localRect();
  if (r.w == 0 || r.h == 0) return;
  std::shared_ptr<Texture> tex = sprite ? sprite->texture() : nullptr;
  UvBox uv = sprite ? uvOf(*sprite) : UvBox{};
  if (sprite && preserveAspect) {
    Vec2 native = sprite->nativeSize();
    Vec2 pivot = object()->rectLayout()->pivot;
    if (native.x > 0 && native.y > 0) {
      float spriteRatio = native.x / native.y, rectRatio = r.w / r.h;
      // The sprite is wider in proportion than the rectangle, so the width stays and the height
      // shrinks; otherwise the reverse. The pivot shares out the freed space: a square sprite in
      // 200x100 becomes 100 wide and, at pivot 0.5, moves right by 50.
      if (spriteRatio > rectRatio) {
        float old = r.h;
        r.h = r.w / spriteRatio;
        r.y += (old - r.h) * pivot.y;
      } else {
        float old = r.w;
        r.w = r.h * spriteRatio;
        r.x += (old - r.w) * pivot.x;
      }
    }
  }
  float f = imageType == ImageType::Filled ? std::clamp(fillAmount, 0.f, 1.f) : 1.f;
  if (!(f > 0)) return;  // also drops a NaN amount
  // A full fill is a plain rectangle whatever the method, and radialSector is spared a whole turn,
  // where start and end would fall on one point.
  if (f >= 1) {
    addRect(ctx, tex, r, uv, c);
    return;
  }
  int origins = fillMethod == FillMethod::Radial360 ? 4 : 2;
  int origin = fillOrigin;
  if (origin < 0 || origin >= origins) {
    logErrorOnce(fmt::format("Image on \"{}\": fillOrigin {} is out of range 0..{}; using 0",
                             object()->path(), fillOrigin, origins - 1));
    origin = 0;
  }
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      Rect part = r;
      part.w = r.w * f;
      // Origin 1 fills from the right: 200 wide at 0.25 leaves 50, starting 150 in.
      if (origin == 1) part.x = r.x + r.w - part.w;
      // The frame is r, not part, so the picture is uncovered rather than squeezed.
      addPolygon(ctx, tex,
                 {{part.x, part.y},
                  {part.x + part.w, part.y},
                  {part.x + part.w, part.y + part.h},
                  {part.x, part.y + part.h}},
                 r, uv, c);
      break;
    }
    case FillMethod::Vertical: {
      Rect part = r;
      part.h = r.h * f;
      if (origin == 1) part.y = r.y + r.h - part.h;
      addPolygon(ctx, tex,
                 {{part.x, part.y},
                  {part.x + part.w, part.y},
                  {part.x + part.w, part.y + part.h},
                  {part.x, part.y + part.h}},
                 r, uv, c);
      break;
    }
    case FillMethod::Radial360: {
      const float startDeg[] = {-90, 0, 90, 180};  // bottom, right, top, left
      auto pts = radialSector(startDeg[origin], 360 * f);
      Vec2 centre = r.center();
      // Stretches the [-1, 1] square onto the rectangle, so in one that is not square the sweep's
      // angles stretch with it, and half of the amount is still half of the area.
      for (Vec2& p : pts) p = {centre.x + p.x * r.w * 0.5f, centre.y + p.y * r.h * 0.5f};
      addPolygon(ctx, tex, pts, r, uv, c);
      break;
    }
  }
}

void RawImage::describe(TypeBuilder<RawImage>& t) {
  t.field("texture", &RawImage::texture)
      .field("uvPosition", &RawImage::uvPosition)
      .field("uvSize", &RawImage::uvSize);
}

void RawImage::draw(DrawContext& ctx) {
  Color c = drawColor();
  if (c.a <= 0) return;
  Rect r = object()->localRect();
  if (r.w == 0 || r.h == 0) return;
  UvBox uv{{uvPosition.x, 1 - uvPosition.y},
           {uvPosition.x + uvSize.x, 1 - (uvPosition.y + uvSize.y)}};
  addRect(ctx, texture, r, uv, c);
}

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

// Fields such as interactable and the colours can be changed directly, with no setter to react, so
// the tint is set again on each update.
void Button::update() {
  applyTint();
}

// Forgets the press, so the button does not come back looking pressed, and takes its tint off the
// graphic.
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

// pressed_ stays as it is, so dragging off shows the normal colour and dragging back the pressed
// one. A child object under the pointer, such as a label, counts as the button.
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
  // Noted before the listeners run, to tell a target that was already missing from one a listener
  // destroyed.
  bool hadTarget = target.get() != nullptr;
  for (auto& fn : listeners)
    if (fn) fn();
  if (method.empty()) return;
  Component* c = target.get();
  if (!c) {
    // A target that a listener took away is no content fault.
    if (!hadTarget)
      logErrorOnce(fmt::format("Button on \"{}\": onClickMethod \"{}\" has no onClickTarget", where,
                               method));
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

// --- hit testing -----------------------------------------------------------

namespace {

// Adds a parent before its children. An inactive object cuts off its whole subtree, while a
// disabled graphic or a miss leaves the children to be tested, even outside the parent's
// rectangle.
void collectHits(const Object& o, Vec2 p, const View& view, std::vector<Graphic*>& out) {
  if (!o.activeSelf() || o.destroyed()) return;
  for (auto& c : o.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()))
      if (g->raycastTarget && g->enabled() && !g->destroyed() && containsScreenPoint(o, p, view))
        out.push_back(g);
  for (auto& ch : o.children()) collectHits(*ch, p, view, out);
}

}  // namespace

std::vector<Graphic*> GraphicRaycaster::raycast(Vec2 screenPoint) const {
  std::vector<Graphic*> out;
  if (!object()->activeInHierarchy()) return out;
  Canvas* canvas = canvasOf(*object());
  View view = canvas ? canvas->view(Engine::get()) : mainView(Engine::get());
  collectHits(*object(), screenPoint, view, out);
  std::reverse(out.begin(), out.end());  // tree order is bottom to top
  return out;
}

// --- the UI system ---------------------------------------------------------

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  // The engine drops its services after its world, so the step never
  // outlives this object.
  engine.world().addSystem(Phase::Layout, [this](float) {
    // Canvases are fitted first, so the pointer is tested against this frame's fit, not the last
    // one's.
    refitCanvases();
    processPointer();
  });
}

std::vector<Canvas*> UiSystem::rootCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_)
    if (c->isRoot()) out.push_back(c);
  return out;
}

bool UiSystem::anySortingOrder() const {
  return std::any_of(canvases_.begin(), canvases_.end(),
                     [](Canvas* c) { return c->sortingOrder != 0; });
}

void UiSystem::refitCanvases() {
  for (Canvas* c : rootCanvases()) c->refit();
}

// Front to back: overlays before camera canvases, then the smaller z, the higher sortingOrder, and
// last the later one in the tree. A root canvas takes part only with an enabled raycaster on its
// own object, so without one it lets the pointer through.
std::vector<Graphic*> UiSystem::raycastAll(Vec2 screenPoint) const {
  struct Entry {
    Canvas* canvas;
    GraphicRaycaster* raycaster;
    float z;
  };
  std::vector<Entry> entries;
  for (Canvas* c : rootCanvases()) {
    auto* r = c->getComponent<GraphicRaycaster>();
    if (r && r->isActiveAndEnabled()) entries.push_back({c, r, c->object()->worldPosition().z});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->overlay() != b.canvas->overlay()) return a.canvas->overlay();
    if (!a.canvas->overlay() && a.z != b.z) return a.z < b.z;
    if (a.canvas->sortingOrder != b.canvas->sortingOrder)
      return a.canvas->sortingOrder > b.canvas->sortingOrder;
    return treeOrderBefore(*b.canvas->object(), *a.canvas->object());
  });
  std::vector<Graphic*> out;
  for (auto& e : entries) {
    auto hits = e.raycaster->raycast(screenPoint);
    out.insert(out.end(), hits.begin(), hits.end());
  }
  return out;
}

namespace {
bool isHandler(const Component& c) {
  return dynamic_cast<const PointerHandler*>(&c) != nullptr;
}
}  // namespace

// Considers just the topmost graphic and climbs from there. If neither it nor a parent has an
// enabled handler, the result is null and graphics behind are not tried, so a plain panel blocks
// what it covers; hit still names the panel's object.
Object* UiSystem::handlerAt(Vec2 p, Object** hit) const {
  auto hits = raycastAll(p);
  *hit = hits.empty() ? nullptr : hits.front()->object();
  for (Object* o = *hit; o; o = o->parent())
    for (auto& c : o->components())
      if (isHandler(*c) && c->isActiveAndEnabled()) return o;
  return nullptr;
}

// Down and Click need an active, enabled handler. Drag and Up also reach one disabled during the
// press, so it can finish what it began.
void UiSystem::deliver(Object* target, Stage stage, const PointerEvent& e) {
  if (!target) return;
  // Handlers may destroy anything, this object included: hold them by Ref.
  std::vector<Ref<Component>> handlers;
  for (auto& c : target->components())
    if (isHandler(*c) &&
        (stage == Stage::Drag || stage == Stage::Up ? !c->destroyed() : c->isActiveAndEnabled()))
      handlers.emplace_back(c.get());
  for (auto& ref : handlers) {
    Component* c = ref.get();
    if (!c) continue;
    auto* h = dynamic_cast<PointerHandler*>(c);
    try {
      switch (stage) {
        case Stage::Down:
          h->onPointerDown(e);
          break;
        case Stage::Drag:
          h->onDrag(e);
          break;
        case Stage::Up:
          h->onPointerUp(e);
          break;
        case Stage::Click:
          h->onPointerClick(e);  // a button's listeners run here
          break;
      }
    } catch (...) {  // reported; the press goes on for the other handlers
      reportComponentFailure(c, "a pointer event", std::current_exception(), true);
    }
  }
}

void UiSystem::beginPress(Vec2 p, int id) {
  Object* hit = nullptr;
  Object* target = handlerAt(p, &hit);
  // Stored even without a target, so that a press on empty space stays one press until its release
  // and does not turn into a press on something it slides over.
  press_ = {true, id, Ref<Object>(target), p, p};
  deliver(target, Stage::Down, {p, {}, p, id, hit, false});
}

void UiSystem::movePress(Vec2 p) {
  Vec2 delta = p - press_.last;
  press_.last = p;
  Object* target = press_.target.get();
  if (!target) return;
  Object* hit = nullptr;
  handlerAt(p, &hit);
  deliver(target, Stage::Drag, {p, delta, press_.pressPosition, press_.id, hit, false});
}

void UiSystem::endPress(Vec2 p, bool canceled) {
  Press done = press_;
  press_ = {};
  Object* target = done.target.get();
  if (!target) return;
  Object* hit = nullptr;
  Object* under = handlerAt(p, &hit);
  PointerEvent e{p, p - done.last, done.pressPosition, done.id, hit, canceled};
  deliver(target, Stage::Up, e);
  // The target is read again through its Ref: if an Up handler destroyed it, get() gives null,
  // under no longer matches and the stale pointer is not touched.
  if (!canceled && under == done.target.get()) deliver(under, Stage::Click, e);
}

// Turns the input state into one press at a time: a begin, moves, then an end that is either a
// release or a cancel. Both the touch and the mouse branch end an interrupted press as canceled,
// which sends Up without Click, so a handler is not left holding it.
void UiSystem::processPointer() {
  Input& in = engine_.input();
  if (engine_.deviceType() == DeviceType::Handheld) {
    // The first touch is the pointer; other fingers are the game's business.
    if (!press_.active) {
      for (const Touch& t : in.touches())
        if (t.phase == TouchPhase::Began) {
          beginPress(t.position, t.id);
          break;
        }
      return;
    }
    auto it = std::find_if(in.touches().begin(), in.touches().end(),
                           [&](const Touch& t) { return t.id == press_.id; });
    if (it == in.touches().end())
      endPress(press_.last, true);  // the touch vanished (input was cleared)
    else if (it->phase == TouchPhase::Ended)
      endPress(it->position, false);
    else if (it->phase == TouchPhase::Canceled)
      endPress(it->position, true);
    else if (it->phase == TouchPhase::Began) {
      endPress(press_.last, true);  // a new touch reused the id: the old one ended unseen
      beginPress(it->position, it->id);
    } else if (it->position != press_.last)
      movePress(it->position);
    return;
  }
  Vec2 p = in.mousePosition();
  if (in.mouseButtonDown()) {
    // The release of the old press was not seen; it is canceled before the new one takes its
    // place.
    if (press_.active) endPress(press_.last, true);
    beginPress(p, -1);
  } else if (press_.active) {
    if (in.mouseButtonUp())
      endPress(p, false);
    else if (!in.mouseButton())
      endPress(p, true);  // the release was lost (input was cleared)
    else if (p != press_.last)
      movePress(p);
  }
}

}  // namespace engine
