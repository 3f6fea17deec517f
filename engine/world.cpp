// The running scene, kept objects, life steps and the frame order.
#include "engine/world.h"

#include <algorithm>
#include <cassert>

#include "engine/log.h"

namespace engine {

namespace {
// Counts the frame's walks in progress (see clearSceneExcept).
struct Walking {
  explicit Walking(int& count) : count_(count) { ++count_; }
  ~Walking() { --count_; }
  int& count_;
};
}  // namespace

World::World() = default;

World::~World() {
  releaseAll();
}

void World::releaseAll() {
  scheduler_.clear();
  auto releaseRoots = [&](std::vector<std::unique_ptr<Object>>& roots) {
    while (!roots.empty()) {
      Object& o = *roots.back();
      o.markDestroyed();
      releaseNow(o);
      dead_.clear();
    }
  };
  // A kept object's onDestroy may leave a scene object behind (a last
  // burst); it goes too, while the services are still there.
  while (!sceneRoots_.empty() || !keptRoots_.empty()) {
    releaseRoots(sceneRoots_);
    releaseRoots(keptRoots_);
  }
  pendingRelease_.clear();
  pendingComponents_.clear();
  dead_.clear();
  deadComponents_.clear();
  delayedDestroys_.clear();
  startQueue_.clear();
}

Object* World::createObject(std::string name, Object* parent) {
  auto o = std::make_unique<Object>(*this, std::move(name));
  Object* raw = o.get();
  if (parent) {
    parent->adopt(std::move(o));
  } else {
    sceneRoots_.push_back(std::move(o));
    structureChanged();
  }
  return raw;
}

std::vector<Object*> World::allRoots() const {
  std::vector<Object*> out;
  out.reserve(keptRoots_.size() + sceneRoots_.size());
  for (auto& r : keptRoots_)
    if (!r->destroyed()) out.push_back(r.get());
  for (auto& r : sceneRoots_)
    if (!r->destroyed()) out.push_back(r.get());
  return out;
}

namespace {
Object* findByName(Object* o, std::string_view name) {
  if (!o->activeInHierarchy()) return nullptr;
  if (o->name() == name) return o;
  for (auto& c : o->children())
    if (Object* f = findByName(c.get(), name)) return f;
  return nullptr;
}
}  // namespace

Object* World::find(std::string_view nameOrPath) const {
  if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  auto slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
  if (slash == std::string_view::npos) {
    for (Object* r : allRoots())
      if (Object* f = findByName(r, nameOrPath)) return f;
  }
  auto [name, index] = splitPathSegment(first);
  bool indexed = name.size() != first.size();
  if (slash == std::string_view::npos && !indexed) return nullptr;
  // "name[i]" is the i-th root of that name (as Object::path writes it); a
  // plain first name tries every root of that name.
  for (Object* r : allRoots()) {
    if (r->name() != name) continue;
    if (indexed && index-- != 0) continue;
    if (Object* f = rest.empty() ? r : r->findPath(rest)) return f;
    if (indexed) return nullptr;
  }
  return nullptr;
}

void World::keepAcrossLoads(Object* o) {
  if (!o) return;
  Object* root = o->root();
  if (isKept(root)) return;
  auto it = std::find_if(sceneRoots_.begin(), sceneRoots_.end(),
                         [&](auto& r) { return r.get() == root; });
  if (it == sceneRoots_.end()) return;
  keptRoots_.push_back(std::move(*it));
  sceneRoots_.erase(it);
  structureChanged();
}

bool World::isKept(const Object* o) const {
  return std::any_of(keptRoots_.begin(), keptRoots_.end(), [&](auto& r) { return r.get() == o; });
}

void World::clearScene() {
  clearSceneExcept(nullptr);
}

void World::clearSceneExcept(Object* spare) {
  std::vector<Object*> doomed;
  for (auto& r : sceneRoots_)
    if (r.get() != spare) doomed.push_back(r.get());
  auto inDoomed = [&](Object* o) {
    return std::find(doomed.begin(), doomed.end(), o->root()) != doomed.end();
  };
  // Releases already asked for inside the doomed trees go with them.
  std::erase_if(pendingRelease_, inDoomed);
  std::erase_if(pendingComponents_, [&](Component* c) { return inDoomed(c->object()); });
  for (Object* r : doomed) r->markDestroyed();
  for (Object* r : doomed) releaseNow(*r);
  // From inside a walk (an update, an onDestroy, a tween's end) the memory
  // waits for the frame's end, as for any destroy: the walk may still hold it.
  if (!walking_) {
    dead_.clear();
    deadComponents_.clear();
  }
  std::erase_if(startQueue_, [](const Ref<Component>& c) { return !c; });
}

std::unique_ptr<Object> World::takeRoot(Object& o) {
  for (auto* list : {&sceneRoots_, &keptRoots_}) {
    auto it = std::find_if(list->begin(), list->end(), [&](auto& r) { return r.get() == &o; });
    if (it != list->end()) {
      auto self = std::move(*it);
      list->erase(it);
      structureChanged();
      return self;
    }
  }
  return nullptr;
}

void World::putRoot(std::unique_ptr<Object> o, int index) {
  o->parent_ = nullptr;
  structureChanged();
  if (index < 0 || index > static_cast<int>(sceneRoots_.size()))
    sceneRoots_.push_back(std::move(o));
  else
    sceneRoots_.insert(sceneRoots_.begin() + index, std::move(o));
}

void World::moveRoot(Object& o, int index) {
  auto& list = isKept(&o) ? keptRoots_ : sceneRoots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& r) { return r.get() == &o; });
  if (it == list.end()) return;
  int from = static_cast<int>(it - list.begin());
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == from) return;
  auto self = std::move(*it);
  list.erase(it);
  list.insert(list.begin() + index, std::move(self));
  structureChanged();
}

int World::addSystem(Phase phase, std::function<void(float)> step) {
  systems_.push_back({nextSystemId_, phase, std::move(step)});
  return nextSystemId_++;
}

void World::removeSystem(int id) {
  std::erase_if(systems_, [&](const System& s) { return s.id == id; });
}

// --- life steps ------------------------------------------------------------

namespace {
// Runs one life-cycle hook of `c`. A hook that throws is reported (once, for
// the hooks of every frame) and the frame goes on: a fault in one piece of a
// game must not take the whole app down in a child's hands.
template <typename Hook>
void guarded(Component& c, const char* name, bool everyFrame, Hook&& hook) {
  try {
    hook();
  } catch (...) {
    reportComponentFailure(&c, name, std::current_exception(), everyFrame);
  }
}
}  // namespace

void World::componentAdded(Component& c) {
  if (awakeSuspended() || !c.object_->activeInHierarchy()) return;
  wake(c);
}

void World::wake(Component& c) {
  // An awake earlier in the same walk may have deactivated the object.
  if (c.destroyed() || !c.object_->activeInHierarchy()) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    guarded(c, "awake", false, [&] { c.awake(); });
  }
  if (c.enabled_ && !c.live_ && !c.destroyed() && c.object_->activeInHierarchy()) enable(c);
}

void World::enable(Component& c) {
  c.live_ = true;
  structureChanged();
  guarded(c, "onEnable", false, [&] { c.onEnable(); });
  if (!c.started_) startQueue_.emplace_back(&c);
}

void World::disable(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  structureChanged();
  guarded(c, "onDisable", false, [&] { c.onDisable(); });
}

void World::resumeAwake(const std::vector<Object*>& trees) {
  assert(awakeSuspended_ > 0);
  --awakeSuspended_;
  if (awakeSuspended()) return;
  for (Object* t : trees)
    if (t && t->activeInHierarchy()) activationChanged(*t, true);
}

void World::activationChanged(Object& o, bool nowActive) {
  if (awakeSuspended()) return;
  // Walk the subtree whose activity follows o: children inactive by
  // themselves are left as they are.
  std::vector<Object*> stack{&o};
  while (!stack.empty()) {
    Object* cur = stack.back();
    stack.pop_back();
    if (!nowActive) scheduler_.stopRoutinesOf(*cur);
    for (size_t i = 0; i < cur->components_.size(); ++i) {
      Component& c = *cur->components_[i];
      if (nowActive)
        wake(c);
      else
        disable(c);
    }
    for (auto it = cur->children_.rbegin(); it != cur->children_.rend(); ++it)
      if ((*it)->active_) stack.push_back(it->get());
  }
}

void World::componentEnabledChanged(Component& c) {
  if (!c.object_->activeInHierarchy() || awakeSuspended()) return;
  if (c.enabled_)
    wake(c);
  else
    disable(c);
}

void World::scheduleDestroy(Object& o, float delay) {
  if (delay > 0) {
    delayedDestroys_.push_back({Ref<Object>(&o), {}, time_.time + delay});
    return;
  }
  o.markDestroyed();
  pendingRelease_.push_back(&o);
}

void World::scheduleDestroy(Component& c, float delay) {
  if (delay > 0) {
    delayedDestroys_.push_back({{}, Ref<Component>(&c), time_.time + delay});
    return;
  }
  c.life_->destroyed = true;
  pendingComponents_.push_back(&c);
  structureChanged();
}

void World::releaseNow(Object& o) {
  // Disable and destroy the whole subtree's components, then detach.
  std::vector<Object*> all{&o};
  for (size_t i = 0; i < all.size(); ++i)
    for (auto& ch : all[i]->children_) all.push_back(ch.get());
  // By index: an onDisable or onDestroy may add a component (a source for
  // a last sound), which goes with the object unwoken.
  for (Object* cur : all) {
    scheduler_.stopRoutinesOf(*cur);
    for (size_t i = 0; i < cur->components_.size(); ++i) {
      Component& c = *cur->components_[i];
      disable(c);
      scheduler_.cancelCalls(c);
    }
  }
  for (Object* cur : all)
    for (size_t i = 0; i < cur->components_.size(); ++i) {
      Component& c = *cur->components_[i];
      if (c.awoken_) {
        c.awoken_ = false;
        guarded(c, "onDestroy", false, [&] { c.onDestroy(); });
      }
    }
  auto self = o.detach();
  if (self) dead_.push_back(std::move(self));
}

void World::releaseStaging(Object& holder) {
  holder.markDestroyed();
  releaseNow(holder);
}

void World::flushDelayedDestroys() {
  auto due = std::partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                            [&](const PendingDestroy& p) { return p.due > time_.time; });
  std::vector<PendingDestroy> now(std::make_move_iterator(due),
                                  std::make_move_iterator(delayedDestroys_.end()));
  delayedDestroys_.erase(due, delayedDestroys_.end());
  for (auto& p : now) {
    if (Object* o = p.object.get()) scheduleDestroy(*o, 0);
    if (Component* c = p.component.get()) scheduleDestroy(*c, 0);
  }
}

void World::endFrame() {
  Walking walk(walking_);
  flushDelayedDestroys();
  // onDestroy may destroy more; keep going until nothing is pending.
  while (!pendingRelease_.empty() || !pendingComponents_.empty()) {
    auto objects = std::move(pendingRelease_);
    pendingRelease_.clear();
    for (Object* o : objects) {
      // Skip objects already released with a destroyed ancestor.
      bool underDead = false;
      for (Object* p = o->parent_; p; p = p->parent_)
        if (std::find(objects.begin(), objects.end(), p) != objects.end()) underDead = true;
      if (!underDead) releaseNow(*o);
    }
    auto comps = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (Component* c : comps) {
      Object* owner = c->object_;
      auto& list = owner->components_;
      auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
      if (it == list.end()) continue;  // released with its object
      disable(*c);
      scheduler_.cancelCalls(*c);
      scheduler_.stopRoutines(*c);
      if (c->awoken_) guarded(*c, "onDestroy", false, [&] { c->onDestroy(); });
      // Found again: onDisable or onDestroy may have added components.
      it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
      deadComponents_.push_back(std::move(*it));
      list.erase(it);
      structureChanged();
    }
  }
  dead_.clear();
  deadComponents_.clear();
}

void World::collect(std::vector<Component*>& out) const {
  out.clear();
  std::vector<const Object*> stack;
  auto visit = [&](const Object* root) {
    stack.push_back(root);
    while (!stack.empty()) {
      const Object* o = stack.back();
      stack.pop_back();
      if (!o->active_ || o->destroyed()) continue;
      for (auto& c : o->components_)
        if (c->live_ && c->started_) out.push_back(c.get());
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
        stack.push_back(it->get());
    }
  };
  for (auto& r : keptRoots_) visit(r.get());
  for (auto& r : sceneRoots_) visit(r.get());
}

void World::advanceClock(float dt) {
  time_.deltaTime = dt;
  time_.time += dt;
  ++time_.frameCount;
}

void World::runPhase(Phase phase) {
  Walking walk(walking_);
  // A step may add or remove systems (a module made on first use), so walk a copy.
  std::vector<std::function<void(float)>> steps;
  for (auto& s : systems_)
    if (s.phase == phase) steps.push_back(s.step);
  for (auto& step : steps) step(time_.deltaTime);
}

void World::runStarts() {
  Walking walk(walking_);
  // Starts may enable or create more components; those start next frame.
  auto queue = std::move(startQueue_);
  startQueue_.clear();
  for (auto& ref : queue) {
    Component* c = ref.get();
    if (!c || c->started_) continue;
    if (!c->isActiveAndEnabled()) continue;  // queued again when enabled
    c->started_ = true;
    structureChanged();
    guarded(*c, "start", false, [&] { c->start(); });
  }
}

const std::vector<Component*>& World::liveComponents() {
  if (collectedAt_ != structureVersion_) {
    collect(snapshot_);
    collectedAt_ = structureVersion_;
  }
  return snapshot_;
}

void World::runUpdates() {
  Walking walk(walking_);
  for (Component* c : liveComponents())
    if (c->live_ && !c->destroyed() && c->object_->activeInHierarchy())
      guarded(*c, "update", true, [&] { c->update(); });
}

void World::runScheduler() {
  Walking walk(walking_);
  scheduler_.step(time_.time);
}

void World::runLateUpdates() {
  Walking walk(walking_);
  for (Component* c : liveComponents())
    if (c->live_ && !c->destroyed() && c->object_->activeInHierarchy())
      guarded(*c, "lateUpdate", true, [&] { c->lateUpdate(); });
}

void World::step(float dt) {
  advanceClock(dt);
  runPhase(Phase::Layout);
  runStarts();
  runUpdates();
  runScheduler();
  runPhase(Phase::Tweens);
  runPhase(Phase::Animation);
  runPhase(Phase::Physics);
  runLateUpdates();
  endFrame();
}

}  // namespace engine
