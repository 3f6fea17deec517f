// Scene 50 played as a child would: four accepted touches send four balls
// into the baskets in order, each landing with its bounce, and the round
// starts over; touches within a second of the last, during the restart, on
// the bar or with a second finger serve nothing; the layout on several
// screens; and the scene run by the app itself.
#include "games/50/manager_50.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "games/testing/drag_check.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

// Touches the floor as a player would and checks the balls, the gate, the landing, the restart and
// the layout on three screens, then the app run headless from a script. The fixture keeps the
// scene's controller in `game`; touch() sends a tap through the input, and balls() finds the
// served balls among the controller's children by name. The waits passed to runFor are measured
// against the controller's gate, flight and landing times. After a restart `game` names the old
// controller, so the new one has to be looked up.
class ServingBalls : public games_testing::GameFixture,
                     public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    game = open<Manager_50>("50", GetParam());
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->poss.size(), 4u);
  }
  // A touch somewhere on the floor, away from the baskets and the bar.
  void touch(float dx = 0) { tap(pixelOf({300 + dx, -700})); }
  std::vector<Object*> balls() {
    std::vector<Object*> out;
    // rfind from position 0 can match only at the start of the name, so this picks names that
    // begin with "wanzi". The tests take the last one as the newest ball.
    for (auto& c : game->object()->children())
      if (c->name().rfind("wanzi", 0) == 0) out.push_back(c.get());
    return out;
  }
  Manager_50* game = nullptr;
};

TEST_P(ServingBalls, FourTouchesFillTheBasketsInOrderAndTheRoundStartsOver) {
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    touch();
    EXPECT_EQ(game->num, i + 1);
    ASSERT_EQ(balls().size(), static_cast<size_t>(i + 1));
    Object* ball = balls().back();
    EXPECT_EQ(ball->name(), "wanzi" + std::to_string(i));
    EXPECT_TRUE(games_testing::soundPlaying(Manager_50::kServeSound));
    auto* image = ball->child(0)->getComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_NE(std::find(game->sprites.begin(), game->sprites.end(), image->sprite),
              game->sprites.end());
    auto* animator = ball->child(0)->getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The steps straddle the controller's times: 0.3 s is before the landing state at 0.4, 0.45 s
    // is after it, and 0.55 s is past the end of the flight at 0.5.
    runFor(0.3f);
    EXPECT_NE(animator->currentState(), Manager_50::kLandState) << "still flying";
    runFor(0.15f);
    EXPECT_EQ(animator->currentState(), Manager_50::kLandState) << "landing";
    runFor(0.1f);
    const engine::Vec3 at = ball->worldPosition(), place = game->poss[i]->worldPosition();
    EXPECT_NEAR(at.x, place.x, 0.01);
    EXPECT_NEAR(at.y, place.y, 0.01);
    // iswin is set with the fourth ball itself, a second before the burst is heard.
    EXPECT_EQ(game->iswin, i == 3);
    if (i < 3) runFor(0.5f);  // past the gate
  }
  // The burst a second after the fourth, the reload four seconds after that.
  EXPECT_FALSE(games_testing::soundPlaying("Audio/Lizi/da"));
  // 0.55 + 0.5 s since the fourth touch is just past the burst at 1 s; the 4.1 s that follow pass
  // the reload at 5 s.
  runFor(0.5f);
  EXPECT_TRUE(games_testing::soundPlaying("Audio/Lizi/da"));
  EXPECT_EQ(world().findFirst<Manager_50>(), game);
  runFor(4.1f);
  Manager_50* fresh = world().findFirst<Manager_50>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, game);
  EXPECT_EQ(fresh->num, 0);
  EXPECT_FALSE(fresh->iswin);
}

TEST_P(ServingBalls, TouchesWithinASecondAndDuringTheRestartServeNothing) {
  touch();
  for (int k = 0; k < 5; ++k) {
    runFor(0.15f);
    touch(static_cast<float>(k) * 40);
  }
  EXPECT_EQ(game->num, 1) << "mashing within the second is ignored, not kept for later";
  // The ignored touches came up to 0.75 s after the first; this makes 1.1 s. The next touch is
  // served only because ignored ones do not start the second anew.
  runFor(0.35f);
  touch();
  EXPECT_EQ(game->num, 2) << "a touch after the second serves again";
  for (int i = 0; i < 2; ++i) {
    runFor(1.05f);
    touch();
  }
  ASSERT_EQ(game->num, 4);
  ASSERT_TRUE(game->iswin);
  // Eight steps of 0.5 s end 4 s after the fourth touch, short of the reload at 5 s, so `game` may
  // still be read below.
  for (int k = 0; k < 8; ++k) {
    runFor(0.5f);
    touch();
  }
  EXPECT_EQ(game->num, 4) << "the restart ignores touches";
  EXPECT_EQ(balls().size(), 4u);
}

TEST_P(ServingBalls, TheBarAndASecondFingerServeNothing) {
  Object* bar = world().find("LevelMenu");
  ASSERT_NE(bar, nullptr);
  engine::Rect home = engine::screenRectOf(engine(), *bar->child(0));
  press({home.x + home.w / 2, home.y + home.h / 2});
  frame();
  // The press begins on the bar and is let go well away from it, which tests the press without
  // finishing a click there.
  moveTo({home.x + home.w * 3, home.y - home.h * 2});
  frame();
  release({home.x + home.w * 3, home.y - home.h * 2});
  frame();
  EXPECT_EQ(game->num, 0);
  if (desktop()) return;
  engine().input().touchDown(0, pixelOf({0, -700}));
  frame();
  // Waits out the gate with the first finger still down; otherwise the gate alone would explain
  // why the second finger serves nothing.
  runFor(1.1f);
  engine().input().touchDown(1, pixelOf({200, -600}));
  frame();
  engine().input().touchUp(1, pixelOf({200, -600}));
  engine().input().touchUp(0, pixelOf({0, -700}));
  frame();
  EXPECT_EQ(game->num, 1) << "the first finger's touch only";
}

TEST_P(ServingBalls, TheBasketsAndTheSealFitBesideTheBar) {
  std::vector<Object*> parts;
  for (int i = 0; i < 4; ++i) {
    Object* basket = world().find("Canvas/Game/lanzi" + std::to_string(i));
    ASSERT_NE(basket, nullptr);
    EXPECT_GE(std::min(basket->size().x, basket->size().y), 200);
    parts.push_back(basket);
  }
  games_testing::expectOnScreenBesideTheBar(engine(), parts);
  // Where a ball starts, on the screen too.
  touch();
  games_testing::expectOnScreen(engine(), {balls().front()->child(0)});
}

INSTANTIATE_TEST_SUITE_P(Screens, ServingBalls,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Desktop},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Handheld}));

// --- the app itself ------------------------------------------------------------------

TEST(ServingBallsApp, FourBallsARestartAndTheNextRoundHeadless) {
  games_testing::PlayThrough play;
  // Taps on 1080 x 1920; the one at 1.0 s comes within the gate.
  std::string script;
  // The taps at 0.5, 1.6, 2.7 and 3.8 s serve. 1.0 falls in the gate, 4.3 and 5.0 in the restart;
  // the burst comes at 4.8 and the reload at 8.8, so the tap at 10.0 serves the first ball of the
  // next round.
  for (double t : {0.5, 1.0, 1.6, 2.7, 3.8, 4.3, 5.0, 10.0})
    script += fmt::format("{:.2f} tap {} 300\n", t, 300 + static_cast<int>(t * 50));
  games_testing::Events ev = play.run(
      "50", 11, script,
      {"--device", "handheld", "--seed", "5", "--screenshot", "4.2:" + play.file("balls.png")});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  std::vector<double> served = ev.sound(Manager_50::kServeSound);
  ASSERT_EQ(served.size(), 5u) << "four in the first round, one in the next";
  EXPECT_NEAR(served[3], 3.8, 0.05);
  EXPECT_NEAR(served[4], 10.0, 0.05);
  std::vector<double> burst = ev.sound("Audio/Lizi/da");
  ASSERT_EQ(burst.size(), 1u);
  EXPECT_NEAR(burst[0], 4.8, 0.05);
  int loads = 0;
  for (const std::string& scene : ev.scenes()) loads += scene == "50";
  EXPECT_EQ(loads, 2) << "the start and the restart";
  EXPECT_TRUE(std::filesystem::exists(play.file("balls.png")));
}

}  // namespace
