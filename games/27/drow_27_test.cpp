// Scene 27 played as a child would: the cloth taken up at the press and
// folded back at every release, staying under the finger in the larger
// layout, squeaking only while mist goes; the twinkle at the screen's middle,
// the restart, four screens, and the scene run by the app itself.
#include "games/27/drow_27.h"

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

constexpr Vec2 kLayout = Drow_27::kLayout;
// The glass in layout units, as a centre and half its size: x runs from -500 to 500 and y from 150
// - 670 = -520 to 150 + 670 = 820. The tests choose their points by these bounds.
constexpr Vec2 kGlass{0, 150};
constexpr Vec2 kGlassHalf{500, 670};

// Plays the scene on one screen per parameter. The cloth the tests follow is bu2, whose position
// at the start is kept as the place every release must bring it back to.
class WipeTheWindow : public GameSceneFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    startScene("27", GetParam());
    game = world().findFirst<Drow_27>();
    ASSERT_NE(game, nullptr);
    cloth = at("Canvas/Game/bu2");
    home = cloth->anchoredPosition();
  }
  float alpha(const char* name) {
    return at(std::string("Canvas/Game/") + name)->getComponent<engine::Image>()->color.a;
  }
  // Presses at the cloth's present position, so an empty path just takes it up. With releaseAtEnd
  // false the touch stays down, and the caller has to end it with letGo or a cancel.
  void wipe(const std::vector<Vec2>& path, bool releaseAtEnd = true) {
    stroke(cloth->anchoredPosition(), path, 30, kLayout, releaseAtEnd);
  }

  Drow_27* game = nullptr;
  Object* cloth = nullptr;
  Vec2 home;
};

TEST_P(WipeTheWindow, TheClothIsTakenUpAtThePressAndFoldedAtTheRelease) {
  EXPECT_EQ(game->screensetsize, kLayout);
  EXPECT_EQ(alpha("bu1"), 1);
  EXPECT_EQ(alpha("bu2"), 0);
  // Positions here are in 1300 x 2311 units, so the layout has to be passed along for the pixel to
  // land on the cloth.
  press(pixelOfLayout(home, kLayout));
  frame();
  EXPECT_EQ(alpha("bu1"), 0) << "the folded cloth goes";
  EXPECT_EQ(alpha("bu2"), 1) << "the spread cloth shows";
  moveAlong({{0, 0}, {100, 300}}, 30, kLayout);
  release(pixelOfLayout({100, 300}, kLayout));
  frame();
  EXPECT_EQ(alpha("bu1"), 1);
  EXPECT_EQ(alpha("bu2"), 0);
  EXPECT_NEAR(cloth->anchoredPosition().x, home.x, 0.01) << "back on the floor";
  EXPECT_NEAR(cloth->anchoredPosition().y, home.y, 0.01);
  // Every press and release swaps them again.
  wipe({{0, 0}}, false);
  EXPECT_EQ(alpha("bu2"), 1);
  letGo(kLayout);
  EXPECT_EQ(alpha("bu2"), 0);
}

TEST_P(WipeTheWindow, TheClothStaysUnderTheFinger) {
  // The drag's way arrives in 1080 x 1920 units and DragPosition rescales it. On a 1080 x 1920
  // screen the factor is about 1 / 0.831 = 1.2; without it the cloth would lag behind the finger.
  wipe({{-200, 400}}, false);
  // The finger holds the cloth where it pressed: its middle.
  EXPECT_NEAR(cloth->anchoredPosition().x, -200, 0.5);
  EXPECT_NEAR(cloth->anchoredPosition().y, 400, 0.5);
  // And the mist goes where the cloth is.
  Vec2 texel = Vec2{-200, 400} - kGlass + kGlassHalf;
  // The texel is counted from the glass's lower left corner: -200 - 0 + 500 = 300 and 400 - 150 +
  // 670 = 920. Alpha 0 there means the mist is gone.
  EXPECT_EQ(game->MyTex->getPixel(static_cast<int>(texel.x), static_cast<int>(texel.y)).a, 0);
  letGo(kLayout);
}

TEST_P(WipeTheWindow, ItSqueaksWhileWipingAndStopsAtTheRelease) {
  wipe({{-300, 0}, {300, 0}}, false);
  EXPECT_TRUE(playing("Audio/27/1"));
  letGo(kLayout);
  EXPECT_FALSE(playing("Audio/27/1"));
  // Wiping below the window squeaks nothing.
  wipe({{-200, -700}, {200, -700}}, false);
  // At y = -700 the stroke runs 180 units under the glass's lower edge at -520, so the cloth is
  // held and moving but takes no mist off.
  EXPECT_FALSE(playing("Audio/27/1"));
  letGo(kLayout);
}

TEST_P(WipeTheWindow, AClearWindowTwinklesAndTheGameStartsOver) {
  painting_testing::LogCapture log;
  // Wiped until the window is clear, then let go.
  wipe({}, false);
  // The path keeps to 0.9 of the half size, from (-450, -453) to (450, 753).
  moveAlong(painting_testing::zigzag(kGlass - kGlassHalf * 0.9f, kGlass + kGlassHalf * 0.9f, 150),
            30, kLayout, [this] { return game->isEndEraser; });
  ASSERT_TRUE(game->isEndEraser) << "coverage " << game->fate;
  // Read before the release, because letGo uses up scene time and the wait further down is counted
  // from the win.
  const float wonAt = world().time().time;
  letGo(kLayout);
  // Exactly one line: letting go after the win must not win a second time.
  EXPECT_EQ(log.starting("完成").size(), 1u);
  Object* twinkle = world().find("buling");
  ASSERT_NE(twinkle, nullptr);
  // At world (0, 0): the middle of the screen.
  Vec2 onScreen = engine::worldToScreen(engine(), twinkle->worldPosition());
  EXPECT_NEAR(onScreen.x, engine().screenWidth() / 2.f, 1);
  EXPECT_NEAR(onScreen.y, engine().screenHeight() / 2.f, 1);
  // LateReplay(5) and the 4 s after it make 9 s from the win. This runs to 8.9 s, less the time
  // already gone by, and the next 0.2 s steps past the reload.
  runFor(wonAt + 8.9f - world().time().time);
  EXPECT_EQ(world().findFirst<Drow_27>(), game) << "5 s to the big burst, 4 more to the reload";
  runFor(0.2f);
  Drow_27* fresh = world().findFirst<Drow_27>();
  ASSERT_NE(fresh, nullptr);
  // The reload builds a new component, so from here on the old pointer is good for comparing but
  // not for reading.
  EXPECT_NE(fresh, game);
  EXPECT_TRUE(at("Canvas/Game/cover")->activeSelf());
}

TEST_P(WipeTheWindow, TheRateIsMostOfTheGlass) {
  // The rate has to lie below the opaque share, or wiping everything off could not reach it, and
  // at 80% of it or more. With a share of 0.5 that allows 0.4 up to just under 0.5.
  EXPECT_GT(game->opaqueShare(), game->rate);
  EXPECT_GE(game->rate, 0.8 * game->opaqueShare());
}

TEST_P(WipeTheWindow, EverythingTheChildTouchesIsOnScreenAndClearOfTheBar) {
  games_testing::expectOnScreenBesideTheBar(
      engine(), {at("Canvas/Game/bu2"), at("Canvas/Game/frame"), at("Canvas/Game/plant")});
}

// --- rubbing the picture, edges, corners and cancelled touches --------------------

TEST_P(WipeTheWindow, TheClothLetGoAtAnyEdgeGoesBackAndTheWindowStillClears) {
  for (const auto& edge : games_testing::screenEdges()) {
    games_testing::dropAtEdge(engine(), *cloth, edge);
    // Checked after every drop, since MoveEnd returns the cloth to the position stored at the
    // start and not to where the latest drag began.
    EXPECT_NEAR(cloth->anchoredPosition().x, home.x, 0.01) << edge.name;
    EXPECT_NEAR(cloth->anchoredPosition().y, home.y, 0.01) << edge.name;
    EXPECT_EQ(alpha("bu1"), 1) << edge.name << ": folded on the sill again";
    games_testing::expectReachable(engine(), *cloth, edge.name);
  }
  wipe({}, false);
  moveAlong(painting_testing::zigzag(kGlass - kGlassHalf * 0.9f, kGlass + kGlassHalf * 0.9f, 150),
            30, kLayout, [this] { return game->isEndEraser; });
  letGo(kLayout);
  EXPECT_TRUE(game->isEndEraser) << "coverage " << game->fate;
}

TEST_P(WipeTheWindow, AFingerOnTheGlassTakesUpTheCloth) {
  // Calls stroke directly because wipe would press on the cloth. The cloth has to come to the
  // finger, ending at x = 0 + 200 and y = 150.
  stroke(kGlass, {kGlass + Vec2{200, 0}}, 30, kLayout, /*releaseAtEnd=*/false);
  EXPECT_EQ(alpha("bu1"), 0) << "taken up as by a press on it";
  EXPECT_EQ(alpha("bu2"), 1);
  EXPECT_NEAR(cloth->anchoredPosition().x, kGlass.x + 200, 1);
  EXPECT_NEAR(cloth->anchoredPosition().y, kGlass.y, 1);
  EXPECT_GT(game->colorA, 0);
  letGo(kLayout);
  EXPECT_NEAR(cloth->anchoredPosition().x, home.x, 0.01);
  EXPECT_EQ(alpha("bu1"), 1);
}

TEST_P(WipeTheWindow, ACancelledTouchFoldsTheClothAway) {
  if (engine().deviceType() == engine::DeviceType::Desktop)
    GTEST_SKIP() << "a mouse is never cancelled";
  wipe({{0, 0}, {200, 200}}, false);
  // No release follows: the cancel alone must bring about MoveEnd and stop the squeak.
  engine().input().touchCancel(0, pixelOfLayout({200, 200}, kLayout));
  frame();
  EXPECT_FALSE(game->move);
  EXPECT_NEAR(cloth->anchoredPosition().x, home.x, 0.01);
  EXPECT_NEAR(cloth->anchoredPosition().y, home.y, 0.01);
  EXPECT_EQ(alpha("bu1"), 1);
  EXPECT_EQ(alpha("bu2"), 0);
  EXPECT_FALSE(playing("Audio/27/1"));
}

// The layout's width to height is about 0.56. The first screen matches it, 1080 x 2400 is narrower
// at 0.45, and the last two are wider at 0.75.
INSTANTIATE_TEST_SUITE_P(Screens, WipeTheWindow,
                         ::testing::Values(Screen{1080, 1920}, Screen{1080, 2400},
                                           Screen{1440, 1920, engine::DeviceType::Handheld},
                                           Screen{1536, 2048}));

// --- the app itself ---------------------------------------------------------------

TEST(WipeTheWindowApp, PlaysFromTheFirstWipeToTheRestart) {
  games_testing::PlayThrough play;
  // 1440 x 1920 is wider than the layout: it scales by height, 1920 / 2311.
  const float k = 1920.f / 2311;
  // Layout points count from the screen's centre at (720, 960). With k about 0.831, (200, -850)
  // becomes roughly (886, 254).
  auto px = [k](Vec2 p) { return Vec2{720 + p.x * k, 960 + p.y * k}; };
  std::vector<Vec2> path;
  for (Vec2 p :
       painting_testing::zigzag(kGlass - kGlassHalf * 0.9f, kGlass + kGlassHalf * 0.9f, 150))
    path.push_back(px(p));
  painting_testing::InputScript script(0.5);
  // The press at y = -850 is below the glass, so the wiping starts when the path reaches it.
  script.press(px({200, -850})).along(path, 25).release();
  // The win falls within the script, so 10 s after its end leaves room for the 9 s to the restart.
  auto ev = play.run("27", script.time() + 10, script.text(), {"--screen", "1440x1920"});
  EXPECT_TRUE(ev.problems().empty()) << ev.problems().front();
  auto won = ev.logged("完成");
  ASSERT_EQ(won.size(), 1u);
  EXPECT_FALSE(ev.sound("Audio/27/1").empty());
  ASSERT_EQ(ev.sound("Audio/Lizi/buling").size(), 1u);
  // The scene is listed twice, for the start and the one restart; a third entry would mean it had
  // started over again.
  EXPECT_EQ(ev.scenes(), (std::vector<std::string>{"27", "27"}));
}

}  // namespace
