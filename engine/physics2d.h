// 2D physics on Box2D: the Physics2D service (one b2World per engine, stepped
// in Phase::Physics) and the Rigidbody2D, BoxCollider2D and CircleCollider2D
// components, with trigger callbacks. Depends on engine, object, component
// and Box2D (included by the .cpp only).
//
// Scale: Box2D works in metres and is tuned for bodies of 0.1 to 10 m, while
// our pieces measure tens to hundreds of world units (one unit is one pixel
// on the 1080x1920 reference screen). So kUnitsPerMetre = 100 world units
// make one metre. Every length at this API is in world units: positions,
// sizes, velocities (units/s), accelerations (units/s²) and forces
// (kg·units/s²). Masses are kilograms; angles are degrees, counter-clockwise.
//
// Time: each frame's dt goes into an accumulator that is drained in fixed
// steps of kFixedStep (1/60 s), at most kMaxStepsPerFrame a frame (a longer
// frame, after a stall, drops the rest rather than running away). Objects
// show the pose of the last step; there is no interpolation.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

class b2Body;
class b2Fixture;
class b2World;

namespace engine {

class Engine;
class World;
class Collider2D;
class Rigidbody2D;

inline constexpr float kUnitsPerMetre = 100;

// Implemented by components that want to hear when a collider of their
// object starts or stops touching another one and at least one of the two
// is a trigger. Called after the physics step, never from inside Box2D, so a
// handler may destroy objects (its own included), add or remove colliders.
// Exits caused by destroying one of the two colliders are not reported.
// Touches are found between a dynamic body and any other, and between a
// kinematic body and a static or kinematic one (a dragged piece and its
// slot); two static colliders (objects without a Rigidbody2D) never touch.
class TriggerHandler2D {
 public:
  virtual ~TriggerHandler2D() = default;
  virtual void onTriggerEnter2D(Collider2D& other) = 0;
  virtual void onTriggerExit2D(Collider2D& /*other*/) {}
};

enum class BodyType2D { Dynamic, Kinematic, Static };
// Force: a push acting for the whole of the current frame (call it each frame
// for a lasting one). Impulse: a kick that changes the velocity at once.
enum class ForceMode2D { Force, Impulse };

}  // namespace engine

ENGINE_ENUM(engine::BodyType2D, "dynamic", "kinematic", "static")

namespace engine {

// The physics world of an engine: Engine::service<Physics2D>(). Made on first
// use (the first enabled collider or rigidbody makes it) and kept until the
// engine goes, after the world.
class Physics2D {
 public:
  static constexpr float kFixedStep = 1.f / 60;
  static constexpr int kMaxStepsPerFrame = 8;

  explicit Physics2D(Engine& engine);
  ~Physics2D();
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  // In units/s²; (0, -981) by default, Earth's 9.81 m/s².
  Vec2 gravity() const;
  void setGravity(Vec2 unitsPerSecondSquared);

  // One frame of physics (the Phase::Physics system calls it): objects moved
  // by code carry their bodies along, the fixed steps run, objects follow
  // their moving bodies, then trigger callbacks are called.
  void step(float dt);

  // The enabled collider containing the world point that is nearest the
  // camera (smallest world z), trigger or not; null if none. Sees bodies as
  // of the last step.
  Collider2D* overlapPoint(Vec2 worldPoint) const;

  // The Box2D world, for what this API does not wrap (joints, custom
  // queries). Box2D's lengths are metres: divide world units by kUnitsPerMetre.
  b2World& box2dWorld() { return *world_; }

  // Called by the components as they are enabled and disabled.
  void attach(Rigidbody2D& rb);
  void detach(Rigidbody2D& rb);
  void attach(Collider2D& collider);
  void detach(Collider2D& collider);

 private:
  struct Body;
  class Listener;
  struct TriggerEvent;
  Body* find(const Object* o) const;
  Body& bodyFor(Object& o);
  void configure(Body& b);
  void refreshShape(Body& b, Collider2D& c);
  void createFixture(Body& b, Collider2D& c);
  void destroyFixture(Collider2D& c);
  void dropIfEmpty(Body& b);
  void syncFromObjects();
  void syncToObjects();
  void findKinematicTriggers();
  void dispatchTriggers();

  // Touches recorded during steps (and as fixtures go), called afterwards.
  std::vector<TriggerEvent> events_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<b2World> world_;
  std::vector<std::unique_ptr<Body>> bodies_;  // in the order they were made
  // Overlapping (fixture, fixture) pairs that Box2D does not track: a
  // kinematic body against a static or kinematic one, at least one a trigger.
  std::vector<std::pair<b2Fixture*, b2Fixture*>> kinematicPairs_;
  double accumulator_ = 0;
};

// Makes its object's body move: dynamic bodies fall and are pushed, and their
// object follows; kinematic ones move only by velocity or by code; static
// ones stay where their object is. Without one, an object's colliders are
// static.
class Rigidbody2D : public Component {
  ENGINE_COMPONENT(Rigidbody2D, Component)
 public:
  BodyType2D bodyType = BodyType2D::Dynamic;
  float gravityScale = 1;
  // Kilograms; 0 or less takes it from the colliders' area at 1 kg per
  // square metre (a 100x100 box weighs 1 kg).
  float mass = 0;
  float linearDamping = 0;
  bool fixedRotation = false;
  static void describe(TypeBuilder<Rigidbody2D>& t);

  // In kg·units/s² (Force) or kg·units/s (Impulse). Ignored while the
  // component is not enabled, as there is no body to push.
  void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  // Units/s. Set before the body exists (the component not enabled yet), the
  // velocity is given to it when it is made.
  Vec2 velocity() const;
  void setVelocity(Vec2 unitsPerSecond);
  // Degrees/s, counter-clockwise.
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  // The body's pose as of the last step (its object's before it has a body).
  Vec2 position() const;
  float rotation() const;
  // The simulated mass in kg (the set one, or the one from the area).
  float currentMass() const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class Physics2D;
  Physics2D* physics_ = nullptr;
  b2Body* body_ = nullptr;
  Vec2 frameForce_{};    // added this frame, in kg·units/s²
  Vec2 forceImpulse_{};  // forces times their frames' dt, not yet applied
  Vec2 velocity_{};      // set before the body existed
  float angularVelocity_ = 0;
};

// The outline of a collider in its body's frame, in world units, with the
// object's scale applied.
struct ColliderShape2D {
  enum class Kind { Box, Circle } kind = Kind::Box;
  Vec2 center{};
  Vec2 halfSize{};   // boxes
  float radius = 0;  // circles
  bool operator==(const ColliderShape2D&) const = default;
};

// The base of the 2D colliders. The body is the object's Rigidbody2D's, or a
// static one when the object has none. Colliders on UI objects sit at their
// canvas-driven world position.
class Collider2D : public Component {
  ENGINE_COMPONENT(Collider2D, Component)
 public:
  Vec2 offset{};           // of the centre from the object's origin, in its local units
  bool isTrigger = false;  // reports touches but does not collide
  static void describe(TypeBuilder<Collider2D>& t);

  Rigidbody2D* attachedRigidbody() const;
  // The outline for an object of world scale `scale` along its body's axes
  // (y is negative for a mirrored object); nothing when it is less than one
  // unit across, too small to simulate.
  virtual std::optional<ColliderShape2D> shape(Vec2 scale) const = 0;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class Physics2D;
  Physics2D* physics_ = nullptr;
  b2Fixture* fixture_ = nullptr;
  std::optional<ColliderShape2D> built_;  // what fixture_ was made from
  bool builtTrigger_ = false;
};

class BoxCollider2D : public Collider2D {
  ENGINE_COMPONENT(BoxCollider2D, Collider2D)
 public:
  Vec2 size{100, 100};
  static void describe(TypeBuilder<BoxCollider2D>& t);
  std::optional<ColliderShape2D> shape(Vec2 scale) const override;
};

// Scaled by the larger of the object's x and y scale.
class CircleCollider2D : public Collider2D {
  ENGINE_COMPONENT(CircleCollider2D, Collider2D)
 public:
  float radius = 50;
  static void describe(TypeBuilder<CircleCollider2D>& t);
  std::optional<ColliderShape2D> shape(Vec2 scale) const override;
};

}  // namespace engine
