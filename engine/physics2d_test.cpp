// 2D physics: falls and pushes against stored values at several frame
// rates, bodies and objects following each other, colliders placed by their
// object's transform, and trigger callbacks (including ones that destroy).
#include "engine/physics2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {
namespace {

// Appends "<tag or own object>: enter|exit <other object>" to a shared
// trace, which outlives objects destroyed by the callbacks themselves.
class TouchRecorder2D : public Component, public TriggerHandler2D {
  ENGINE_COMPONENT(TouchRecorder2D, Component)
 public:
  // Borrowed from the fixture, which owns the vector. The callbacks use it without a null check,
  // so record() sets it before any step can report a touch.
  std::vector<std::string>* trace = nullptr;
  std::string tag;  // empty: the object's name
  // Optional: when left empty, the recorder only writes its line.
  std::function<void(TouchRecorder2D&, Collider2D&)> onEnter;
  void onTriggerEnter2D(Collider2D& other) override {
    trace->push_back(label() + ": enter " + other.name());
    // Runs last because the function may destroy this recorder's object or throw; by then the line
    // is already in the trace.
    if (onEnter) onEnter(*this, other);
  }
  void onTriggerExit2D(Collider2D& other) override {
    trace->push_back(label() + ": exit " + other.name());
  }
  // A tag tells apart two recorders on one object, which would otherwise write identical lines.
  std::string label() const { return tag.empty() ? name() : tag; }
};
ENGINE_REGISTER_COMPONENT(TouchRecorder2D)

class Physics2DTestBase {
 protected:
  // Simulates n · dt seconds. With the default dt every frame is one fixed step, so the tests can
  // count steps by counting frames.
  void frames(int n, float dt = Physics2D::kFixedStep) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  Rigidbody2D* addBody(Object* o, BodyType2D type) {
    auto* rb = o->addComponent<Rigidbody2D>();
    // Written after the component has been added with its Dynamic default, so every test using a
    // kinematic body also relies on the type being picked up from the field later.
    rb->bodyType = type;
    return rb;
  }
  // The object has no rigidbody yet, so its collider is static until a test calls addBody. Size
  // and trigger flag are likewise set after the collider is added.
  Object* box(const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
    Object* o = world.createObject(name);
    o->setLocalPosition(Vec3(at));
    auto* c = o->addComponent<BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
  }
  Object* circle(const std::string& name, Vec2 at, float radius, bool trigger = false) {
    Object* o = world.createObject(name);
    o->setLocalPosition(Vec3(at));
    auto* c = o->addComponent<CircleCollider2D>();
    c->radius = radius;
    c->isTrigger = trigger;
    return o;
  }
  // Can be called twice on one object to give it two handlers. The recorder is returned so that
  // the caller can set its tag or onEnter.
  TouchRecorder2D* record(Object* o) {
    auto* r = o->addComponent<TouchRecorder2D>();
    r->trace = &trace;
    return r;
  }
  // Sorts a copy, because which side of a touch is called first is not part of what the tests
  // promise; trace itself keeps the order of arrival.
  std::vector<std::string> sortedTrace() const {
    auto t = trace;
    std::sort(t.begin(), t.end());
    return t;
  }

  // Must stay ahead of the two references below, which are initialised from it in declaration
  // order.
  Engine engine{EngineConfig{}};
  World& world = engine.world();
  Physics2D& physics = engine.service<Physics2D>();
  // Goes before the engine, as members are destroyed in reverse order, so no recorder may write to
  // it during teardown. That fits the rule that exits caused by destroying a collider are not
  // reported.
  std::vector<std::string> trace;
};

// The helpers live in a plain base because the parameterised fixtures take ::testing::Test through
// TestWithParam; having it in the base too would make it an ambiguous second base.
class Physics2DTest : public Physics2DTestBase, public ::testing::Test {};

// --- falling and pushing: stored values, whatever the frame rate -------------

struct FallCase {
  const char* label;
  float dt;
  // Must be 1 / dt, so that every row runs the same 60 fixed steps and can share the stored
  // values.
  int frames;          // one second in all
  bool colliderFirst;  // the collider added before the rigidbody
  float gravityScale;
  Vec2 gravity;
  Vec2 position;  // after one second, from (0, 1000)
  Vec2 velocity;
};

// Box2D integrates velocity then position (semi-implicit Euler): after n
// steps of h, v = g n h and the drop is g h² n (n + 1) / 2; one second is 60
// steps, so the drop is g · 1830 / 3600, slightly more than g t² / 2.
const FallCase kFalls[] = {
    {"60 fps", 1.f / 60, 60, false, 1, {0, -981}, {0, 501.325f}, {0, -981}},
    {"30 fps: two steps a frame", 1.f / 30, 30, false, 1, {0, -981}, {0, 501.325f}, {0, -981}},
    {"120 fps: a step every other frame",
     1.f / 120,
     120,
     false,
     1,
     {0, -981},
     {0, 501.325f},
     {0, -981}},
    {"20 fps", 1.f / 20, 20, false, 1, {0, -981}, {0, 501.325f}, {0, -981}},
    {"collider made before its rigidbody",
     1.f / 60,
     60,
     true,
     1,
     {0, -981},
     {0, 501.325f},
     {0, -981}},
    {"half gravity scale", 1.f / 60, 60, false, 0.5f, {0, -981}, {0, 750.6625f}, {0, -490.5f}},
    {"sideways gravity", 1.f / 60, 60, false, 1, {100, 0}, {50.8333f, 1000}, {100, 0}},
};

class Physics2DFallTest : public Physics2DTestBase, public ::testing::TestWithParam<FallCase> {};

TEST_P(Physics2DFallTest, BodyUnderGravityReachesStoredPoseAndVelocity) {
  const FallCase& c = GetParam();
  physics.setGravity(c.gravity);
  Object* ball = world.createObject("Ball");
  ball->setLocalPosition({0, 1000, 7});
  Rigidbody2D* rb = nullptr;
  // For a moment the object has a collider and no rigidbody, which means a static body; adding the
  // rigidbody must turn that into a falling one.
  if (c.colliderFirst) ball->addComponent<CircleCollider2D>();
  rb = addBody(ball, BodyType2D::Dynamic);
  rb->gravityScale = c.gravityScale;
  if (!c.colliderFirst) ball->addComponent<CircleCollider2D>();

  frames(c.frames, c.dt);

  Vec3 p = ball->worldPosition();
  EXPECT_NEAR(p.x, c.position.x, 0.01f);
  // Tight enough to notice a single step too many or too few: the 60th step alone moves the ball
  // 981 / 60 = 16.35 units, and changes its velocity by the same number.
  EXPECT_NEAR(p.y, c.position.y, 0.01f);
  EXPECT_EQ(p.z, 7) << "physics leaves world z alone";
  EXPECT_NEAR(rb->velocity().x, c.velocity.x, 0.01f);
  EXPECT_NEAR(rb->velocity().y, c.velocity.y, 0.01f);
  // The object shows the body's pose of the last step, with no interpolation, so the two agree
  // even at frame rates that do not match the step.
  EXPECT_NEAR(rb->position().y, p.y, 1e-3f);
  EXPECT_NEAR(rb->rotation(), 0, 1e-4f);
}

// Tests are named by index because the labels contain spaces and colons, which gtest does not
// accept in a test name.
INSTANTIATE_TEST_SUITE_P(Physics2D, Physics2DFallTest, ::testing::ValuesIn(kFalls),
                         [](const auto& info) { return std::to_string(info.index); });

struct PushCase {
  float dt;
  int frames;  // half a second in all
};

class Physics2DPushTest : public Physics2DTestBase, public ::testing::TestWithParam<PushCase> {};

// A force of (400, -100) on 2 kg is an acceleration of (200, -50) units/s²:
// after 30 steps v = a/2 and the way covered is a · 465 / 3600.
TEST_P(Physics2DPushTest, ForceEveryFrameAcceleratesByForceOverMass) {
  Object* o = box("Cart", {0, 0}, {100, 100});
  Rigidbody2D* rb = addBody(o, BodyType2D::Dynamic);
  // Leaves the added force as the only cause of acceleration.
  rb->gravityScale = 0;
  // Overrides the 1 kg that the 100x100 area would give; with that mass the cart would end at
  // twice the speed.
  rb->mass = 2;
  for (int i = 0; i < GetParam().frames; ++i) {
    // A force lasts one frame, so it is added before each. At 120 fps only every other frame has a
    // step, and the force of the frame without one must be carried over: 400 / 120 twice makes the
    // 400 / 60 that one step needs.
    rb->addForce({400, -100});
    engine.frame(GetParam().dt);
  }
  // Also checks that a frame's force is spread over its steps. At 30 fps, giving both steps' share
  // to the first would still reach a speed of 100, but would cover 26.67 units instead of 25.83.
  EXPECT_NEAR(o->worldPosition().x, 25.8333f, 0.01f);
  EXPECT_NEAR(o->worldPosition().y, -6.4583f, 0.01f);
  EXPECT_NEAR(rb->velocity().x, 100, 0.01f);
  EXPECT_NEAR(rb->velocity().y, -25, 0.01f);
  EXPECT_NEAR(rb->currentMass(), 2, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Physics2D, Physics2DPushTest,
                         ::testing::Values(PushCase{1.f / 60, 30}, PushCase{1.f / 30, 15},
                                           PushCase{1.f / 120, 60}));

TEST_F(Physics2DTest, ImpulseChangesVelocityByImpulseOverMassFromAreaOrField) {
  struct Row {
    const char* label;
    bool circle;
    float sizeOrRadius;
    float objectScale;
    float massField;
    // From the scaled area in square metres: the box at scale 2 is 200x200 units, or 2 m by 2 m,
    // hence 4 kg; the circle has a radius of 0.5 m, hence π · 0.25 kg.
    float expectedMass;  // 1 kg per square metre of 100x100 units
  };
  const Row rows[] = {
      {"100x100 box", false, 100, 1, 0, 1},
      {"100x100 box at scale 2", false, 100, 2, 0, 4},
      {"circle of radius 50", true, 50, 1, 0, kPi * 0.25f},
      {"mass set on the body", false, 100, 2, 3, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    Object* o = r.circle ? circle("Piece", {0, 0}, r.sizeOrRadius)
                         : box("Piece", {0, 0}, {r.sizeOrRadius, r.sizeOrRadius});
    o->setLocalScale({r.objectScale, r.objectScale, 1});
    Rigidbody2D* rb = addBody(o, BodyType2D::Dynamic);
    rb->mass = r.massField;
    frames(1);  // the scale reaches the body in the step
    // Gravity has already acted for one step, so only the change in velocity is compared.
    Vec2 before = rb->velocity();
    rb->addForce({300, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->currentMass(), r.expectedMass, 1e-4f);
    // Read without another frame, since an impulse acts at once: 300 on the 4 kg box adds 75
    // units/s.
    EXPECT_NEAR(rb->velocity().x - before.x, 300 / r.expectedMass, 1e-2f);
    o->destroy();
    // The next row makes its piece at the same place, so the old one has to be gone or the two
    // would push each other.
    frames(1);
  }
}

// --- bodies and objects following each other ----------------------------------

TEST_F(Physics2DTest, BodyMovedByCodeIsCarriedAlongWhateverItsType) {
  // Static stands for an object without a Rigidbody2D, so rb stays null for it.
  enum class Kind { Kinematic, Static, Dynamic };
  for (Kind kind : {Kind::Kinematic, Kind::Static, Kind::Dynamic}) {
    SCOPED_TRACE(static_cast<int>(kind));
    Object* o = box("Plank", {0, 0}, {200, 20});
    Rigidbody2D* rb = nullptr;
    if (kind == Kind::Kinematic) rb = addBody(o, BodyType2D::Kinematic);
    if (kind == Kind::Dynamic) {
      rb = addBody(o, BodyType2D::Dynamic);
      // Keeps the body still, so that the pose set by code can be compared exactly after the step.
      rb->gravityScale = 0;
    }
    // Lets the body exist at the old place first; otherwise the move below would only test where a
    // new body is put.
    frames(2);
    o->setWorldPosition({300, 200, 0});
    o->setLocalEuler({0, 0, 90});
    // overlapPoint sees bodies as of the last step, so the move shows only after a frame.
    frames(1);
    auto* plank = o->getComponent<Collider2D>();
    EXPECT_EQ(physics.overlapPoint({300, 200}), plank);
    // Upright, the 200x20 plank covers x 290 to 310 and y 100 to 300. Lying flat it would cover x
    // 200 to 400, which is where the next point would hit it.
    EXPECT_EQ(physics.overlapPoint({300, 280}), plank) << "turned upright";
    EXPECT_EQ(physics.overlapPoint({380, 200}), nullptr) << "no longer lying flat";
    EXPECT_EQ(physics.overlapPoint({0, 0}), nullptr) << "left its old place";
    if (rb) {
      EXPECT_NEAR(rb->position().x, 300, 1e-3f);
      EXPECT_NEAR(rb->position().y, 200, 1e-3f);
      EXPECT_NEAR(rb->rotation(), 90, 1e-3f);
    }
    EXPECT_NEAR(o->worldPosition().x, 300, 1e-3f) << "a still body does not move its object";
    o->destroy();
    frames(1);
  }
}

// The body moves in world space while the object stores a local pose, so the parent's turn and
// scale have to be undone. The world move of (120, 0) is (0, -60) in the parent's axes.
TEST_F(Physics2DTest, ObjectUnderATurnedScaledParentFollowsItsDynamicBody) {
  Object* parent = world.createObject("Shelf");
  parent->setLocalPosition({100, 50, 0});
  parent->setLocalEuler({0, 0, 90});
  parent->setLocalScale({2, 2, 1});
  Object* ball = world.createObject("Ball", parent);
  ball->setLocalPosition({0, 0, 5});
  ball->addComponent<CircleCollider2D>();
  Rigidbody2D* rb = addBody(ball, BodyType2D::Dynamic);
  rb->gravityScale = 0;
  rb->setVelocity({120, 0});
  rb->setAngularVelocity(45);

  frames(60);

  Vec3 p = ball->worldPosition();
  EXPECT_NEAR(p.x, 220, 0.01f);
  EXPECT_NEAR(p.y, 50, 0.01f);
  EXPECT_NEAR(p.z, 5, 1e-4f);
  // Turned 45° in the second, from the parent's 90° to 135° in the world.
  EXPECT_NEAR(ball->localEuler().z, 45, 0.01f);
  // Up at a world angle of 135° is (-sin 135°, cos 135°), so both parts are -√0.5.
  EXPECT_NEAR(ball->up().x, -std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(ball->up().y, -std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 120, 0.01f);
  EXPECT_NEAR(rb->angularVelocity(), 45, 0.01f);
}

TEST_F(Physics2DTest, FallingBodyPutBackByCodeKeepsFallingFromThere) {
  Object* ball = circle("Ball", {0, 500}, 50);
  Rigidbody2D* rb = addBody(ball, BodyType2D::Dynamic);
  frames(30);
  // Moving a dynamic body by code changes its pose but keeps its velocity, here -490.5 units/s
  // after 30 steps.
  ball->setWorldPosition({0, 1000, 0});
  frames(1);
  // 31 steps: v = -981 · 31/60; one step from 1000 moves v/60.
  EXPECT_NEAR(rb->velocity().y, -506.85f, 0.01f);
  EXPECT_NEAR(ball->worldPosition().y, 991.5525f, 0.01f);
}

TEST_F(Physics2DTest, DeactivatedObjectLeavesTheSimulationAndComesBackWhereItIs) {
  Object* ball = circle("Ball", {0, 0}, 50);
  addBody(ball, BodyType2D::Dynamic);
  frames(10);
  float y = ball->worldPosition().y;
  ball->setActive(false);
  frames(10);
  // Compared exactly, as nothing may write to the object's transform while it is out of the
  // simulation.
  EXPECT_EQ(ball->worldPosition().y, y);
  EXPECT_EQ(physics.overlapPoint({0, y}), nullptr);
  // Moved while inactive, so on return the body has to be placed from the object and not from its
  // own last pose.
  ball->setLocalPosition({400, 0, 0});
  ball->setActive(true);
  frames(1);
  EXPECT_NEAR(ball->worldPosition().x, 400, 1e-3f);
  EXPECT_LT(ball->worldPosition().y, 0);
  // Loose on purpose about the velocity: one step falls 0.27 units from rest, or 3.0 with the
  // speed of the first ten steps kept, and both pass.
  EXPECT_GT(ball->worldPosition().y, -20);
  EXPECT_EQ(physics.overlapPoint(ball->worldPosition().xy()), ball->getComponent<Collider2D>());
}

TEST_F(Physics2DTest, ObjectDestroyedBeforeTheStepNoLongerHoldsAnythingUp) {
  Object* floor = box("Floor", {0, -50}, {400, 100});
  Object* ball = circle("Ball", {0, 60}, 50);
  Rigidbody2D* rb = addBody(ball, BodyType2D::Dynamic);
  frames(60);
  // The floor's top is at y 0, so a ball of radius 50 rests with its centre near 50; the 2 units
  // leave room for Box2D's contact tolerance.
  ASSERT_NEAR(ball->worldPosition().y, 50, 2) << "resting on the floor";
  floor->destroy();
  frames(1);
  // Out of this frame's step already: one step of free fall, v = -981/60.
  EXPECT_NEAR(rb->velocity().y, -16.35f, 0.5f);
}

// --- colliders placed by their object's transform -------------------------------

TEST_F(Physics2DTest, CollidersSitWhereTheirObjectsTransformPutsThem) {
  struct Row {
    const char* label;
    // Called inside the loop rather than while the table is built, so only one object named Piece
    // exists at a time and world.find is unambiguous.
    std::function<Object*()> make;  // returns the root to destroy afterwards
    std::vector<Vec2> inside, outside;
  };
  const Row rows[] = {
      {"offset box",
       [&] {
         Object* o = box("Piece", {200, 0}, {100, 100});
         // The centre moves to x 250 and the box covers x 200 to 300. Without the offset, (190, 0)
         // would be inside and (290, 0) outside.
         o->getComponent<BoxCollider2D>()->offset = {50, 0};
         return o;
       },
       {{290, 0}, {210, 45}},
       {{190, 0}, {250, 60}}},
      {"box under a parent stretched along x",
       [&] {
         Object* p = world.createObject("Parent");
         p->setLocalScale({2, 1, 1});
         Object* o = box("Piece", {0, 0}, {100, 100});
         // The points expect the local transform to survive the new parent, so the parent's scale
         // widens the box to x -100 to 100 while y stays at -50 to 50.
         o->setParent(p);
         return p;
       },
       {{90, 0}, {-90, 40}},
       {{0, 60}, {110, 0}}},
      {"mirrored box with an offset",
       [&] {
         Object* o = box("Piece", {0, 0}, {100, 100});
         // The offset is mirrored with the box: the centre goes to (-50, 20), covering x -100 to 0
         // and y -30 to 70.
         o->setLocalScale({-1, 1, 1});
         o->getComponent<BoxCollider2D>()->offset = {50, 20};
         return o;
       },
       {{-90, 20}, {-10, 60}},
       {{10, 20}, {-50, -40}}},
      {"circle under a parent stretched along y takes the larger scale",
       [&] {
         Object* p = world.createObject("Parent");
         // The factor 3 applies in every direction, giving a radius of 150, so (140, 0) is inside
         // although x is not stretched. (110, 110) is 155.6 away and outside, though a square of
         // that half size would contain it.
         p->setLocalScale({1, 3, 1});
         Object* o = circle("Piece", {0, 0}, 50);
         o->setParent(p);
         return p;
       },
       {{0, 140}, {140, 0}},
       {{110, 110}, {0, 160}}},
      {"box on a UI element inside a canvas",
       [&] {
         Object* canvas = world.createObject("Canvas");
         RectLayout full;
         full.sizeDelta = {1080, 1920};
         canvas->setRectLayout(full);
         canvas->setLocalPosition({540, 960, 0});
         Object* o = world.createObject("Piece", canvas);
         o->setRectLayout(RectLayout{});
         // Measured from the canvas's centre at (540, 960), so the piece sits at (640, 760) and
         // its default 100x100 box covers x 590 to 690 and y 710 to 810. The anchored position
         // read as a world position must hit nothing.
         o->setAnchoredPosition({100, -200});
         o->addComponent<BoxCollider2D>();
         return canvas;
       },
       {{680, 760}, {600, 800}},
       {{100, -200}, {640, 820}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    Object* root = r.make();
    frames(1);
    Collider2D* piece = world.find("Piece")->getComponent<Collider2D>();
    for (Vec2 p : r.inside) EXPECT_EQ(physics.overlapPoint(p), piece) << p.x << ", " << p.y;
    for (Vec2 p : r.outside) EXPECT_EQ(physics.overlapPoint(p), nullptr) << p.x << ", " << p.y;
    root->destroy();
    frames(1);
  }
}

// --- triggers -----------------------------------------------------------------

class Physics2DTriggerTest : public Physics2DTestBase, public ::testing::TestWithParam<bool> {};

// A ball falls from above straight through a gate; whichever of the two is
// the trigger, each side hears one enter and one exit.
TEST_P(Physics2DTriggerTest, FallingBallThroughTriggerEntersOnceOnEachSide) {
  bool ballIsTrigger = GetParam();
  // Exactly one of the two is a trigger in each run, and the expected trace is the same for both.
  Object* gate = box("Gate", {0, 0}, {400, 100}, !ballIsTrigger);
  Object* ball = circle("Ball", {0, 300}, 25, ballIsTrigger);
  addBody(ball, BodyType2D::Dynamic);
  record(gate);
  record(ball);
  // The ball's bottom meets the gate's top after a fall of 225 units,
  // about 0.68 s in.
  frames(38);
  // After 38 steps the ball has fallen 201.9 units, so its bottom is at y 73, still above the
  // gate's top at 50.
  EXPECT_TRUE(trace.empty());
  // Brings the fall to 294.6 units, with the ball's centre at y 5.4: well inside the gate and not
  // yet out of it.
  frames(8);
  EXPECT_EQ(sortedTrace(), (std::vector<std::string>{"Ball: enter Gate", "Gate: enter Ball"}));
  frames(60);
  EXPECT_EQ(sortedTrace(), (std::vector<std::string>{"Ball: enter Gate", "Ball: exit Gate",
                                                     "Gate: enter Ball", "Gate: exit Ball"}));
  EXPECT_LT(ball->worldPosition().y, -100) << "a trigger does not stop what falls through it";
}

INSTANTIATE_TEST_SUITE_P(Physics2D, Physics2DTriggerTest, ::testing::Bool());

TEST_F(Physics2DTest, KinematicPieceDraggedOntoStaticTriggerEntersOnceAndLeavesOnce) {
  // A kinematic body against a static one is a pair that Box2D does not track, so this covers the
  // separate list of kinematic pairs and not Box2D's own contacts.
  Object* slot = box("Slot", {500, 0}, {120, 120}, true);
  Object* piece = box("Piece", {0, 0}, {100, 100});
  addBody(piece, BodyType2D::Kinematic);
  record(slot);
  record(piece);
  // Dragged by code 50 units a frame: the edges meet once x passes 390.
  for (int x = 50; x <= 350; x += 50) {
    piece->setWorldPosition({static_cast<float>(x), 0, 0});
    frames(1);
  }
  EXPECT_TRUE(trace.empty());
  piece->setWorldPosition({400, 0, 0});
  frames(1);
  EXPECT_EQ(sortedTrace(), (std::vector<std::string>{"Piece: enter Slot", "Slot: enter Piece"}));
  for (int x = 450; x <= 500; x += 50) {
    piece->setWorldPosition({static_cast<float>(x), 0, 0});
    // Several frames at each place, so that a touch reported again on every step would show up as
    // extra lines.
    frames(3);
  }
  EXPECT_EQ(trace.size(), 2u) << "resting in the slot is no new touch";
  piece->setWorldPosition({800, 0, 0});
  frames(1);
  EXPECT_EQ(sortedTrace(), (std::vector<std::string>{"Piece: enter Slot", "Piece: exit Slot",
                                                     "Slot: enter Piece", "Slot: exit Piece"}));
}

TEST_F(Physics2DTest, ATriggerHandlerThatThrowsIsReportedAndTheOtherSideStillHears) {
  std::vector<std::string> errors;
  resetLogOnce();
  // Refers to errors, which is declared first and so outlives the sink.
  ScopedLogSink sink([&](LogLevel level, std::string_view t) {
    if (level == LogLevel::Error) errors.emplace_back(t);
  });
  Object* slot = box("Slot", {500, 0}, {120, 120}, true);
  Object* piece = box("Piece", {0, 0}, {100, 100});
  addBody(piece, BodyType2D::Kinematic);
  // The recorder writes its line before it calls this, so the slot's enter is still in the trace
  // although the handler throws.
  record(slot)->onEnter = [](TouchRecorder2D&, Collider2D&) {
    throw std::logic_error("no plate here");
  };
  record(piece);
  frames(1);
  piece->setWorldPosition({450, 0, 0});  // dragged onto the slot
  // The second frame checks that the failed call is not repeated: the touch counts as reported,
  // and there is still one error below.
  EXPECT_NO_THROW(frames(2));
  EXPECT_EQ(sortedTrace(), (std::vector<std::string>{"Piece: enter Slot", "Slot: enter Piece"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("TouchRecorder2D on \"Slot\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("no plate here"), std::string::npos) << errors[0];
  piece->setWorldPosition({800, 0, 0});
  EXPECT_NO_THROW(frames(1));
  EXPECT_EQ(trace.size(), 4u) << "the touch still ends on both sides";
}

TEST_F(Physics2DTest, TriggerPulsingInScaleKeepsItsVisitorWithoutNewEnters) {
  Object* target = box("Target", {0, 0}, {200, 200}, true);
  Object* ball = circle("Ball", {0, 0}, 20);
  // Without gravity the ball stays at the centre, so only the target's scale changes during the
  // test.
  addBody(ball, BodyType2D::Dynamic)->gravityScale = 0;
  record(target);
  frames(1);
  ASSERT_EQ(trace, (std::vector<std::string>{"Target: enter Ball"}));
  for (int i = 1; i <= 20; ++i) {
    // Stays between 1 and 1.5, so the ball is always well inside. Each change of scale changes the
    // collider's outline, and taking it up must not look like an exit and a new enter.
    float s = 1 + 0.5f * std::sin(i * 0.6f) * std::sin(i * 0.6f);
    target->setLocalScale({s, s, 1});
    frames(1);
  }
  target->setLocalScale({1.5f, 1.5f, 1});
  frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"Target: enter Ball"}));
  // At scale 1.5 the half size is 150, which takes in (140, 140); at the original 100 it would
  // not.
  EXPECT_EQ(physics.overlapPoint({140, 140}), target->getComponent<Collider2D>())
      << "the trigger grew with its object";
}

// Three balls fall into a basket in the same step. The basket's first
// handler destroys each ball it hears of; its second handler must then not
// be called (its `other` is gone), nor the ball's own, whichever side Box2D
// lists first. The sanitizer build checks the memory side.
TEST_F(Physics2DTest, TriggerDestroyingItsVisitorsSkipsEveryLaterCallForThem) {
  Object* basket = box("Basket", {0, 0}, {600, 100}, true);
  // References that turn false once their object is destroyed, so they can be checked afterwards
  // where plain pointers would dangle.
  std::vector<Ref<Object>> balls;
  for (float x : {-200.f, 0.f, 200.f}) {
    Object* b = circle("Ball", {x, 100}, 20);
    addBody(b, BodyType2D::Dynamic);
    record(b);
    balls.emplace_back(b);
  }
  auto* catcher = record(basket);
  catcher->tag = "Basket#1";
  catcher->onEnter = [](TouchRecorder2D&, Collider2D& other) { other.object()->destroy(); };
  record(basket)->tag = "Basket#2";

  // Equal heights make all three balls reach the basket's top in the same step, the 15th, after a
  // fall of 30 units. By step 30 an undisturbed ball is at y -26.7, still within the basket's
  // height.
  frames(30);

  auto count = [&](const std::string& line) {
    return std::count(trace.begin(), trace.end(), line);
  };
  EXPECT_EQ(count("Basket#1: enter Ball"), 3);
  EXPECT_EQ(count("Basket#2: enter Ball"), 0);
  // The balls' own lines may number from none to three, as the order of the two sides is not
  // fixed. Matching the total leaves no room for an exit or for a line of the second handler.
  EXPECT_EQ(static_cast<long>(trace.size()), 3 + count("Ball: enter Basket"))
      << "each ball heard the basket at most once, and nothing left";
  EXPECT_EQ(std::count_if(balls.begin(), balls.end(), [](auto& r) { return bool(r); }), 0);
  EXPECT_EQ(physics.overlapPoint({0, 0}), basket->getComponent<Collider2D>());
}

// The same basket destroys itself on its first touch: its second handler is
// not called, and the other balls' touches of that step are dropped, as
// their `other` is gone. The balls fall on through where it was.
TEST_F(Physics2DTest, TriggerDestroyingItselfDropsTheStepsRemainingTouches) {
  Object* basket = box("Basket", {0, 0}, {600, 100}, true);
  std::vector<Ref<Object>> balls;
  for (float x : {-200.f, 0.f, 200.f}) {
    Object* b = circle("Ball", {x, 100}, 20);
    addBody(b, BodyType2D::Dynamic);
    record(b);
    balls.emplace_back(b);
  }
  auto* first = record(basket);
  first->tag = "Basket#1";
  // Destroys the object this handler sits on, while touches of the same step are still waiting to
  // be called.
  first->onEnter = [](TouchRecorder2D& self, Collider2D&) { self.object()->destroy(); };
  record(basket)->tag = "Basket#2";

  frames(30);

  auto count = [&](const std::string& line) {
    return std::count(trace.begin(), trace.end(), line);
  };
  EXPECT_EQ(count("Basket#1: enter Ball"), 1);
  EXPECT_EQ(count("Basket#2: enter Ball"), 0);
  // One at most: the touch that destroyed the basket may have called its ball first, but every
  // later touch has lost its other side.
  EXPECT_LE(count("Ball: enter Basket"), 1) << "only a ball listed before the basket went";
  EXPECT_EQ(static_cast<long>(trace.size()), 1 + count("Ball: enter Basket"))
      << "and no exits for a destroyed side";
  EXPECT_EQ(world.find("Basket"), nullptr);
  for (auto& b : balls) {
    // Stops the test here if a ball went too, since the next line dereferences the reference.
    ASSERT_TRUE(b);
    EXPECT_LT(b->worldPosition().y, 0);
  }
  EXPECT_EQ(physics.overlapPoint({0, 0}), nullptr) << "the basket's body went with it";
}

}  // namespace
}  // namespace engine
