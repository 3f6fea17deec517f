// Scene objects: hierarchy, activity, transforms and UI rectangles.
#include "engine/object.h"

#include <algorithm>
#include <cassert>
#include <charconv>

#include "engine/world.h"

namespace engine {

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_ || o->life_->destroyed) return false;
  return true;
}

void Object::setActive(bool active) {
  if (active == active_) return;
  bool was = activeInHierarchy();
  active_ = active;
  world_->structureChanged();
  propagateActive(was);
}

void Object::propagateActive(bool wasActive) {
  bool now = activeInHierarchy();
  if (now != wasActive) world_->activationChanged(*this, now);
}

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Object* Object::findChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name && !c->destroyed()) return c.get();
  return nullptr;
}

// Splits "name[3]" into ("name", 3); a plain name has index 0.
std::pair<std::string_view, int> splitPathSegment(std::string_view seg) {
  if (seg.size() > 3 && seg.back() == ']') {
    auto open = seg.rfind('[');
    if (open != std::string_view::npos) {
      int index = 0;
      auto digits = seg.substr(open + 1, seg.size() - open - 2);
      auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      if (ec == std::errc() && p == digits.data() + digits.size())
        return {seg.substr(0, open), index};
    }
  }
  return {seg, 0};
}

Object* Object::findPath(std::string_view path) const {
  const Object* cur = this;
  size_t start = 0;
  while (cur && start < path.size()) {
    size_t end = path.find('/', start);
    const Object* next = nullptr;
    // A name may hold '/' itself (a sound board's button is named after its
    // clip, "4/drum"): when no child has the segment's name, the segment
    // takes in the next one, and so on to the end of the path.
    for (;;) {
      if (end == std::string_view::npos) end = path.size();
      auto [name, index] = splitPathSegment(path.substr(start, end - start));
      for (auto& c : cur->children_)
        if (c->name_ == name && !c->destroyed() && index-- == 0) {
          next = c.get();
          break;
        }
      if (next || end == path.size()) break;
      end = path.find('/', end + 1);
    }
    cur = next;
    start = end + 1;
  }
  return const_cast<Object*>(cur);
}

std::string Object::path() const {
  // Siblings for a root are every root, kept ones first, as World::find counts them.
  std::vector<const Object*> siblings;
  if (parent_)
    for (auto& s : parent_->children_) siblings.push_back(s.get());
  else
    for (Object* r : world_->allRoots()) siblings.push_back(r);
  int same = 0, mine = 0;
  for (const Object* s : siblings) {
    if (s->name_ != name_ || s->destroyed()) continue;
    if (s == this) mine = same;
    ++same;
  }
  std::string segment = same > 1 ? name_ + "[" + std::to_string(mine) + "]" : name_;
  return parent_ ? parent_->path() + "/" + segment : segment;
}

bool Object::isDescendantOf(const Object* other) const {
  for (const Object* o = parent_; o; o = o->parent_)
    if (o == other) return true;
  return false;
}

int Object::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_
                             : (world_->isKept(this) ? world_->keptRoots() : world_->sceneRoots());
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Object::setSiblingIndex(int index) {
  if (!parent_) {
    world_->moveRoot(*this, index);
    return;
  }
  auto& list = parent_->children_;
  int from = siblingIndex();
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == from) return;
  auto self = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(self));
  world_->structureChanged();
}

void Object::setAsLastSibling() {
  size_t n = parent_ ? parent_->children_.size()
                     : (world_->isKept(this) ? world_->keptRoots() : world_->sceneRoots()).size();
  setSiblingIndex(static_cast<int>(n) - 1);
}

std::unique_ptr<Object> Object::detach() {
  if (!parent_) return world_->takeRoot(*this);
  auto& list = parent_->children_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; });
  assert(it != list.end());
  auto self = std::move(*it);
  list.erase(it);
  parent_ = nullptr;
  world_->structureChanged();
  return self;
}

void Object::adopt(std::unique_ptr<Object> child, int index) {
  child->parent_ = this;
  world_->structureChanged();
  // What comes under a destroyed object goes with it at the frame's end.
  if (destroyed()) child->markDestroyed();
  if (index < 0 || index > static_cast<int>(children_.size()))
    children_.push_back(std::move(child));
  else
    children_.insert(children_.begin() + index, std::move(child));
}

namespace {
bool sameLinearPart(const Mat4& a, const Mat4& b) {
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      if (std::fabs(a.m[c][r] - b.m[c][r]) > 1e-5f * std::max(1.f, std::fabs(b.m[c][r])))
        return false;
  return true;
}

// Splits the linear part of `m` into Euler degrees (as Mat4::rotation
// applies them: z, then x, then y) and a scale. A mirror goes to the x
// scale. A shear (a non-uniform scale above a turned child) has no exact
// turn and scale; the nearest is taken. A zero scale leaves both as they are.
void decomposeTurnAndScale(const Mat4& m, Vec3& euler, Vec3& scale) {
  Vec3 col[3];
  for (int c = 0; c < 3; ++c) col[c] = {m.m[c][0], m.m[c][1], m.m[c][2]};
  Vec3 s{col[0].length(), col[1].length(), col[2].length()};
  if (s.x < 1e-12f || s.y < 1e-12f || s.z < 1e-12f) return;
  if (dot(cross(col[0], col[1]), col[2]) < 0) s.x = -s.x;
  Mat4 r;
  for (int c = 0; c < 3; ++c) {
    float len = c == 0 ? s.x : c == 1 ? s.y : s.z;
    r.m[c] = {col[c].x / len, col[c].y / len, col[c].z / len, 0};
  }
  float sinX = std::clamp(-r.m[2][1], -1.f, 1.f);
  Vec3 e;
  e.x = std::asin(sinX);
  if (std::fabs(sinX) < 0.99999f) {
    e.y = std::atan2(r.m[2][0], r.m[2][2]);
    e.z = std::atan2(r.m[0][1], r.m[1][1]);
  } else {  // straight up or down: the y and z turns are one; put it all on y
    e.y = std::atan2(-r.m[0][2], r.m[0][0]);
    e.z = 0;
  }
  euler = e * kRadToDeg + Vec3{0, 0, 0};  // + 0: no -0 in dumps
  scale = s;
}
}  // namespace

void Object::setParent(Object* parent, bool keepWorld) {
  assert(parent != this && (!parent || !parent->isDescendantOf(this)));
  if (parent == parent_ && parent) return;
  Mat4 world = worldMatrix();
  bool was = activeInHierarchy();
  auto self = detach();
  if (!self) return;
  if (parent)
    parent->adopt(std::move(self));
  else
    world_->putRoot(std::move(self));
  if (keepWorld) {
    Mat4 parentInv = parent ? parent->worldMatrix().inverseAffine() : Mat4{};
    Mat4 local = parentInv * world;
    setLocalPosition(local.origin());
    // The turn and scale only change where the new parent's differ from the
    // old one's, so the stored angles stay as they were written otherwise.
    if (!sameLinearPart(local, localMatrix())) decomposeTurnAndScale(local, euler_, scale_);
  }
  propagateActive(was);
}

// --- transform ----------------------------------------------------------

Vec2 Object::anchorReference() const {
  if (!rect_ || !parent_ || !parent_->rect_) return {};
  Rect pr = parent_->localRect();
  Vec2 a = lerp(rect_->anchorMin, rect_->anchorMax, 0.f);
  Vec2 span = rect_->anchorMax - rect_->anchorMin;
  Vec2 at{a.x + span.x * rect_->pivot.x, a.y + span.y * rect_->pivot.y};
  return {pr.x + pr.w * at.x, pr.y + pr.h * at.y};
}

Vec3 Object::localPosition() const {
  if (!rect_) return localPos_;
  Vec2 p = anchorReference() + rect_->anchoredPosition;
  return {p.x, p.y, localPos_.z};
}

void Object::setLocalPosition(Vec3 p) {
  if (rect_) rect_->anchoredPosition = p.xy() - anchorReference();
  localPos_ = p;
}

void Object::setAnchoredPosition(Vec2 p) {
  if (rect_) rect_->anchoredPosition = p;
}

Mat4 Object::localMatrix() const {
  return Mat4::trs(localPosition(), euler_, scale_);
}

Mat4 Object::worldMatrix() const {
  Mat4 m = localMatrix();
  for (const Object* o = parent_; o; o = o->parent_) m = o->localMatrix() * m;
  return m;
}

void Object::setWorldPosition(Vec3 p) {
  Vec3 local = parent_ ? parent_->worldMatrix().inverseAffine().transformPoint(p) : p;
  setLocalPosition(local);
}

void Object::setUp(Vec3 dir) {
  Vec3 d = parent_ ? parent_->worldMatrix().inverseAffine().transformVector(dir) : dir;
  if (d.x == 0 && d.y == 0) return;
  euler_ = {0, 0, std::atan2(-d.x, d.y) * kRadToDeg};
}

Vec2 Object::size() const {
  if (!rect_) return {};
  Vec2 s = rect_->sizeDelta;
  if (parent_ && parent_->rect_) {
    Vec2 ps = parent_->size();
    s += Vec2{(rect_->anchorMax.x - rect_->anchorMin.x) * ps.x,
              (rect_->anchorMax.y - rect_->anchorMin.y) * ps.y};
  }
  return s;
}

void Object::setSize(Vec2 s) {
  if (!rect_) return;
  rect_->sizeDelta = rect_->sizeDelta + (s - size());
}

Rect Object::localRect() const {
  if (!rect_) return {};
  Vec2 s = size();
  return {-rect_->pivot.x * s.x, -rect_->pivot.y * s.y, s.x, s.y};
}

// --- components ----------------------------------------------------------

Component* Object::addComponent(std::unique_ptr<Component> c) {
  assert(c && !c->object_);
  c->object_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  world_->structureChanged();
  world_->componentAdded(*raw);
  return raw;
}

void Object::destroy(float delay) {
  if (destroyed()) return;
  world_->scheduleDestroy(*this, delay);
}

void Object::markDestroyed() {
  life_->destroyed = true;
  world_->structureChanged();
  for (auto& c : components_) c->life_->destroyed = true;
  for (auto& ch : children_) ch->markDestroyed();
}

}  // namespace engine
