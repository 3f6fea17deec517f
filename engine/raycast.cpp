// Ray against oriented box: the slab test in the box's own space.
// Depends on raycast.h, camera (main view), engine and world.
#include "engine/raycast.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
  t.field("size", &BoxCollider::size).field("center", &BoxCollider::center);
}

namespace {

// Where the ray's line enters the box, as a distance along the unit
// direction (negative when the origin is inside or past the near face), or
// nothing when the ray misses it or the box lies wholly behind the origin.
std::optional<float> entryOf(const BoxCollider& box, Vec3 origin, Vec3 dir) {
  Mat4 world = box.object()->worldMatrix();
  // A flattened object has no inside; inverseAffine would give the identity.
  for (int c = 0; c < 3; ++c)
    if (Vec3{world.m[c][0], world.m[c][1], world.m[c][2]}.length() < 1e-6f) return std::nullopt;
  // An affine map keeps the ray's parameter: the local ray at t is the image
  // of the world ray at t, so local slab distances are world distances.
  Mat4 toLocal = world.inverseAffine();
  Vec3 o = toLocal.transformPoint(origin);
  Vec3 d = toLocal.transformVector(dir);
  Vec3 half{std::fabs(box.size.x) / 2, std::fabs(box.size.y) / 2, std::fabs(box.size.z) / 2};
  const float lo[3] = {box.center.x - half.x, box.center.y - half.y, box.center.z - half.z};
  const float hi[3] = {box.center.x + half.x, box.center.y + half.y, box.center.z + half.z};
  const float oc[3] = {o.x, o.y, o.z};
  const float dc[3] = {d.x, d.y, d.z};
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(dc[i]) < 1e-12f) {  // parallel to this slab: inside it or never
      if (oc[i] < lo[i] || oc[i] > hi[i]) return std::nullopt;
      continue;
    }
    float t0 = (lo[i] - oc[i]) / dc[i];
    float t1 = (hi[i] - oc[i]) / dc[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
    if (enter > exit) return std::nullopt;
  }
  if (exit < 0) return std::nullopt;
  return enter;
}

RaycastHit hitAt(const BoxCollider& box, const Ray& ray, Vec3 dir, float entry) {
  RaycastHit hit;
  hit.distance = std::max(entry, 0.f);
  hit.point = ray.origin + dir * hit.distance;
  hit.object = box.object();
  hit.collider = const_cast<BoxCollider*>(&box);
  return hit;
}

}  // namespace

std::optional<RaycastHit> BoxCollider::raycast(const Ray& ray, float maxDistance) const {
  float length = ray.direction.length();
  if (!(length > 0)) return std::nullopt;
  Vec3 dir = ray.direction / length;
  auto entry = entryOf(*this, ray.origin, dir);
  if (!entry || *entry > maxDistance) return std::nullopt;
  return hitAt(*this, ray, dir, *entry);
}

Ray screenPointToRay(const View& view, Vec2 screenPoint) {
  return {view.screenToWorld(screenPoint, 0), {0, 0, 1}};
}

Ray screenPointToRay(Engine& engine, Vec2 screenPoint) {
  return screenPointToRay(mainView(engine), screenPoint);
}

std::optional<RaycastHit> raycast(World& world, const Ray& ray, float maxDistance) {
  float length = ray.direction.length();
  if (!(length > 0)) return std::nullopt;
  Vec3 dir = ray.direction / length;
  // Ordered by where the line enters each box, not by the clamped distance,
  // so that among boxes around the origin the nearer-faced one wins.
  const BoxCollider* best = nullptr;
  float bestEntry = 0;
  for (BoxCollider* box : world.findAll<BoxCollider>()) {
    if (!box->isActiveAndEnabled()) continue;
    auto entry = entryOf(*box, ray.origin, dir);
    if (!entry || *entry > maxDistance) continue;
    if (!best || *entry < bestEntry) {
      best = box;
      bestEntry = *entry;
    }
  }
  if (!best) return std::nullopt;
  return hitAt(*best, ray, dir, bestEntry);
}

std::optional<RaycastHit> raycast(Engine& engine, const Ray& ray, float maxDistance) {
  return raycast(engine.world(), ray, maxDistance);
}

ENGINE_REGISTER_COMPONENT(BoxCollider)

}  // namespace engine
