// Eases at golden points, and tweens stepped through whole engine frames:
// loops, from, delays, pause, kills, destroyed targets, rotation and shakes,
// and callbacks that change the tween list while the runner walks it.
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace engine {
namespace {

// --- eases ---------------------------------------------------------------------

struct EaseRow {
  Ease ease;
  // Expected results at a quarter, half and three quarters of the way; OutQuad at 0.25, for
  // example, is 1 - 0.75^2 = 0.4375.
  float at25, at50, at75;
};

// Worked out from the closed forms in double precision.
const EaseRow kEaseTable[] = {
    {Ease::Linear, 0.2500000f, 0.5000000f, 0.7500000f},
    {Ease::InQuad, 0.0625000f, 0.2500000f, 0.5625000f},
    {Ease::OutQuad, 0.4375000f, 0.7500000f, 0.9375000f},
    {Ease::InOutQuad, 0.1250000f, 0.5000000f, 0.8750000f},
    {Ease::InCubic, 0.0156250f, 0.1250000f, 0.4218750f},
    {Ease::OutCubic, 0.5781250f, 0.8750000f, 0.9843750f},
    {Ease::InOutCubic, 0.0625000f, 0.5000000f, 0.9375000f},
    {Ease::InSine, 0.0761205f, 0.2928932f, 0.6173166f},
    {Ease::OutSine, 0.3826834f, 0.7071068f, 0.9238795f},
    {Ease::InOutSine, 0.1464466f, 0.5000000f, 0.8535534f},
    {Ease::InBack, -0.0641366f, -0.0876975f, 0.1825903f},
    {Ease::OutBack, 0.8174097f, 1.0876975f, 1.0641366f},
    {Ease::InOutBack, -0.0996818f, 0.5000000f, 1.0996818f},
    {Ease::InElastic, -0.0055243f, -0.0156250f, 0.0883883f},
    {Ease::OutElastic, 0.9116117f, 1.0156250f, 1.0055243f},
    {Ease::InOutElastic, 0.0119694f, 0.5000000f, 0.9880306f},
    {Ease::InBounce, 0.0273438f, 0.2343750f, 0.5273438f},
    {Ease::OutBounce, 0.4726562f, 0.7656250f, 0.9726562f},
    {Ease::InOutBounce, 0.1171875f, 0.5000000f, 0.8828125f},
};

// The ends are compared exactly because a tween must land on its target without rounding, while
// the inner points allow 2e-6 for single-precision maths. The back and elastic curves leave [0, 1]
// between their ends, so ease() may clamp its input but not its result.
TEST(EaseTest, EveryCurveHitsItsEndsExactlyAndItsGoldenValues) {
  for (size_t i = 0; i < std::size(kEaseTable); ++i) {
    const EaseRow& row = kEaseTable[i];
    SCOPED_TRACE(easeName(row.ease));
    ASSERT_EQ(row.ease, static_cast<Ease>(i)) << "the table follows the enum, so none is missed";
    EXPECT_EQ(ease(row.ease, 0.f), 0.f);
    EXPECT_EQ(ease(row.ease, 1.f), 1.f);
    EXPECT_NEAR(ease(row.ease, 0.25f), row.at25, 2e-6f);
    EXPECT_NEAR(ease(row.ease, 0.5f), row.at50, 2e-6f);
    EXPECT_NEAR(ease(row.ease, 0.75f), row.at75, 2e-6f);
    // Outside [0, 1] the ends hold: an overshooting frame never extrapolates.
    EXPECT_EQ(ease(row.ease, -0.5f), 0.f);
    EXPECT_EQ(ease(row.ease, 1.5f), 1.f);
  }
  // The loop would still pass with the last rows left out, so the count is checked as well: 19
  // rows need InOutBounce to be enum value 18.
  EXPECT_EQ(static_cast<int>(Ease::InOutBounce) + 1, static_cast<int>(std::size(kEaseTable)));
}

// --- tweens --------------------------------------------------------------------

// A component a tween can write into, to check component-bound tweens.
class TweenGauge : public Component {
  ENGINE_COMPONENT(TweenGauge, Component)
 public:
  float level = 0;
};
ENGINE_REGISTER_COMPONENT(TweenGauge)

class TweenTest : public ::testing::Test {
 protected:
  void frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  float x() const { return box->localPosition().x; }

  // Members are initialised in this order: world refers into engine and box is made in world, so
  // engine has to come first. gtest builds a new fixture for each test, so no tween carries over
  // from one test to the next.
  Engine engine{EngineConfig{}};
  World& world = engine.world();
  Object* box = world.createObject("box");
};

TEST_F(TweenTest, DefaultEaseIsQuadOutAndTheEndIsExact) {
  box->setLocalPosition({0.1f, 0, 0});
  TweenHandle h = tweenLocalMove(box, {0.7f, 3, 0}, 7);
  frames(5, 0.7f);
  EXPECT_NEAR(x(), 0.1f + 0.6f * 0.75f, 1e-5f);
  frames(4, 0.7f);
  EXPECT_TRUE(h.isActive());
  frames(1, 0.7f);  // ten frames of 0.7f sum a hair below 7
  // Exact equality, and a finish on the tenth frame although the summed time falls short: the
  // runner has to treat a tiny remainder as the end and write the target itself rather than an
  // interpolated value.
  EXPECT_EQ(box->localPosition(), (Vec3{0.7f, 3, 0}));
  EXPECT_FALSE(h.isActive());
}

struct LoopCase {
  const char* name;
  LoopKind kind;
  int loops;
  std::vector<float> xEveryHalfSecond;  // of a linear 1 s move from 0 to 100
};

// Each entry of xEveryHalfSecond is read after one 0.5 s frame. Restart shows 0 rather than 100 at
// a whole second, since the next loop has begun there; its last loop alone stays at the end. An
// even yoyo ends back at 0, and each incremental loop adds another 100.
TEST_F(TweenTest, EachLoopKindPlaysItsLoopsAndEndsWhereItShould) {
  const LoopCase cases[] = {
      {"restart", LoopKind::Restart, 3, {50, 0, 50, 0, 50, 100}},
      {"yoyo odd", LoopKind::Yoyo, 3, {50, 100, 50, 0, 50, 100}},
      {"yoyo even", LoopKind::Yoyo, 2, {50, 100, 50, 0}},
      {"incremental", LoopKind::Incremental, 3, {50, 100, 150, 200, 250, 300}},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    box->setLocalPosition({});
    int completions = 0;
    TweenHandle h = tweenLocalMove(box, {100, 0, 0}, 1)
                        .setEase(Ease::Linear)
                        .setLoops(c.loops, c.kind)
                        .onComplete([&] { ++completions; });
    for (size_t i = 0; i < c.xEveryHalfSecond.size(); ++i) {
      frames(1, 0.5f);
      EXPECT_NEAR(x(), c.xEveryHalfSecond[i], 1e-4f) << "after " << (i + 1) * 0.5f << " s";
      EXPECT_EQ(h.isActive(), i + 1 < c.xEveryHalfSecond.size());
    }
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTest, EndlessLoopKeepsGoingUntilKilledWithCompletion) {
  int completions = 0;
  TweenHandle h = tweenLocalMove(box, {100, 0, 0}, 1)
                      .setEase(Ease::Linear)
                      .setLoops(-1, LoopKind::Yoyo)
                      .onComplete([&] { ++completions; });
  frames(41, 0.25f);  // 10.25 s: the eleventh loop, forward again
  // Ten whole loops are done at 10 s; the eleventh runs forward and is 0.25 s in, hence 25.
  EXPECT_NEAR(x(), 25, 1e-3f);
  EXPECT_TRUE(h.isPlaying());
  EXPECT_EQ(completions, 0);
  h.kill(true);  // to the end of the current loop
  EXPECT_EQ(x(), 100);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, FromStartsAtTheGivenValueAtOnceAndEndsAtTheCurrentOne) {
  box->setLocalPosition({10, 0, 0});
  tweenLocalMove(box, {100, 0, 0}, 1).setEase(Ease::Linear).from();
  EXPECT_EQ(x(), 100) << "set at from(), before any frame";
  frames(2, 0.25f);
  EXPECT_NEAR(x(), 55, 1e-4f);
  frames(2, 0.25f);
  EXPECT_EQ(x(), 10);

  // A value tween's ends swap.
  std::vector<float> seen;
  // Three values come from two frames: from() itself hands 8 to the setter, then the frames give 4
  // and 0.
  tweenFloat(0, 8, 1, [&](float v) { seen.push_back(v); }).setEase(Ease::Linear).from();
  frames(2, 0.5f);
  EXPECT_EQ(seen, (std::vector<float>{8, 4, 0}));
}

TEST_F(TweenTest, DelayWaitsAndAChainedTweenStartsWhereThePreviousEnded) {
  tweenLocalMove(box, {100, 0, 0}, 1).setEase(Ease::Linear);
  // Both tweens are made while x is 0. Had the second kept that as its start, it would show 150 at
  // its halfway point; reading 100 when the delay ends gives 200.
  tweenLocalMove(box, {300, 0, 0}, 1).setEase(Ease::Linear).setDelay(1.25f);
  frames(4, 0.25f);
  EXPECT_EQ(x(), 100);
  frames(1, 0.25f);
  EXPECT_EQ(x(), 100) << "still waiting";
  frames(2, 0.25f);
  EXPECT_NEAR(x(), 200, 1e-3f) << "read its start (100) when its delay ran out";

  // The frame that ends a delay gives its rest to the tween.
  Object* other = world.createObject("other");
  // Two frames make 0.5 s; 0.3 s go to the delay and the other 0.2 s move the object to 20, where
  // dropping the rest would leave it at 0.
  tweenLocalMove(other, {100, 0, 0}, 1).setEase(Ease::Linear).setDelay(0.3f);
  frames(1, 0.25f);
  EXPECT_EQ(other->localPosition().x, 0);
  frames(1, 0.25f);
  EXPECT_NEAR(other->localPosition().x, 20, 1e-3f);
}

TEST_F(TweenTest, PausedTweenHoldsStillAndPlayCarriesOn) {
  TweenHandle h = tweenLocalMove(box, {100, 0, 0}, 1).setEase(Ease::Linear);
  frames(1, 0.25f);
  h.pause();
  frames(8, 0.25f);
  EXPECT_NEAR(x(), 25, 1e-4f);
  EXPECT_TRUE(h.isActive());
  EXPECT_FALSE(h.isPlaying());
  h.play();
  frames(1, 0.25f);
  // 0.25 s before the pause and 0.25 s after it make 50; the paused time is not caught up.
  EXPECT_NEAR(x(), 50, 1e-4f);
  EXPECT_TRUE(h.isPlaying());
}

struct CompletionCase {
  const char* name;
  float duration, dt;
  int framesToEnd;
};

// Recording x inside the callback shows both facts at once: a single entry means one call, and the
// value 100 means the end was written before it.
TEST_F(TweenTest, OnCompleteRunsOnceAfterTheFinalValueIsSet) {
  const CompletionCase cases[] = {
      {"many small frames", 1, 0.1f, 10},
      {"one frame past the end", 1, 5, 1},
      {"no duration", 0, 0.1f, 1},
  };
  for (const CompletionCase& c : cases) {
    SCOPED_TRACE(c.name);
    box->setLocalPosition({});
    std::vector<float> xAtCompletion;
    tweenLocalMove(box, {100, 0, 0}, c.duration).onComplete([&] { xAtCompletion.push_back(x()); });
    // For the two cases with framesToEnd 1 this steps no frame at all, so the check after it shows
    // that making a tween, even one of zero duration, does not call back.
    frames(c.framesToEnd - 1, c.dt);
    EXPECT_TRUE(xAtCompletion.empty());
    frames(c.framesToEnd + 3, c.dt);
    EXPECT_EQ(xAtCompletion, (std::vector<float>{100}));
  }
}

TEST_F(TweenTest, KillStopsWhereItIsAndOnlyACompletingKillJumpsAndCallsBack) {
  struct {
    bool complete;
    float xAfterKill;
    int completions;
  } const cases[] = {{false, 50, 0}, {true, 100, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.complete ? "complete" : "plain");
    box->setLocalPosition({});
    int completions = 0;
    TweenHandle h = tweenLocalMove(box, {100, 0, 0}, 1).setEase(Ease::Linear).onComplete([&] {
      ++completions;
    });
    frames(2, 0.25f);
    h.kill(c.complete);
    // In the plain case this must not complete the tween after the fact; in the other it must not
    // complete it twice.
    h.kill(true);  // a dead tween ignores further kills
    frames(4, 0.25f);
    EXPECT_NEAR(x(), c.xAfterKill, 1e-4f);
    EXPECT_EQ(completions, c.completions);
    EXPECT_FALSE(h.isActive());
  }
}

TEST_F(TweenTest, KillTweensOfTakesTheObjectsOwnTweensOnly) {
  Object* other = world.createObject("other");
  auto* gauge = box->addComponent<TweenGauge>();
  tweenLocalMove(box, {100, 0, 0}, 1);
  tweenScale(box, 2, 1);
  // tweenFloat is given just a setter, so setTarget is what ties the tween to the gauge, and
  // through it to box, for killTweensOf to find.
  tweenFloat(0, 1, 1, [gauge](float v) { gauge->level = v; }).setTarget(gauge);
  TweenHandle kept = tweenLocalMove(other, {100, 0, 0}, 1);
  // Three: the move, the scale and the gauge's value tween. No frame has run yet, so the values
  // below must still be the starting ones.
  EXPECT_EQ(killTweensOf(box), 3);
  frames(2, 0.25f);
  EXPECT_EQ(box->localPosition(), Vec3{});
  EXPECT_EQ(box->localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(gauge->level, 0);
  EXPECT_TRUE(kept.isActive());
  EXPECT_GT(other->localPosition().x, 0);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
  auto* gauge = box->addComponent<TweenGauge>();
  Object* holder = world.createObject("holder");
  auto* held = holder->addComponent<TweenGauge>();
  int calls = 0, moveUpdates = 0;
  auto count = [&] { ++calls; };
  TweenHandle move =
      tweenLocalMove(box, {100, 0, 0}, 1).onComplete(count).onUpdate([&] { ++moveUpdates; });
  TweenHandle level = tweenFloat(0, 1, 1, [gauge](float v) { gauge->level = v; })
                          .setTarget(gauge)
                          .onComplete(count);
  TweenHandle other =
      tweenFloat(0, 1, 1, [held](float v) { held->level = v; }).setTarget(held).onComplete(count);
  frames(1, 0.25f);
  held->destroy();  // the component alone
  box->destroy();   // the object with its own gauge
  EXPECT_FALSE(move.isActive());
  EXPECT_FALSE(level.isActive());
  EXPECT_FALSE(other.isActive());
  frames(8, 0.25f);  // the memory is freed at the first frame's end; nothing may write into it
  EXPECT_EQ(moveUpdates, 1);
  EXPECT_EQ(calls, 0);
  move.kill(true);  // on a gone target even a completing kill stays silent
  EXPECT_EQ(calls, 0);
}

struct RotateCase {
  const char* name;
  float fromZ, toZ;
  RotateMode mode;
  bool relative;
  float midZ, endZ;
};

// The way taken shows at the midpoint: from 350 to 10 the short way is +20, so 360 is read
// halfway, not 180. The end must be the angle as asked for, 10 and not 370. A relative turn keeps
// its full amount even in Shortest mode: 90 + 720 = 810.
TEST_F(TweenTest, RotateTakesTheShortWayOrTheWholeAmount) {
  const RotateCase cases[] = {
      {"350 to 10 goes up by 20", 350, 10, RotateMode::Shortest, false, 360, 10},
      {"10 to 350 goes down by 20", 10, 350, RotateMode::Shortest, false, 0, 350},
      {"0 to 270 goes down by 90", 0, 270, RotateMode::Shortest, false, -45, 270},
      {"0 to 720 spins twice", 0, 720, RotateMode::FastBeyond360, false, 360, 720},
      {"0 to 270 the long way", 0, 270, RotateMode::FastBeyond360, false, 135, 270},
      {"by 720 from 90", 90, 720, RotateMode::Shortest, true, 450, 810},
  };
  for (const RotateCase& c : cases) {
    SCOPED_TRACE(c.name);
    box->setLocalEuler({0, 0, c.fromZ});
    tweenRotate(box, {0, 0, c.toZ}, 1, c.mode).setEase(Ease::Linear).setRelative(c.relative);
    frames(2, 0.25f);
    // Compares angles without wrapping: the -45, 450 and 720 in the table need localEuler() to
    // return what was set, not a value brought into 0..360.
    EXPECT_NEAR(box->localEuler().z, c.midZ, 1e-3f);
    frames(2, 0.25f);
    EXPECT_EQ(box->localEuler().z, c.endZ);
  }
}

struct ShakeCase {
  const char* name;
  TweenHandle (*make)(Object*);
  Vec3 (Object::*read)() const;
  Vec3 strength;
  float slack;  // snapping rounds the shaken value, which may add half a unit
};

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndEndsExactlyWhereItStarted) {
  const ShakeCase cases[] = {
      {"position",
       [](Object* o) {
         return shakePosition(o, 0.8f, {12, 5, 0});
       },
       &Object::localPosition,
       {12, 5, 0},
       1e-4f},
      {"position snapped, steady",
       [](Object* o) { return shakePosition(o, 0.8f, 12.f, 20, 30, true, false); },
       &Object::localPosition,
       {12, 12, 0},
       0.5f},
      {"scale",
       [](Object* o) { return shakeScale(o, 0.5f, 0.3f); },
       &Object::localScale,
       {0.3f, 0.3f, 0},
       1e-4f},
      {"rotation",
       [](Object* o) { return shakeRotation(o, 0.5f, 20.f, 12, 0); },
       &Object::localEuler,
       {0, 0, 20},
       1e-4f},
  };
  // Nonzero on each axis, so a shake that ended at zero instead of at its start would be noticed.
  const Vec3 start{12.3f, -4.56f, 7.7f};
  for (const ShakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    box->setLocalPosition(start);
    box->setLocalScale(start);
    box->setLocalEuler(start);
    Vec3 largest{};
    c.make(box).onUpdate([&] {
      Vec3 off = (box->*c.read)() - start;
      largest = {std::max(largest.x, std::fabs(off.x)), std::max(largest.y, std::fabs(off.y)),
                 std::max(largest.z, std::fabs(off.z))};
    });
    frames(60, 1 / 60.f);
    EXPECT_EQ((box->*c.read)(), start);
    // A lower limit too, or a shake that did nothing would pass: for {12, 5, 0} the length is 13,
    // so the largest offsets together must exceed 2.6.
    EXPECT_GT(largest.length(), c.strength.length() * 0.2f) << "it did shake";
    EXPECT_LE(largest.x, c.strength.x + c.slack);
    EXPECT_LE(largest.y, c.strength.y + c.slack);
    EXPECT_LE(largest.z, c.strength.z + c.slack);
  }
}

TEST_F(TweenTest, GraphicFadesChangeColourAlphaAndFill) {
  auto* image = box->addComponent<Image>();
  auto* raw = world.createObject("raw")->addComponent<RawImage>();
  image->color = {1, 0, 0, 1};
  image->fillAmount = 0;
  raw->color = {0.2f, 0.4f, 0.6f, 1};
  tweenColor(image, {0, 0, 1, 0.5f}, 1).setEase(Ease::Linear);
  tweenFillAmount(image, 1, 1).setEase(Ease::Linear);
  tweenAlpha(raw, 0, 1).setEase(Ease::Linear);
  frames(2, 0.25f);
  EXPECT_NEAR(image->color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(image->color.b, 0.5f, 1e-5f);
  EXPECT_NEAR(image->color.a, 0.75f, 1e-5f);
  EXPECT_NEAR(image->fillAmount, 0.5f, 1e-5f);
  EXPECT_NEAR(raw->color.a, 0.5f, 1e-5f);
  frames(2, 0.25f);
  EXPECT_EQ(image->color, (Color{0, 0, 1, 0.5f}));
  EXPECT_EQ(image->fillAmount, 1);
  EXPECT_EQ(raw->color, (Color{0.2f, 0.4f, 0.6f, 0})) << "an alpha fade leaves the hue alone";
}

TEST_F(TweenTest, GraphicDestroyedMidFadeIsNeverWrittenAgain) {
  auto* image = box->addComponent<Image>();
  int completions = 0;
  TweenHandle fade = tweenAlpha(image, 0, 1).onComplete([&] { ++completions; });
  frames(1, 0.25f);
  // box itself lives on, so the tween has to end because of the component, not the object.
  image->destroy();
  frames(6, 0.25f);  // the image's memory goes at the first frame's end
  EXPECT_FALSE(fade.isActive());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(killTweensOf(box), 0);
}

TEST(TweenSeedTest, ShakeRepeatsUnderTheSameSeed) {
  auto trace = [](uint64_t seed) {
    EngineConfig config;
    config.seed = seed;
    Engine engine(config);
    Object* o = engine.world().createObject("o");
    std::vector<float> xs;
    shakePosition(o, 0.5f, 10.f).onUpdate([&] { xs.push_back(o->localPosition().x); });
    for (int i = 0; i < 30; ++i) engine.frame(1 / 60.f);
    return xs;
  };
  EXPECT_EQ(trace(7), trace(7));
  EXPECT_NE(trace(7), trace(8));
}

// In frame one the mover reaches 50 and kills the victim, self kills itself, finisher completes
// itself and swapper replaces its callback. In frame two the mover ends at 100 and makes the
// second tween, and the replacement callback runs. Frames three and four carry the box to 200.
TEST_F(TweenTest, CallbacksMayMakeAndKillTweensWhileTheRunnerWalks) {
  Object* other = world.createObject("other");
  // Made before the mover, so it may be stepped once before it is killed; the check at the end
  // therefore asks for a scale below 3, not for an untouched one.
  TweenHandle victim = tweenScale(other, 3, 1);
  TweenHandle second;
  // The first tween chains a second on completion and kills a third from its updates.
  tweenLocalMove(box, {100, 0, 0}, 0.5f)
      .setEase(Ease::Linear)
      .onUpdate([&] { victim.kill(); })
      .onComplete([&] {
        second = tweenLocalMove(box, {200, 0, 0}, 0.5f).setEase(Ease::Linear);
      });
  // A tween that kills itself from its own update, and one that completes itself.
  int selfUpdates = 0;
  // Declared first and assigned after, because the callback captures the handle by reference; it
  // runs in a later frame, when the handle is set.
  TweenHandle self;
  self = tweenFloat(0, 1, 1, [](float) {}).onUpdate([&] {
    ++selfUpdates;
    self.kill();
  });
  int selfCompletions = 0;
  TweenHandle finisher;
  finisher =
      tweenFloat(0, 1, 1, [](float) {}).onUpdate([&] { finisher.kill(true); }).onComplete([&] {
        ++selfCompletions;
      });

  // An update that swaps itself for another and then still uses its own captures.
  std::string phase = "the first update callback, long enough to live on the heap";
  std::vector<std::string> phases;
  TweenHandle swapper;
  // The callback owns a copy of the string. Replacing the callback from inside it must not destroy
  // that copy before the last line has read it, so the old one has to live until it returns.
  swapper = tweenFloat(0, 1, 1, [](float) {}).onUpdate([&, name = phase] {
    swapper.onUpdate([&] { phases.push_back("second"); });
    phases.push_back(name);
  });

  frames(2, 0.25f);
  EXPECT_EQ(phases, (std::vector<std::string>{phase, "second"}));
  EXPECT_EQ(x(), 100);
  EXPECT_TRUE(second.isActive());
  EXPECT_EQ(x(), 100) << "a tween made in a callback starts in the next frame";
  frames(1, 0.25f);
  EXPECT_NEAR(x(), 150, 1e-3f);
  frames(1, 0.25f);
  EXPECT_EQ(x(), 200);
  EXPECT_FALSE(victim.isActive());
  EXPECT_LT(other->localScale().x, 3);
  EXPECT_EQ(selfUpdates, 1);
  EXPECT_EQ(selfCompletions, 1);
}

TEST(TweenLifetimeTest, HandleOutlivingItsEngineIsHarmless) {
  TweenHandle h;
  {
    Engine engine{EngineConfig{}};
    Object* o = engine.world().createObject("o");
    h = tweenLocalMove(o, {1, 0, 0}, 1);
    engine.frame(0.1f);
    EXPECT_TRUE(h.isActive());
  }
  EXPECT_FALSE(h.isActive());
  // pause() and setEase() must return a usable handle even with no tween behind them, or the chain
  // would break before it reaches kill().
  h.pause().setEase(Ease::Linear).kill(true);
  EXPECT_FALSE(h.isPlaying());
}

}  // namespace
}  // namespace engine
