// The 2D physics service and components on Box2D: bodies kept in step with
// their objects both ways, fixed steps, and trigger callbacks run after the
// step. Depends on physics2d.h, engine, world, log and Box2D.
#include "engine/physics2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {

namespace {

constexpr float kMetresPerUnit = 1 / kUnitsPerMetre;

b2Vec2 toMetres(Vec2 v) {
  return {v.x * kMetresPerUnit, v.y * kMetresPerUnit};
}
Vec2 toUnits(b2Vec2 v) {
  return {v.x * kUnitsPerMetre, v.y * kUnitsPerMetre};
}

// An object's place in the physics plane: world x, y and the angle of its
// local x axis (radians). World z and any x/y tilt are not simulated.
struct Pose {
  Vec2 position;
  float angle = 0;
  bool operator==(const Pose&) const = default;
};

float angleOf(const Mat4& m) {
  return std::atan2(m.m[0][1], m.m[0][0]);
}

Pose poseOf(const Object& o) {
  Mat4 m = o.worldMatrix();
  return {{m.m[3][0], m.m[3][1]}, angleOf(m)};
}

// The world scale along the body's axes; y turns negative when the object
// is mirrored, as the body's frame then has the object's y axis flipped.
Vec2 scaleOf(const Object& o) {
  Mat4 m = o.worldMatrix();
  float det = m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0];
  float sy = std::hypot(m.m[1][0], m.m[1][1]);
  return {std::hypot(m.m[0][0], m.m[0][1]), det < 0 ? -sy : sy};
}

b2BodyType toBox2d(BodyType2D t) {
  switch (t) {
    case BodyType2D::Kinematic:
      return b2_kinematicBody;
    case BodyType2D::Static:
      return b2_staticBody;
    case BodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

Collider2D* colliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

int depthOf(const Object* o) {
  int d = 0;
  for (o = o->parent(); o; o = o->parent()) ++d;
  return d;
}

// Wakes a body that was moved or reshaped by code, and the bodies touching
// it: Box2D does not, and a piece resting on a moved shelf would hang in the air.
void wakeAround(b2Body& body) {
  body.SetAwake(true);
  for (b2ContactEdge* e = body.GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

}  // namespace

// One Box2D body per object that has an enabled collider or rigidbody.
struct Physics2D::Body {
  Object* object = nullptr;  // entries go in onDisable, before the object's memory
  Ref<Object> alive;         // null from the moment the object is destroyed
  b2Body* body = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // null: a static body
  std::vector<Collider2D*> colliders;
  Pose lastPose;               // the object's pose when physics last placed the body or the object
  b2Vec2 startPosition{0, 0};  // the body's pose before this frame's steps
  float startAngle = 0;
};

struct Physics2D::TriggerEvent {
  Ref<Collider2D> a, b;
  bool enter = true;
};

// Only records: game code never runs while Box2D is inside a step.
class Physics2D::Listener : public b2ContactListener {
 public:
  explicit Listener(std::vector<TriggerEvent>& out) : out_(out) {}
  void BeginContact(b2Contact* c) override { record(c, true); }
  void EndContact(b2Contact* c) override { record(c, false); }

 private:
  void record(b2Contact* c, bool enter) {
    b2Fixture* a = c->GetFixtureA();
    b2Fixture* b = c->GetFixtureB();
    if (!a->IsSensor() && !b->IsSensor()) return;
    out_.push_back({colliderOf(a), colliderOf(b), enter});
  }
  std::vector<TriggerEvent>& out_;
};

Physics2D::Physics2D(Engine& engine)
    : listener_(std::make_unique<Listener>(events_)),
      world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
  world_->SetContactListener(listener_.get());
  // The world goes before the services, so the system is never removed.
  engine.world().addSystem(Phase::Physics, [this](float dt) { step(dt); });
}

Physics2D::~Physics2D() {
  // Every component let go of its body as the world was destroyed; drop any
  // pointers into the b2World regardless, before it goes.
  for (auto& b : bodies_) {
    if (b->rigidbody) b->rigidbody->body_ = nullptr;
    for (Collider2D* c : b->colliders) c->fixture_ = nullptr;
  }
}

Vec2 Physics2D::gravity() const {
  return toUnits(world_->GetGravity());
}
void Physics2D::setGravity(Vec2 g) {
  world_->SetGravity(toMetres(g));
}

// --- bodies ------------------------------------------------------------------

Physics2D::Body* Physics2D::find(const Object* o) const {
  for (auto& b : bodies_)
    if (b->object == o) return b.get();
  return nullptr;
}

Physics2D::Body& Physics2D::bodyFor(Object& o) {
  if (Body* b = find(&o)) return *b;
  assert(!world_->IsLocked());
  Pose p = poseOf(o);
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = toMetres(p.position);
  def.angle = p.angle;
  auto b = std::make_unique<Body>();
  b->object = &o;
  b->alive.reset(&o);
  b->body = world_->CreateBody(&def);
  b->lastPose = p;
  b->startPosition = def.position;
  b->startAngle = def.angle;
  bodies_.push_back(std::move(b));
  return *bodies_.back();
}

// Brings the body's settings in line with the rigidbody's fields, which game
// code may change at any time.
void Physics2D::configure(Body& b) {
  b2Body& body = *b.body;
  Rigidbody2D* rb = b.rigidbody;
  b2BodyType type = rb ? toBox2d(rb->bodyType) : b2_staticBody;
  if (body.GetType() != type) body.SetType(type);
  if (!rb) return;
  body.SetGravityScale(rb->gravityScale);
  body.SetLinearDamping(std::max(0.f, rb->linearDamping));
  if (body.IsFixedRotation() != rb->fixedRotation) body.SetFixedRotation(rb->fixedRotation);
  // Box2D derives the mass from the fixtures again whenever they change;
  // a set mass replaces it, scaling the rotational inertia alike.
  if (type == b2_dynamicBody && rb->mass > 0 &&
      std::fabs(body.GetMass() - rb->mass) > 1e-6f * rb->mass) {
    b2MassData md;
    body.GetMassData(&md);
    float offCentre = b2Dot(md.center, md.center);
    float centralInertia = md.I - md.mass * offCentre;
    if (md.mass > 0) centralInertia *= rb->mass / md.mass;
    md.mass = rb->mass;
    md.I = centralInertia + md.mass * offCentre;
    body.SetMassData(&md);
  }
}

void Physics2D::createFixture(Body& b, Collider2D& c) {
  c.built_ = c.shape(scaleOf(*b.object));
  c.builtTrigger_ = c.isTrigger;
  if (!c.built_) return;
  const ColliderShape2D& s = *c.built_;
  b2FixtureDef def;
  def.density = 1;  // kg per square metre: a 100x100 box weighs 1 kg
  def.isSensor = c.isTrigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  b2PolygonShape box;
  b2CircleShape circle;
  if (s.kind == ColliderShape2D::Kind::Box) {
    box.SetAsBox(s.halfSize.x * kMetresPerUnit, s.halfSize.y * kMetresPerUnit, toMetres(s.center),
                 0);
    def.shape = &box;
  } else {
    circle.m_p = toMetres(s.center);
    circle.m_radius = s.radius * kMetresPerUnit;
    def.shape = &circle;
  }
  c.fixture_ = b.body->CreateFixture(&def);
}

void Physics2D::destroyFixture(Collider2D& c) {
  c.built_.reset();
  if (!c.fixture_) return;
  assert(!world_->IsLocked());
  b2Fixture* f = c.fixture_;
  // Box2D reports the end of its own touches as the fixture goes; ours too.
  std::erase_if(kinematicPairs_, [&](const std::pair<b2Fixture*, b2Fixture*>& p) {
    if (p.first != f && p.second != f) return false;
    events_.push_back({colliderOf(p.first), colliderOf(p.second), false});
    return true;
  });
  f->GetBody()->DestroyFixture(f);
  c.fixture_ = nullptr;
}

// Follows changes of size, offset, trigger flag and object scale.
void Physics2D::refreshShape(Body& b, Collider2D& c) {
  std::optional<ColliderShape2D> s = c.shape(scaleOf(*b.object));
  if (s == c.built_ && c.isTrigger == c.builtTrigger_) return;
  if (!s || !c.built_) {  // appears or vanishes
    destroyFixture(c);
    createFixture(b, c);
    return;
  }
  // The same kind of shape: changed in place rather than made anew, so that
  // what touches it stays touching (a trigger pulsing in scale must not
  // report its visitor entering again every frame).
  b2Shape* shape = c.fixture_->GetShape();
  if (s->kind == ColliderShape2D::Kind::Box) {
    static_cast<b2PolygonShape*>(shape)->SetAsBox(
        s->halfSize.x * kMetresPerUnit, s->halfSize.y * kMetresPerUnit, toMetres(s->center), 0);
  } else {
    auto* circle = static_cast<b2CircleShape*>(shape);
    circle->m_p = toMetres(s->center);
    circle->m_radius = s->radius * kMetresPerUnit;
  }
  if (c.isTrigger != c.builtTrigger_) c.fixture_->SetSensor(c.isTrigger);
  c.built_ = s;
  c.builtTrigger_ = c.isTrigger;
  b.body->ResetMassData();
  // Placing the body again refits its bounds in the broad phase.
  b.body->SetTransform(b.body->GetPosition(), b.body->GetAngle());
  wakeAround(*b.body);
}

void Physics2D::dropIfEmpty(Body& b) {
  if (b.rigidbody || !b.colliders.empty()) return;
  assert(!world_->IsLocked());
  world_->DestroyBody(b.body);
  std::erase_if(bodies_, [&](const std::unique_ptr<Body>& p) { return p.get() == &b; });
}

void Physics2D::attach(Rigidbody2D& rb) {
  Body& b = bodyFor(*rb.object());
  if (b.rigidbody && b.rigidbody != &rb) {
    logWarning("\"{}\" has more than one Rigidbody2D; only the first one moves it", rb.name());
    return;
  }
  b.rigidbody = &rb;
  rb.body_ = b.body;
  configure(b);
  b.body->SetLinearVelocity(toMetres(rb.velocity_));
  b.body->SetAngularVelocity(rb.angularVelocity_ * kDegToRad);
  rb.velocity_ = {};
  rb.angularVelocity_ = 0;
}

void Physics2D::detach(Rigidbody2D& rb) {
  Body* b = find(rb.object());
  rb.body_ = nullptr;
  rb.frameForce_ = rb.forceImpulse_ = {};
  if (!b || b->rigidbody != &rb) return;
  b->rigidbody = nullptr;
  configure(*b);  // its colliders stay, now static
  dropIfEmpty(*b);
}

void Physics2D::attach(Collider2D& c) {
  Body& b = bodyFor(*c.object());
  b.colliders.push_back(&c);
  createFixture(b, c);
  configure(b);  // a set mass replaces the one the new fixture gave
}

void Physics2D::detach(Collider2D& c) {
  destroyFixture(c);
  Body* b = find(c.object());
  if (!b) return;
  std::erase(b->colliders, &c);
  configure(*b);
  dropIfEmpty(*b);
}

// --- the frame ---------------------------------------------------------------

void Physics2D::syncFromObjects() {
  for (auto& p : bodies_) {
    Body& b = *p;
    if (!b.alive) {
      // Destroyed, released at the frame's end: out of the simulation now.
      if (b.body->IsEnabled()) b.body->SetEnabled(false);
      continue;
    }
    for (Collider2D* c : b.colliders) refreshShape(b, *c);
    configure(b);
    Pose now = poseOf(*b.object);
    if (now != b.lastPose) {  // moved by code (or with its parent): carry the body along
      b.body->SetTransform(toMetres(now.position), now.angle);
      b.lastPose = now;
      wakeAround(*b.body);
    }
    b.startPosition = b.body->GetPosition();
    b.startAngle = b.body->GetAngle();
  }
}

void Physics2D::syncToObjects() {
  std::vector<Body*> moved;
  for (auto& p : bodies_) {
    Body& b = *p;
    if (!b.alive || b.body->GetType() == b2_staticBody) continue;
    if (b.body->GetPosition() != b.startPosition || b.body->GetAngle() != b.startAngle)
      moved.push_back(&b);
  }
  // Parents first, so a moving child is placed after its parent has moved.
  std::stable_sort(moved.begin(), moved.end(),
                   [](Body* x, Body* y) { return depthOf(x->object) < depthOf(y->object); });
  for (Body* b : moved) {
    Object& o = *b->object;
    if (b->body->GetPosition() != b->startPosition) {
      Vec2 p = toUnits(b->body->GetPosition());
      o.setWorldPosition({p.x, p.y, o.worldPosition().z});
    }
    if (b->body->GetAngle() != b->startAngle) {
      float parentAngle = o.parent() ? angleOf(o.parent()->worldMatrix()) : 0;
      Vec3 e = o.localEuler();
      e.z = (b->body->GetAngle() - parentAngle) * kRadToDeg;
      o.setLocalEuler(e);
    }
  }
  // Read back after all writes, so the next frame sees only moves by code.
  // Bodies below a moved one keep their old lastPose and are carried along.
  for (Body* b : moved) b->lastPose = poseOf(*b->object);
}

// Box2D makes contacts only where one body is dynamic; a kinematic body (a
// piece being dragged) meeting a static or kinematic trigger is found here.
void Physics2D::findKinematicTriggers() {
  using Pair = std::pair<b2Fixture*, b2Fixture*>;
  struct Query : b2QueryCallback {
    b2Fixture* mine = nullptr;
    std::vector<Pair>* found = nullptr;
    bool ReportFixture(b2Fixture* other) override {
      b2Body* a = mine->GetBody();
      b2Body* b = other->GetBody();
      if (a == b || b->GetType() == b2_dynamicBody) return true;
      if (!mine->IsSensor() && !other->IsSensor()) return true;
      if (!b2TestOverlap(mine->GetShape(), 0, other->GetShape(), 0, a->GetTransform(),
                         b->GetTransform()))
        return true;
      Pair p = mine < other ? Pair{mine, other} : Pair{other, mine};
      if (std::find(found->begin(), found->end(), p) == found->end()) found->push_back(p);
      return true;
    }
  };
  std::vector<Pair> now;
  Query q;
  q.found = &now;
  for (auto& p : bodies_) {
    b2Body& body = *p->body;
    if (!p->alive || body.GetType() != b2_kinematicBody || !body.IsEnabled()) continue;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
      q.mine = f;
      world_->QueryAABB(&q, f->GetAABB(0));
    }
  }
  auto has = [](const std::vector<Pair>& v, const Pair& p) {
    return std::find(v.begin(), v.end(), p) != v.end();
  };
  for (const Pair& p : kinematicPairs_)
    if (!has(now, p)) events_.push_back({colliderOf(p.first), colliderOf(p.second), false});
  for (const Pair& p : now)
    if (!has(kinematicPairs_, p))
      events_.push_back({colliderOf(p.first), colliderOf(p.second), true});
  kinematicPairs_ = std::move(now);
}

namespace {
// Calls the handlers on `self`'s object. Everything is re-checked before
// each call, as any handler may destroy either object.
void deliver(const Ref<Collider2D>& self, const Ref<Collider2D>& other, bool enter) {
  Collider2D* s = self.get();
  if (!s || !other || !s->object()->activeInHierarchy()) return;
  std::vector<Ref<Component>> handlers;
  for (auto& c : s->object()->components())
    if (!c->destroyed() && dynamic_cast<TriggerHandler2D*>(c.get())) handlers.emplace_back(c.get());
  for (auto& h : handlers) {
    Component* c = h.get();
    Collider2D* o = other.get();
    if (!self || !o) return;
    if (!c) continue;
    auto* handler = dynamic_cast<TriggerHandler2D*>(c);
    try {
      if (enter)
        handler->onTriggerEnter2D(*o);
      else
        handler->onTriggerExit2D(*o);
    } catch (...) {  // reported, and the other handlers still hear of the touch
      reportComponentFailure(c, enter ? "onTriggerEnter2D" : "onTriggerExit2D",
                             std::current_exception(), true);
    }
  }
}
}  // namespace

void Physics2D::dispatchTriggers() {
  // Touches a handler causes (by removing a collider) wait for the next frame.
  std::vector<TriggerEvent> events = std::move(events_);
  events_.clear();
  for (const TriggerEvent& e : events) {
    deliver(e.a, e.b, e.enter);
    deliver(e.b, e.a, e.enter);
  }
}

void Physics2D::step(float dt) {
  dt = std::max(dt, 0.f);
  syncFromObjects();

  accumulator_ += dt;
  // A hair of slack, so that a frame of exactly 1/60 s is one step despite
  // rounding.
  int steps = static_cast<int>(std::floor(accumulator_ / kFixedStep + 1e-4));
  if (steps > kMaxStepsPerFrame) {
    steps = kMaxStepsPerFrame;
    accumulator_ = 0;
  } else {
    accumulator_ = std::max(0.0, accumulator_ - steps * static_cast<double>(kFixedStep));
  }

  // A frame's force acts for the frame's dt, spread over the steps that
  // cover it, whatever their number (none: it waits for the next frame).
  std::vector<Rigidbody2D*> pushed;
  for (auto& p : bodies_) {
    Rigidbody2D* rb = p->rigidbody;
    if (!rb || !p->alive) continue;
    rb->forceImpulse_ += rb->frameForce_ * dt;
    rb->frameForce_ = {};
    if (rb->forceImpulse_ != Vec2{}) pushed.push_back(rb);
  }
  for (int i = 0; i < steps; ++i) {
    for (Rigidbody2D* rb : pushed)
      rb->body_->ApplyForceToCenter(toMetres(rb->forceImpulse_ / (steps * kFixedStep)), true);
    world_->Step(kFixedStep, 8, 3);
  }
  if (steps > 0)
    for (Rigidbody2D* rb : pushed) rb->forceImpulse_ = {};

  findKinematicTriggers();
  syncToObjects();
  dispatchTriggers();
}

Collider2D* Physics2D::overlapPoint(Vec2 worldPoint) const {
  struct Query : b2QueryCallback {
    b2Vec2 point;
    Collider2D* best = nullptr;
    float bestZ = 0;
    bool ReportFixture(b2Fixture* f) override {
      if (!f->TestPoint(point)) return true;
      Collider2D* c = colliderOf(f);
      if (!c || c->destroyed() || !c->object()->activeInHierarchy()) return true;
      float z = c->object()->worldPosition().z;
      if (!best || z < bestZ) {
        best = c;
        bestZ = z;
      }
      return true;
    }
  };
  Query q;
  q.point = toMetres(worldPoint);
  b2AABB box;
  box.lowerBound = q.point - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = q.point + b2Vec2(1e-4f, 1e-4f);
  world_->QueryAABB(&q, box);
  return q.best;
}

// --- components -------------------------------------------------------------

namespace {
Physics2D* physicsFor(const Component& c) {
  Engine* e = Engine::tryGet();
  if (!e) {
    logError("{} on \"{}\" needs an engine to simulate it", c.type().name(), c.name());
    return nullptr;
  }
  return &e->service<Physics2D>();
}
}  // namespace

void Rigidbody2D::describe(TypeBuilder<Rigidbody2D>& t) {
  t.field("bodyType", &Rigidbody2D::bodyType)
      .field("gravityScale", &Rigidbody2D::gravityScale)
      .field("mass", &Rigidbody2D::mass)
      .field("linearDamping", &Rigidbody2D::linearDamping)
      .field("fixedRotation", &Rigidbody2D::fixedRotation);
}

void Rigidbody2D::onEnable() {
  physics_ = physicsFor(*this);
  if (physics_) physics_->attach(*this);
}

void Rigidbody2D::onDisable() {
  if (physics_) physics_->detach(*this);
}

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
  if (!body_) return;
  if (mode == ForceMode2D::Force)
    frameForce_ += force;
  else
    body_->ApplyLinearImpulseToCenter(toMetres(force), true);
}

Vec2 Rigidbody2D::velocity() const {
  return body_ ? toUnits(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
  if (body_)
    body_->SetLinearVelocity(toMetres(v));
  else
    velocity_ = v;
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (body_)
    body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
  else
    angularVelocity_ = degreesPerSecond;
}

Vec2 Rigidbody2D::position() const {
  return body_ ? toUnits(body_->GetPosition()) : poseOf(*object()).position;
}

float Rigidbody2D::rotation() const {
  return (body_ ? body_->GetAngle() : poseOf(*object()).angle) * kRadToDeg;
}

float Rigidbody2D::currentMass() const {
  return body_ ? body_->GetMass() : std::max(mass, 0.f);
}

void Collider2D::describe(TypeBuilder<Collider2D>& t) {
  t.field("offset", &Collider2D::offset).field("isTrigger", &Collider2D::isTrigger);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return object()->getComponent<Rigidbody2D>();
}

void Collider2D::onEnable() {
  physics_ = physicsFor(*this);
  if (physics_) physics_->attach(*this);
}

void Collider2D::onDisable() {
  if (physics_) physics_->detach(*this);
}

void BoxCollider2D::describe(TypeBuilder<BoxCollider2D>& t) {
  t.field("size", &BoxCollider2D::size);
}

std::optional<ColliderShape2D> BoxCollider2D::shape(Vec2 scale) const {
  Vec2 side{std::fabs(size.x * scale.x), std::fabs(size.y * scale.y)};
  if (!(side.x >= 1 && side.y >= 1)) return std::nullopt;
  ColliderShape2D s;
  s.kind = ColliderShape2D::Kind::Box;
  s.center = {offset.x * scale.x, offset.y * scale.y};
  s.halfSize = side / 2;
  return s;
}

void CircleCollider2D::describe(TypeBuilder<CircleCollider2D>& t) {
  t.field("radius", &CircleCollider2D::radius);
}

std::optional<ColliderShape2D> CircleCollider2D::shape(Vec2 scale) const {
  float r = std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
  if (!(2 * r >= 1)) return std::nullopt;
  ColliderShape2D s;
  s.kind = ColliderShape2D::Kind::Circle;
  s.center = {offset.x * scale.x, offset.y * scale.y};
  s.radius = r;
  return s;
}

ENGINE_REGISTER_COMPONENT(Rigidbody2D)
ENGINE_REGISTER_COMPONENT(Collider2D)
ENGINE_REGISTER_COMPONENT(BoxCollider2D)
ENGINE_REGISTER_COMPONENT(CircleCollider2D)

}  // namespace engine
