// Animator controllers: transitions on bools and exit times, keyframe
// states against stored values at a fixed step, clip states driving the
// Armature, and broken controllers.
#include "engine/animator.h"

#include <gtest/gtest.h>

#include "engine/armature.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

// One bone; "wave" turns it 80 degrees over a second, "slide" moves it.
const char* kRig = R"({
  "bones": [{"name": "root"}],
  "clips": [
    {"name": "wave", "duration": 1, "playTimes": 0, "bones": {"root": {"rotate": [
      {"time": 0, "value": 0}, {"time": 1, "value": 80}]}}},
    {"name": "slide", "duration": 0.5, "playTimes": 0, "bones": {"root": {"translate": [
      {"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [100, 0]}]}}}
  ]
})";

// idle <-> walk on "walking"; any state -> pop on "tapped"; pop goes back
// to idle once it has played (exit time 1). "hop" plays one wave then idles.
const char* kStates = R"({
  "parameters": {"walking": false, "tapped": false},
  "entry": "idle",
  "states": [
    {"name": "idle", "clip": "wave"},
    {"name": "walk", "clip": "slide"},
    {"name": "hop", "clip": "wave", "playTimes": 1},
    {"name": "pop", "duration": 0.5,
     "scale": [{"time": 0, "value": [1, 1]}, {"time": 0.25, "value": [2, 2], "ease": "quadInOut"},
               {"time": 0.5, "value": [1, 1]}],
     "position": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 40, 0]}],
     "alpha": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0.5}]}
  ],
  "transitions": [
    {"from": "idle", "to": "walk", "when": {"walking": true}},
    {"from": "walk", "to": "idle", "when": {"walking": false}},
    {"from": "any", "to": "pop", "when": {"tapped": true}},
    {"from": "pop", "to": "idle", "exitTime": 1},
    {"from": "hop", "to": "idle", "exitTime": 1}
  ]
})";

// An eighth of a second is exact in binary, so frame times add up without rounding: eight frames
// make exactly one second.
constexpr float kDt = 0.125f;

// Member order matters. `dir` is built before `engine`, whose config needs its path, and `errors`
// before the sink that writes to it. The constructor body runs after all of them, so the files are
// written once the engine exists but before a frame asks for them.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    // Forgets which once-only lines were already logged, so that a message from an earlier test in
    // the same process is not swallowed in this one.
    resetLogOnce();
    dir.write("Anim/rig.json", kRig);
    dir.write("Anim/states.json", kStates);
  }
  EngineConfig config() {
    EngineConfig c;
    c.assetsDir = dir.path();
    return c;
  }
  // Builds the duck with its base position at y 20, which the expected positions below include.
  // Nothing is loaded through the files until a frame or a call needs it, so a test may still
  // change `controller` first.
  void SetUp() override {
    obj = engine->world().createObject("duck");
    obj->setLocalPosition({10, 20, 0});
    arm = obj->addComponent<Armature>();
    arm->armature = "Anim/rig";
    anim = obj->addComponent<Animator>();
    anim->controller = "Anim/states";
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(kDt);
  }

  testing::TempDir dir;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(config());
  std::vector<std::string> errors;
  ScopedLogSink sink{[this](LogLevel level, std::string_view t) {
    if (level == LogLevel::Error) errors.emplace_back(t);
  }};
  Object* obj = nullptr;
  Armature* arm = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, EntersTheEntryStateAndFollowsABoolBothWays) {
  frames(1);
  EXPECT_EQ(anim->currentState(), "idle");
  EXPECT_TRUE(arm->isPlaying("wave"));
  frames(2);
  anim->setBool("walking", true);
  EXPECT_TRUE(anim->getBool("walking"));
  EXPECT_EQ(anim->currentState(), "idle") << "transitions are taken in the animation step";
  frames(1);
  EXPECT_EQ(anim->currentState(), "walk");
  EXPECT_TRUE(arm->isPlaying("slide"));
  // "walk" was entered after the armatures had stepped, so its clip gets its first 0.125 s in this
  // frame: a quarter of the 0.5 s slide, and so 25 of its 100 units.
  frames(1);
  EXPECT_NEAR(arm->bonePose("root")->x, 25, 1e-3) << "the walk clip started from its beginning";
  frames(5);
  EXPECT_EQ(anim->currentState(), "walk") << "a bool is a lasting condition, not a one-off";
  anim->setBool("walking", false);
  frames(1);
  EXPECT_EQ(anim->currentState(), "idle");
  EXPECT_TRUE(arm->isPlaying("wave"));
  EXPECT_TRUE(errors.empty());
}

// Stored values of the pop state after each 0.125 s frame: scale eased up to
// 2 at 0.25 s and back to 1 at 0.5 s, position rising linearly 40 units,
// alpha falling to 0.5; then the exit time takes it back to idle.
struct PopFrame {
  float scale, y, alpha;
};
// The first row is 0.125 s in: the eased scale is halfway from 1 to 2, y is 20 + 40 × 0.25 = 30
// and alpha is 1 − 0.5 × 0.25 = 0.875. The state's starting pose is not in the table, and neither
// is its end at 0.5 s.
const PopFrame kPop[] = {{1.5f, 30, 0.875f}, {2, 40, 0.75f}, {1.5f, 50, 0.625f}};

TEST_F(AnimatorTest, KeyframeStateFollowsItsKeysThenLeavesOnExitTimeAndPutsThingsBack) {
  frames(1);
  anim->setBool("tapped", true);
  // This frame only enters "pop", at time 0. The keys start to move in the next one, which is why
  // the table begins at 0.125 s.
  frames(1);
  ASSERT_EQ(anim->currentState(), "pop");
  anim->setBool("tapped", false);
  for (const PopFrame& f : kPop) {
    frames(1);
    ASSERT_EQ(anim->currentState(), "pop");
    EXPECT_NEAR(obj->localScale().x, f.scale, 1e-4);
    EXPECT_NEAR(obj->localScale().z, 1, 1e-6) << "two-number scale keys leave z alone";
    EXPECT_NEAR(obj->localPosition().y, f.y, 1e-4);
    EXPECT_NEAR(arm->color.a, f.alpha, 1e-4) << "alpha goes to the components' colour";
  }
  // The base pose must return exactly here, so position and scale are compared without a
  // tolerance.
  frames(1);  // 0.5 s: one play done
  EXPECT_EQ(anim->currentState(), "idle");
  EXPECT_EQ(obj->localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(obj->localPosition(), (Vec3{10, 20, 0}));
  EXPECT_FLOAT_EQ(arm->color.a, 1);
}

TEST_F(AnimatorTest, AnyTransitionDoesNotReenterItsTargetAndComesBeforeLaterOnes) {
  frames(1);
  anim->setBool("tapped", true);
  anim->setBool("walking", true);
  frames(1);
  // Both conditions hold, but one step takes one transition and the first match in the list wins.
  // From "walk" the way back to "idle" needs `walking` false, so the next step can only take the
  // wildcard to "pop".
  EXPECT_EQ(anim->currentState(), "walk") << "idle -> walk is listed before any -> pop";
  frames(1);
  EXPECT_EQ(anim->currentState(), "pop");
  frames(1);
  // One frame of 0.125 s in a 0.5 s state is 0.25 of a play. A re-entry on each step would hold
  // this at 0.
  EXPECT_NEAR(anim->normalizedTime(), 0.25f, 1e-5) << "pop keeps running while tapped stays true";
}

TEST_F(AnimatorTest, ClipStateExitTimeFollowsTheArmaturesOwnPlays) {
  frames(1);
  ASSERT_TRUE(anim->play("hop"));
  // The wave lasts 1 s, so frames 1 to 7 stand at f/8 of a play and the eighth completes it.
  for (int f = 1; f < 8; ++f) {
    frames(1);
    ASSERT_EQ(anim->currentState(), "hop") << "frame " << f;
    ASSERT_NEAR(anim->normalizedTime(), f / 8.f, 1e-5);
  }
  frames(1);  // the armature finishes the wave in this frame's step
  EXPECT_EQ(anim->currentState(), "idle");
  EXPECT_TRUE(arm->isPlaying("wave"));
  // "idle" uses the same clip as "hop", so the clip's name alone cannot show that it was started
  // afresh; the loop count can.
  EXPECT_EQ(arm->loopsDone(), 0) << "idle restarted the clip";
}

TEST_F(AnimatorTest, ArmatureTimeScaleSpeedsClipStates) {
  arm->timeScale = 2;
  frames(1);
  anim->play("hop");
  // At double time scale four frames cover 4 × 0.125 × 2 = 1 s, the whole wave, where the test
  // above needed eight.
  frames(4);
  EXPECT_EQ(anim->currentState(), "idle");
}

TEST_F(AnimatorTest, PlayRestartsAStateAndAnUnknownOneIsLoggedAndIgnored) {
  frames(1);
  anim->play("pop");
  // Two frames are half of the 0.5 s state: 20 + 40 × 0.5 = 40. Had the restart taken the moved
  // pose as its base, y would stay at 40 below instead of falling back to 20.
  frames(2);
  EXPECT_NEAR(obj->localPosition().y, 40, 1e-4);
  anim->play("pop");
  EXPECT_NEAR(obj->localPosition().y, 20, 1e-4) << "re-entering puts the pose back first";
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0);
  EXPECT_FALSE(anim->play("fly"));
  EXPECT_EQ(anim->currentState(), "pop");
  anim->setBool("flying", true);
  // One line for the unknown state, then one for the unknown parameter, in the order of the calls.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("states.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"fly\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("\"flying\""), std::string::npos) << errors[1];
}

TEST_F(AnimatorTest, InlineControllerInASceneFieldWorksAndACopyStartsAtEntry) {
  // There is no "entry", so the run starts in the first state, "small". It has no clip and no
  // keys. "big" has one key at time 0 and repeats for ever, so it holds a scale of 3.
  anim->controller = R"({"parameters": {"big": false}, "states": [
    {"name": "small"},
    {"name": "big", "playTimes": 0, "duration": 1, "scale": [{"time": 0, "value": [3, 3, 1]}]}],
    "transitions": [{"from": "small", "to": "big", "when": {"big": true}}]})";
  frames(1);
  EXPECT_EQ(anim->currentState(), "small");
  anim->setBool("big", true);
  frames(1);
  EXPECT_EQ(anim->currentState(), "big");
  EXPECT_FLOAT_EQ(obj->localScale().x, 3);
  // Cloned while the original is in "big" with its parameter true, so a copy that carried over
  // either one would not be found in "small".
  Object* copy = cloneObject(*obj, nullptr);
  frames(1);
  auto* b = copy->getComponent<Animator>();
  EXPECT_EQ(b->currentState(), "small") << "parameters and state are not copied";
  EXPECT_FALSE(b->getBool("big"));
  EXPECT_TRUE(errors.empty());
}

struct BadController {
  const char* text;
  const char* mustMention;
};
// GoogleTest finds this by overload and prints the controller text for a failing case, where it
// would otherwise dump the struct's bytes.
void PrintTo(const BadController& c, std::ostream* os) {
  *os << c.text;
}

class AnimatorBadController : public AnimatorTest,
                              public ::testing::WithParamInterface<BadController> {};

// Three frames, a play() and a setBool() each need the controller, yet one line is expected in
// total. The calls that fail for lack of a controller must therefore add no message of their own.
TEST_P(AnimatorBadController, IsLoggedOnceAndNothingRuns) {
  dir.write("Anim/bad.json", GetParam().text);
  anim->controller = "Anim/bad";
  frames(3);
  EXPECT_EQ(anim->currentState(), "");
  EXPECT_FALSE(anim->play("idle"));
  anim->setBool("walking", true);
  EXPECT_EQ(obj->localPosition(), (Vec3{10, 20, 0}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("bad.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().mustMention), std::string::npos) << errors[0];
}

// The first case fails in the JSON parser and the others in the controller's own checks. The clip
// state has an empty "scale" list on purpose: the key being there is enough to be refused. The
// name function gives case0, case1 and so on, since test names may not contain the punctuation of
// the JSON.
INSTANTIATE_TEST_SUITE_P(
    AnimatorFiles, AnimatorBadController,
    ::testing::Values(
        BadController{"[1, 2", "not valid JSON"}, BadController{R"({"states": []})", "\"states\""},
        BadController{
            R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b", "exitTime": 1}]})",
            "\"b\""},
        BadController{
            R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a", "when": {"x": true}}]})",
            "no parameter \"x\""},
        BadController{R"({"states": [{"name": "a"}], "transitions": [{"from": "any", "to": "a"}]})",
                      "\"when\" condition or an \"exitTime\""},
        BadController{R"({"states": [{"name": "a", "clip": "wave", "scale": []}]})", "clip state"},
        BadController{R"({"entry": "zz", "states": [{"name": "a"}]})", "\"entry\""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace engine
