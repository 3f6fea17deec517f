// Scene 21 played as a child would: the nozzle, not the hand, takes the dust;
// the hum stops the moment the cleaner is let go and comes back with the
// next dust; the cleaner stays where it is let go; one twinkle, the restart,
// four screens, and the scene run by the app itself.
#include "games/21/drow_21.h"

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

constexpr Vec2 kRug{0, -180};
constexpr Vec2 kRugHalf{460, 520};

class VacuumTheRug : public GameSceneFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    startScene("21", GetParam());
    game = world().findFirst<Drow_21>();
    ASSERT_NE(game, nullptr);
    cleaner = at("Canvas/Game/vacuum");
  }
  // Finger positions (on the cleaner's middle) that take the nozzle along `nozzle`.
  static std::vector<Vec2> nozzleAlong(const std::vector<Vec2>& nozzle) {
    std::vector<Vec2> out;
    for (Vec2 n : nozzle) out.push_back(n - Drow_21::kNozzle);
    return out;
  }
  Drow_21* game = nullptr;
  Object* cleaner = nullptr;
};

TEST_P(VacuumTheRug, TheNozzleCleansBelowTheHand) {
  const auto& cover = *game->MyTex;
  // The hand over the rug's top edge puts the nozzle 340 lower, inside it.
  Vec2 hand = cleaner->anchoredPosition();
  stroke(hand, {hand + Vec2{-200, 0}}, 20);
  // The rug's texel under the nozzle, 340 below the hand at its last place.
  Vec2 nozzle = cleaner->anchoredPosition() + Drow_21::kNozzle;
  int col = static_cast<int>(nozzle.x - kRug.x + kRugHalf.x);
  int row = static_cast<int>(nozzle.y - kRug.y + kRugHalf.y);
  EXPECT_EQ(cover.getPixel(col, row).a, 0) << "dust gone under the nozzle";
  int handRow = static_cast<int>(hand.y - kRug.y + kRugHalf.y);
  EXPECT_GE(handRow, 1040) << "the hand itself is above the rug";
  EXPECT_GT(game->colorA, 0);
}

TEST_P(VacuumTheRug, TheHumStopsAtTheReleaseAndComesBackWithTheNextDust) {
  // Two rows along the rug's upper part, then to the middle of that strip.
  stroke(cleaner->anchoredPosition(),
         nozzleAlong({kRug + Vec2{-300, 340}, kRug + Vec2{300, 340}, kRug + Vec2{300, 260},
                      kRug + Vec2{-300, 260}, kRug + Vec2{0, 300}}),
         20, {1080, 1920}, false);
  EXPECT_TRUE(playing("Audio/21/1"));
  letGo();
  EXPECT_FALSE(playing("Audio/21/1")) << "silent in the frame of the release";
  // The cleaner stays where it was let go.
  Vec2 left = cleaner->anchoredPosition();
  frames(3);
  EXPECT_EQ(cleaner->anchoredPosition(), left);
  // Over what is clean already: no hum.
  float before = game->colorA;
  stroke(left, nozzleAlong({kRug + Vec2{-150, 300}}), 20, {1080, 1920}, false);
  EXPECT_FALSE(playing("Audio/21/1"));
  EXPECT_EQ(game->colorA, before);
  // On to fresh dust: it hums again.
  moveAlong(nozzleAlong({kRug + Vec2{0, 0}}), 20);
  EXPECT_TRUE(playing("Audio/21/1"));
  letGo();
  EXPECT_FALSE(playing("Audio/21/1"));
}

TEST_P(VacuumTheRug, ACleanRugTwinklesOnceAndTheGameStartsOver) {
  painting_testing::LogCapture log;
  // Pushed about until the rug is clean.
  stroke(cleaner->anchoredPosition(), {}, 30, {1080, 1920}, false);
  moveAlong(
      nozzleAlong(painting_testing::zigzag(kRug - kRugHalf * 0.95f, kRug + kRugHalf * 0.95f, 100)),
      30, {1080, 1920}, [this] { return game->isEndEraser; });
  ASSERT_TRUE(game->isEndEraser) << "coverage " << game->fate;
  const float wonAt = world().time().time;
  EXPECT_EQ(log.starting("完成").size(), 1u);
  EXPECT_FALSE(playing("Audio/21/1")) << "the hum stops at the win";
  Object* twinkle = world().find("buling");
  ASSERT_NE(twinkle, nullptr);
  EXPECT_NEAR(twinkle->localScale().x, 3, 1e-4);
  // Still pushing the cleaner about changes nothing and stays silent.
  moveAlong(nozzleAlong({kRug, kRug + Vec2{200, 200}}), 30);
  EXPECT_FALSE(playing("Audio/21/1"));
  letGo();
  // 4.5 s to the big burst, 4 more to the reload.
  runFor(wonAt + 8.4f - world().time().time);
  EXPECT_EQ(world().findFirst<Drow_21>(), game);
  runFor(0.2f);
  Drow_21* fresh = world().findFirst<Drow_21>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, game);
  EXPECT_TRUE(at("Canvas/Game/cover")->activeSelf());
}

TEST_P(VacuumTheRug, TheRateIsMostOfTheRug) {
  EXPECT_GT(game->opaqueShare(), game->rate);
  EXPECT_GE(game->rate, 0.8 * game->opaqueShare());
}

TEST_P(VacuumTheRug, EverythingTheChildTouchesIsOnScreenAndClearOfTheBar) {
  games_testing::expectOnScreenBesideTheBar(engine(),
                                            {at("Canvas/Game/vacuum"), at("Canvas/Game/rug")});
}

// --- edges, corners and cancelled touches ---------------------------------------

TEST_P(VacuumTheRug, TheCleanerLetGoAtAnyEdgeStaysInReachAndStillCleansTheRug) {
  for (const auto& edge : games_testing::screenEdges()) {
    games_testing::dropAtEdge(engine(), *cleaner, edge);
    EXPECT_FALSE(playing("Audio/21/1")) << edge.name;
    // Its body, the part a finger takes, stays wholly in.
    engine::Rect r = engine::screenRectOf(engine(), *cleaner);
    EXPECT_GE(r.x, -0.5f) << edge.name;
    EXPECT_GE(r.y, -0.5f) << edge.name;
    EXPECT_LE(r.x + r.w, engine().screenWidth() + 0.5f) << edge.name;
    EXPECT_LE(r.y + r.h * Drow_21::kBodyShare, engine().screenHeight() + 0.5f) << edge.name;
    auto* raycaster = cleaner->root()->getComponent<engine::GraphicRaycaster>();
    Vec2 body{r.x + r.w / 2, r.y + r.h * Drow_21::kBodyShare / 2};
    EXPECT_TRUE(GetHand::topmostIs(raycaster->raycast(body), cleaner->name())) << edge.name;
  }
  stroke(cleaner->anchoredPosition(), {}, 30, {1080, 1920}, false);
  moveAlong(
      nozzleAlong(painting_testing::zigzag(kRug - kRugHalf * 0.95f, kRug + kRugHalf * 0.95f, 100)),
      30, {1080, 1920}, [this] { return game->isEndEraser; });
  letGo();
  EXPECT_TRUE(game->isEndEraser) << "coverage " << game->fate;
}

TEST_P(VacuumTheRug, ACancelledTouchStopsTheHum) {
  if (engine().deviceType() == engine::DeviceType::Desktop)
    GTEST_SKIP() << "a mouse is never cancelled";
  stroke(cleaner->anchoredPosition(), nozzleAlong({kRug + Vec2{-300, 300}, kRug + Vec2{300, 300}}),
         20, {1080, 1920}, false);
  ASSERT_TRUE(playing("Audio/21/1"));
  engine().input().touchCancel(0, pixelOfLayout(cleaner->anchoredPosition()));
  frame();
  EXPECT_FALSE(playing("Audio/21/1"));
  EXPECT_FALSE(game->move);
  EXPECT_FALSE(game->ismove);
}

INSTANTIATE_TEST_SUITE_P(Screens, VacuumTheRug,
                         ::testing::Values(Screen{1080, 1920}, Screen{1080, 2400},
                                           Screen{1440, 1920, engine::DeviceType::Handheld},
                                           Screen{1536, 2048}));

// --- the app itself ---------------------------------------------------------------

TEST(VacuumTheRugApp, PlaysFromTheFirstPushToTheRestart) {
  games_testing::PlayThrough play;
  // 1080 x 2400: the layout scales by width, one unit a pixel, 240 more above and below.
  auto px = [](Vec2 p) { return Vec2{540 + p.x, 1200 + p.y}; };
  const Vec2 hand{330, 380};
  std::vector<Vec2> path;
  for (Vec2 n : painting_testing::zigzag(kRug - kRugHalf * 0.95f, kRug + kRugHalf * 0.95f, 100))
    path.push_back(px(n - Drow_21::kNozzle));
  painting_testing::InputScript script(0.5);
  script.press(px(hand)).along(path, 30).release();
  auto ev = play.run("21", script.time() + 9, script.text(),
                     {"--screen", "1080x2400", "--device", "handheld"});
  EXPECT_TRUE(ev.problems().empty()) << ev.problems().front();
  auto won = ev.logged("完成");
  ASSERT_EQ(won.size(), 1u);
  EXPECT_FALSE(ev.sound("Audio/21/1").empty());
  ASSERT_EQ(ev.sound("Audio/Lizi/buling").size(), 1u);
  EXPECT_NEAR(ev.sound("Audio/Lizi/buling")[0], won[0], 0.02);
  EXPECT_EQ(ev.scenes(), (std::vector<std::string>{"21", "21"}));
}

}  // namespace
