// The monkey's hands: streams replay by seed, every press ends, desktop
// streams stay within what a mouse can do, gestures land on their targets,
// and the target search finds only what can answer on screen.
#include "tools/monkey/hands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/ui.h"
#include "framework/get_hand.h"
#include "framework/testing/scene_fixture.h"

namespace {

using engine::DeviceType;
using engine::Vec2;
using monkey::Action;
using monkey::Gesture;
using monkey::Hands;
using monkey::Target;
using monkey::TargetKind;

// Plans `n` gestures one after the other and returns every step, with the
// frames as feed() would count them.
std::vector<monkey::PointerStep> stream(uint64_t seed, DeviceType device, int n,
                                        const std::vector<Target>& targets = {},
                                        std::map<Gesture, int>* kinds = nullptr) {
  Hands hands(seed, device, 1080, 1920);
  engine::Input input;
  std::vector<monkey::PointerStep> all;
  for (int i = 0; i < n; ++i) {
    Gesture g = hands.plan(targets);
    if (kinds) ++(*kinds)[g];
    all.insert(all.end(), hands.steps().begin(), hands.steps().end());
    while (hands.busy()) {
      hands.feed(input);
      input.beginFrame();
    }
  }
  return all;
}

bool sameSteps(const std::vector<monkey::PointerStep>& a,
               const std::vector<monkey::PointerStep>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].frame != b[i].frame || a[i].action != b[i].action || a[i].finger != b[i].finger ||
        a[i].position != b[i].position)
      return false;
  return true;
}

class MonkeyHands : public ::testing::TestWithParam<DeviceType> {};

TEST_P(MonkeyHands, TheSameSeedReplaysTheSameStreamAndAnotherSeedDoesNot) {
  auto a = stream(42, GetParam(), 200), b = stream(42, GetParam(), 200),
       c = stream(43, GetParam(), 200);
  EXPECT_TRUE(sameSteps(a, b));
  EXPECT_FALSE(sameSteps(a, c));
}

TEST_P(MonkeyHands, EveryPressEndsAndNoPointerIsPressedTwice) {
  Hands hands(7, GetParam(), 1080, 1920);
  engine::Input input;
  for (int i = 0; i < 2000; ++i) {
    hands.plan({});
    bool down[2] = {false, false};
    long last = -1;
    for (auto& s : hands.steps()) {
      ASSERT_GE(s.frame, last) << "steps run forward in time";
      last = s.frame;
      ASSERT_TRUE(s.finger == 0 || s.finger == 1);
      if (s.action == Action::Down) {
        ASSERT_FALSE(down[s.finger])
            << "gesture " << i << ": finger " << s.finger << " pressed twice";
        down[s.finger] = true;
      } else if (s.action == Action::Up || s.action == Action::Cancel) {
        ASSERT_TRUE(down[s.finger]) << "gesture " << i << ": a release without a press";
        down[s.finger] = false;
      } else {
        ASSERT_TRUE(down[s.finger]) << "gesture " << i << ": moves only while pressed";
      }
    }
    EXPECT_FALSE(down[0] || down[1]) << "gesture " << i << " leaves a finger down";
    while (hands.busy()) {
      hands.feed(input);
      input.beginFrame();
    }
    ASSERT_EQ(hands.fingersDown(), 0);
  }
}

TEST_P(MonkeyHands, PressesLandOnScreenAndSomeReleasesLeaveIt) {
  std::map<Gesture, int> kinds;
  auto steps = stream(3, GetParam(), 1500, {}, &kinds);
  int offScreenUps = 0;
  for (auto& s : steps) {
    bool on =
        s.position.x >= 0 && s.position.x <= 1080 && s.position.y >= 0 && s.position.y <= 1920;
    if (s.action == Action::Down) {
      EXPECT_TRUE(on) << s.position.x << "," << s.position.y;
    }
    if (s.action == Action::Up && !on) ++offScreenUps;
  }
  EXPECT_GT(offScreenUps, 20);
  for (Gesture g : {Gesture::Tap, Gesture::RapidTaps, Gesture::Drag, Gesture::Flick,
                    Gesture::LongPress, Gesture::PressOutside, Gesture::Rest})
    EXPECT_GT(kinds[g], 10) << monkey::gestureName(g);
  bool handheld = GetParam() == DeviceType::Handheld;
  EXPECT_EQ(kinds[Gesture::Cancel] > 0, handheld);
  EXPECT_EQ(kinds[Gesture::TwoFingers] > 0, handheld);
}

TEST_P(MonkeyHands, SomePressesAreHeldForSecondsAsAChildLeaningOnASpot) {
  auto steps = stream(5, GetParam(), 3000);
  long downAt = -1, longest = 0;
  int overThreeSeconds = 0;
  for (auto& s : steps) {
    if (s.finger != 0) continue;
    if (s.action == Action::Down) downAt = s.frame;
    if ((s.action == Action::Up || s.action == Action::Cancel) && downAt >= 0) {
      long held = s.frame - downAt;
      longest = std::max(longest, held);
      overThreeSeconds += held >= 180;
      downAt = -1;
    }
  }
  // Long enough to fill the grown-ups' gate's ring (3 s at 60 frames a second).
  EXPECT_GT(overThreeSeconds, 0) << "longest press: " << longest << " frames";
  EXPECT_LE(longest, 310);
}

TEST_P(MonkeyHands, MostPressesLandOnTargetsAndDragsEndOnDropTargets) {
  std::vector<Target> targets = {{TargetKind::Receiver, {100, 1500, 150, 150}, "Canvas/piece"},
                                 {TargetKind::Drop, {500, 300, 200, 200}, "Canvas/bowl"},
                                 {TargetKind::Button, {900, 50, 100, 100}, "Canvas/home"}};
  std::map<Gesture, int> kinds;
  auto steps = stream(11, GetParam(), 1000, targets, &kinds);
  int downs = 0, onTarget = 0, upsOnDrop = 0;
  for (auto& s : steps) {
    if (s.action == Action::Down) {
      ++downs;
      if (std::any_of(targets.begin(), targets.end(),
                      [&](auto& t) { return t.rect.contains(s.position); }))
        ++onTarget;
    }
    if (s.action == Action::Up && targets[1].rect.contains(s.position)) ++upsOnDrop;
  }
  EXPECT_GT(onTarget, downs / 2);
  EXPECT_LT(onTarget, downs) << "some presses go anywhere";
  EXPECT_GT(upsOnDrop, kinds[Gesture::Drag] / 4);
}

TEST_P(MonkeyHands, FeedDrivesTheMouseOnADesktopAndTouchesOnAHandheld) {
  Hands hands(5, GetParam(), 1080, 1920);
  engine::Input input;
  bool handheld = GetParam() == DeviceType::Handheld;
  input.setMouseFollowsTouch(handheld);
  bool sawPress = false;
  for (int i = 0; i < 50 && !sawPress; ++i) {
    hands.plan({});
    while (hands.busy() && !sawPress) {
      Vec2 first;
      bool pressing = false;
      for (auto& s : hands.steps())
        if (s.frame == hands.frame() && s.action == Action::Down && s.finger == 0) {
          first = s.position;
          pressing = true;
          break;
        }
      hands.feed(input);
      input.beginFrame();
      if (!pressing) continue;
      sawPress = true;
      if (handheld) {
        ASSERT_GE(input.touchCount(), 1);
        EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::Began);
        EXPECT_EQ(input.touch(0).position, first);
        EXPECT_FALSE(input.mouseButtonDown());
      } else {
        EXPECT_TRUE(input.mouseButtonDown());
        EXPECT_EQ(input.mousePosition(), first);
        EXPECT_EQ(input.touchCount(), 0);
      }
    }
  }
  EXPECT_TRUE(sawPress);
}

INSTANTIATE_TEST_SUITE_P(Devices, MonkeyHands,
                         ::testing::Values(DeviceType::Desktop, DeviceType::Handheld),
                         [](const auto& info) {
                           return std::string(engine::deviceTypeName(info.param));
                         });

// --- the target search ------------------------------------------------------------

class MonkeyTargets : public framework_testing::SceneFixture {};

TEST_F(MonkeyTargets, FindsWhatAnswersOnScreenAndNothingElse) {
  makeEngine();
  engine::Object* canvas = makeCanvas();
  makeElement(canvas, "picture", {0, 0}, {1080, 1920});  // only a picture: no target
  makeElement(canvas, "piece", {-300, 500}, {100, 100})->addComponent<GetClick>();
  makeElement(canvas, "bowl", {0, -200}, {200, 200})->addComponent<MovePos>();
  makeElement(canvas, "home", {400, -850}, {100, 100})->addComponent<engine::Button>();
  auto* locked =
      makeElement(canvas, "locked", {-400, -850}, {100, 100})->addComponent<engine::Button>();
  locked->interactable = false;
  auto* hidden = makeElement(canvas, "hidden", {300, 300}, {100, 100});
  hidden->addComponent<GetClick>();
  hidden->setActive(false);
  makeElement(canvas, "off", {3000, 0}, {100, 100})->addComponent<GetClick>();
  auto* half = makeElement(canvas, "half", {-540, 0}, {200, 200});  // half off the left edge
  half->addComponent<GetMove>();
  frames(2);

  auto targets = monkey::findTargets(engine());
  std::map<std::string, Target> byName;
  for (auto& t : targets) byName[t.path] = t;
  ASSERT_EQ(byName.size(), 4u) << "piece, bowl, home and half";
  EXPECT_EQ(byName["Canvas/piece"].kind, TargetKind::Receiver);
  EXPECT_EQ(byName["Canvas/bowl"].kind, TargetKind::Drop);
  EXPECT_EQ(byName["Canvas/home"].kind, TargetKind::Button);
  EXPECT_EQ(byName["Canvas/half"].kind, TargetKind::Receiver);
  engine::Rect piece = byName["Canvas/piece"].rect;
  EXPECT_NEAR(piece.center().x, 540 - 300, 1);
  EXPECT_NEAR(piece.center().y, 960 + 500, 1);
  EXPECT_NEAR(piece.w, 100, 1);
  engine::Rect halfRect = byName["Canvas/half"].rect;
  EXPECT_NEAR(halfRect.x, 0, 1) << "clipped to the screen";
  EXPECT_NEAR(halfRect.w, 100, 1);
}

}  // namespace
