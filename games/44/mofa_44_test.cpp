// Scene 44 played as a child would: the wand after the finger, stars along
// the stroke, the swish and the chimes, stars that fade, taps, a second
// finger, a press on the bar; the layout on several screens; and the scene
// run by the app itself.
#include "games/44/mofa_44.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/testing/temp_dir.h"
#include "framework/take_event.h"
#include "games/testing/drag_check.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

// Plays the scene through simulated presses and moves on three screen shapes, then compares the
// stars, the wand and the logged sounds with what the stroke should give. Positions are written in
// reference units and turned into pixels by pixelOf(), so the same strokes serve each screen. A
// test that checks sounds calls events() last, since that closes the log. A separate test runs the
// whole app from a timed script and inspects its event log and final object dump.
class MagicWand : public games_testing::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    // The log opens before the scene loads, so sounds started during loading are recorded too.
    game = open<Mofa_44>("44", {.screen = GetParam(), .beforeLoad = [this] {
                                  ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                                }});
    ASSERT_NE(game, nullptr);
    wand = game->wand.get();
    ASSERT_NE(wand, nullptr);
  }
  // Counts stars still alive; `made` also includes those already destroyed.
  size_t stars() const { return game->stars->childCount(); }
  // A stroke from `from` to `to` (reference units), `steps` frames long.
  void stroke(Vec2 from, Vec2 to, int steps, bool letGo = true) {
    press(pixelOf(from));
    // The press gets a frame of its own, so the first star lands exactly on `from`.
    frame();
    for (int k = 1; k <= steps; ++k) {
      // Equal steps along the line; at k = steps the fraction is 1 and the pointer is exactly on
      // `to`.
      moveTo(pixelOf(from + (to - from) * (static_cast<float>(k) / steps)));
      frame();
    }
    if (letGo) {
      release(pixelOf(to));
      frame();
    }
  }
  // Closes the log before reading it, so nothing that happens afterwards is recorded.
  games_testing::Events events() {
    engine().events().close();
    return games_testing::Events::read(dir.path() / "ev.jsonl");
  }
  engine::testing::TempDir dir;
  Mofa_44* game = nullptr;
  Object* wand = nullptr;
};

TEST_P(MagicWand, AStrokeLeavesStarsAlongItAndTheWandFollowsTheFinger) {
  const Vec2 home = wand->anchoredPosition();
  const Vec2 from{-300, 500}, to{300, -100};
  // The finger stays down, since a release would send the wand home before its position is
  // checked.
  stroke(from, to, 40, false);
  // The wand's star is under the finger.
  EXPECT_NEAR(wand->anchoredPosition().x + game->tip.x, to.x, 1);
  EXPECT_NEAR(wand->anchoredPosition().y + game->tip.y, to.y, 1);
  // One star at the press, then one every `spacing` of the stroke.
  const float length = engine::distance(from, to);
  // The length is about 848.5, so a spacing of 90 gives 1 + 9 = 10.
  const size_t expected = 1 + static_cast<size_t>(length / game->spacing);
  // One fewer is allowed because stars are made only on frames. Each of the 40 steps is about 21.2
  // units, so a star comes every fifth step, 106 units apart, which gives 9 in all.
  EXPECT_GE(stars(), expected - 1);
  EXPECT_LE(stars(), expected);
  // Each lies on the stroke, `spacing` or more from the one before.
  Vec2 before{1e9f, 1e9f};
  for (size_t i = 0; i < stars(); ++i) {
    Vec2 at = game->stars->child(static_cast<int>(i))->anchoredPosition();
    Vec2 along = at - from, dir = (to - from) / length;
    // The cross product with the unit direction is the star's distance from the stroke's line,
    // whichever side it is on.
    EXPECT_NEAR(along.x * dir.y - along.y * dir.x, 0, 2) << "star " << i << " off the stroke";
    if (i) {
      EXPECT_GE(engine::distance(before, at), game->spacing - 0.5f) << i;
    }
    before = at;
  }
  release(pixelOf(to));
  // Longer than the 0.4 s return move, so the wand has settled.
  runFor(0.6f);
  EXPECT_NEAR(wand->anchoredPosition().x, home.x, 1) << "the wand goes back to rest";
  EXPECT_NEAR(wand->anchoredPosition().y, home.y, 1);
  games_testing::Events ev = events();
  EXPECT_EQ(ev.sound("Audio/44/0").size(), 1u) << "a swish as the wand rises";
  size_t chimes = 0;
  // Adds 1 for each sound other than the swish, which leaves the chimes.
  for (const std::string& c : ev.soundsStarted("Audio/44/")) chimes += c != "Audio/44/0";
  // Division rounded up, because the first star of each group chimes: 9 stars with a chime every 4
  // give 12 / 4 = 3, for stars 1, 5 and 9.
  EXPECT_EQ(chimes, (static_cast<size_t>(game->made) + game->chimeEvery - 1) / game->chimeEvery)
      << "a chime with the first star and every " << game->chimeEvery << "th";
}

TEST_P(MagicWand, StarsTwinkleAWhileThenFadeAway) {
  stroke({-200, 0}, {200, 0}, 20);
  const size_t made = stars();
  ASSERT_GT(made, 2u);
  // Stops 0.6 s short of the fade, leaving room for the time the stroke itself took since the
  // first star.
  runFor(Mofa_44::kStarSeconds - 0.6f);
  EXPECT_EQ(stars(), made) << "still twinkling";
  Object* first = game->stars->child(0);
  const float scale = first->localScale().x;
  runFor(0.25f);
  EXPECT_NE(first->localScale().x, scale) << "twinkling";
  // The waits now add up to 5.35 s after the stroke, past the 5.1 s that a star lives, so even the
  // last one is gone.
  runFor(0.4f + Mofa_44::kFadeSeconds + 0.2f);
  EXPECT_EQ(stars(), 0u) << "the sky is ready for more";
}

TEST_P(MagicWand, TapsLightOneStarEachAndMashingNeverBreaksIt) {
  // The taps are 60 units apart, so with a spacing of 90 a star for each shows that a press
  // ignores the spacing.
  for (int i = 0; i < 12; ++i) tap(pixelOf({static_cast<float>(i * 60 - 330), 200}));
  EXPECT_EQ(stars(), 12u);
  EXPECT_EQ(game->made, 12);
  EXPECT_FALSE(game->held);
  // Fast mashing in one place.
  for (int i = 0; i < 20; ++i) tap(pixelOf({0, -300}));
  EXPECT_EQ(game->made, 32);
  runFor(Mofa_44::kStarSeconds + Mofa_44::kFadeSeconds + 0.4f);
  EXPECT_EQ(stars(), 0u);
}

TEST_P(MagicWand, ASecondFingerDoesNotDraw) {
  if (desktop()) GTEST_SKIP() << "one mouse";
  press(pixelOf({-300, 300}));
  frame();
  const int made = game->made;
  engine().input().touchDown(1, pixelOf({300, -300}));
  frame();
  for (int k = 1; k <= 10; ++k) {
    // This finger travels 500 units, enough for several stars if it were followed.
    engine().input().touchMove(1, pixelOf({300, -300 + k * 50.f}));
    frame();
  }
  EXPECT_EQ(game->made, made) << "only the first finger draws";
  engine().input().touchUp(1, pixelOf({300, 200}));
  release(pixelOf({-300, 300}));
  frame();
}

TEST_P(MagicWand, APressOnTheBarOrACancelledTouchDrawsNoMore) {
  std::optional<engine::Rect> bar = barScreenRect();
  ASSERT_TRUE(bar.has_value());
  tap({bar->x + 10, bar->y + bar->h / 2});
  EXPECT_EQ(game->made, 0);
  // The rest cancels a touch, which a mouse does not have.
  if (desktop()) return;
  press(pixelOf({0, 0}));
  frame();
  engine().input().touchCancel(0, pixelOf({0, 0}));
  frame();
  EXPECT_FALSE(game->held);
  const int made = game->made;
  runFor(0.5f);
  EXPECT_EQ(game->made, made);
}

TEST_P(MagicWand, TheWandRestsOnTheScreenBesideTheBar) {
  games_testing::expectOnScreenBesideTheBar(engine(), {wand});
  EXPECT_GE(wand->size().x, 200);
}

INSTANTIATE_TEST_SUITE_P(Screens, MagicWand,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Desktop},
                                           Screen{1536, 2048, DeviceType::Handheld}));

// --- the app itself ------------------------------------------------------------------

int starsIn(const nlohmann::json& o) {
  // Counts through the whole subtree. The slash at the end of the prefix keeps the `stars`
  // container itself out of the count.
  int n = 0;
  if (o.value("path", "").rfind("Canvas/Game/stars/", 0) == 0) ++n;
  if (o.contains("children"))
    for (const nlohmann::json& c : o["children"]) n += starsIn(c);
  return n;
}

TEST(MagicWandApp, DrawsThenTheSkyClearsForMoreHeadless) {
  games_testing::PlayThrough play;
  // A tap on the sky, a long zigzag stroke, a second stroke after the stars
  // have gone, and the sky clear again at the end.
  std::string script = "0.3 tap 540 1200\n0.6 down 200 1500\n";
  // Forty moves 1/60 s apart swing between x = 200 and x = 880 while y falls from 1480 to 700.
  for (int k = 1; k <= 40; ++k)
    script += fmt::format("{:.3f} move {} {}\n", 0.6 + k / 60.0, k % 2 ? 880 : 200, 1500 - k * 20);
  // The first stroke ends at 1.35 s, so its stars are gone by about 6.45 s, before the press at
  // 7.0. The second ends at 7.3 s and clears by about 12.4 s, inside the 14 s run.
  script += "1.35 up 880 700\n7.0 down 300 600\n7.2 move 800 1400\n7.3 up 800 1400\n";
  games_testing::Events ev =
      play.run("44", 14, script, {"--screenshot", "1.2:" + play.file("wand.png")});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  // The tap and the two strokes are three presses.
  EXPECT_EQ(ev.sound("Audio/44/0").size(), 3u) << "a swish at each press";
  size_t chimes = 0;
  for (const std::string& c : ev.soundsStarted("Audio/44/")) chimes += c != "Audio/44/0";
  EXPECT_GE(chimes, 3u);
  nlohmann::json d = play.dump();
  int left = 0;
  for (const nlohmann::json& o : d["objects"]) left += starsIn(o);
  EXPECT_EQ(left, 0) << "every star has faded";
  EXPECT_TRUE(std::filesystem::exists(play.file("wand.png")));
}

}  // namespace
