// Scene 58 played as a child would: toys tapped off the shelf (also through
// the board across its lower row), a second tap on a falling toy, toys
// dragged about the rug and past the screen's edges, taps beside everything,
// and the rabbit that cries and starts the game over. Also the scene run by
// the app itself.
#include "games/58/manager_58.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <string>
#include <vector>

#include "app/testing/run_playroom.h"
#include "engine/render.h"
#include "framework/audio_manager.h"
#include "framework/get_hand.h"
#include "games/testing/clumsy_hands.h"
#include "games/testing/drag_check.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

// The order matters, because tests pick toys by index: 0 is the teddy, 1 the ball, 3 the duck and
// 5 the kite.
const std::vector<std::string> kToys = {"teddy", "ball", "yoyo", "duck", "drum", "kite"};

// Each test gets a newly opened scene for its screen. The raw pointers below belong to that first
// scene, so a test that goes on past the restart has to look its objects up again.
class ShakeLoose : public games_testing::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  // A failed ASSERT here ends SetUp and GoogleTest then skips the test body, so the tests can use
  // these pointers without checking them again.
  void SetUp() override {
    game = open<Manager_58>("58", GetParam());
    ASSERT_NE(game, nullptr);
    holder = game->object()->findChild("holder");
    board = game->object()->findChild("banzi");
    rabbit = game->object()->findChild("tuzi");
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(rabbit, nullptr);
    ASSERT_NE(game->kutuzi.get(), nullptr);
    for (const std::string& name : kToys) {
      Object* t = holder->findChild(name);
      ASSERT_NE(t, nullptr) << name;
      toys.push_back(t);
    }
  }
  Vec2 centre(const Object& o) { return games_testing::middleOf(engine(), o); }
  // Which of the three receivers a toy has switched on: all-hits tap, tap, drag.
  static std::string receivers(const Object& t) {
    // A receiver the toy does not have reads as '0', just like one that is switched off. So "011"
    // also proves that the tap and drag receivers exist, while "100" does not.
    auto on = [](const engine::Component* c) { return c && c->enabled() ? '1' : '0'; };
    return {on(t.getComponent<GetClickAll>()), on(t.getComponent<GetClick>()),
            on(t.getComponent<GetMoveToPos>())};
  }
  // For a toy still on the shelf. The extra 0.1 s lets the fall's completion callback run, which
  // is what switches the receivers. Once landed, the same tap would pick the toy up instead.
  void dropToy(Object& toy) {
    tap(centre(toy));
    runFor(Manager_58::kFallTime + 0.1f);
  }
  // The finger passes the quarter points of the way. The last move is already at the target, so
  // lifting the finger there adds no movement of its own.
  void drag(Vec2 from, Vec2 to) {
    games_testing::Finger f(engine());
    f.down(from);
    for (float k : {0.25f, 0.5f, 0.75f, 1.f}) f.move(from + (to - from) * k);
    f.up(to);
  }
  // The old pointer is only compared, not followed. With no controller in the world the answer is
  // still false, so a true result means a different one has taken over.
  bool restarted() {
    Manager_58* now = world().findFirst<Manager_58>();
    return now && now != game;
  }

  Manager_58* game = nullptr;
  Object* holder = nullptr;
  Object* board = nullptr;
  Object* rabbit = nullptr;
  std::vector<Object*> toys;
};

TEST_P(ShakeLoose, EveryToyFallsToTheRugThenIsDraggedAndStaysWhereLetGo) {
  for (size_t i = 0; i < toys.size(); ++i) {
    Object* toy = toys[i];
    SCOPED_TRACE(toy->name());
    EXPECT_EQ(receivers(*toy), "100") << "on the shelf only the all-hits tap listens";
    const float x = toy->anchoredPosition().x;
    const float y0 = toy->anchoredPosition().y;
    tap(centre(*toy));
    EXPECT_TRUE(games_testing::soundPlaying(Manager_58::kFallSound));
    // The fall is linear, so after 0.25 s of its 0.5 s the toy is about halfway down, well clear
    // of both limits checked next.
    runFor(Manager_58::kFallTime / 2);
    EXPECT_LT(toy->anchoredPosition().y, y0) << "on its way down";
    EXPECT_GT(toy->anchoredPosition().y, Manager_58::kFloorY);
    EXPECT_EQ(receivers(*toy), "100") << "not yet landed";
    runFor(Manager_58::kFallTime / 2 + 0.1f);
    EXPECT_NEAR(toy->anchoredPosition().x, x, 0.01f);
    EXPECT_NEAR(toy->anchoredPosition().y, Manager_58::kFloorY, 0.01f);
    EXPECT_EQ(receivers(*toy), "011") << "landed: tap and drag";
    EXPECT_EQ(toy->parent(), holder);

    // Carried to a spot of its own it stays there, moved under the
    // controller and drawn above everything of the game.
    Vec2 to{-300.f + 120.f * i, -150.f + 60.f * (i % 3)};
    // The drag is given as a pixel offset between two anchored positions and applied to the toy's
    // centre, so the toy's anchor need not be its centre. The target differs per toy: for i = 4 it
    // is (180, -90).
    Vec2 from = toy->anchoredPosition();
    drag(centre(*toy), centre(*toy) + (pixelOf(to) - pixelOf(from)));
    EXPECT_FALSE(game->move);
    EXPECT_FALSE(game->movein);
    EXPECT_EQ(toy->parent(), game->object());
    EXPECT_EQ(game->object()->children().back().get(), toy);
    EXPECT_NEAR(toy->anchoredPosition().x, to.x, 1);
    EXPECT_NEAR(toy->anchoredPosition().y, to.y, 1);
    // Half a second is a whole fall time, so a fall tween still running on the toy would have
    // moved it by the check below.
    runFor(0.5f);
    EXPECT_NEAR(toy->anchoredPosition().y, to.y, 1) << "it does not fall again";
  }
  EXPECT_FALSE(board->activeSelf()) << "the lower row was tapped through the board";
  EXPECT_FALSE(game->iswin) << "only the rabbit ends the game";
}

// One tap makes two SetClick calls: the board's own receiver hides the board, and the drum's
// all-hits receiver starts its fall. The loop at the end checks that the tap reached no toy
// besides the drum.
TEST_P(ShakeLoose, ATapOnTheBoardTakesItAwayAndDropsTheToyBehindIt) {
  Object* drum = holder->findChild("drum");
  ASSERT_TRUE(board->activeSelf());
  tap(centre(*drum));  // the board is the topmost thing here
  EXPECT_FALSE(board->activeSelf());
  runFor(Manager_58::kFallTime + 0.1f);
  EXPECT_NEAR(drum->anchoredPosition().y, Manager_58::kFloorY, 0.01f);
  for (Object* other : toys) {
    if (other == drum) continue;
    EXPECT_EQ(receivers(*other), "100") << other->name() << " stays put";
  }
}

// Were the first tween left running, it would reach the rug about 0.3 s after the second tap,
// while the second tween was still on its way, and the toy would be lifted again. The frame by
// frame comparison catches that.
TEST_P(ShakeLoose, ASecondTapWhileFallingLandsOnTheSameSpotAndNeverClimbsBack) {
  Object* teddy = toys[0];
  const float x = teddy->anchoredPosition().x;
  tap(centre(*teddy));
  runFor(0.2f);
  // Silences the first fall's sound, so the check after the second tap can only be met by a new
  // play.
  audio().StopAll();
  tap(centre(*teddy));
  EXPECT_TRUE(games_testing::soundPlaying(Manager_58::kFallSound)) << "the fall sound again";
  // Frame by frame to the end of the second fall: always going down, never
  // below the rug, the receivers switched only once it is down.
  float last = teddy->anchoredPosition().y;
  for (int i = 0; i < 60; ++i) {
    frame();
    float y = teddy->anchoredPosition().y;
    EXPECT_LE(y, last + 0.01f) << "frame " << i;
    EXPECT_GE(y, Manager_58::kFloorY - 0.01f);
    // Within one unit of the rug the receivers are not checked, since the frame that lands the toy
    // may already have switched them.
    if (y > Manager_58::kFloorY + 1) {
      EXPECT_EQ(receivers(*teddy), "100") << "no drag while still falling, frame " << i;
    }
    last = y;
  }
  EXPECT_NEAR(teddy->anchoredPosition().x, x, 0.01f);
  EXPECT_NEAR(last, Manager_58::kFloorY, 0.01f);
  EXPECT_EQ(receivers(*teddy), "011");
}

TEST_P(ShakeLoose, ADroppedToyTappedWithoutDraggingComesToTheFrontAndStaysPut) {
  dropToy(*toys[1]);
  dropToy(*toys[0]);
  Object* ball = toys[1];
  // If the ball were already the last child, the check for being brought to the front would prove
  // nothing.
  ASSERT_NE(holder->children().back().get(), ball);
  Vec2 at = ball->anchoredPosition();
  engine::Rect before = engine::screenRectOf(engine(), *ball);
  // Press and release are separate here so that movein can be seen while the toy is held: SetClick
  // sets it, and MoveEnd clears it and moves the toy under the controller.
  press(centre(*ball));
  frame();
  EXPECT_TRUE(game->movein);
  EXPECT_EQ(holder->children().back().get(), ball) << "brought to the front";
  release(centre(*ball));
  frame();
  EXPECT_FALSE(game->movein);
  EXPECT_EQ(ball->parent(), game->object());
  runFor(0.5f);  // the squash of the pick-up springs back
  engine::Rect after = engine::screenRectOf(engine(), *ball);
  EXPECT_NEAR(after.x, before.x, 0.5f);
  EXPECT_NEAR(after.y, before.y, 0.5f);
  EXPECT_NEAR(ball->anchoredPosition().x, at.x, 0.5f);
  EXPECT_NEAR(ball->anchoredPosition().y, at.y, 0.5f);
}

TEST_P(ShakeLoose, AToyDraggedOffTheScreenComesBackIntoReachAndCanBeTakenAgain) {
  Object* kite = toys[5];
  dropToy(*kite);
  // The kite is not put back between edges, so each round takes it from where the last one left
  // it. That also shows that a toy already under the controller can be picked up again.
  for (const auto& edge : games_testing::screenEdges()) {
    games_testing::dropAtEdge(engine(), *kite, edge);
    EXPECT_FALSE(game->move) << edge.name;
    EXPECT_FALSE(game->movein) << edge.name;
    EXPECT_EQ(kite->parent(), game->object()) << edge.name;
    games_testing::expectReachable(engine(), *kite, edge.name);
  }
}

TEST_P(ShakeLoose, ClumsyHandsBesideTheToysMoveNothing) {
  // The wall above the rabbit and the rug's left end: nothing to play with.
  const Vec2 empty = pixelOf({-380, -760});
  const Vec2 wall = pixelOf({380, -300});
  for (const auto& hand : games_testing::clumsyHands()) {
    if (hand.handheldOnly && desktop()) continue;
    SCOPED_TRACE(hand.name);
    hand.play(engine(), empty, wall);
    // Waits out a whole fall, so a toy dropped by mistake would have landed and would read "011"
    // in the check below.
    runFor(Manager_58::kFallTime + 0.1f);
    for (Object* toy : toys) EXPECT_EQ(receivers(*toy), "100") << toy->name();
    EXPECT_TRUE(board->activeSelf());
    EXPECT_TRUE(rabbit->activeSelf());
    EXPECT_FALSE(game->move);
  }
}

TEST_P(ShakeLoose, ACancelledDragLeavesTheToyWhereTheFingerWas) {
  if (desktop()) GTEST_SKIP() << "a mouse is never cancelled";
  Object* duck = toys[3];
  dropToy(*duck);
  games_testing::Finger f(engine());
  // The start is stored first because the centre moves with the toy. The target is then a fixed
  // point, 150 and 200 pixels away.
  Vec2 from = centre(*duck);
  Vec2 to = from + Vec2{150, 200};
  f.down(from);
  f.move(to);
  f.cancel(to);
  EXPECT_FALSE(game->move);
  EXPECT_FALSE(game->movein);
  EXPECT_EQ(duck->parent(), game->object());
  EXPECT_NEAR(centre(*duck).x, to.x, 1);
  EXPECT_NEAR(centre(*duck).y, to.y, 1);
  // Dropping another toy shows that the cancelled touch left nothing held that would block the
  // next tap.
  dropToy(*toys[0]);
  EXPECT_EQ(receivers(*toys[0]), "011") << "the next tap plays on";
}

TEST_P(ShakeLoose, TheRabbitCriesAndTheGameStartsOver) {
  // Landing the teddy first gives it "011", so finding "100" at the end can only come from a
  // freshly loaded scene.
  dropToy(*toys[0]);
  Object* crying = game->kutuzi.get();
  EXPECT_FALSE(crying->activeSelf());
  tap(centre(*rabbit));
  EXPECT_FALSE(rabbit->activeSelf());
  EXPECT_TRUE(crying->activeSelf());
  EXPECT_TRUE(games_testing::soundPlaying(Manager_58::kCrySound));
  EXPECT_TRUE(game->iswin);
  // Mashing the crying rabbit and the toys meanwhile changes nothing.
  for (int i = 0; i < 5; ++i) tap(centre(*crying));
  // With a restart delay of 1 this waits 4.7 s, and the next wait brings it to 5.2 s. The restart
  // has to fall between the two, so both an early and a late one fail.
  runFor(Manager_58::kRestartDelay + 4 - 0.3f);
  EXPECT_FALSE(restarted()) << "the big burst first";
  runFor(0.5f);
  ASSERT_TRUE(restarted());
  Manager_58* fresh = world().findFirst<Manager_58>();
  Object* teddy = fresh->object()->findChild("holder")->findChild("teddy");
  ASSERT_NE(teddy, nullptr);
  EXPECT_EQ(receivers(*teddy), "100") << "back on the shelf";
  EXPECT_TRUE(fresh->object()->findChild("tuzi")->activeSelf());
  EXPECT_FALSE(fresh->kutuzi->activeSelf());
}

TEST_P(ShakeLoose, EverythingFitsOnTheScreenBesideTheBarOnTheShelfAndOnTheRug) {
  std::vector<Object*> parts = toys;
  parts.push_back(board);
  parts.push_back(rabbit);
  games_testing::expectOnScreenBesideTheBar(engine(), parts);
  for (Object* toy : toys) {
    engine::Rect r = engine::screenRectOf(engine(), *toy);
    // Dividing by the pixels per reference unit makes the limit of 200 mean the same on each
    // screen, whatever its resolution.
    float units = r.w / pixelsPerReferenceUnit();
    EXPECT_GE(units, 200) << toy->name() << " is big enough for a small hand";
  }
  board->setActive(false);
  // A fall keeps a toy's x and gives it the common floor height, so all six end up in one row. The
  // checks below ask whether each can still be seen and reached there.
  for (Object* toy : toys) dropToy(*toy);
  games_testing::expectOnScreenBesideTheBar(engine(), toys);
  for (Object* toy : toys) games_testing::expectReachable(engine(), *toy, toy->name());
}

INSTANTIATE_TEST_SUITE_P(Screens, ShakeLoose,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Desktop},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Handheld}));

// --- the app itself ------------------------------------------------------------------

TEST(ShakeLooseApp, ToysFallAreCarriedAndTheRabbitStartsItOverHeadless) {
  games_testing::PlayThrough play;
  // On a 1080x1920 screen (y up from the bottom): the teddy and the board's
  // drum, then the teddy carried from the rug, then the rabbit.
  auto at = [](float x, float y) { return fmt::format("{} {}", int(540 + x), int(960 + y)); };
  std::string script;
  script += "0.50 tap " + at(-425, 540) + "\n";
  script += "0.80 tap " + at(85, 190) + "\n";
  // The teddy was tapped at 0.50 and has landed by about 1.00, so at 1.60 it is taken at its old x
  // and the floor height of -400.
  script += "1.60 down " + at(-425, -400) + "\n";
  // Six moves of (40, 30) each, from 1.65 to 1.90 s. The last one reaches (-185, -220), exactly
  // where the finger is lifted at 2.00.
  for (int k = 1; k <= 6; ++k)
    script += fmt::format("{:.2f} move {}\n", 1.6 + 0.05 * k, at(-425 + 40 * k, -400 + 30 * k));
  script += "2.00 up " + at(-185, -220) + "\n";
  script += "2.60 tap " + at(330, -730) + "\n";
  // The picture is taken at 2.3, between letting the teddy go and tapping the rabbit. The restart
  // comes about five seconds after the tap at 2.60, so a run of 9 still contains the reload.
  games_testing::Events ev =
      play.run("58", 9, script, {"--screenshot", "2.3:" + play.file("shot.png")});
  // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
  // problems themselves.
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  int loads = 0;
  for (const std::string& scene : ev.scenes()) loads += scene == "58";
  EXPECT_EQ(loads, 2) << "the start and the reload after the rabbit cried";
  EXPECT_TRUE(std::filesystem::exists(play.file("shot.png")));
}

}  // namespace
