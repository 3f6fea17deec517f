// Scene 24 played as a child would: the mower held, pushed over every tuft
// and let go; its motor and its shaking start at the touch and stop at the
// release, each tuft turns into cut grass once, and the game ends in the
// frame after the last one. Also the scene run by the app itself.
#include "games/24/manager_24.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/testing/run_playroom.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/render.h"
#include "engine/scene_io.h"
#include "framework/audio_manager.h"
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

class MowTheLawn : public games_testing::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    // Games are reached through the title, which makes the sound service.
    game = open<Manager_24>("24", GetParam());
    ASSERT_NE(game, nullptr);
    mower = world().find("Canvas")->findChild("mower");
    ASSERT_NE(mower, nullptr);
    animator = mower->getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
  }
  std::vector<Object*> tufts() const {
    std::vector<Object*> out;
    for (auto& c : game->object()->children())
      if (!c->destroyed() && c->getComponent<Cao_24>()) out.push_back(c.get());
    return out;
  }
  bool motorRuns() const {
    auto* main = AudioManager::Main()->audio.get();
    return main->isPlaying() && main->clip && main->clip->path() == Manager_24::kMowerSound;
  }
  // The mower's deck sits below its middle; to run it over a tuft the hand
  // goes a little above the tuft's foot.
  Vec2 handOver(const Object* tuft) const { return tuft->anchoredPosition() + Vec2{0, 130}; }
  // Moves the held pointer to `to` in steps of at most 60 units, a frame each.
  void glide(Vec2& at, Vec2 to) {
    Vec2 d = to - at;
    int steps = std::max(1, int(std::ceil(d.length() / 60)));
    for (int i = 1; i <= steps; ++i) {
      moveTo(pixelOf(at + d * (float(i) / steps)));
      frame();
    }
    at = to;
  }

  Manager_24* game = nullptr;
  Object* mower = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_P(MowTheLawn, EveryTuftCutThenTheGameEndsTheFrameAfterTheLast) {
  const int total = game->maxnumber;
  ASSERT_EQ(total, 16);
  ASSERT_EQ(static_cast<int>(tufts().size()), total);
  EXPECT_FALSE(motorRuns());
  EXPECT_EQ(animator->currentState(), "idle");

  Vec2 hand = mower->anchoredPosition();
  press(pixelOf(hand));
  frame();
  EXPECT_TRUE(animator->getBool("b"));
  EXPECT_TRUE(motorRuns());
  frame();
  EXPECT_EQ(animator->currentState(), "mow");

  // Visit every tuft but the last; the way there may cut others too.
  // Held by handles: a cut tuft's memory goes at the end of its frame.
  std::vector<Object*> start = tufts();
  std::vector<engine::Ref<Object>> left(start.begin(), start.end());
  std::vector<Vec2> feet;
  for (Object* t : start) feet.push_back(t->anchoredPosition());
  for (size_t i = 0; i + 1 < left.size(); ++i) {
    if (!left[i]) continue;
    glide(hand, feet[i] + Vec2{0, 130});
    EXPECT_FALSE(left[i]) << "tuft " << i;
    EXPECT_EQ(game->nownumber, total - static_cast<int>(tufts().size())) << "each counted once";
  }
  EXPECT_FALSE(game->iswin);
  ASSERT_TRUE(left.back());
  // Cut grass stands where each tuft stood.
  std::vector<Vec2> cuts;
  for (auto& c : game->object()->children())
    if (!c->destroyed() && c->name() == "cao") cuts.push_back(c->anchoredPosition());
  ASSERT_EQ(cuts.size(), feet.size() - 1);
  for (size_t i = 0; i + 1 < feet.size(); ++i)
    EXPECT_TRUE(std::any_of(cuts.begin(), cuts.end(),
                            [&](Vec2 c) { return (c - feet[i]).length() < 0.5f; }))
        << "tuft " << i;

  // The last one: cut in this frame's physics, the ending the frame after.
  Vec2 last = feet.back() + Vec2{0, 130};
  glide(hand, {hand.x, last.y - 300});  // well below it, then beneath it
  glide(hand, last - Vec2{0, 300});
  ASSERT_EQ(game->nownumber, total - 1);
  moveTo(pixelOf(last));
  frame();
  EXPECT_EQ(game->nownumber, total);
  EXPECT_FALSE(game->iswin);
  frame();
  EXPECT_TRUE(game->iswin);
  EXPECT_TRUE(tufts().empty());

  // Letting go stops the motor and the shaking at once.
  release(pixelOf(last));
  frame();
  EXPECT_FALSE(animator->getBool("b"));
  EXPECT_FALSE(motorRuns());
  EXPECT_EQ(animator->currentState(), "idle");
  EXPECT_FLOAT_EQ(mower->localEuler().z, 0);

  runFor(5.1f);  // the big burst after 1 s, the reload 4 s later
  Manager_24* fresh = world().findFirst<Manager_24>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, game);
  EXPECT_EQ(fresh->maxnumber, total);
  EXPECT_EQ(fresh->nownumber, 0);
}

TEST_P(MowTheLawn, ReleaseStopsMotorAndShakeInTheSameFrame) {
  Vec2 hand = mower->anchoredPosition();
  press(pixelOf(hand));
  frame();
  EXPECT_TRUE(games_testing::soundPlaying(kPickupSound)) << "picked up";
  glide(hand, hand + Vec2{-250, 0});
  EXPECT_EQ(animator->currentState(), "mow");
  EXPECT_TRUE(motorRuns());
  release(pixelOf(hand));
  frame();
  EXPECT_FALSE(motorRuns());
  EXPECT_EQ(animator->currentState(), "idle");
  EXPECT_EQ(mower->localScale(), engine::Vec3(1, 1, 1));
  EXPECT_NEAR(mower->anchoredPosition().x, -250, 0.5) << "the mower stays where it was let go";
  EXPECT_EQ(game->nownumber, 0);
}

TEST_P(MowTheLawn, EverythingFitsOnTheScreenBesideTheBar) {
  std::vector<Object*> parts = tufts();
  parts.push_back(mower);
  games_testing::expectOnScreenBesideTheBar(engine(), parts);
}

// --- edges, corners and cancelled touches ---------------------------------------

TEST_P(MowTheLawn, TheMowerLetGoAtAnyEdgeStaysInReachAndStillMowsTheLawn) {
  for (const auto& edge : games_testing::screenEdges()) {
    games_testing::dropAtEdge(engine(), *mower, edge);
    EXPECT_FALSE(motorRuns()) << edge.name;
    games_testing::expectReachable(engine(), *mower, edge.name);
  }
  // From wherever it was left, over every tuft still standing.
  Vec2 hand = mower->anchoredPosition();
  press(pixelOf(hand));
  frame();
  std::vector<engine::Ref<Object>> left;
  for (Object* t : tufts()) left.emplace_back(t);
  for (auto& t : left)
    if (Object* tuft = t.get()) glide(hand, tuft->anchoredPosition() + Vec2{0, 130});
  frame();
  EXPECT_TRUE(tufts().empty());
  EXPECT_TRUE(game->iswin);
  release(pixelOf(hand));
  frame();
}

TEST_P(MowTheLawn, ACancelledTouchStopsTheMotorAndLeavesTheMowerAlone) {
  if (desktop()) GTEST_SKIP() << "a mouse is never cancelled";
  Vec2 hand = mower->anchoredPosition();
  press(pixelOf(hand));
  frame();
  glide(hand, hand + Vec2{-200, 100});
  ASSERT_TRUE(motorRuns());
  engine().input().touchCancel(0, pixelOf(hand));
  frame();
  EXPECT_FALSE(game->move);
  EXPECT_FALSE(motorRuns());
  EXPECT_FALSE(animator->getBool("b"));
  Vec2 at = mower->anchoredPosition();
  press(pixelOf({300, 400}));
  frame();
  moveTo(pixelOf({200, 300}));
  frame();
  EXPECT_EQ(mower->anchoredPosition(), at) << "the next press elsewhere does not move it";
  release(pixelOf({200, 300}));
  frame();
}

INSTANTIATE_TEST_SUITE_P(Screens, MowTheLawn,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Desktop},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1440, 1920, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Desktop}));

// --- a tuft touched by two colliders at once -----------------------------------------

class TuftTest : public SceneFixture {};

TEST_F(TuftTest, TwoCollidersInOneStepCutItOnce) {
  makeEngine();
  Object* canvas = makeCanvas();
  Object* holder = world().createObject("Game", canvas);
  holder->setRectLayout(engine::RectLayout{});
  auto* game = holder->addComponent<Manager_24>();
  Object* tuft = makeElement(holder, "tuft", {0, 0});
  tuft->addComponent<engine::BoxCollider2D>()->isTrigger = true;
  tuft->addComponent<Cao_24>();
  engine::Ref<Object> tuftHandle(tuft);
  std::vector<Object*> blades;
  for (float x : {-600.f, 600.f}) {
    Object* b = makeElement(canvas, "blade", {x, 0}, {80, 80});
    b->addComponent<engine::Rigidbody2D>()->bodyType = engine::BodyType2D::Kinematic;
    b->addComponent<engine::BoxCollider2D>()->size = {80, 80};
    blades.push_back(b);
  }
  frame();
  ASSERT_EQ(game->maxnumber, 1);
  for (Object* b : blades) b->setAnchoredPosition({0, 0});
  frame();
  EXPECT_EQ(game->nownumber, 1);
  EXPECT_FALSE(tuftHandle) << "cut once and gone";
}

// --- the app itself ------------------------------------------------------------------

TEST(MowTheLawnApp, MowsTheWholeLawnAndReloadsHeadless) {
  games_testing::PlayThrough play;
  // Hold the mower and sweep the lawn row by row from the bottom, in small
  // steps on a 1080x1920 screen (the hand rides 130 above the tufts' feet).
  std::string script = "0.30 down 540 180\n";
  float t = 0.35f;
  const int rows[] = {-560, -300, -40, 220};
  for (int r = 0; r < 4; ++r) {
    int y = 960 + rows[r] + 110;
    int from = r % 2 ? 980 : 100, to = r % 2 ? 100 : 980;
    for (int k = 0; k <= 22; ++k, t += 0.05f)
      script += fmt::format("{:.2f} move {} {}\n", t, from + (to - from) * k / 22, y);
  }
  script += fmt::format("{:.2f} up 540 1300\n", t + 0.1f);
  games_testing::Events ev =
      play.run("24", 12, script, {"--screenshot", "2.5:" + play.file("shot.png")});
  int loads = 0;
  for (const std::string& scene : ev.scenes()) loads += scene == "24";
  // Started straight in the game, the run still has its sound service.
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  EXPECT_EQ(loads, 2) << "the start and the reload after the last tuft";
  EXPECT_TRUE(std::filesystem::exists(play.file("shot.png")));
}

}  // namespace
