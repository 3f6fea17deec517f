// Scene 47 played as a child would: taps that pump the balloon up and
// change its face, taps inside the pump's half second, the ninth tap that
// bursts it, the pause that lets it float away (with one flight tween at a
// time), clumsy hands, and the scene run by the app.
#include "games/47/manager_47.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/testing/temp_dir.h"
#include "engine/tween.h"
#include "engine/ui.h"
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

class Balloon : public games_testing::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(begin()); }
  // Opens the scene afresh, with a new events file.
  void begin() {
    game = open<Manager_47>("47", {.screen = GetParam(), .beforeLoad = [this] {
                                     ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                                   }});
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->qiqiu && game->anim && game->boom);
    ASSERT_EQ(game->biaoqing.size(), 4u);
    holder = game->qiqiu->parent();
    pump = world().find("Canvas/Game/pump");
    ASSERT_NE(pump, nullptr);
  }
  Vec2 middle(Object* o) { return games_testing::middleOf(engine(), *o); }
  void tapBalloon() { tap(middle(game->qiqiu.get())); }
  // A tap, then the pump's half second, so the next tap counts.
  void countedTap() {
    tapBalloon();
    runFor(Manager_47::kGate + 0.05f);
  }
  // The one face shown, or -1 when none or several show.
  int faceShown() const {
    int shown = -1;
    for (int i = 0; i < 4; ++i)
      if (game->biaoqing[static_cast<size_t>(i)]->activeSelf()) {
        if (shown != -1) return -1;
        shown = i;
      }
    return shown;
  }
  float scale() const { return game->qiqiu->localScale().x; }
  // The events so far; the file closes, so read them once, at the end.
  games_testing::Events events() {
    engine().events().close();
    return games_testing::Events::read(dir.path() / "ev.jsonl");
  }
  int tweens() { return engine().service<engine::TweenRunner>().activeCount(); }

  engine::testing::TempDir dir;
  Manager_47* game = nullptr;
  Object* holder = nullptr;
  Object* pump = nullptr;
};

TEST_P(Balloon, EachTapPumpsItUpAndItsFaceFollowsTheCount) {
  EXPECT_EQ(faceShown(), 0);
  EXPECT_NEAR(scale(), Manager_47::ScaleFor(0), 1e-3f);
  struct Step {
    int face;
    const char* voice;  // on the main source from this tap on; null: none yet
  };
  const Step steps[] = {{0, nullptr},      {0, nullptr},      {0, nullptr},      {1, "Audio/47/2"},
                        {1, "Audio/47/2"}, {1, "Audio/47/2"}, {2, "Audio/47/3"}, {3, "Audio/47/4"}};
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    const Step& s = steps[n - 1];
    tapBalloon();
    EXPECT_EQ(game->clicknumber, n);
    EXPECT_EQ(faceShown(), s.face);
    if (s.voice) {
      ASSERT_NE(audio().Audio(), nullptr);
      EXPECT_EQ(audio().Audio()->path(), s.voice);
    }
    runFor(Manager_47::kGate + 0.05f);
    EXPECT_NEAR(scale(), Manager_47::ScaleFor(n), 1e-3f) << "grown in half a second";
  }
  EXPECT_NEAR(Manager_47::ScaleFor(1), 0.567f, 1e-3f);
  EXPECT_NEAR(Manager_47::ScaleFor(3), 0.7f, 1e-3f);
  EXPECT_NEAR(Manager_47::ScaleFor(8), 1.033f, 1e-3f);
  EXPECT_FALSE(game->iswin);
  const games_testing::Events ev = events();
  EXPECT_EQ(ev.sound(Manager_47::kPumpSound).size(), 8u);
  // Taps 4 to 6 come every 0.55 s: "always" starts the giggle only once the
  // last one has ended.
  const std::vector<double> giggles = ev.sound("Audio/47/2");
  ASSERT_FALSE(giggles.empty());
  EXPECT_LT(giggles.size(), 3u);
  const float length = engine().resources().audio("Audio/47/2")->length();
  for (size_t i = 1; i < giggles.size(); ++i)
    EXPECT_GE(giggles[i] - giggles[i - 1], length - 0.02) << "not started again while it plays";
}

TEST_P(Balloon, TapsInsideThePumpsHalfSecondAreIgnoredEntirely) {
  tapBalloon();
  const std::string state = game->anim->currentState();
  for (float t : {0.05f, 0.1f, 0.05f}) {  // all within 0.45 s of the first tap
    runFor(t);
    tapBalloon();
    tap(middle(pump));
  }
  EXPECT_EQ(game->clicknumber, 1);
  EXPECT_EQ(state, "qiqiu");
  runFor(0.2f);
  tapBalloon();
  EXPECT_EQ(game->clicknumber, 2) << "counted again once the half second is over";
  const games_testing::Events ev = events();
  EXPECT_EQ(ev.sound(Manager_47::kPumpSound).size(), 2u) << "no stroke for the ignored taps";
}

TEST_P(Balloon, ThePumpStrokesOnceATapAndComesBackUp) {
  Object* handle = game->anim->object();
  const float rest = handle->anchoredPosition().y;
  tap(middle(pump));
  EXPECT_EQ(game->anim->currentState(), "qiqiu");
  runFor(0.12f);
  EXPECT_LT(handle->anchoredPosition().y, rest - 50) << "pushed down";
  runFor(0.4f);
  EXPECT_NEAR(handle->anchoredPosition().y, rest, 0.5f) << "back up";
  EXPECT_EQ(game->clicknumber, 1) << "a tap on the pump pumps the balloon too";
}

TEST_P(Balloon, ThreeTapsAndAPauseLetItFloatAwayWithOneTweenAtATime) {
  for (int i = 0; i < 3; ++i) countedTap();
  const Vec2 start = holder->anchoredPosition();
  runFor(Manager_47::kLetGoAfter - Manager_47::kGate - 0.15f);
  EXPECT_FALSE(game->flying()) << "not yet";
  runFor(0.2f);
  ASSERT_TRUE(game->flying());
  EXPECT_TRUE(game->iswin);
  EXPECT_EQ(faceShown(), 1);
  // It eases towards its point: every step shorter than the last, and the
  // count of running tweens stays where it was at the first step.
  frame();
  const int flat = tweens();
  float lastY = holder->anchoredPosition().y, lastStep = 1e9f;
  for (int i = 0; i < 120; ++i) {
    frame();
    const float y = holder->anchoredPosition().y;
    EXPECT_GT(y, lastY);
    EXPECT_LE(y - lastY, lastStep + 1e-3f);
    lastStep = y - lastY;
    lastY = y;
    ASSERT_EQ(tweens(), flat) << "frame " << i;
  }
  EXPECT_GT(lastY, start.y + 300);
  EXPECT_LT(lastY, Manager_47::kFlyTo.y);
  EXPECT_GT(holder->anchoredPosition().x, start.x) << "drifting towards its point";
  runFor(3.9f);
  Manager_47* fresh = world().findFirst<Manager_47>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, game) << "a fresh balloon 1 s + 4 s after it let go";
  EXPECT_EQ(fresh->clicknumber, 0);
}

TEST_P(Balloon, TwoTapsOrShortPausesNeverLetItGo) {
  countedTap();
  countedTap();
  runFor(8);
  EXPECT_FALSE(game->flying()) << "two taps and any wait";
  // More taps, each pause just under two seconds.
  for (int i = 0; i < 4; ++i) {
    tapBalloon();
    runFor(Manager_47::kLetGoAfter - 0.1f);
    EXPECT_FALSE(game->flying()) << "tap " << i + 3;
  }
  EXPECT_FALSE(game->iswin);
  EXPECT_EQ(game->clicknumber, 6);
}

TEST_P(Balloon, TapsWhileItFloatsAwayOnlyPump) {
  for (int i = 0; i < 3; ++i) countedTap();
  runFor(Manager_47::kLetGoAfter);
  ASSERT_TRUE(game->flying());
  const float s = scale();
  tapBalloon();
  EXPECT_EQ(game->anim->currentState(), "qiqiu") << "the stroke still plays";
  runFor(0.6f);
  tapBalloon();
  EXPECT_EQ(game->clicknumber, 3);
  EXPECT_EQ(faceShown(), 1);
  runFor(0.6f);
  EXPECT_NEAR(scale(), s, 1e-4f);
  const games_testing::Events ev = events();
  EXPECT_EQ(ev.sound(Manager_47::kPumpSound).size(), 5u);
  EXPECT_TRUE(ev.sound(Manager_47::kBurstSound).empty());
}

TEST_P(Balloon, TheNinthTapBurstsItAndAFreshOneComes) {
  for (int i = 0; i < 8; ++i) countedTap();
  tapBalloon();
  EXPECT_TRUE(game->boom->activeSelf());
  EXPECT_EQ(game->qiqiu->getComponent<engine::Image>()->color.a, 0) << "the balloon is gone";
  EXPECT_EQ(faceShown(), -1);
  for (auto& f : game->biaoqing) EXPECT_FALSE(f->activeSelf());
  EXPECT_FALSE(game->iswin) << "the ending is asked for when the burst ends";
  runFor(0.1f);
  EXPECT_LT(game->boom->localScale().x, 1) << "the burst grows";
  runFor(Manager_47::kBurstShows);
  EXPECT_FALSE(holder->activeSelf());
  EXPECT_TRUE(game->iswin);
  tapBalloon();  // on the empty sky
  EXPECT_EQ(game->clicknumber, 9);
  runFor(1 + 4.1f);
  Manager_47* fresh = world().findFirst<Manager_47>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, game);
  EXPECT_EQ(fresh->clicknumber, 0);
  EXPECT_TRUE(fresh->biaoqing[0]->activeSelf());
  const games_testing::Events ev = events();
  EXPECT_EQ(ev.sound(Manager_47::kBurstSound).size(), 1u);
  EXPECT_EQ(ev.sound("Audio/Lizi/da").size(), 1u);
}

TEST_P(Balloon, ClumsyHandsCountOneTap) {
  for (const games_testing::ClumsyHand& hand : games_testing::clumsyHands()) {
    SCOPED_TRACE(hand.name);
    if (hand.handheldOnly && desktop()) continue;
    ASSERT_NO_FATAL_FAILURE(begin());
    hand.play(engine(), middle(game->qiqiu.get()), middle(pump));
    runFor(0.6f);
    EXPECT_EQ(game->clicknumber, 1);
    EXPECT_EQ(events().sound(Manager_47::kPumpSound).size(), 1u);
  }
}

TEST_P(Balloon, TapsBesideTheBalloonAndThePumpDoNothing) {
  for (Vec2 p : {Vec2{-420, -300}, Vec2{-400, 600}, Vec2{0, -800}, Vec2{420, 300}}) tap(pixelOf(p));
  runFor(3);
  EXPECT_EQ(game->clicknumber, 0);
  EXPECT_EQ(game->anim->currentState(), "idle");
}

TEST_P(Balloon, BalloonAtItsLargestAndThePumpFitBesideTheBar) {
  for (int i = 0; i < 8; ++i) countedTap();
  games_testing::expectOnScreenBesideTheBar(engine(), {game->qiqiu.get(), pump});
  const float k = pixelsPerReferenceUnit();
  for (Object* o : {game->qiqiu.get(), pump})
    EXPECT_GE(engine::screenRectOf(engine(), *o).w, 200 * k) << o->path();
}

INSTANTIATE_TEST_SUITE_P(Screens, Balloon,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Desktop},
                                           Screen{1536, 2048, DeviceType::Handheld}));

// --- the app itself ------------------------------------------------------------------

TEST(BalloonApp, BurstsItThenLetsTheNextOneFloatAwayHeadless) {
  // The balloon's middle on a 1080 by 1920 screen is at (540, 1140), the
  // pump's at (870, 320). A tap beside it, a double tap, nine counted taps
  // to the burst; on the fresh balloon three taps and a pause.
  std::string script = "0.3 tap 150 700\n";
  float t = 0.5f;
  for (int i = 0; i < 9; ++i, t += 0.6f) {
    script += fmt::format("{:.2f} tap {}\n", t, i % 3 == 2 ? "870 320" : "540 1140");
    if (i == 0) script += "0.6 tap 540 1140\n";  // inside the half second: ignored
  }
  for (int i = 0; i < 3; ++i) script += fmt::format("{:.2f} tap 540 1140\n", 12 + i * 0.6);
  games_testing::PlayThrough play;
  games_testing::Events ev =
      play.run("47", 21, script, {"--screenshot", "4.5:" + play.file("shot.png"), "--seed", "2"});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  int loads = 0;
  for (const std::string& scene : ev.scenes()) loads += scene == "47";
  EXPECT_EQ(loads, 3) << "the start, after the burst, after the flight";
  EXPECT_EQ(ev.sound(Manager_47::kBurstSound).size(), 1u);
  EXPECT_EQ(ev.sound(Manager_47::kPumpSound).size(), 12u);
  EXPECT_EQ(ev.sound("Audio/Lizi/da").size(), 2u);
}

}  // namespace
