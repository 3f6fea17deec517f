// Scene 01 played as a child would: the cat waits sadly, eats and beams in
// turn while the spoon scoops, goes quiet half a second after the last
// scoop, the emptied plate brings the bouncing reward and the scene starts
// over; the layout on four screens; and the scene run by the app itself.
#include "games/01/drow_01.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/testing/temp_dir.h"
#include "games/testing/drag_check.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"
#include "painting/testing/headless_run.h"
#include "painting/testing/paint_fixture.h"

namespace {

using engine::Object;
using engine::Vec2;
using framework_testing::Screen;
using painting_testing::GameSceneFixture;

// Where the spoon's bowl (the brush) sits relative to the point of the
// spoon a finger grabs, and the plate's hollow the flesh fills.
constexpr Vec2 kPlate{0, -180};
constexpr float kFleshRadius = 380;

class FeedTheCat : public GameSceneFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    startScene("01", GetParam());
    game = world().findFirst<Drow_01>();
    ASSERT_NE(game, nullptr);
    spoon = at("Canvas/Game/spoon");
  }
  // The point of the spoon's picture a finger takes hold of: its middle.
  Vec2 grip() const { return spoon->anchoredPosition() + Vec2{91, -83}; }
  // Finger positions that carry the bowl along the given bowl positions.
  std::vector<Vec2> carry(const std::vector<Vec2>& bowl) const {
    std::vector<Vec2> out;
    Vec2 offset = grip() - spoon->anchoredPosition();
    for (Vec2 p : bowl) out.push_back(p + offset);
    return out;
  }
  const engine::Sprite* face() const { return game->cat->sprite.get(); }

  Drow_01* game = nullptr;
  Object* spoon = nullptr;
};

TEST_P(FeedTheCat, TheCatWaitsEatsAndWaitsAgain) {
  EXPECT_TRUE(playing("Audio/1/1")) << "the cat mews at the start";
  EXPECT_EQ(face(), game->sad.get());
  // A scoop across the middle of the watermelon; the finger stays down.
  stroke(grip(), carry({kPlate + Vec2{-200, 30}, kPlate + Vec2{200, 30}}), 25, {1080, 1920},
         /*releaseAtEnd=*/false);
  EXPECT_GT(game->colorA, 0);
  EXPECT_TRUE(playing("Audio/1/2")) << "munching while it is fed";
  // Eating and beaming take turns every 0.125 s.
  std::vector<const engine::Sprite*> seen;
  for (int i = 0; i < 12; ++i) {
    frame();
    if (seen.empty() || seen.back() != face()) seen.push_back(face());
  }
  ASSERT_GE(seen.size(), 2u);
  for (auto* s : seen) EXPECT_TRUE(s == game->eat.get() || s == game->happy.get());
  // Back along a second row, then to the middle, where everything is eaten.
  moveAlong(carry({kPlate + Vec2{200, -30}, kPlate + Vec2{-200, -30}, kPlate}), 25);
  letGo();
  // Busy for half a second after the last texel it was fed, then sad.
  const float busyUntil = game->happytime;
  EXPECT_LE(busyUntil - world().time().time, 0.5f);
  while (world().time().time < busyUntil - 0.02f) {
    EXPECT_NE(face(), game->sad.get());
    frame();
  }
  runFor(0.05f);
  EXPECT_EQ(face(), game->sad.get());
  // Scooping where the plate is already empty does not wake the cat.
  float eaten = game->colorA;
  stroke(grip(), carry({kPlate + Vec2{100, 0}, kPlate + Vec2{-100, 0}}), 25);
  EXPECT_EQ(game->colorA, eaten);
  EXPECT_EQ(face(), game->sad.get());
}

TEST_P(FeedTheCat, EmptyingThePlateWinsOnceAndTheGameStartsOver) {
  painting_testing::LogCapture log;
  std::vector<Vec2> bowl =
      painting_testing::zigzag(kPlate - Vec2{kFleshRadius, kFleshRadius} * 0.9f,
                               kPlate + Vec2{kFleshRadius, kFleshRadius} * 0.9f, 90);
  stroke(grip(), carry(bowl), 30);
  ASSERT_TRUE(game->isEndEraser) << "coverage " << game->fate;
  EXPECT_EQ(log.starting("完成").size(), 1u);
  EXPECT_FALSE(at("Canvas/Game/cover")->activeSelf());
  Object* reward = at("Canvas/Game/xigualian");
  EXPECT_TRUE(reward->activeSelf());
  EXPECT_TRUE(playing("Audio/1/3"));
  runFor(0.1f);
  EXPECT_GT(reward->child(0)->localScale().x, 1.1f) << "the reward bounces";
  runFor(0.1f);
  // More scooping after the win changes nothing.
  float eaten = game->colorA;
  stroke(grip(), carry({kPlate, kPlate + Vec2{100, 100}}), 25);
  EXPECT_EQ(game->colorA, eaten);
  // 1 s to the big burst, 4 s more to the reload.
  runFor(5.1f);
  Drow_01* fresh = world().findFirst<Drow_01>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, game);
  EXPECT_FALSE(fresh->isEndEraser);
  EXPECT_EQ(fresh->colorA, 0);
  EXPECT_TRUE(at("Canvas/Game/cover")->activeSelf());
  EXPECT_FALSE(at("Canvas/Game/xigualian")->activeSelf());
}

TEST_P(FeedTheCat, TheRateIsMostOfTheWatermelon) {
  // Only the round flesh counts; the corners of its square are clear.
  EXPECT_GT(game->opaqueShare(), game->rate);
  EXPECT_GE(game->rate, 0.8 * game->opaqueShare());
}

TEST_P(FeedTheCat, EverythingTheChildTouchesIsOnScreenAndClearOfTheBar) {
  frame();
  games_testing::expectOnScreenBesideTheBar(
      engine(), {at("Canvas/Game/spoon"), at("Canvas/Game/plate"), at("Canvas/Game/cat")});
}

TEST_P(FeedTheCat, TheCatBeamsForAsLongAsItsRewardPlays) {
  std::vector<Vec2> bowl =
      painting_testing::zigzag(kPlate - Vec2{kFleshRadius, kFleshRadius} * 0.9f,
                               kPlate + Vec2{kFleshRadius, kFleshRadius} * 0.9f, 90);
  stroke(grip(), carry(bowl), 30);
  ASSERT_TRUE(game->isEndEraser);
  // Well past the half second a last scoop keeps it busy, up to the reload.
  while (world().findFirst<Drow_01>() == game && world().time().time < game->happytime + 4.9f) {
    ASSERT_EQ(face(), game->happy.get()) << "at " << world().time().time;
    frame();
  }
}

// --- rubbing the picture, edges, corners and cancelled touches --------------------

TEST_P(FeedTheCat, AFingerRubbingThePlateEmptiesItWithoutTouchingTheSpoon) {
  const Vec2 spoonHome = spoon->anchoredPosition();
  std::vector<Vec2> path =
      painting_testing::zigzag(kPlate - Vec2{kFleshRadius, kFleshRadius} * 0.9f,
                               kPlate + Vec2{kFleshRadius, kFleshRadius} * 0.9f, 90);
  // The finger goes down in the middle of the watermelon, far from the spoon.
  const Vec2 first = kPlate;
  ASSERT_FALSE(engine::screenRectOf(engine(), *spoon).contains(pixelOfLayout(first)));
  stroke(first, {first + Vec2{1, 0}}, 30, {1080, 1920}, /*releaseAtEnd=*/false);
  EXPECT_NE(spoon->anchoredPosition(), spoonHome) << "the spoon came to the finger";
  EXPECT_NEAR(spoon->anchoredPosition().x, first.x + 1, 0.5f) << "its bowl under the finger";
  EXPECT_NEAR(spoon->anchoredPosition().y, first.y, 0.5f);
  EXPECT_GT(game->colorA, 0) << "and scooped from there";
  EXPECT_TRUE(games_testing::soundPlaying(kPickupSound));
  moveAlong(path, 30, {1080, 1920}, [this] { return game->isEndEraser; });
  letGo();
  EXPECT_TRUE(game->isEndEraser) << "coverage " << game->fate;
}

TEST_P(FeedTheCat, APressBesideThePlateLeavesTheSpoonWhereItRests) {
  const Vec2 spoonHome = spoon->anchoredPosition();
  stroke(at("Canvas/Game/cat")->anchoredPosition(), {Vec2{0, 500}}, 30);
  EXPECT_EQ(spoon->anchoredPosition(), spoonHome);
  EXPECT_EQ(game->colorA, 0);
}

TEST_P(FeedTheCat, TheSpoonLetGoAtAnyEdgeStaysInReachAndStillEmptiesThePlate) {
  for (const auto& edge : games_testing::screenEdges()) {
    games_testing::dropAtEdge(engine(), *spoon, edge);
    games_testing::expectReachable(engine(), *spoon, edge.name);
    EXPECT_FALSE(game->move) << edge.name;
  }
  std::vector<Vec2> bowl =
      painting_testing::zigzag(kPlate - Vec2{kFleshRadius, kFleshRadius} * 0.9f,
                               kPlate + Vec2{kFleshRadius, kFleshRadius} * 0.9f, 90);
  stroke(grip(), carry(bowl), 30);
  EXPECT_TRUE(game->isEndEraser) << "coverage " << game->fate;
}

TEST_P(FeedTheCat, ACancelledTouchEndsTheScoop) {
  if (engine().deviceType() == engine::DeviceType::Desktop)
    GTEST_SKIP() << "a mouse is never cancelled";
  stroke(grip(), carry({kPlate + Vec2{-100, 0}}), 25, {1080, 1920}, /*releaseAtEnd=*/false);
  ASSERT_TRUE(game->ismove);
  engine().input().touchCancel(0, pixelOfLayout(grip()));
  frame();
  EXPECT_FALSE(game->move);
  EXPECT_FALSE(game->ismove) << "the stroke ended";
  const Vec2 left = spoon->anchoredPosition();
  const float eaten = game->colorA;
  frames(5);
  EXPECT_EQ(spoon->anchoredPosition(), left);
  EXPECT_EQ(game->colorA, eaten);
}

INSTANTIATE_TEST_SUITE_P(Screens, FeedTheCat,
                         ::testing::Values(Screen{1080, 1920}, Screen{1080, 2400},
                                           Screen{1440, 1920, engine::DeviceType::Handheld},
                                           Screen{1536, 2048}));

// --- the app itself ---------------------------------------------------------------

TEST(FeedTheCatApp, PlaysFromTheFirstScoopToTheRestart) {
  games_testing::PlayThrough play;
  // The default 1080 x 1920 screen: a layout point is a pixel from the middle.
  auto px = [](Vec2 p) { return Vec2{540 + p.x, 960 + p.y}; };
  const Vec2 grip{300 + 91, -690 - 83}, offset = grip - Vec2{300, -690};
  std::vector<Vec2> path;
  for (Vec2 p : painting_testing::zigzag(kPlate - Vec2{340, 340}, kPlate + Vec2{340, 340}, 90))
    path.push_back(px(p + offset));
  painting_testing::InputScript script(0.5);
  script.press(px(grip)).along(path, 30).release();
  auto ev = play.run("01", script.time() + 6.5, script.text(),
                     {"--screenshot", "0.3:" + play.file("start.png")});
  EXPECT_TRUE(ev.problems().empty()) << ev.problems().front();
  EXPECT_FALSE(ev.logged("当前百分比: ").empty());
  auto won = ev.logged("完成");
  ASSERT_EQ(won.size(), 1u);
  EXPECT_EQ(ev.sound("Audio/1/1").size(), 2u) << "at the start and after the restart";
  EXPECT_FALSE(ev.sound("Audio/1/2").empty());
  ASSERT_EQ(ev.sound("Audio/1/3").size(), 1u);
  EXPECT_NEAR(ev.sound("Audio/1/3")[0], won[0], 0.02);
  EXPECT_EQ(ev.scenes(), (std::vector<std::string>{"01", "01"}));
}

}  // namespace
