// The pointer queries of the game state on desktop and handheld devices,
// reference units on screens of other shapes, the in-game bar's claim on
// presses, and the touch receivers' hit test by name.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui.h"
#include "framework/game_manager.h"
#include "framework/get_hand.h"
#include "framework/take_event.h"
#include "framework/testing/scene_fixture.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using framework_testing::SceneFixture;
using framework_testing::Screen;

// Records every call the receivers make, in order.
class ReceiverLog : public TakeEvent {
  ENGINE_COMPONENT(ReceiverLog, TakeEvent)
 public:
  // One call as it arrived: the name of the TakeEvent method and the object it was given.
  struct Call {
    std::string hook;
    Object* arg;
  };
  std::vector<Call> calls;
  void SetClick(Object* click) override { calls.push_back({"SetClick", click}); }
  void SetClickOver(Object* click) override { calls.push_back({"SetClickOver", click}); }
  void MoveEnd(Object* click) override { calls.push_back({"MoveEnd", click}); }
  void FatherUpdate() override {}
  // Filters the calls by method and keeps their order. Names are read from the objects now, not
  // when the call came, so the logged objects must still be alive.
  std::vector<std::string> names(const std::string& hook) const {
    std::vector<std::string> out;
    for (auto& c : calls)
      if (c.hook == hook) out.push_back(c.arg ? c.arg->name() : "(null)");
    return out;
  }
};
ENGINE_REGISTER_COMPONENT(ReceiverLog)

// A stand-in for the in-game bar: its hit test is the bar's, any element of
// its own canvas under the pointer.
class TestBar : public LevelMenuBase {
  ENGINE_COMPONENT(TestBar, LevelMenuBase)
 public:
  // The raycaster is looked up on the root object, so the bar has to sit under a canvas that has
  // one; without it the bar claims nothing.
  bool GetTouch() override {
    auto* gr = object()->root()->getComponent<engine::GraphicRaycaster>();
    return gr && !gr->raycast(pointerScreenPosition()).empty();
  }

 protected:
  // Puts the bar where the game state looks for it. A test only has to add the component and run a
  // frame.
  void awake() override { GameManager::Main().levelmenu.reset(this); }
};
ENGINE_REGISTER_COMPONENT(TestBar)

// --- pointer queries -----------------------------------------------------------

enum class Step { Press, Rest, Move, Release, Cancel };

// One input step and what GetClick, GetClickAlways and GetClickUp must answer in the frame that
// follows it.
struct QueryCase {
  Step step;
  bool click, always, up;
};

class PointerQueryTest : public SceneFixture {
 protected:
  // Feeds one input and runs exactly one frame, so each query is asked in the frame that sees the
  // step. Press, release and cancel happen at (200, 400) and a move goes to (300, 500); Rest sends
  // nothing and only lets the frame pass.
  void apply(Step s) {
    Vec2 p = s == Step::Move ? Vec2{300, 500} : Vec2{200, 400};
    switch (s) {
      case Step::Press:
        press(p);
        break;
      case Step::Rest:
        break;
      case Step::Move:
        moveTo(p);
        break;
      case Step::Release:
        release(p);
        break;
      case Step::Cancel:
        engine().input().touchCancel(0, p);
        break;
    }
    frame();
  }
  // Steps build on each other, as the engine keeps its input state between them. The number in a
  // failure message counts from 0.
  void expectSequence(const std::vector<QueryCase>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
      apply(steps[i].step);
      EXPECT_EQ(gm().GetClick(), steps[i].click) << "step " << i;
      EXPECT_EQ(gm().GetClickAlways(), steps[i].always) << "step " << i;
      EXPECT_EQ(gm().GetClickUp(), steps[i].up) << "step " << i;
    }
  }
};

// With a mouse, GetClickAlways is true from the press frame on, moved or not, and turns false in
// the release frame, where GetClickUp is true for that one frame.
TEST_F(PointerQueryTest, MouseHeldStillCountsAsHeld) {
  makeEngine({1080, 1920, DeviceType::Desktop});
  expectSequence({{Step::Press, true, true, false},
                  {Step::Rest, false, true, false},
                  {Step::Move, false, true, false},
                  {Step::Release, false, false, true},
                  {Step::Rest, false, false, false}});
}

// With a finger, GetClickAlways is true only in a frame where the finger moved, so even the press
// frame gives false. The second press ends in a cancel, which must leave GetClickUp false, unlike
// the release before it.
TEST_F(PointerQueryTest, RestingFingerIsNotHeldAndCancelIsNoRelease) {
  makeEngine({1080, 1920, DeviceType::Handheld});
  expectSequence({{Step::Press, true, false, false},
                  {Step::Rest, false, false, false},
                  {Step::Move, false, true, false},
                  {Step::Rest, false, false, false},
                  {Step::Release, false, false, true},
                  {Step::Press, true, false, false},
                  {Step::Cancel, false, false, false},
                  {Step::Rest, false, false, false}});
}

// Both queries run in the same press frame: GetClick sets forif to true, then GetClickUp finds no
// release and overwrites it with false.
TEST_F(PointerQueryTest, LastQueryResultIsKept) {
  makeEngine();
  apply(Step::Press);
  gm().GetClick();
  EXPECT_TRUE(gm().forif);
  gm().GetClickUp();
  EXPECT_FALSE(gm().forif);
}

// --- reference units -----------------------------------------------------------

struct MappingCase {
  int width, height;
  Vec2 pixel;
  Vec2 vv;  // reference size passed to the query
  Vec3 expected;
};

// GoogleTest finds this by the argument's namespace and prints the case with it in failure
// messages, in place of raw bytes.
void PrintTo(const MappingCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << " at (" << c.pixel.x << ", " << c.pixel.y << ") for "
      << c.vv.x << "x" << c.vv.y;
}

// The TEST_F cases below share this fixture for its scene helpers; they have no parameter, so they
// must not call GetParam().
class ReferenceUnitsTest : public SceneFixture,
                           public ::testing::WithParamInterface<MappingCase> {};

TEST_P(ReferenceUnitsTest, MouseAndFingerMapAlike) {
  const MappingCase& c = GetParam();
  // A fresh engine for each device, so the second pass starts without the first one's press.
  for (DeviceType device : {DeviceType::Desktop, DeviceType::Handheld}) {
    makeEngine({c.width, c.height, device});
    press(c.pixel);
    frame();
    Vec3 got = device == DeviceType::Desktop ? gm().GetMousePos(c.vv) : gm().GetHandPos(c.vv);
    EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
    EXPECT_EQ(got.z, 0);
    EXPECT_EQ(gm().pos, got) << "the position is kept";
    // GetPos takes no reference size, so it can only be compared where the case uses the default
    // one.
    if (c.vv == Vec2{} || c.vv == kReferenceSize) {
      EXPECT_EQ(gm().GetPos(), got);
    }
  }
}

// The scale is reference width over screen width on a narrower screen, and height over height on a
// wider one. For 1300x2311 on 1080x2400 it is 1300/1080, so pixel (1080, 1200) gives (1300,
// 1444.44); on 1536x2048 it is 2311/2048, so (768, 1024) gives (866.625, 1155.5).
INSTANTIATE_TEST_SUITE_P(
    Screens, ReferenceUnitsTest,
    ::testing::Values(
        // The reference screen itself: one unit is one pixel.
        MappingCase{1080, 1920, {1080, 1920}, {}, {1080, 1920}},
        // Narrower than 9:16 scales by the width: the top right is (1080, 2400).
        MappingCase{1080, 2400, {1080, 2400}, {}, {1080, 2400}},
        // Wider scales by the height: the top right is (1440, 1920).
        MappingCase{1440, 1920, {1440, 1920}, {}, {1440, 1920}},
        // A smaller screen of the reference shape.
        MappingCase{720, 1280, {360, 640}, {}, {540, 960}},
        // (0, 0) stands for the reference size, and so does passing it.
        MappingCase{1080, 2400, {540, 600}, {0, 0}, {540, 600}},
        MappingCase{1440, 1920, {720, 960}, {1080, 1920}, {720, 960}},
        // Another reference size, on a screen narrower and one wider than it.
        MappingCase{1080, 2400, {1080, 1200}, {1300, 2311}, {1300, 1444.4444f}},
        MappingCase{1536, 2048, {768, 1024}, {1300, 2311}, {866.625f, 1155.5f}}));

TEST_F(ReferenceUnitsTest, ZeroReferenceSizeIsTheDefault) {
  // On this screen units differ from pixels (scale 1920/2048), so the equality below compares
  // positions that were really scaled.
  makeEngine({1536, 2048, DeviceType::Desktop});
  press({1000, 333});
  frame();
  EXPECT_EQ(gm().GetMousePos({0, 0}), gm().GetMousePos());
}

TEST_F(ReferenceUnitsTest, DesktopReadsTheMouseAndHandheldTheFinger) {
  makeEngine({1080, 1920, DeviceType::Desktop});
  // Mouse and finger are put at different points, so the answer tells which one was read. On the
  // reference screen pixels and units are the same, hence (100, 100).
  engine().input().mouseMove({100, 100});
  engine().input().touchDown(0, {900, 900});
  frame();
  EXPECT_EQ(gm().GetPos(), Vec3(100, 100, 0));
}

TEST_F(ReferenceUnitsTest, FingerPositionStaysPutWhileNoFingerIsDown) {
  makeEngine({1080, 1920, DeviceType::Handheld});
  press({400, 700});
  frame();
  Vec3 before = gm().GetPos();
  // The cancel carries another point, (800, 100), on purpose: the position kept must be the one
  // read while the finger was down.
  engine().input().touchCancel(0, {800, 100});
  frames(2);
  EXPECT_EQ(engine().input().touchCount(), 0);
  EXPECT_EQ(gm().GetHandPos(), before);
}

// --- receivers -----------------------------------------------------------------

class ReceiverTest : public SceneFixture {
 protected:
  // Gives the scene its controller, the log that the receivers report to, and the game canvas.
  // Each call makes a new engine and points log and canvas at the new scene, so a test may build
  // again for another device.
  void build(Screen s = {}) {
    makeEngine(s);
    Object* controller = world().createObject("controller");
    log = controller->addComponent<ReceiverLog>();
    canvas = makeCanvas();
  }
  // A receiver of type R on a new element of the game canvas.
  template <typename R>
  Object* receiver(const std::string& name, Vec2 at, Vec2 size = {200, 200}) {
    Object* o = makeElement(canvas, name, at, size);
    o->addComponent<R>();
    return o;
  }
  // Press and release get a frame each, since a press and a release are each seen only in their
  // own frame. The point is in reference units from the screen's centre.
  void tap(Vec2 fromCentre) {
    press(pixelOf(fromCentre));
    frame();
    release(pixelOf(fromCentre));
    frame();
  }
  ReceiverLog* log = nullptr;
  Object* canvas = nullptr;
};

// One stack of elements over a receiver named "apple", and whether a tap on it still arrives. The
// label also becomes the test's name.
struct CoverCase {
  const char* label;
  bool clickAll;                    // GetClickAll instead of GetClick
  std::vector<const char*> covers;  // elements over the receiver, bottom first
  bool reaches;
};

void PrintTo(const CoverCase& c, std::ostream* os) {
  *os << c.label;
}

class ReceiverCoverTest : public ReceiverTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(ReceiverCoverTest, OnlyMissElementsLetThePressThrough) {
  const CoverCase& c = GetParam();
  build();
  if (c.clickAll)
    receiver<GetClickAll>("apple", {0, 0});
  else
    receiver<GetClick>("apple", {0, 0});
  // Later elements of a canvas lie over earlier ones, so the last cover is on top. At 400x400 each
  // hides the whole 200x200 receiver.
  for (const char* cover : c.covers) makeElement(canvas, cover, {0, 0}, {400, 400});
  // A frame before the tap, so that the new elements are in place when the press is tested against
  // them.
  frame();
  tap({0, 0});
  EXPECT_EQ(log->names("SetClick"),
            c.reaches ? std::vector<std::string>{"apple"} : std::vector<std::string>{})
      << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Covers, ReceiverCoverTest,
    ::testing::Values(CoverCase{"bare", false, {}, true},
                      CoverCase{"under miss", false, {"miss"}, true},
                      CoverCase{"under two miss", false, {"miss", "miss"}, true},
                      CoverCase{"under a cloud", false, {"cloud"}, false},
                      CoverCase{"under a cloud then miss", false, {"cloud", "miss"}, false},
                      CoverCase{"all: under a cloud", true, {"cloud"}, true},
                      CoverCase{"all: under cloud and miss", true, {"cloud", "miss"}, true}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in a test name, so "all: under a
      // cloud" becomes "all__under_a_cloud". Names must also stay unique, so labels may not differ
      // in punctuation alone.
      std::string n = info.param.label;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(ReceiverTest, PressOnNothingButMissReachesNoOne) {
  build();
  receiver<GetClick>("apple", {0, 0});
  // Spans 250 to 550 units above the centre, clear of the apple, which ends at 100: the tap at 400
  // has only "miss" under it.
  makeElement(canvas, "miss", {0, 400}, {300, 300});
  frame();
  tap({0, 400});
  EXPECT_TRUE(log->calls.empty());
}

TEST_F(ReceiverTest, TwoReceiversOfOneNameBothAnswer) {
  build();
  Object* left = receiver<GetClick>("apple", {-300, 0});
  Object* right = receiver<GetClick>("apple", {300, 0});
  receiver<GetClick>("pear", {0, -500});
  frame();
  // Only the right apple is touched, yet the left one answers too, because receivers compare the
  // name of the element hit with their own. The pear stays silent.
  tap({300, 0});
  ASSERT_EQ(log->calls.size(), 2u);
  // The order in which the two answer is not part of the rule, so each is searched for.
  std::vector<Object*> args{log->calls[0].arg, log->calls[1].arg};
  EXPECT_NE(std::find(args.begin(), args.end(), left), args.end());
  EXPECT_NE(std::find(args.begin(), args.end(), right), args.end());
}

TEST_F(ReceiverTest, PressFiresOncePerPress) {
  build();
  receiver<GetClick>("apple", {0, 0});
  frame();
  press(pixelOf({0, 0}));
  // The mouse or finger stays down for five frames, but only the first of them holds the press.
  frames(5);
  EXPECT_EQ(log->names("SetClick").size(), 1u);
}

TEST_F(ReceiverTest, MouseHeldStillKeepsFiring) {
  build({1080, 1920, DeviceType::Desktop});
  receiver<GetClickAlways>("brush", {0, 0});
  frame();
  press(pixelOf({0, 0}));
  // Four held frames make four calls, the press frame included. This receiver reports through
  // SetClick, like GetClick.
  frames(4);
  EXPECT_EQ(log->names("SetClick").size(), 4u);
}

TEST_F(ReceiverTest, RestingFingerFiresNothingAndAMovingOneFires) {
  build({1080, 1920, DeviceType::Handheld});
  receiver<GetClickAlways>("brush", {0, 0});
  frame();
  press(pixelOf({0, 0}));
  frames(4);
  EXPECT_TRUE(log->calls.empty());
  // Moves of 10, 20 and 30 units stay inside the brush, which reaches 100 units from its centre;
  // each moving frame makes one call.
  for (int i = 1; i <= 3; ++i) {
    moveTo(pixelOf({i * 10.f, 0}));
    frame();
  }
  EXPECT_EQ(log->names("SetClick").size(), 3u);
}

TEST_F(ReceiverTest, ReleaseOverTheElementCallsSetClickOver) {
  for (DeviceType device : {DeviceType::Desktop, DeviceType::Handheld}) {
    build({1080, 1920, device});
    receiver<GetClickOver>("basket", {0, 0});
    frame();
    // The press lands well outside the basket, so the call at the end shows that only the place of
    // the release matters.
    press(pixelOf({0, 600}));
    frame();
    EXPECT_TRUE(log->calls.empty());
    moveTo(pixelOf({0, 0}));
    frame();
    release(pixelOf({0, 0}));
    frame();
    EXPECT_EQ(log->names("SetClickOver"), std::vector<std::string>{"basket"});
  }
}

TEST_F(ReceiverTest, CancelledTouchIsNoRelease) {
  build({1080, 1920, DeviceType::Handheld});
  receiver<GetClickOver>("basket", {0, 0});
  frame();
  press(pixelOf({0, 0}));
  frame();
  engine().input().touchCancel(0, pixelOf({0, 0}));
  // One frame for the cancel and one more, in case a release were reported late.
  frames(2);
  EXPECT_TRUE(log->calls.empty());
}

TEST_F(ReceiverTest, PressOnTheInGameBarReachesNoReceiver) {
  build();
  // Two receivers in one place, one of each kind, because GetClickAll answers even under other
  // elements and must still give way to the bar.
  receiver<GetClick>("apple", {-400, 800});
  receiver<GetClickAll>("apple", {-400, 800});
  Object* barCanvas = makeCanvas("BarCanvas");
  Object* bar = world().createObject("LevelMenu", barCanvas);
  bar->setRectLayout(engine::RectLayout{});
  bar->addComponent<TestBar>();
  // A child of the bar, so it goes when the bar is destroyed, and BarCanvas is left with nothing
  // to hit.
  makeElement(bar, "home", {-400, 800}, {160, 160});
  frame();
  tap({-400, 800});
  EXPECT_TRUE(log->calls.empty());
  EXPECT_FALSE(gm().forif);

  // Once the bar has gone with its scene, presses there count again.
  bar->destroy();
  frame();
  tap({-400, 800});
  // One call from GetClick and one from GetClickAll.
  EXPECT_EQ(log->names("SetClick").size(), 2u);
}

TEST_F(ReceiverTest, ReceiverWithoutControllerSaysSoOnceAndStaysQuiet) {
  // build() is not used here, as it would add the controller that this test does without.
  makeEngine();
  canvas = makeCanvas();
  makeElement(canvas, "apple", {0, 0})->addComponent<GetClick>();
  std::vector<std::string> lines;
  // Forgets which messages were already logged once; otherwise one logged by an earlier test could
  // keep this one from appearing.
  engine::resetLogOnce();
  // In place before the first frame, so that a message from the receiver's start is caught as
  // well.
  engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
  frame();
  tap({0, 0});
  tap({0, 0});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Canvas/apple"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("TakeEvent"), std::string::npos) << lines[0];
}

TEST_F(ReceiverTest, ReceiverWithoutRaycasterSaysSoOnceAndStaysQuiet) {
  build();
  // A root with a layout but no canvas or raycaster. The controller from build() exists, so the
  // raycaster is the one thing the receiver lacks.
  Object* bare = world().createObject("Loose");
  bare->setRectLayout(engine::RectLayout{});
  makeElement(bare, "apple", {0, 0})->addComponent<GetClick>();
  std::vector<std::string> lines;
  engine::resetLogOnce();
  engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
  frame();
  tap({0, 0});
  EXPECT_TRUE(log->calls.empty());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("GraphicRaycaster"), std::string::npos) << lines[0];
}

}  // namespace
