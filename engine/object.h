// Scene objects: a name, an active flag, children in order, a transform (or a
// UI rectangle) and components. Depends on math, handle and component.
// Objects are created and owned by a World; reach them through Ref<Object>.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

namespace engine {

class Component;
class World;

// The layout of a UI element inside its parent's rectangle. Anchors and pivot
// are fractions of the parent's and the own rectangle; sizeDelta is the size
// beyond the anchors' span (the plain size when both anchors are equal).
struct RectLayout {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};
  bool operator==(const RectLayout&) const = default;
};

class Object {
 public:
  Object(World& world, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // --- activity ---------------------------------------------------------
  bool activeSelf() const { return active_; }
  // False when this object or any ancestor is inactive, or it is destroyed.
  bool activeInHierarchy() const;
  void setActive(bool active);
  bool destroyed() const { return life_->destroyed; }

  // --- hierarchy --------------------------------------------------------
  Object* parent() const { return parent_; }
  Object* root();
  size_t childCount() const { return children_.size(); }
  Object* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  // The first direct child of this name, or null.
  Object* findChild(std::string_view name) const;
  // A path of child names below this object, "a/b/c"; a segment "name[i]"
  // takes the i-th child of that name (0-based). Null when nothing matches.
  Object* findPath(std::string_view path) const;
  // The path from the root of the hierarchy, "root/a/b", with "[i]" only
  // where a name repeats among siblings (for a root: among all roots, kept
  // ones first), so that World::find resolves it back.
  std::string path() const;
  bool isDescendantOf(const Object* other) const;

  int siblingIndex() const;
  void setSiblingIndex(int index);  // clamped to the sibling range
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();
  // Moves this object under `parent` (null: a root of the running scene), as
  // its last child. Keeps the local transform, or with keepWorld the world
  // position, turn and scale (a shear, from a non-uniform scale above a
  // turned object, has no exact local form and is approximated).
  void setParent(Object* parent, bool keepWorld = false);

  // --- transform --------------------------------------------------------
  // For a UI object the local position's x and y follow the rectangle's
  // anchored position inside the parent's rectangle; z is stored as is.
  Vec3 localPosition() const;
  void setLocalPosition(Vec3 p);
  Vec3 localEuler() const { return euler_; }
  void setLocalEuler(Vec3 degrees) { euler_ = degrees; }
  Vec3 localScale() const { return scale_; }
  void setLocalScale(Vec3 s) { scale_ = s; }
  Mat4 localMatrix() const;
  Mat4 worldMatrix() const;
  Vec3 worldPosition() const { return worldMatrix().origin(); }
  void setWorldPosition(Vec3 p);
  // The world direction of the local +z axis (away from the camera).
  Vec3 forward() const { return worldMatrix().transformVector({0, 0, 1}).normalized(); }
  Vec3 up() const { return worldMatrix().transformVector({0, 1, 0}).normalized(); }
  // Turns the object about z so that its local up axis points along `dir`.
  void setUp(Vec3 dir);

  // --- UI rectangle -----------------------------------------------------
  bool isRect() const { return rect_.has_value(); }
  // Turns this object into a UI object (or back with nullopt).
  void setRectLayout(std::optional<RectLayout> layout) { rect_ = layout; }
  RectLayout* rectLayout() { return rect_ ? &*rect_ : nullptr; }
  const RectLayout* rectLayout() const { return rect_ ? &*rect_ : nullptr; }
  Vec2 anchoredPosition() const { return rect_ ? rect_->anchoredPosition : Vec2{}; }
  void setAnchoredPosition(Vec2 p);
  // The rectangle's size in its own units (anchors' span plus sizeDelta).
  Vec2 size() const;
  // Sets sizeDelta so that size() becomes `s`.
  void setSize(Vec2 s);
  // The rectangle in the object's local space, relative to its pivot.
  Rect localRect() const;

  // --- components -------------------------------------------------------
  template <typename T, typename... Args>
  T* addComponent(Args&&... args);
  Component* addComponent(std::unique_ptr<Component> c);
  // The first component of type T (or derived from it) on this object.
  template <typename T>
  T* getComponent() const;
  template <typename T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* getComponentInParent() const;
  template <typename T>
  std::vector<T*> getComponents() const;
  template <typename T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Destroys the object (with its children and components) now, or after a
  // delay in game seconds. Refs to it are null from this call on; the
  // memory goes at the end of the frame.
  void destroy(float delay = 0);

  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 private:
  friend class World;
  friend class Component;
  void markDestroyed();
  void propagateActive(bool wasActive);
  Vec2 anchorReference() const;  // the anchored position's origin in the parent's space
  std::unique_ptr<Object> detach();
  void adopt(std::unique_ptr<Object> child, int index = -1);

  World* world_;
  std::string name_;
  bool active_ = true;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPos_{};
  Vec3 euler_{};
  Vec3 scale_{1, 1, 1};
  std::optional<RectLayout> rect_;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

// Splits a path segment "name[3]" into ("name", 3); a plain name has index 0.
std::pair<std::string_view, int> splitPathSegment(std::string_view segment);

}  // namespace engine

#include "engine/component.h"

namespace engine {

namespace detail {
template <typename T>
T* targetOn(Object* o) {
  if constexpr (std::is_same_v<T, Object>)
    return o;
  else
    return o->getComponent<T>();
}
}  // namespace detail

template <typename T, typename... Args>
T* Object::addComponent(Args&&... args) {
  return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <typename T>
T* Object::getComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
  return nullptr;
}

template <typename T>
T* Object::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = getComponent<T>()) return t;
  for (auto& ch : children_)
    if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
T* Object::getComponentInParent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (auto* t = o->getComponent<T>()) return t;
  return nullptr;
}

template <typename T>
T* Component::getComponent() const {
  return object()->getComponent<T>();
}

template <typename T>
std::vector<T*> Object::getComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
  return out;
}

template <typename T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  auto mine = getComponents<T>();
  out.insert(out.end(), mine.begin(), mine.end());
  for (auto& ch : children_) {
    auto sub = ch->getComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

}  // namespace engine
