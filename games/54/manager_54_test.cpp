// Scene 54 played as a child would: a swing knocks the bottom brick out and
// drops the rest by one brick, taps faster than a swing are ignored, the
// last brick brings a new tower, and the scene run by the app.
#include "games/54/manager_54.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/testing/temp_dir.h"
#include "framework/audio_manager.h"
#include "framework/testing/scene_fixture.h"
#include "games/testing/clumsy_hands.h"
#include "games/testing/drag_check.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

// Plays scene 54 on three screens and follows the hammer, the list of bricks and the knock sounds.
// The fixture keeps its own references to the six brick objects, because the controller shortens
// its list with each swing. Most checks depend on timing: a swing takes three turns of 0.1 s, the
// gate reopens after 0.5 s, and a slide or drop takes 0.5 s. The last test runs the whole app from
// a script of taps.
class HammerAndBricks : public games_testing::GameFixture,
                        public ::testing::WithParamInterface<Screen> {
 protected:
  // A fatal check inside begin() leaves only begin(); the wrapper makes SetUp stop as well.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(begin()); }
  // Opens the scene afresh: a whole tower and a new events file.
  void begin() {
    // begin() may run several times in one test, and references from the round before must not
    // stay in front of the new ones.
    bricks.clear();
    game = open<Manager_54>("54", {.screen = GetParam(), .beforeLoad = [this] {
                                     ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                                   }});
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->zhuankuai.size(), 6u);
    // These references turn false when a brick is destroyed, which is how the tests see that it
    // went.
    for (auto& b : game->zhuankuai) bricks.emplace_back(b->object());
  }
  // The hammer's centre in screen pixels.
  Vec2 hammer() {
    engine::Rect r = engine::screenRectOf(engine(), *game->object());
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  int knocks() {
    // Closes the log before reading it, so call this once after each begin(), when the touches are
    // over.
    engine().events().close();
    return static_cast<int>(
        games_testing::Events::read(dir.path() / "ev.jsonl").sound(Manager_54::kKnockSound).size());
  }

  engine::testing::TempDir dir;
  Manager_54* game = nullptr;
  std::vector<engine::Ref<Object>> bricks;  // bottom first
};

TEST_P(HammerAndBricks, ASwingKnocksTheBottomBrickOutAndDropsTheRestOneBrick) {
  std::vector<float> before;
  for (auto& b : bricks) before.push_back(b->anchoredPosition().y);
  tap(hammer());
  EXPECT_FALSE(game->canclick);
  EXPECT_TRUE(games_testing::soundPlaying(Manager_54::kKnockSound));
  // Still in the first turn, which takes 0.1 s to reach -30 degrees; at 0.08 s the hammer is at
  // about -24.
  runFor(0.08f);
  EXPECT_LT(game->object()->localEuler().z, -10) << "winds up";
  // Now in the second turn, from -30 to 15. At 0.18 s it has done four fifths of that, which gives
  // about 6 degrees.
  runFor(0.1f);
  EXPECT_GT(game->object()->localEuler().z, 0) << "strikes";
  // Past 0.2 s, where the second turn ends and the strike takes the brick off the list.
  runFor(0.05f);
  EXPECT_EQ(game->zhuankuai.size(), 5u);
  // Long enough for the slide, which ends 0.7 s after the tap, and for the drop, which starts at
  // 0.3 s and ends at 0.8 s.
  runFor(1);
  EXPECT_FALSE(bricks[0]) << "the knocked-out brick slid away and went";
  EXPECT_NEAR(game->object()->localEuler().z, 0, 0.01f) << "the hammer is back";
  for (size_t i = 1; i < bricks.size(); ++i)
    EXPECT_NEAR(bricks[i]->anchoredPosition().y, before[i] - Zhuankuai_54::kStep, 0.01f)
        << "brick " << i << " drops once, by one brick";
}

TEST_P(HammerAndBricks, TapsFasterThanASwingAreIgnored) {
  // Ten taps in about two thirds of a second.
  for (int i = 0; i < 10; ++i) {
    press(hammer());
    runFor(0.05f);
    release(hammer());
    runFor(0.01f);
  }
  runFor(1.2f);
  // The first tap swings, those in the next half second are refused, and one after it swings
  // again: 6 - 2 = 4.
  EXPECT_EQ(game->zhuankuai.size(), 4u) << "two swings in half a second apart";
  EXPECT_EQ(knocks(), 2);
}

TEST_P(HammerAndBricks, SwingsEveryHalfSecondDropEachBrickOneWholeStepEach) {
  std::vector<float> before;
  for (auto& b : bricks) before.push_back(b->anchoredPosition().y);
  // Each swing as soon as the last lets it: a drop begins as the last ends.
  for (int swing = 1; swing <= 3; ++swing) {
    // The drop after a tap runs from 0.3 s to 0.8 s, and the next swing, begun at 0.5 s, asks for
    // its drop at 0.8 s too.
    tap(hammer());
    while (!game->canclick) frame();
  }
  runFor(1.5f);
  // Bricks 0 to 2 were knocked out; the others were on the list for all three drops.
  for (size_t i = 3; i < bricks.size(); ++i) {
    ASSERT_TRUE(bricks[i]);
    EXPECT_NEAR(bricks[i]->anchoredPosition().y, before[i] - 3 * Zhuankuai_54::kStep, 0.01f)
        << "brick " << i;
  }
}

TEST_P(HammerAndBricks, ADropAskedForDuringADropStillFallsOneWholeStep) {
  Zhuankuai_54* top = game->zhuankuai.back().get();
  const float y0 = top->object()->anchoredPosition().y;
  // Calls the brick directly, since the gate keeps the hammer from asking for drops this close
  // together.
  top->Down();
  runFor(0.2f);
  top->Down();
  runFor(0.1f);
  top->Down();
  runFor(1);
  // The requests come at 0, 0.2 and 0.3 s, each before the last drop is over, and still add up to
  // 3 * 160 = 480.
  EXPECT_NEAR(top->object()->anchoredPosition().y, y0 - 3 * Zhuankuai_54::kStep, 0.01f);
  EXPECT_NEAR(top->restingY(), y0 - 3 * Zhuankuai_54::kStep, 0.01f);
}

TEST_P(HammerAndBricks, TheLastBrickBringsANewTowerAndLaterTapsDoNothing) {
  for (int swing = 0; swing < 6; ++swing) {
    tap(hammer());
    // Just longer than the gate, so that none of the six taps is refused.
    runFor(0.55f);
  }
  EXPECT_TRUE(game->zhuankuai.empty());
  EXPECT_TRUE(game->iswin);
  tap(hammer());
  runFor(0.3f);
  EXPECT_NEAR(game->object()->localEuler().z, 0, 0.01f) << "no swing without bricks";
  runFor(0.6f);
  for (auto& b : bricks) EXPECT_FALSE(b);
  // The last strike was more than a second ago and the old controller is still in place, so the
  // pointer can be compared here; the new scene comes during the wait that follows.
  ASSERT_EQ(world().findFirst<Manager_54>(), game);
  runFor(4.2f);
  Manager_54* fresh = world().findFirst<Manager_54>();
  ASSERT_NE(fresh, nullptr);
  // From here `game` serves only as an address to compare with, as its scene has been replaced.
  EXPECT_NE(fresh, game);
  EXPECT_EQ(fresh->zhuankuai.size(), 6u);
  EXPECT_TRUE(fresh->canclick);
}

TEST_P(HammerAndBricks, ClumsyHandsSwingTheHammerOnce) {
  for (const games_testing::ClumsyHand& hand : games_testing::clumsyHands()) {
    SCOPED_TRACE(hand.name);
    if (hand.handheldOnly && desktop()) continue;
    // A new tower for each hand, so the counts below start from six bricks and an empty log.
    ASSERT_NO_FATAL_FAILURE(begin());
    engine::Rect top = engine::screenRectOf(engine(), *bricks.back());
    // The second point is for hands that use another finger; it lies on the top brick, which must
    // not react.
    hand.play(engine(), hammer(), {top.x + top.w / 2, top.y + top.h / 2});
    runFor(1.2f);
    EXPECT_EQ(game->zhuankuai.size(), 5u);
    EXPECT_FALSE(bricks[0]) << "the bottom brick is out";
    EXPECT_TRUE(bricks.back()) << "the brick the other finger was on stays";
    EXPECT_EQ(knocks(), 1);
  }
}

TEST_P(HammerAndBricks, TapsOnTheBricksAndBesideTheHammerSwingNothing) {
  for (auto& b : bricks) {
    engine::Rect r = engine::screenRectOf(engine(), *b);
    tap({r.x + r.w / 2, r.y + r.h / 2});
  }
  tap(pixelOf({450, 300}));
  runFor(0.3f);
  // Only 0.3 s have passed since the last tap, less than the gate, so a swing set off by it would
  // still show here as false.
  EXPECT_TRUE(game->canclick);
  EXPECT_EQ(game->zhuankuai.size(), 6u);
}

TEST_P(HammerAndBricks, HammerAndTowerFitBesideTheBar) {
  std::vector<Object*> parts{game->object()};
  for (auto& b : bricks) parts.push_back(b.get());
  games_testing::expectOnScreenBesideTheBar(engine(), parts);
  EXPECT_GE(engine::screenRectOf(engine(), *game->object()).w, 200 * pixelsPerReferenceUnit());
}

INSTANTIATE_TEST_SUITE_P(Screens, HammerAndBricks,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Desktop},
                                           Screen{1536, 2048, DeviceType::Handheld}));

// --- the app itself ------------------------------------------------------------------

TEST(HammerAndBricksApp, KnocksOutTheTowerAndBuildsANewOneHeadless) {
  // The hammer at (904, 497) of a 1080 by 1920 screen: a clumsy tap beside
  // it, a double tap, then one tap a second until the tower is gone.
  std::string script = "0.3 tap 100 300\n0.5 tap 904 497\n0.55 tap 904 497\n";
  // The tap at 0.5 knocks out the first brick and the one at 0.55 is refused. Those from 1.5 to
  // 5.5 take the other five, and the one at 6.5 finds no brick, so it makes no sound.
  for (int i = 0; i < 6; ++i) script += fmt::format("{:.1f} tap 904 497\n", 1.5 + i);
  games_testing::PlayThrough play;
  games_testing::Events ev =
      play.run("54", 14, script, {"--screenshot", "1.7:" + play.file("shot.png")});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  EXPECT_EQ(ev.sound(Manager_54::kKnockSound).size(), 6u) << "six bricks, six knocks";
  int loads = 0;
  // Adds one for every load of scene 54, as the comparison counts as 0 or 1.
  for (const std::string& scene : ev.scenes()) loads += scene == "54";
  EXPECT_EQ(loads, 2) << "the start and the new tower";
}

}  // namespace
