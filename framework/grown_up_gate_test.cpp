// The grown-ups' gate on the app's own template: the adult steps pass it in
// both languages and on both devices; letting go early, a second finger,
// sliding off, a wrong number, the backdrop and the close button keep the
// child in the app; presses under the gate never reach the game.
#include "framework/grown_up_gate.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/testing/temp_dir.h"
#include "engine/text.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/testing/gate_steps.h"
#include "games/testing/layout_check.h"

namespace {

using engine::DeviceType;
using engine::Object;
using framework_testing::GateSteps;

// The gate is driven from outside here: a test builds a fresh engine from a Launch, asks for the
// gate, and sends presses, holds and taps through GateSteps. Outcomes are read from three places:
// the gate itself while it shows, `ran`, which the passing callback raises, and the engine's
// GateTally. start() must come before the other helpers, because they all work on the engine it
// builds. A press or release sent by hand is followed by a frame before its effect is checked.
struct Launch {
  DeviceType device = DeviceType::Desktop;
  std::string language = "en";
  int width = 1080, height = 1920;
  std::filesystem::path assets = PLAYROOM_SOURCE_DIR "/assets";
};

// Fixture that owns one engine at a time together with the GateSteps that drives it. A test may
// call start() again to relaunch on another device or screen size.
class GateTest : public ::testing::Test {
 protected:
  engine::Engine& start(Launch l = {}) {
    engine::EngineConfig c;
    c.assetsDir = l.assets;
    c.device = l.device;
    c.screenWidth = l.width;
    c.screenHeight = l.height;
    c.languageCode = l.language;
    c.seed = 11;
    // The old engine is destroyed before the new one is built. Assigning the make_unique result
    // alone would construct the second engine while the first was still alive.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(c);
    engine::installAudio(*engine_, /*muted=*/true);
    AudioManager::MainOrMake();
    // GateSteps is built on this engine, so a relaunch needs a new one; the earlier one refers to
    // the engine just destroyed.
    steps_ = std::make_unique<GateSteps>(*engine_);
    engine_->frame(1 / 60.f);
    return *engine_;
  }
  // Asks for the gate; `ran` counts the passes.
  void ask(const std::string& purpose = "a test link") {
    // A failed ASSERT in a helper returns from the helper only, not from the test that called it.
    // That is why tests that go on to use the gate can still find it null.
    ASSERT_TRUE(GrownUpGate::Ask(purpose, [this] { ++ran; }));
    steps().frame();
  }
  GateSteps& steps() { return *steps_; }
  // Looks the gate up afresh on each call and gives null once it has closed, so call it again
  // after a tap instead of keeping the pointer.
  GrownUpGate* gate() { return GrownUpGate::Showing(); }
  // The counts belong to the current engine, so they begin at zero again after another start().
  GateTally& tally() { return engine_->service<GateTally>(); }
  engine::Engine& engine() { return *engine_; }

  // Lives in the fixture, not the engine: a second start() does not reset it.
  int ran = 0;

 private:
  // Declared before steps_, so at teardown the steps are destroyed first and the engine they were
  // built on last.
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<GateSteps> steps_;
};

// --- the grown-up's way through --------------------------------------------------

struct AdultCase {
  const char* name;
  DeviceType device;
  const char* language;
};

class GateAdultTest : public GateTest, public ::testing::WithParamInterface<AdultCase> {};

TEST_P(GateAdultTest, HoldingTheButtonThenTappingTheNumbersInOrderPasses) {
  // Launch fields left out here keep their defaults, so the screen stays 1080 by 1920. The named
  // fields must follow their order in the struct.
  start({.device = GetParam().device, .language = GetParam().language});
  ask();
  ASSERT_NE(gate(), nullptr);
  EXPECT_FALSE(gate()->askingNumbers());
  EXPECT_EQ(tally().opened, 1);

  // The ring fills while the button is held.
  engine::Vec2 p = steps().holdPoint();
  steps().press(p);
  steps().frame();
  steps().runFor(1.5f);
  ASSERT_NE(gate()->ring.get(), nullptr);
  // 1.5 of the 3 seconds should fill half the ring; the tolerance of 0.05 stands for 0.15 seconds
  // of holding.
  EXPECT_NEAR(gate()->ring.get()->fillAmount, 0.5f, 0.05f);
  EXPECT_FALSE(gate()->askingNumbers());
  // Brings the same unbroken press to 3.1 seconds, just past the three needed.
  steps().runFor(1.6f);
  ASSERT_TRUE(gate()->askingNumbers());
  EXPECT_EQ(tally().filled, 1);
  steps().release(p);
  steps().frame();

  // Three different numbers from 1 to 9; two of them asked for, in words.
  const std::vector<int> shown = gate()->shown();
  // Both lists are copied, because the accessors return references into the gate and the last tap
  // closes it while the test still needs the numbers.
  const std::vector<int> answer = gate()->answer();
  ASSERT_EQ(shown.size(), 3u);
  ASSERT_EQ(answer.size(), 2u);
  EXPECT_NE(answer[0], answer[1]);
  for (int n : shown) {
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 9);
  }
  // The numbers must differ in pairs, since slotOf() finds a button by its number and a repeat
  // would leave two candidates.
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_NE(shown[1], shown[2]);
  EXPECT_NE(shown[0], shown[2]);
  const bool chinese = std::string(GetParam().language) == "zh";
  EXPECT_EQ(gate()->prompt.get()->text, gateNumbersPrompt(answer, chinese));
  for (size_t slot = 0; slot < 3; ++slot)
    EXPECT_EQ(gate()
                  ->numbers.get()
                  ->children()[slot]
                  ->findChild("label")
                  ->getComponent<engine::Text>()
                  ->text,
              std::to_string(shown[slot]));
  // The first number is spoken.
  ASSERT_NE(gate()->voice.get(), nullptr);
  ASSERT_NE(gate()->voice.get()->clip, nullptr);
  EXPECT_EQ(gate()->voice.get()->clip->path(), std::string("Audio/Voice/") + GetParam().language +
                                                   "/number/" + std::to_string(answer[0]));

  // The asked order need not match the order on screen, so each number is turned into its slot
  // first. With 7, 4, 2 shown and 4 then 7 asked, the taps go to slot 1, then slot 0.
  steps().tap(steps().numberPoint(steps().slotOf(answer[0])));
  ASSERT_NE(gate(), nullptr) << "one number is not enough";
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(gate()->voice.get()->clip->path(), std::string("Audio/Voice/") + GetParam().language +
                                                   "/number/" + std::to_string(answer[1]));
  steps().tap(steps().numberPoint(steps().slotOf(answer[1])));
  EXPECT_EQ(gate(), nullptr);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(tally().passed, 1);
  EXPECT_EQ(tally().refused, 0);
  // Showing() is already null after the last tap, but the object itself is looked for only once
  // another frame has run.
  steps().frame();
  EXPECT_EQ(engine().world().find("GrownUpGate"), nullptr) << "the gate's screen is gone";
}

// The last argument names each case after its `name` field. GoogleTest needs these names to be
// unique and made of letters, digits or underscores, so write them without spaces.
INSTANTIATE_TEST_SUITE_P(Gate, GateAdultTest,
                         ::testing::Values(AdultCase{"DesktopEnglish", DeviceType::Desktop, "en"},
                                           AdultCase{"HandheldChinese", DeviceType::Handheld, "zh"},
                                           AdultCase{"HandheldEnglish", DeviceType::Handheld,
                                                     "en"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GateTest, TheHelperPassesItAndAGateCanBeAskedForAgain) {
  start();
  ask();
  EXPECT_TRUE(steps().pass());
  EXPECT_EQ(ran, 1);
  ask();
  EXPECT_TRUE(steps().pass());
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(tally().opened, 2);
}

// --- what keeps a child in the app ------------------------------------------------

TEST_F(GateTest, LettingGoEarlyEmptiesTheRing) {
  start();
  ask();
  // 2.7 seconds, short of the three needed. Two such holds make 5.4, so a ring that kept its fill
  // between presses would be full after the second.
  steps().hold(GrownUpGate::kHoldSeconds - 0.3f);
  ASSERT_NE(gate(), nullptr);
  EXPECT_FALSE(gate()->askingNumbers());
  EXPECT_FLOAT_EQ(gate()->ring.get()->fillAmount, 0);
  // Two short holds do not add up.
  steps().hold(GrownUpGate::kHoldSeconds - 0.3f);
  EXPECT_FALSE(gate()->askingNumbers());
  EXPECT_EQ(tally().filled, 0);
}

TEST_F(GateTest, ASecondFingerBreaksTheHold) {
  start({.device = DeviceType::Handheld});
  ask();
  engine::Vec2 p = steps().holdPoint();
  steps().press(p);
  steps().frame();
  // The first finger stays down throughout: 2 seconds alone and 1.5 more with the second finger,
  // 3.5 in all. The ring would have filled if the second finger were ignored.
  steps().runFor(2);
  engine::Rect panel = engine::screenRectOf(engine(), *gate()->object()->findPath("panel"));
  engine::Vec2 corner{panel.x + 60, panel.y + 60};
  steps().press(corner, 1);  // another finger on the panel
  steps().frame();
  steps().runFor(1.5f);
  ASSERT_NE(gate(), nullptr);
  EXPECT_FALSE(gate()->askingNumbers());
  EXPECT_FLOAT_EQ(gate()->ring.get()->fillAmount, 0);
  steps().release(corner, 1);
  steps().release(p);
  steps().frame();
  EXPECT_EQ(tally().filled, 0);
}

TEST_F(GateTest, SlidingOffTheButtonBreaksTheHold) {
  start();
  ask();
  engine::Vec2 p = steps().holdPoint();
  steps().press(p);
  steps().frame();
  steps().runFor(1);
  // The pointer moves while still pressed, so the slide itself must break the hold. With 1 second
  // before and 2.5 after, an unbroken hold would have filled the ring.
  steps().moveTo(steps().backdropPoint());
  steps().frame();
  steps().runFor(2.5f);
  EXPECT_FALSE(gate()->askingNumbers());
  steps().release(steps().backdropPoint());
  steps().frame();
  ASSERT_NE(gate(), nullptr) << "a release on the backdrop is no tap on it";
}

enum class Miss { WrongFirst, WrongSecond, SameTwice, Backdrop, CloseButton, BackdropWhileHolding };

struct MissCase {
  const char* name;
  Miss miss;
};

class GateMissTest : public GateTest, public ::testing::WithParamInterface<MissCase> {};

// Each case takes a different way to fail, yet all must end alike: gate gone, callback not run,
// one refusal counted.
TEST_P(GateMissTest, ClosesTheGateAndNothingLeaves) {
  start();
  ask();
  const Miss miss = GetParam().miss;
  if (miss == Miss::Backdrop) {
    steps().tap(steps().backdropPoint());
  } else if (miss == Miss::CloseButton) {
    steps().tap(steps().centreOf(gate()->close.get()->object()));
  } else if (miss == Miss::BackdropWhileHolding) {
    // hold() lets go after a second, which leaves the gate open at its hold step; the tap that
    // follows is what closes it.
    steps().hold(1);
    steps().tap(steps().backdropPoint());
  } else {
    steps().hold(GrownUpGate::kHoldSeconds + 0.1f);
    ASSERT_TRUE(gate()->askingNumbers());
    const std::vector<int> answer = gate()->answer();
    // Zero lies outside the 1 to 9 range, so it cannot be mistaken for a shown number. Three
    // different numbers less the two asked for leave exactly one for the loop to find.
    int other = 0;  // the shown number that is not asked for
    for (int n : gate()->shown())
      if (n != answer[0] && n != answer[1]) other = n;
    if (miss == Miss::WrongFirst) {
      steps().tap(steps().numberPoint(steps().slotOf(other)));
    } else {
      steps().tap(steps().numberPoint(steps().slotOf(answer[0])));
      ASSERT_NE(gate(), nullptr);
      // Once the first number is tapped the gate expects the second, so repeating a number that
      // was right a moment ago counts as wrong.
      int second = miss == Miss::SameTwice ? answer[0] : other;
      steps().tap(steps().numberPoint(steps().slotOf(second)));
    }
  }
  EXPECT_EQ(gate(), nullptr);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(tally().passed, 0);
  EXPECT_EQ(tally().refused, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Gate, GateMissTest,
    ::testing::Values(MissCase{"WrongFirst", Miss::WrongFirst},
                      MissCase{"WrongSecond", Miss::WrongSecond},
                      MissCase{"SameTwice", Miss::SameTwice}, MissCase{"Backdrop", Miss::Backdrop},
                      MissCase{"CloseButton", Miss::CloseButton},
                      MissCase{"BackdropWhileHolding", Miss::BackdropWhileHolding}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GateTest, ATapOnThePanelLeavesItOpen) {
  start();
  ask();
  engine::Rect panel = engine::screenRectOf(engine(), *gate()->object()->findPath("panel"));
  steps().tap({panel.x + 60, panel.y + 60});  // a corner of the panel, away from the buttons
  EXPECT_NE(gate(), nullptr);
}

TEST_F(GateTest, RapidTapsFillNothingAndEveryNumberInTurnPassesOnlyInTheAskedOrder) {
  start({.device = DeviceType::Handheld});
  ask();
  // Rapid taps on the button, and a finger on every number and beside it.
  for (int i = 0; i < 40 && gate(); ++i) steps().tap(steps().holdPoint());
  ASSERT_NE(gate(), nullptr);
  EXPECT_FALSE(gate()->askingNumbers());
  // Filled, then every number tapped left to right: that passes only when
  // the first two slots hold the numbers asked for, in that order.
  steps().hold(GrownUpGate::kHoldSeconds + 0.1f);
  ASSERT_TRUE(gate()->askingNumbers());
  std::vector<int> answer = gate()->answer();
  std::vector<int> shown = gate()->shown();
  // If 4 then 7 is asked, 4, 7, 2 on screen passes at the second tap, while 4, 2, 7 is refused
  // there. Either way the gate has closed by the second tap, which is why the loop checks gate()
  // and the last expectation holds for both outcomes.
  bool leftToRightIsRight = shown[0] == answer[0] && shown[1] == answer[1];
  for (int slot = 0; slot < 3 && gate(); ++slot) steps().tap(steps().numberPoint(slot));
  EXPECT_EQ(ran, leftToRightIsRight ? 1 : 0);
  EXPECT_EQ(gate(), nullptr);
}

TEST_F(GateTest, PressesUnderTheGateDoNotReachTheGame) {
  for (DeviceType device : {DeviceType::Desktop, DeviceType::Handheld}) {
    start({.device = device});
    ask();
    GameManager& gm = GameManager::Main();
    steps().press(steps().backdropPoint());
    steps().frame();
    EXPECT_FALSE(gm.GetClick());
    EXPECT_FALSE(gm.GetClickAlways());
    // The press alone leaves the gate up; this release completes the tap on the backdrop and
    // closes it.
    steps().release(steps().backdropPoint());
    steps().frame();
    ASSERT_EQ(gate(), nullptr);
    // The counter-check: without a press that does get through, the expectations above would also
    // hold for a game that heard no presses at all.
    steps().press({100, 100});
    steps().frame();
    EXPECT_TRUE(gm.GetClick()) << "with the gate gone the game hears presses again";
    steps().release({100, 100});
    steps().frame();
  }
}

TEST_F(GateTest, ItStaysOverASceneSwitch) {
  // The app's pictures, sounds and templates beside a plain scene.
  engine::testing::TempDir assets;
  // Links to the real folders let the gate find its template, pictures and sounds, while the extra
  // scene is written to the temporary folder and not into the app's assets.
  for (const char* folder : {"Prefab", "Sprite", "Audio"})
    std::filesystem::create_directory_symlink(
        std::filesystem::path(PLAYROOM_SOURCE_DIR "/assets") / folder, assets.path() / folder);
  assets.write("Scenes/Plain.json", R"({"objects": [{"name": "Main Camera"}]})");
  start({.assets = assets.path()});
  ask();
  steps().hold(GrownUpGate::kHoldSeconds + 0.1f);
  ASSERT_TRUE(gate()->askingNumbers());
  // The scene is replaced between the hold and the taps, so the gate must keep both its place
  // above the scene and the step it had reached.
  ASSERT_TRUE(engine().scenes().loadNow("Plain"));
  steps().frame();
  ASSERT_NE(gate(), nullptr);
  EXPECT_TRUE(gate()->askingNumbers());
  for (int n : std::vector<int>(gate()->answer()))
    steps().tap(steps().numberPoint(steps().slotOf(n)));
  EXPECT_EQ(ran, 1);
}

TEST_F(GateTest, ANewRequestWhileOpenStartsAgainForIt) {
  start();
  ask("the first");
  steps().hold(GrownUpGate::kHoldSeconds + 0.1f);
  int second = 0;
  // Calls Ask directly because ask() would raise `ran`; a separate counter shows which request's
  // callback was run.
  ASSERT_TRUE(GrownUpGate::Ask("the second", [&] { ++second; }));
  steps().frame();
  ASSERT_NE(gate(), nullptr);
  EXPECT_FALSE(gate()->askingNumbers()) << "the new request starts at the hold";
  EXPECT_EQ(gate()->purpose(), "the second");
  EXPECT_TRUE(steps().pass());
  EXPECT_EQ(second, 1);
  EXPECT_EQ(ran, 0);
  int gates = 0;
  // Counts gates left among the roots kept across scene loads, leaving out those already
  // destroyed. A second gate made for the newer request and left behind would show up here.
  for (auto& r : engine().world().keptRoots())
    gates += r->name() == "GrownUpGate" && !r->destroyed();
  EXPECT_EQ(gates, 0);
}

// On a phone, a tall phone and a tablet: every part of the gate on the
// screen, its buttons big enough for a grown-up's finger (200 reference
// units or more), and backdrop left beside the panel to close it by.
TEST_F(GateTest, ItsPartsFitPhonesAndTablets) {
  const std::pair<int, int> screens[] = {{1080, 1920}, {1080, 2400}, {1536, 2048}};
  for (auto [w, h] : screens) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    start({.device = DeviceType::Handheld, .width = w, .height = h});
    ask();
    // The canvas fits the reference screen inside this one.
    const float scale = std::min(w / 1080.f, h / 1920.f);
    auto bigEnough = [&](engine::Object* o) {
      engine::Rect r = engine::screenRectOf(engine(), *o);
      EXPECT_GE(std::min(r.w, r.h), 200 * scale - 0.5f) << o->path();
    };
    Object* panel = gate()->object()->findPath("panel");
    games_testing::expectOnScreen(
        engine(), {panel, gate()->title.get()->object(), gate()->prompt.get()->object(),
                   gate()->close.get()->object(), gate()->hold.get()->object()});
    bigEnough(gate()->hold.get()->object());
    engine::Vec2 beside = steps().backdropPoint();
    EXPECT_FALSE(engine::screenRectOf(engine(), *panel).contains(beside));
    EXPECT_GT(beside.y, 0) << "backdrop below the panel";
    // The number buttons are measured only after the ring is full, when the gate shows them.
    steps().hold(GrownUpGate::kHoldSeconds + 0.1f);
    ASSERT_TRUE(gate()->askingNumbers());
    std::vector<Object*> numbers;
    for (auto& n : gate()->numbers.get()->children()) numbers.push_back(n.get());
    games_testing::expectOnScreen(engine(), numbers);
    for (Object* n : numbers) bigEnough(n);
    for (size_t i = 1; i < numbers.size(); ++i)
      EXPECT_FALSE(games_testing::overlap(engine::screenRectOf(engine(), *numbers[i - 1]),
                                          engine::screenRectOf(engine(), *numbers[i])));
    gate()->Close();
  }
}

TEST_F(GateTest, WithoutItsTemplateNothingLeavesAndOneLineSaysWhy) {
  engine::testing::TempDir empty;
  std::vector<std::string> errors;
  // The sink is in place before start(), so errors logged during the launch are caught too. The
  // text arrives as a view and is copied into a string to be kept.
  engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error) errors.emplace_back(text);
  });
  start({.assets = empty.path()});
  // Ask is called directly because ask() asserts success, and here false is the right answer.
  EXPECT_FALSE(GrownUpGate::Ask("a test link", [this] { ++ran; }));
  EXPECT_EQ(GrownUpGate::Showing(), nullptr);
  EXPECT_EQ(ran, 0);
  bool named = false;
  // An empty asset folder may cause other errors as well, so one line naming the template is
  // enough.
  for (auto& e : errors) named = named || e.find("Prefab/GrownUpGate") != std::string::npos;
  EXPECT_TRUE(named);
}

// The wording functions need no engine, so this is a plain TEST without the fixture. One and nine
// are the ends of the accepted range.
TEST(GateWords, NumbersInBothLanguages) {
  EXPECT_EQ(gateNumberWord(1, false), "one");
  EXPECT_EQ(gateNumberWord(9, false), "nine");
  EXPECT_EQ(gateNumberWord(7, true), "七");
  EXPECT_EQ(gateNumbersPrompt({4, 7}, false), "Tap four, then seven");
  EXPECT_EQ(gateNumbersPrompt({2, 8}, true), "请先点 二，再点 八");
}

}  // namespace
