// Ray casts: single oriented boxes hit and missed, the nearest of several,
// colliders that do not count, and taps turned into rays by the camera.
#include "engine/raycast.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/camera.h"
#include "engine/engine.h"

namespace engine {
namespace {

// Each test gets a fresh engine and world, places box colliders in it and checks which object a
// ray meets, where, and how far along. Tests that loop over rows share one world, so each row
// destroys its objects and runs a frame before the next row adds its own. The camera tests add the
// step before the cast: a screen position becomes a ray, which is then checked directly or cast at
// boxes.
class RaycastTest : public ::testing::Test {
 protected:
  // The size is the full extent: a box of 100 at z = 0 has its front face at z = -50. With a
  // parent, the position is local to that parent.
  Object* boxAt(const std::string& name, Vec3 position, Vec3 size = {100, 100, 100},
                Object* parent = nullptr) {
    Object* o = world.createObject(name, parent);
    o->setLocalPosition(position);
    o->addComponent<BoxCollider>()->size = size;
    return o;
  }
  static void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
  }

  // Must stay above world, which binds to a reference taken from this engine; members are
  // initialised in declaration order.
  Engine engine{EngineConfig{}};
  World& world = engine.world();
};

constexpr float kInf = std::numeric_limits<float>::infinity();

// Rows that expect a miss leave out point and distance, which then become zero and are not
// compared.
struct BoxCase {
  const char* label;
  // Angles are in degrees. Scale applies to both size and centre: scale 2 with centre z = 25 and
  // size 100 puts the middle at 50 and the half depth at 100, so the front face stays at -50.
  Vec3 euler, scale, size, center;
  Ray ray;
  // The limit is inclusive: a face 950 away is hit with a reach of 950 and missed with 900.
  float maxDistance;
  bool hit;
  Vec3 point;
  // Measured in world units, whatever the length of the ray's direction. For the slanted ray, z
  // goes from -400 to -50 at 0.8 a unit: 350 / 0.8 = 437.5, and x = -300 + 0.6 * 437.5 = -37.5.
  float distance;
};

// Every box sits at the origin; rays mostly come from z = -1000 along +z.
const BoxCase kBoxCases[] = {
    {"straight on",
     {},
     {1, 1, 1},
     {100, 100, 100},
     {},
     {{10, 20, -1000}, {0, 0, 1}},
     kInf,
     true,
     {10, 20, -50},
     950},
    {"beside it", {}, {1, 1, 1}, {100, 100, 100}, {}, {{60, 0, -1000}, {0, 0, 1}}, kInf, false},
    {"turned 45° about z: a corner reaches x = 70.7",
     {0, 0, 45},
     {1, 1, 1},
     {100, 100, 100},
     {},
     {{65, 0, -1000}, {0, 0, 1}},
     kInf,
     true,
     {65, 0, -50},
     950},
    {"turned 45° about z: the old corner is empty",
     {0, 0, 45},
     {1, 1, 1},
     {100, 100, 100},
     {},
     {{45, 45, -1000}, {0, 0, 1}},
     kInf,
     false},
    {"turned 90° about y: the long side lies along the ray",
     {0, 90, 0},
     {1, 1, 1},
     {200, 100, 50},
     {},
     {{20, 0, -1000}, {0, 0, 1}},
     kInf,
     true,
     {20, 0, -100},
     900},
    {"turned 90° about y: past its thin side",
     {0, 90, 0},
     {1, 1, 1},
     {200, 100, 50},
     {},
     {{30, 0, -1000}, {0, 0, 1}},
     kInf,
     false},
    {"scaled twice with its centre moved back",
     {},
     {2, 2, 2},
     {100, 100, 100},
     {0, 0, 25},
     {{90, 0, -1000}, {0, 0, 1}},
     kInf,
     true,
     {90, 0, -50},
     950},
    {"slanted ray enters through the front face",
     {},
     {1, 1, 1},
     {100, 100, 100},
     {},
     {{-300, 0, -400}, {0.6f, 0, 0.8f}},
     kInf,
     true,
     {-37.5f, 0, -50},
     437.5f},
    {"a long direction vector measures in units",
     {},
     {1, 1, 1},
     {100, 100, 100},
     {},
     {{0, 0, -1000}, {0, 0, 5}},
     kInf,
     true,
     {0, 0, -50},
     950},
    {"starting inside hits at once",
     {},
     {1, 1, 1},
     {100, 100, 100},
     {},
     {{5, 5, 10}, {0, 0, 1}},
     kInf,
     true,
     {5, 5, 10},
     0},
    {"the box lies behind the ray",
     {},
     {1, 1, 1},
     {100, 100, 100},
     {},
     {{0, 0, 100}, {0, 0, 1}},
     kInf,
     false},
    {"out of reach", {}, {1, 1, 1}, {100, 100, 100}, {}, {{0, 0, -1000}, {0, 0, 1}}, 900, false},
    {"just in reach",
     {},
     {1, 1, 1},
     {100, 100, 100},
     {},
     {{0, 0, -1000}, {0, 0, 1}},
     950,
     true,
     {0, 0, -50},
     950},
};

TEST_F(RaycastTest, OrientedBoxIsHitWhereTheRayEntersIt) {
  for (const BoxCase& c : kBoxCases) {
    SCOPED_TRACE(c.label);
    Object* o = world.createObject("Box");
    o->setLocalEuler(c.euler);
    o->setLocalScale(c.scale);
    auto* box = o->addComponent<BoxCollider>();
    box->size = c.size;
    box->center = c.center;

    auto hit = raycast(world, c.ray, c.maxDistance);
    // An ASSERT, because the lines below dereference the hit; a wrong miss has to end the test
    // here.
    ASSERT_EQ(hit.has_value(), c.hit);
    if (c.hit) {
      expectNear(hit->point, c.point);
      EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
      EXPECT_EQ(hit->object, o);
      EXPECT_EQ(hit->collider, box);
    }
    o->destroy();
    engine.frame(0.1f);
  }
}

// At x = 20 the ray meets both boxes, since near spans -50 to 50 and far spans 10 to 110. At x =
// 80 it meets only far, and at x = 200 neither. Swapping the creation order catches a cast that
// returns the first box found instead of the nearest.
TEST_F(RaycastTest, NearestOfTwoBoxesWinsWhicheverWasMadeFirst) {
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst ? "near made first" : "far made first");
    Object* near = nullptr;
    Object* far = nullptr;
    if (nearFirst) near = boxAt("Near", {0, 0, 0});
    far = boxAt("Far", {60, 0, 300});
    if (!nearFirst) near = boxAt("Near", {0, 0, 0});

    auto both = raycast(world, {{20, 0, -1000}, {0, 0, 1}});
    ASSERT_TRUE(both);
    EXPECT_EQ(both->object, near);
    EXPECT_NEAR(both->distance, 950, 1e-3f);

    auto farOnly = raycast(world, {{80, 0, -1000}, {0, 0, 1}});
    ASSERT_TRUE(farOnly);
    EXPECT_EQ(farOnly->object, far);
    expectNear(farOnly->point, {80, 0, 250});
    // The far box's front face is at 300 - 50 = 250, and 250 + 1000 = 1250.
    EXPECT_NEAR(farOnly->distance, 1250, 1e-3f);

    EXPECT_FALSE(raycast(world, {{200, 0, -1000}, {0, 0, 1}}));
    near->destroy();
    far->destroy();
    engine.frame(0.1f);
  }
}

TEST_F(RaycastTest, CollidersThatDoNotCountLetTheRayThroughToTheNextBox) {
  struct Row {
    const char* label;
    // Takes the front object; the row for the parent reaches the holder through it, which is why
    // front is made as a child.
    std::function<void(Object* front)> mute;
  };
  const Row rows[] = {
      {"object inactive", [](Object* f) { f->setActive(false); }},
      {"parent inactive", [](Object* f) { f->parent()->setActive(false); }},
      {"collider disabled", [](Object* f) { f->getComponent<BoxCollider>()->setEnabled(false); }},
      {"object destroyed this frame", [](Object* f) { f->destroy(); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    Object* holder = world.createObject("Holder");
    Object* front = boxAt("Front", {0, 0, 0}, {100, 100, 100}, holder);
    Object* back = boxAt("Back", {0, 0, 500});
    // Shows that front blocks the ray before it is muted; without this, a hit on back would prove
    // nothing. No frame runs between muting and the next cast, so the change has to count at once.
    ASSERT_EQ(raycast(world, {{0, 0, -1000}, {0, 0, 1}})->object, front);
    r.mute(front);
    auto hit = raycast(world, {{0, 0, -1000}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, back);
    // Back's front face is at 500 - 50 = 450, which is 1450 from the start.
    EXPECT_NEAR(hit->distance, 1450, 1e-3f);
    holder->destroy();
    back->destroy();
    engine.frame(0.1f);
  }
}

// The orthographic size is half the view height in units: 960 pixels / 480 = 2 pixels a unit.
// Screen (0, 0) therefore lies 270 units left of and 480 below the camera, at (-170, -430), and
// screen y grows upwards.
TEST_F(RaycastTest, ScreenPointBecomesARayFromTheCameraPlaneAlongTheView) {
  View view;
  view.cameraPosition = {100, 50, -10};
  view.orthographicSize = 480;  // zoomed in: two pixels a unit on 1080x1920
  struct Row {
    Vec2 screen;
    Vec3 origin;
  };
  const Row rows[] = {
      {{540, 960}, {100, 50, -10}},
      {{0, 0}, {-170, -430, -10}},
      {{1080, 1920}, {370, 530, -10}},
  };
  for (const Row& r : rows) {
    Ray ray = screenPointToRay(view, r.screen);
    expectNear(ray.origin, r.origin);
    expectNear(ray.direction, {0, 0, 1});
  }
}

// The default camera sits at z = -10, inside boxes of the default depth
// placed at z = 0: the tap still finds the box, and of two such boxes the
// one whose face is nearer the camera.
TEST_F(RaycastTest, TapThroughTheDefaultCameraFindsTheFrontBoxAroundTheCameraPlane) {
  // Back spans z from -30 to 70 and front from -50 to 50, so the ray starts inside both and both
  // are at distance 0. Back is made first, so settling the tie by creation order would give the
  // wrong box.
  Object* back = boxAt("Back", {200, 100, 20});
  Object* front = boxAt("Front", {200, 100, 0});
  boxAt("Elsewhere", {-300, 0, 0});
  // The default view shows one pixel a unit around the screen centre (540, 960), so this tap lands
  // at x = 200, y = 100.
  Ray ray = screenPointToRay(engine, {540 + 200, 960 + 100});
  auto hit = raycast(engine, ray);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, front);
  EXPECT_NEAR(hit->distance, 0, 1e-4f);
  expectNear(hit->point, {200, 100, -10});
  front->setActive(false);
  EXPECT_EQ(raycast(engine, ray)->object, back);
}

TEST_F(RaycastTest, TapThroughAMovedCameraLandsUnderThatCamera) {
  Object* cam = world.createObject("Camera");
  cam->setLocalPosition({1000, 0, -500});
  cam->addComponent<Camera>();
  Object* target = boxAt("Target", {1000, 0, 0});
  // A ray still cast from x = 0 would hit this box instead of the target.
  boxAt("AtTheOrigin", {0, 0, 0});
  auto hit = raycast(engine, screenPointToRay(engine, {540, 960}));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, target);
  EXPECT_NEAR(hit->distance, 450, 1e-3f);
}

}  // namespace
}  // namespace engine
