// Ray casts against 3D box colliders: which world object lies under a tap,
// seen by the orthographic camera. Depends on component, object, world and
// camera (the main camera's View for screen rays). No physics engine: boxes
// are only hit, never simulated.
#pragma once

#include <limits>
#include <optional>

#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/math.h"

namespace engine {

class Engine;
class World;
class BoxCollider;

struct Ray {
  Vec3 origin;
  Vec3 direction;  // need not be unit length; hits measure along its unit
};

struct RaycastHit {
  Vec3 point;
  float distance = 0;  // from the ray's origin, in world units
  Object* object = nullptr;
  BoxCollider* collider = nullptr;
};

// A box in the object's local space, `size` across around `center`, turned,
// scaled and placed by the object's world matrix (an oriented box in world
// space).
class BoxCollider : public Component {
  ENGINE_COMPONENT(BoxCollider, Component)
 public:
  Vec3 size{100, 100, 100};
  Vec3 center{};
  static void describe(TypeBuilder<BoxCollider>& t);

  // Where the ray enters this box, within maxDistance. A ray starting
  // inside the box hits it at once, at its origin (distance 0): the default
  // camera plane, z = -10, lies inside boxes of the default depth at z = 0.
  // Ignores whether the box is enabled.
  std::optional<RaycastHit> raycast(
      const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity()) const;
};

// The ray from the camera plane under a screen point (pixels, origin bottom
// left), straight along the view (+z).
Ray screenPointToRay(const View& view, Vec2 screenPoint);
// The same through the main camera.
Ray screenPointToRay(Engine& engine, Vec2 screenPoint);

// The nearest hit among the enabled box colliders of active objects: the
// box the ray's line enters first, so of several boxes around the origin
// the one whose near face is nearest the camera; on a tie, the first in tree
// order. Nothing when the ray misses them all.
std::optional<RaycastHit> raycast(World& world, const Ray& ray,
                                  float maxDistance = std::numeric_limits<float>::infinity());
std::optional<RaycastHit> raycast(Engine& engine, const Ray& ray,
                                  float maxDistance = std::numeric_limits<float>::infinity());

}  // namespace engine
