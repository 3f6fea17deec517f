// Pointer delivery: hit testing across canvases (GraphicRaycaster), and the
// UI system that refits canvases and sends presses, drags, releases and
// clicks to the handler under the pointer. Depends on ui.h, input, engine
// and the log.
#include "engine/ui.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(GraphicRaycaster)

// --- hit testing -----------------------------------------------------------

namespace {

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

Object* UiSystem::handlerAt(Vec2 p, Object** hit) const {
  auto hits = raycastAll(p);
  *hit = hits.empty() ? nullptr : hits.front()->object();
  for (Object* o = *hit; o; o = o->parent())
    for (auto& c : o->components())
      if (isHandler(*c) && c->isActiveAndEnabled()) return o;
  return nullptr;
}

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
  if (!canceled && under == done.target.get()) deliver(under, Stage::Click, e);
}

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
