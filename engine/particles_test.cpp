// Particle systems at a fixed step: when a run ends, stop actions, seeded
// repeats, motion against stored values, emission shapes, looping bursts,
// simulation spaces and the draw batch.
#include "engine/particles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"

namespace engine {
namespace {

constexpr float kDt = 0.0625f;  // exact in binary: ages add up without drift

EngineConfig seeded(uint64_t seed) {
  EngineConfig c;
  c.seed = seed;
  return c;
}

class ParticleTest : public ::testing::Test {
 protected:
  ParticleTest() { resetLogOnce(); }
  // The system has 8 frames of emission (0.5 s) and a zero rate, so the burst at time 0 is the
  // only source of particles. Callers go on changing fields on the returned pointer; that works
  // because nothing is emitted until the first frame runs.
  ParticleSystem* makeBurst(int count, Vec2 lifetime) {
    auto* p = engine->world().createObject("fx")->addComponent<ParticleSystem>();
    p->emissionRate = 0;
    p->duration = 0.5f;
    p->burstTimes = {0};
    p->burstCounts = {count};
    p->startLifetime = lifetime;
    return p;
  }
  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
  }
  // Declaration order matters: the sink writes into `errors`, so it is declared after it and
  // destroyed before it.
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(seeded(42));
  std::vector<std::string> errors;
  ScopedLogSink sink{[this](LogLevel level, std::string_view t) {
    if (level == LogLevel::Error) errors.emplace_back(t);
  }};
};

TEST_F(ParticleTest, BurstPlaysUntilExactlyTheFrameItsLastParticleDies) {
  ParticleSystem* p = makeBurst(30, {0.3f, 1.2f});
  frames(1);
  ASSERT_EQ(p->particles().size(), 30u);
  float longest = 0;
  for (auto& q : p->particles()) longest = std::max(longest, q.lifetime);
  // Every particle was born when the system started; it dies on the first
  // frame whose time reaches its lifetime.
  int lastFrame = static_cast<int>(std::ceil(longest / kDt));
  // 0.5 s is 8 frames, so at least one of the 30 drawn lifetimes must be longer than that.
  // Otherwise the end of the run would be set by the emission and not by the last particle.
  ASSERT_GT(lastFrame, 8) << "the emission (0.5 s) must end before the particles do";
  // Frame 1 has already run, and the loop stops one frame short of the end so that the survivors
  // can be inspected below.
  for (int f = 2; f < lastFrame; ++f) {
    frames(1);
    ASSERT_TRUE(p->isPlaying()) << "frame " << f;
    // Frame 7 ends at 0.4375 s and still emits; frame 8 ends at exactly 0.5 s and does not. The
    // strict comparison relies on kDt being exact.
    EXPECT_EQ(p->isEmitting(), f * kDt < 0.5f) << "frame " << f;
  }
  ASSERT_FALSE(p->particles().empty());
  for (auto& q : p->particles())
    EXPECT_EQ(static_cast<int>(std::ceil(q.lifetime / kDt)), lastFrame)
        << "only the last ones are left";
  frames(1);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(p->particles().empty());
}

struct EmissionCase {
  const char* label;
  float rate;
  int burst;
  float lifetime;
  int lastFrame;  // the frame on which isPlaying turns false
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EmissionCase. Without it a failing case is printed as raw bytes.
void PrintTo(const EmissionCase& c, std::ostream* os) {
  *os << c.label;
}

class ParticleRunEnd : public ParticleTest, public ::testing::WithParamInterface<EmissionCase> {};

// Half a second of emission at 1/16 s frames. At 16 per second one particle
// is born mid-frame, so the last one (frame 8) is 1/32 s old at that
// frame's end and dies on the frame its age reaches its lifetime.
TEST_P(ParticleRunEnd, PlaysUntilTheEmissionIsOverAndTheLastParticleHasDied) {
  const EmissionCase& c = GetParam();
  ParticleSystem* p = makeBurst(c.burst, {c.lifetime, c.lifetime});
  p->emissionRate = c.rate;
  for (int f = 1; f < c.lastFrame; ++f) {
    frames(1);
    ASSERT_TRUE(p->isPlaying()) << c.label << ", frame " << f;
    // All the cases keep the 0.5 s duration from makeBurst, so emission ends on frame 8 whatever
    // the rate, burst or lifetime.
    ASSERT_EQ(p->isEmitting(), f < 8) << c.label << ", frame " << f;
  }
  frames(1);
  EXPECT_FALSE(p->isPlaying()) << c.label;
  EXPECT_TRUE(p->particles().empty()) << c.label;
}

// For "short lives" the particle born in frame 8 is 1/32 s old at its end and 1/32 + 4/16 s old at
// frame 12, the first frame at or past 0.25 s. With a 0.5 s life it takes 8 more frames, hence 16.
// Names come from the index because the labels contain spaces, which GoogleTest does not accept in
// test names.
INSTANTIATE_TEST_SUITE_P(ParticleEmission, ParticleRunEnd,
                         ::testing::Values(EmissionCase{"burst only", 0, 12, 0.5f, 8},
                                           EmissionCase{"rate only", 16, 0, 0.5f, 16},
                                           EmissionCase{"rate and burst", 16, 12, 0.5f, 16},
                                           EmissionCase{"short lives", 16, 12, 0.25f, 12}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ParticleTest, StopActionDestroyRemovesTheObjectWhenDone) {
  ParticleSystem* p = makeBurst(5, {0.25f, 0.25f});
  p->duration = 0.125f;
  p->stopAction = ParticleStopAction::Destroy;
  // Taken while the object exists: `p` dangles once the stop action has run, whereas the Ref reads
  // as null.
  Ref<Object> fx(p->object());
  // Emission is over after 2 frames (0.125 s), so frame 3 shows that the object waits for its
  // particles and not just for the emission.
  frames(3);
  ASSERT_TRUE(fx) << "alive while its particles are";
  frames(1);  // 0.25 s: the burst's particles die
  EXPECT_FALSE(fx);
  EXPECT_EQ(engine->world().find("fx"), nullptr);
}

TEST_F(ParticleTest, StopActionDisableSwitchesTheObjectOffAndItReplaysWhenOn) {
  ParticleSystem* p = makeBurst(5, {0.25f, 0.25f});
  p->duration = 0.125f;
  p->stopAction = ParticleStopAction::Disable;
  frames(4);
  EXPECT_FALSE(p->object()->activeSelf());
  p->object()->setActive(true);
  // No frame has run since the object was switched on, so this can hold only if enabling restarts
  // the emission at once.
  EXPECT_TRUE(p->isPlaying());
  frames(1);
  EXPECT_EQ(p->particles().size(), 5u);
}

TEST_F(ParticleTest, StopEndsEmissionAndLetsTheParticlesPlayOut) {
  ParticleSystem* p = makeBurst(0, {0.5f, 0.5f});
  // Looping leaves stop() as the only thing that can end the emission here.
  p->looping = true;
  // 32 per second is 2 particles per 1/16 s frame, so some are alive when stop() is called.
  p->emissionRate = 32;
  frames(4);
  ASSERT_FALSE(p->particles().empty());
  p->stop();
  size_t before = p->particles().size();
  frames(1);
  EXPECT_LE(p->particles().size(), before) << "no new particles after stop";
  EXPECT_TRUE(p->isPlaying());
  // With the frame above this makes 9 frames, or 0.5625 s, after stop(): longer than the 0.5 s
  // life of even the youngest particle.
  frames(8);
  EXPECT_FALSE(p->isPlaying());
  p->play();
  p->clear();
  // With no particles left, isPlaying() can be true only through the emission flag, so clear()
  // must not touch it.
  EXPECT_TRUE(p->isPlaying()) << "clear keeps the emission going";
  EXPECT_TRUE(p->particles().empty());
}

// One particle shot straight up at 100 units/s under a gravity of −200,
// integrated per 1/8 s frame: the stored heights.
TEST_F(ParticleTest, MotionUnderGravityFollowsTheStoredPath) {
  ParticleSystem* p = makeBurst(1, {10, 10});
  p->startSpeed = {100, 100};
  // No spread, and the default direction of 90 degrees, send the particle straight up, which keeps
  // x at 0.
  p->angle = 0;
  p->gravity = {0, -200};
  // Velocity is updated before position. Frame 1: 100 - 200 x 0.125 = 75, and 75 x 0.125 = 9.375.
  // Frame 2: velocity 50 adds 6.25, giving 15.625. Swapping the two updates would give 12.5 on the
  // first frame.
  const float heights[] = {9.375f, 15.625f, 18.75f, 18.75f, 15.625f};
  for (float y : heights) {
    frames(1, 0.125f);
    ASSERT_EQ(p->particles().size(), 1u);
    EXPECT_NEAR(p->particles()[0].position.y, y, 1e-4);
    EXPECT_NEAR(p->particles()[0].position.x, 0, 1e-4);
  }
}

// Each call builds its own engine, so the random sequence starts afresh from the seed. Positions
// are copied out because the particles go with the engine on return.
std::vector<Vec2> runPositions(uint64_t seed) {
  Engine engine(seeded(seed));
  auto* p = engine.world().createObject("fx")->addComponent<ParticleSystem>();
  p->looping = true;
  p->emissionRate = 50;
  // Ranges with different ends, here and below, make the result depend on the random draws; equal
  // ends would hide a difference between seeds.
  p->startSpeed = {50, 300};
  p->startLifetime = {0.5f, 2};
  p->startSize = {10, 30};
  p->angle = 60;
  p->radius = 20;
  p->gravity = {0, -500};
  p->burstTimes = {0.2f};
  p->burstCounts = {10};
  for (int i = 0; i < 30; ++i) engine.frame(1 / 30.f);
  std::vector<Vec2> out;
  for (auto& q : p->particles()) out.push_back(q.position);
  return out;
}

TEST(ParticleSeed, ASeededRunRepeatsAndAnotherSeedDiffers) {
  engine::resetLogOnce();
  auto a = runPositions(7);
  auto b = runPositions(7);
  auto c = runPositions(8);
  // Guards against comparing nearly empty lists. After one second at 50 per second, about 25
  // particles are younger than the minimum life of 0.5 s and so must still be alive.
  ASSERT_GT(a.size(), 20u);
  // Compared exactly, without a tolerance: the same seed and the same frame times must give
  // identical floats in the same order.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

struct ShapeCase {
  ParticleShape shape;
  const char* label;
};
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.label;
}

class ParticleShapes : public ParticleTest, public ::testing::WithParamInterface<ShapeCase> {};

// Spawn places and headings, checked on every particle of a big burst.
TEST_P(ParticleShapes, SpawnWithinTheShapeAndHeadTheRightWay) {
  // A life of 10 s keeps all 200 alive, and 200 is below the default cap of 1000, so the count is
  // exact.
  ParticleSystem* p = makeBurst(200, {10, 10});
  p->shape = GetParam().shape;
  p->radius = 50;
  p->angle = 40;
  p->direction = 90;
  p->startSpeed = {100, 100};
  frames(1);
  ASSERT_EQ(p->particles().size(), 200u);
  float minHeading = 1e9f, maxHeading = -1e9f;
  for (const Particle& q : p->particles()) {
    Vec2 v = q.velocity;
    // Gravity is zero by default, so this is still the velocity at birth. That, and the burst at
    // time 0 having moved for one whole frame, is what lets the birthplace be computed backwards
    // below.
    ASSERT_NEAR(v.length(), 100, 1e-3);
    float heading = std::atan2(v.y, v.x) * kRadToDeg;
    // Where it started: the position less the motion of one frame.
    Vec2 born = q.position - v * kDt;
    switch (GetParam().shape) {
      case ParticleShape::Point:
        ASSERT_LT(born.length(), 1e-3);
        break;
      case ParticleShape::Circle:
        ASSERT_LE(born.length(), 50 + 1e-3);
        // Close to the centre, rounding error would dominate the outward direction, and at the
        // centre the division would be by zero.
        if (born.length() > 1) {  // straight out from the centre
          // The cross product over the length is the part of the velocity perpendicular to the
          // radius. For birthplace (30, 40) and velocity (60, 80) it is (2400 - 2400) / 50 = 0. It
          // is also 0 for a particle heading inward, which the dot product on the next line rules
          // out.
          ASSERT_NEAR((born.x * v.y - born.y * v.x) / born.length(), 0, 1e-2);
          ASSERT_GT(born.x * v.x + born.y * v.y, 0);
        }
        break;
      case ParticleShape::Cone:
        ASSERT_NEAR(born.y, 0, 1e-3) << "the base lies across the direction";
        ASSERT_LE(std::fabs(born.x), 50 + 1e-3);
        break;
    }
    minHeading = std::min(minHeading, heading);
    maxHeading = std::max(maxHeading, heading);
  }
  if (GetParam().shape == ParticleShape::Circle) {
    EXPECT_GT(maxHeading - minHeading, 300) << "a circle throws all round";
  } else {
    // `angle` is the full spread, half to each side of the direction: 90 - 20 = 70 and 90 + 20 =
    // 110.
    EXPECT_GE(minHeading, 70 - 1e-3);
    EXPECT_LE(maxHeading, 110 + 1e-3);
    EXPECT_GT(maxHeading - minHeading, 30) << "the spread is used";
  }
}

INSTANTIATE_TEST_SUITE_P(ParticleAll, ParticleShapes,
                         ::testing::Values(ShapeCase{ParticleShape::Point, "point"},
                                           ShapeCase{ParticleShape::Circle, "circle"},
                                           ShapeCase{ParticleShape::Cone, "cone"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ParticleTest, LoopingRepeatsBurstsEachCycleAndTheCapHolds) {
  ParticleSystem* p = makeBurst(5, {100, 100});
  p->looping = true;
  p->duration = 0.25f;  // four frames a cycle
  // The second burst shows on frame 5, not frame 4: a burst at time 0 belongs to the frame that
  // starts the cycle, not to the one that ends the cycle before.
  const size_t expected[] = {5, 5, 5, 5, 10, 10, 10, 10, 15};
  for (size_t n : expected) {
    frames(1);
    ASSERT_EQ(p->particles().size(), n);
  }
  p->maxParticles = 17;
  // These 8 frames start two more cycles, on frames 13 and 17. Uncapped, the count would go from
  // 15 to 25; instead the first burst is cut to 2 particles.
  frames(8);
  EXPECT_EQ(p->particles().size(), 17u);
}

TEST_F(ParticleTest, LocalParticlesFollowTheObjectAndWorldOnesStay) {
  ParticleSystem* local = makeBurst(1, {10, 10});
  local->startSpeed = {0, 0};
  Object* worldFx = engine->world().createObject("w");
  auto* world = worldFx->addComponent<ParticleSystem>();
  world->emissionRate = 0;
  world->burstTimes = {0};
  world->burstCounts = {1};
  world->startLifetime = {10, 10};
  world->startSpeed = {0, 0};
  world->simulationSpace = ParticleSpace::World;
  // Both objects are moved before the first frame, so both particles are born with their object at
  // x 100.
  local->object()->setLocalPosition({100, 0, 3});
  worldFx->setLocalPosition({100, 0, 3});
  frames(1);
  // No frame runs between this move and the draws, so the local particle's shift must come from
  // the object's transform as read while drawing.
  local->object()->setLocalPosition({300, 0, 3});
  worldFx->setLocalPosition({300, 0, 3});
  DrawList list;
  View view;
  DrawContext ctx{list, view, 3};  // the renderer's depth for an object at z 3
  local->draw(ctx);
  world->draw(ctx);
  ASSERT_EQ(list.size(), 2u);
  // Vertices 0 and 2 are opposite corners of a quad, so their midpoint is its centre. The 540 in
  // the checks is where world x 0 lands with a default View.
  auto centre = [](const DrawBatch& b) {
    return (b.vertices[0].position + b.vertices[2].position) / 2;
  };
  EXPECT_NEAR(centre(list.batches()[0]).x, 540 + 300, 1e-3);
  EXPECT_NEAR(centre(list.batches()[1]).x, 540 + 100, 1e-3) << "born at x 100, it stays there";
  EXPECT_FLOAT_EQ(list.batches()[1].depth, 3);
}

TEST_F(ParticleTest, DrawsOneBatchOfQuadsAtTheContextDepthWithSizeAndColourOverLife) {
  ParticleSystem* p = makeBurst(4, {1, 1});
  p->object()->setLocalPosition({0, 0, 7});
  p->startSpeed = {0, 0};
  p->startSize = {20, 20};
  p->sizeOverLife = {1, 0};
  p->startColor = {1, 0.5f, 0.5f, 1};
  p->colorOverLife = {Color{1, 1, 1, 1}, Color{1, 1, 1, 0}};
  frames(4);  // a quarter of their life
  DrawList list;
  View view;
  DrawContext ctx{list, view, 7};  // the renderer's depth for an object at z 7
  p->draw(ctx);
  ASSERT_EQ(list.size(), 1u);
  const DrawBatch& b = list.batches()[0];
  // Four particles with 4 vertices and 6 indices (two triangles) each.
  EXPECT_EQ(b.vertices.size(), 16u);
  EXPECT_EQ(b.indices.size(), 24u);
  EXPECT_FLOAT_EQ(b.depth, 7);
  ASSERT_NE(b.texture, nullptr) << "without a sprite, the soft dot";
  EXPECT_NEAR(b.vertices[2].position.x - b.vertices[0].position.x, 15, 1e-3) << "size 20 x 0.75";
  // At a quarter of life the tint's alpha is a quarter of the way from 1 to 0, so 0.75, times the
  // start alpha of 1. Green is 0.5 from startColor times a tint of 1.
  EXPECT_NEAR(b.vertices[0].color.a, 0.75f, 1e-5);
  EXPECT_NEAR(b.vertices[0].color.g, 0.5f, 1e-5);
}

TEST_F(ParticleTest, UnmatchedBurstListsAreLoggedOnceAndTheMatchedPairsFire) {
  ParticleSystem* p = makeBurst(3, {10, 10});
  p->burstTimes = {0, 0.1f, 0.2f};
  // Five frames reach 0.3125 s, past both unmatched times, so those bursts would have shown if
  // they fired. Several frames are also needed to show that the error is not repeated.
  frames(5);
  EXPECT_EQ(p->particles().size(), 3u);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("burstCounts"), std::string::npos) << errors[0];
}

TEST_F(ParticleTest, ASceneFileSetsEveryKindOfField) {
  Json objects = Json::parse(R"([{"name": "pop", "position": [0, 0, 4], "components": [{
    "type": "ParticleSystem", "emissionRate": 0, "duration": 0.25, "burstTimes": [0, 0.125],
    "burstCounts": [3, 2], "startLifetime": [0.5, 0.5], "shape": "circle", "radius": 10,
    "simulationSpace": "world", "stopAction": "destroy", "colorOverLife": ["#ffffff", "#ffffff00"],
    "sizeOverLife": [1, 0]}]}])");
  std::vector<Object*> roots;
  std::vector<std::string> loadErrors;
  ASSERT_TRUE(buildObjects(engine->world(), objects, "pop.json", nullptr, roots, loadErrors))
      << (loadErrors.empty() ? "" : loadErrors[0]);
  auto* p = roots[0]->getComponent<ParticleSystem>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->shape, ParticleShape::Circle);
  EXPECT_EQ(p->simulationSpace, ParticleSpace::World);
  ASSERT_EQ(p->colorOverLife.size(), 2u);
  EXPECT_FLOAT_EQ(p->colorOverLife[1].a, 0);
  // Needed for the last check, since the destroy action makes both `p` and roots[0] dangle.
  Ref<Object> pop(roots[0]);
  frames(1);
  EXPECT_EQ(p->particles().size(), 3u);
  // The clock now stands at 0.1875 s, past the second burst at 0.125 s, while the first three
  // particles are well short of their 0.5 s life.
  frames(2);
  EXPECT_EQ(p->particles().size(), 5u);
  frames(8);  // the last burst, at 0.125 s, is gone at 0.625 s
  EXPECT_FALSE(pop);
}

}  // namespace
}  // namespace engine
