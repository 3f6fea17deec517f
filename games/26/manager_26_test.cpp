// Scene 26 played as a child would: a plate slid through the water until it
// is clean, at most one scrub step a frame and none for a plate held still,
// the water jumping between its two heights, the clean plate out of reach
// until it has left, and the two plates taking turns. Also the app itself.
#include "games/26/manager_26.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/testing/run_playroom.h"
#include "engine/audio.h"
#include "engine/render.h"
#include "engine/scene_io.h"
#include "framework/audio_manager.h"
#include "framework/get_hand.h"
#include "framework/testing/scene_fixture.h"
#include "games/testing/drag_check.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::SceneFixture;
using framework_testing::Screen;

class WashThePlates : public games_testing::GameFixture,
                      public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    // Games are reached through the title, which makes the sound service.
    game = open<Manager_26>("26", GetParam());
    ASSERT_NE(game, nullptr);
    first = world().find("Canvas")->findPath("Game/panzi1");
    second = world().find("Canvas")->findPath("Game/panzi2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(game->next.get(), second);
    water = game->water.get();
    ASSERT_NE(water, nullptr);
  }
  Panzi_26* plate(Object* o) const { return o->getComponent<Panzi_26>(); }
  float dirt(Object* o) const { return plate(o)->wuzi->color.a; }

  // The finger, in reference units from the screen centre.
  void down(Vec2 p) {
    hand = p;
    press(pixelOf(p));
    frame();
  }
  void to(Vec2 p) {
    hand = p;
    moveTo(pixelOf(p));
    frame();
  }
  void up() {
    release(pixelOf(hand));
    frame();
  }
  // Rubs the held plate right and left by `step` a frame until it is clean
  // or `frames` have passed.
  void scrub(Object* o, int frames, float step = 40) {
    for (int i = 0; i < frames && plate(o)->index < Panzi_26::kCleanSteps; ++i)
      to(hand + Vec2{(i / 4) % 2 ? -step : step, 0});
  }

  Manager_26* game = nullptr;
  Object* first = nullptr;
  Object* second = nullptr;
  Object* water = nullptr;
  Vec2 hand;
};

TEST_P(WashThePlates, WaterLoopsForTheWholeScene) {
  AudioManager* audio = AudioManager::Main();
  EXPECT_TRUE(audio->loop);
  ASSERT_NE(audio->loopaudio, nullptr);
  EXPECT_EQ(audio->loopaudio->path(), Manager_26::kWaterSound);
  runFor(audio->loopaudio->length() + 0.5f);
  EXPECT_TRUE(audio->audio->isPlaying()) << "started again when it ran out";
  EXPECT_EQ(audio->Audio()->path(), Manager_26::kWaterSound);
}

struct RubCase {
  const char* what;
  float perFrame;  // sideways movement each frame
  int frames;
  int steps;  // scrub steps expected
};

TEST_P(WashThePlates, AtMostOneScrubStepAFrameAndOnlyForARealMove) {
  const RubCase cases[] = {
      {"held still", 0, 20, 0},
      {"creeping 0.6 a frame: a step every other frame", 0.6f, 20, 10},
      {"rubbing hard: still one step a frame", 50, 8, 8},
  };
  for (const RubCase& c : cases) {
    Panzi_26* p = plate(first);
    int before = p->index;
    Vec2 start = first->anchoredPosition();
    down(start);
    for (int i = 0; i < c.frames; ++i) to(hand + Vec2{(i / 4) % 2 ? -c.perFrame : c.perFrame, 0});
    EXPECT_EQ(p->index - before, c.steps) << c.what;
    EXPECT_NEAR(dirt(first), 1 - p->index / 255.f, 1e-4) << c.what;
    up();
    EXPECT_FALSE(p->isopen) << c.what;
  }
}

TEST_P(WashThePlates, PlateMovesSidewaysOnlyAndTheWaterJumps) {
  EXPECT_EQ(water->anchoredPosition(), Manager_26::kWaterDown) << "not touched yet";
  down({0, 0});
  EXPECT_EQ(water->anchoredPosition(), Manager_26::kWaterUp);
  to({-100, 300});
  EXPECT_FLOAT_EQ(first->anchoredPosition().y, 0);
  EXPECT_NEAR(first->anchoredPosition().x, -100, 0.01);
  to({-240, -400});  // the zone's edge is outside it
  EXPECT_FLOAT_EQ(first->anchoredPosition().y, 0);
  EXPECT_EQ(water->anchoredPosition(), Manager_26::kWaterDown) << "dropped at once";
  to({-239, 200});
  EXPECT_EQ(water->anchoredPosition(), Manager_26::kWaterUp) << "raised at once";
  // Far to the right the plate stops with its rim at the screen's edge; on
  // a narrow screen that is still inside the zone.
  to({900, 0});
  runFor(0.5f);  // held there until the squash of the pick-up has sprung back
  engine::Rect rim = engine::screenRectOf(engine(), *first);
  EXPECT_NEAR(rim.x + rim.w, engine().screenWidth(), 0.5f);
  const float furthest = first->anchoredPosition().x;
  EXPECT_EQ(water->anchoredPosition(),
            furthest >= Panzi_26::kZoneRight ? Manager_26::kWaterDown : Manager_26::kWaterUp);
  const float inside = std::min(299.f, furthest - 1);
  to({inside, 0});
  EXPECT_EQ(water->anchoredPosition(), Manager_26::kWaterUp);
  up();
  EXPECT_NEAR(first->anchoredPosition().x, inside, 0.01) << "stays where it was let go";
}

TEST_P(WashThePlates, CleanPlateIsOutOfReachUntilItHasLeftAndThePlatesTakeTurns) {
  Object* front = first;
  Object* waiting = second;
  for (int turn = 0; turn < 3; ++turn) {
    SCOPED_TRACE(fmt::format("turn {}", turn));
    ASSERT_EQ(game->next.get(), waiting);
    down(front->anchoredPosition());
    scrub(front, 400);
    ASSERT_EQ(plate(front)->index, Panzi_26::kCleanSteps);
    EXPECT_FLOAT_EQ(dirt(front), 0);
    EXPECT_FALSE(plate(front)->isopen) << "the drag ended with the last rub";
    EXPECT_FALSE(game->move);
    EXPECT_EQ(game->r.get(), front);
    float x = front->anchoredPosition().x;
    // The finger still moves: the clean plate does not follow, nor can it be caught again.
    to(hand + Vec2{80, 0});
    up();
    down(front->anchoredPosition());
    to(hand + Vec2{60, 0});
    EXPECT_FLOAT_EQ(front->anchoredPosition().x, x);
    EXPECT_FALSE(plate(front)->isopen);
    up();

    runFor(5.0f);  // the change: out to the right, the other one in
    EXPECT_EQ(water->anchoredPosition(), Manager_26::kWaterDown);
    EXPECT_EQ(plate(waiting)->index, 0);
    EXPECT_FLOAT_EQ(dirt(waiting), 1) << "the new plate is fully dirty";
    EXPECT_TRUE(plate(waiting)->iskey);
    // While it slides out the clean plate still cannot be touched.
    down(front->anchoredPosition());
    EXPECT_FALSE(plate(front)->isopen);
    up();
    runFor(1.1f);
    EXPECT_NEAR(front->anchoredPosition().x, 1500, 0.01);
    EXPECT_NEAR(waiting->anchoredPosition().x, 0, 0.01);
    EXPECT_EQ(game->next.get(), front) << "the clean plate waits for its next turn";
    EXPECT_TRUE(front->getComponent<GetClick>()->enabled()) << "touchable again once it left";
    EXPECT_TRUE(front->getComponent<GetMoveToPos>()->enabled());
    std::swap(front, waiting);
  }
}

TEST_P(WashThePlates, EverythingFitsOnTheScreenBesideTheBar) {
  games_testing::expectOnScreenBesideTheBar(engine(),
                                            {first, world().find("Canvas")->findChild("sink")});
}

// --- edges, corners and cancelled touches ---------------------------------------

TEST_P(WashThePlates, APlateLetGoAtAnyEdgeStaysInReachAndStillGetsClean) {
  for (const auto& edge : games_testing::screenEdges()) {
    games_testing::dropAtEdge(engine(), *first, edge);
    EXPECT_FLOAT_EQ(first->anchoredPosition().y, 0) << edge.name << ": sideways only";
    EXPECT_FALSE(plate(first)->isopen) << edge.name;
    games_testing::expectReachable(engine(), *first, edge.name);
  }
  // Taken from where it was left to the middle of the sink and scrubbed
  // clean, and the next plate comes in.
  down(first->anchoredPosition());
  to({0, 0});
  scrub(first, 600);
  ASSERT_EQ(plate(first)->index, Panzi_26::kCleanSteps);
  up();
  runFor(6.2f);
  EXPECT_NEAR(first->anchoredPosition().x, 1500, 0.01);
  EXPECT_NEAR(second->anchoredPosition().x, 0, 0.01);
}

TEST_P(WashThePlates, ACancelledTouchLetsThePlateGo) {
  if (desktop()) GTEST_SKIP() << "a mouse is never cancelled";
  down({0, 0});
  to({120, 0});
  ASSERT_TRUE(plate(first)->isopen);
  engine().input().touchCancel(0, pixelOf(hand));
  frame();
  EXPECT_FALSE(game->move);
  EXPECT_FALSE(plate(first)->isopen) << "let go as at a release";
  const float x = first->anchoredPosition().x;
  down({-300, -700});
  to({-200, -700});
  EXPECT_FLOAT_EQ(first->anchoredPosition().x, x) << "the next press elsewhere does not move it";
  up();
}

INSTANTIATE_TEST_SUITE_P(Screens, WashThePlates,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Desktop},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1440, 1920, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Desktop}));

// --- the app itself ------------------------------------------------------------------

TEST(WashThePlatesApp, CleansAPlateAndBringsTheNextHeadless) {
  games_testing::PlayThrough play;
  // Hold the plate and rub it left and right every frame for 6 s (each move
  // half a frame after a frame's time, so each falls in a frame of its own).
  std::string script = "0.30 down 540 960\n";
  double t = 0.30;
  for (int i = 1; i <= 360; ++i) {
    t = 0.30 + (i + 0.5) / 60;
    script += fmt::format("{:.4f} move {} 960\n", t, i % 2 ? 520 : 560);
  }
  script += fmt::format("{:.4f} up 540 960\n", t + 0.05f);
  games_testing::Events ev =
      play.run("26", 14, script, {"--screenshot", "2.5:" + play.file("shot.png")});
  // Started straight in the game, the run still has its sound service.
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  auto dump = play.dump();
  std::map<std::string, float> x;
  for (auto& root : dump["objects"])
    for (auto& o : root["children"])
      if (o["name"] == "Game")
        for (auto& p : o["children"]) x[p["name"]] = p["anchoredPosition"][0].get<float>();
  EXPECT_NEAR(x["panzi1"], 1500, 0.5) << "the clean plate left";
  EXPECT_NEAR(x["panzi2"], 0, 0.5) << "the next one came in";
}

}  // namespace
