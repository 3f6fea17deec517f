// Scene 22 played as a child would: the iron smooths the creases under it
// and hisses only while it works; a smooth piece twinkles in the middle,
// the hiss stops, and 4.5 s later the next crumpled piece slides in with
// its own threshold; every piece can be ironed; clumsy hands; four
// screens; and the scene run by the app itself.
#include "games/22/drow_22.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render.h"
#include "games/testing/drag_check.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"
#include "painting/testing/headless_run.h"
#include "painting/testing/paint_fixture.h"

namespace {

using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

struct Piece {
  const char* name;
  float rate;
};
const std::vector<Piece> kPieces = {{"txu", 24}, {"qunzi", 29.5f}, {"duanku", 27.5f}};
constexpr Vec2 kRow{0, -150};

class IronTheClothes : public painting_testing::GameSceneFixture,
                       public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    startScene("22", GetParam());
    game = world().findFirst<Drow_22>();
    ASSERT_NE(game, nullptr);
    iron = at("Canvas/Game/iron");
  }
  Vec2 half() { return game->uiTex->object()->size() * 0.5f; }
  // Pushes the iron about the piece on show until it is smooth.
  void ironAll() {
    Vec2 h = half() * 0.9f;
    stroke(iron->anchoredPosition(), {}, 30, {1080, 1920}, false);
    moveAlong(painting_testing::zigzag(kRow - h, kRow + h, 100), 30, {1080, 1920},
              [this] { return game->isEndEraser; });
    letGo();
  }
  Drow_22* game = nullptr;
  Object* iron = nullptr;
};

TEST_P(IronTheClothes, TheIronSmoothsUnderItAndHissesOnlyWhileItWorks) {
  EXPECT_EQ(game->penpos, iron->worldPosition());
  stroke(iron->anchoredPosition(), {kRow, kRow + Vec2{150, 0}}, 20, {1080, 1920}, false);
  EXPECT_GT(game->colorA, 0);
  EXPECT_TRUE(playing(Drow_22::kWorking));
  const auto& cover = *game->MyTex;
  Vec2 local = iron->anchoredPosition() - kRow + half();
  EXPECT_EQ(cover.getPixel(static_cast<int>(local.x), static_cast<int>(local.y)).a, 0)
      << "smooth under the iron";
  letGo();
  EXPECT_FALSE(playing(Drow_22::kWorking));
  // The iron stays where it is let go, on the board.
  Vec2 left = iron->anchoredPosition();
  frames(3);
  EXPECT_EQ(iron->anchoredPosition(), left);
}

TEST_P(IronTheClothes, EveryPieceIsIronedInTurnAndTheNextComesCrumpled) {
  painting_testing::LogCapture log;
  for (int round = 0; round < 4; ++round) {
    const int was = game->nowindex;
    ironAll();
    ASSERT_TRUE(game->isEndEraser) << kPieces[was].name << " coverage " << game->fate;
    EXPECT_FALSE(playing(Drow_22::kWorking)) << "the hiss stops at the win";
    Object* twinkle = world().find("buling");
    ASSERT_NE(twinkle, nullptr);
    EXPECT_NEAR(twinkle->localScale().x, 2, 1e-4);
    const int coming = game->range;
    EXPECT_NE(coming, was);
    runFor(DrowChange::kWaitSeconds + 0.05f);
    EXPECT_TRUE(playing(Drow_22::kSlide));
    EXPECT_EQ(game->rate, kPieces[coming].rate);
    runFor(DrowChange::kSlideSeconds + DrowChange::kCanDrowDelay + 0.1f);
    EXPECT_EQ(game->now.get(), at(std::string("Canvas/Game/") + kPieces[coming].name));
    EXPECT_EQ(game->now->anchoredPosition(), kRow);
    EXPECT_TRUE(game->uiTex->object()->activeSelf());
    EXPECT_GT(game->opaqueShare(), game->rate + 10) << kPieces[coming].name;
  }
  EXPECT_EQ(log.starting("完成").size(), 4u);
  EXPECT_FALSE(log.any("can never be finished"));
}

TEST_P(IronTheClothes, TheIronLetGoAtAnyEdgeStaysInReach) {
  for (const auto& edge : games_testing::screenEdges()) {
    games_testing::dropAtEdge(engine(), *iron, edge);
    EXPECT_FALSE(playing(Drow_22::kWorking)) << edge.name;
    engine::Rect r = engine::screenRectOf(engine(), *iron);
    EXPECT_GE(r.x, -0.5f) << edge.name;
    EXPECT_GE(r.y, -0.5f) << edge.name;
    EXPECT_LE(r.x + r.w, engine().screenWidth() + 0.5f) << edge.name;
    EXPECT_LE(r.y + r.h, engine().screenHeight() + 0.5f) << edge.name;
  }
  ironAll();
  EXPECT_TRUE(game->isEndEraser);
}

TEST_P(IronTheClothes, ClumsyHandsStillIron) {
  // A finger on the shirt itself brings the iron there and irons.
  stroke(kRow, {kRow + Vec2{100, 0}}, 20);
  EXPECT_GT(game->colorA, 0);
  // Mashing the iron: pick-ups, no harm.
  for (int i = 0; i < 8; ++i) {
    Vec2 p = pixelOfLayout(iron->anchoredPosition());
    press(p);
    frame();
    release(p);
    frame();
  }
  EXPECT_FALSE(playing(Drow_22::kWorking));
  if (!desktop()) {
    // Cancelled in the middle of a push: quiet, and the iron can be taken again.
    stroke(iron->anchoredPosition(), {kRow + Vec2{-200, 100}}, 20, {1080, 1920}, false);
    engine().input().touchCancel(0, pixelOfLayout(kRow + Vec2{-200, 100}));
    frame();
    EXPECT_FALSE(playing(Drow_22::kWorking));
    EXPECT_FALSE(game->ismove);
  }
  ironAll();
  EXPECT_TRUE(game->isEndEraser);
}

TEST_P(IronTheClothes, TheIronAndEveryPieceFitTheScreenBesideTheBar) {
  std::vector<Object*> parts{iron};
  for (const Piece& p : kPieces) {
    Object* holder = at(std::string("Canvas/Game/") + p.name);
    Vec2 was = holder->anchoredPosition();
    holder->setAnchoredPosition(kRow);
    frame();
    games_testing::expectOnScreenBesideTheBar(engine(), {holder, iron});
    holder->setAnchoredPosition(was);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, IronTheClothes,
                         ::testing::Values(Screen{1080, 1920}, Screen{1080, 2400},
                                           Screen{1440, 1920, engine::DeviceType::Handheld},
                                           Screen{1536, 2048}));

// --- the app itself -----------------------------------------------------------------

TEST(IronTheClothesApp, IronsTheShirtAndTheNextPieceComes) {
  games_testing::PlayThrough play;
  auto px = [](Vec2 p) { return Vec2{540 + p.x, 1200 + p.y}; };
  std::vector<Vec2> path;
  for (Vec2 p : painting_testing::zigzag(kRow - Vec2{340, 300}, kRow + Vec2{340, 300}, 100))
    path.push_back(px(p));
  painting_testing::InputScript script(0.5);
  script.press(px({250, 500})).along(path, 30).release();
  auto ev = play.run("22", script.time() + 6.5, script.text(),
                     {"--screen", "1080x2400", "--device", "handheld"});
  EXPECT_TRUE(ev.problems().empty()) << ev.problems().front();
  auto won = ev.logged("完成");
  ASSERT_EQ(won.size(), 1u);
  EXPECT_FALSE(ev.sound(Drow_22::kWorking).empty());
  ASSERT_EQ(ev.sound("Audio/Lizi/buling").size(), 1u);
  ASSERT_EQ(ev.sound(Drow_22::kSlide).size(), 1u);
  EXPECT_NEAR(ev.sound(Drow_22::kSlide)[0], won[0] + DrowChange::kWaitSeconds, 0.05);
  EXPECT_EQ(ev.scenes(), (std::vector<std::string>{"22"}));
}

}  // namespace
