// Scene 55 played as a child would: happy taps, the timing of a quick run
// that throws food to a side, the head grabbed, startled once per grab and
// put back, let go past every edge or cancelled, clumsy hands, and the
// scene run by the app.
#include "games/55/manager_55.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/testing/temp_dir.h"
#include "framework/audio_manager.h"
#include "framework/get_hand.h"
#include "framework/testing/scene_fixture.h"
#include "games/testing/clumsy_hands.h"
#include "games/testing/drag_check.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using framework_testing::Screen;

class Pudding : public games_testing::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(begin()); }
  // Opens the scene afresh, with a new events file.
  void begin() {
    game = open<Manager_55>("55", {.screen = GetParam(), .beforeLoad = [this] {
                                     ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                                   }});
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->buding && game->head && game->canvas);
    ASSERT_EQ(game->biaoqing.size(), 4u);
    ASSERT_EQ(game->foods.size(), 4u);
    body = game->buding.get();
    head = game->head.get();
  }
  Vec2 middle(Object* o) { return games_testing::middleOf(engine(), *o); }
  // A point of the body below its head.
  Vec2 onBody() {
    engine::Rect r = engine::screenRectOf(engine(), *body);
    return {r.x + r.w / 2, r.y + r.h * 0.3f};
  }
  bool shows(FaceMode_55 f) const { return game->shows(f); }
  Object* face(FaceMode_55 f) const { return game->biaoqing[static_cast<size_t>(f)].get(); }
  // The food shown last: the one active that moved last is enough here.
  std::vector<Object*> shownFoods() const {
    std::vector<Object*> out;
    for (auto& f : game->foods)
      if (f->activeSelf()) out.push_back(f.get());
    return out;
  }
  games_testing::Events events() {
    engine().events().close();
    return games_testing::Events::read(dir.path() / "ev.jsonl");
  }

  engine::testing::TempDir dir;
  Manager_55* game = nullptr;
  Object* body = nullptr;
  Object* head = nullptr;
};

TEST_P(Pudding, ATapMakesItHappyAndWobblyThenItCalmsDown) {
  EXPECT_TRUE(shows(FaceMode_55::Num));
  EXPECT_EQ(game->v, (Vec3{0, -180, 0}));
  tap(onBody());
  EXPECT_TRUE(shows(FaceMode_55::Happy));
  EXPECT_FALSE(shows(FaceMode_55::Num));
  float most = 0;
  for (int i = 0; i < 12; ++i) {
    frame();
    most = std::max(most, std::abs(body->localScale().x - 1));
  }
  EXPECT_GT(most, 0.05f) << "the body wobbles";
  runFor(0.4f);
  EXPECT_TRUE(shows(FaceMode_55::Num)) << "calm again half a second after";
  EXPECT_NEAR(body->localScale().x, 1, 1e-3f) << "the wobble ends where it began";
  EXPECT_EQ(events().sound(Manager_55::kHappySound).size(), 1u);
}

// Taps on the body, each a gap after the one before (the first after the
// scene's start): 'H' happy, 'E' eats and throws, '-' ignored (inside the
// half second after a counted tap).
struct TapRun {
  const char* name;
  std::vector<float> gaps;
  std::string answers;
};

TEST_P(Pudding, QuickRunsThrowFoodFromTheirFourthTap) {
  const std::vector<TapRun> runs = {
      {"a quick run", {1.2f, 0.6f, 0.6f, 0.6f, 0.6f, 0.9f}, "HHHEEE"},
      {"a pause of a second starts a new run",
       {1.2f, 0.6f, 0.6f, 1.05f, 0.6f, 0.6f, 0.6f},
       "HHHHHHE"},
      {"taps inside the half second do not count", {1.2f, 0.3f, 0.3f, 0.6f, 0.6f, 0.6f}, "H-HHEE"},
      {"slow taps never throw", {1.2f, 1.2f, 1.2f, 1.2f, 1.2f}, "HHHHH"},
      {"the first tap of the game starts a run of its own", {0.1f, 0.6f, 0.6f, 0.6f}, "HHHE"},
  };
  for (const TapRun& run : runs) {
    SCOPED_TRACE(run.name);
    ASSERT_NO_FATAL_FAILURE(begin());  // the first gap counts from the scene's start
    for (size_t i = 0; i < run.gaps.size(); ++i) {
      SCOPED_TRACE(i);
      runFor(run.gaps[i] - 2 * kFrame);
      const int before = game->clicknumber;
      const bool wasBusy = !game->canclick;
      tap(onBody());
      switch (run.answers[i]) {
        case 'H':
          EXPECT_TRUE(shows(FaceMode_55::Happy));
          break;
        case 'E':
          EXPECT_TRUE(shows(FaceMode_55::Eat));
          EXPECT_FALSE(shownFoods().empty());
          break;
        default:
          EXPECT_TRUE(wasBusy);
          EXPECT_EQ(game->clicknumber, before) << "not counted";
      }
    }
    const games_testing::Events ev = events();
    const auto count = [&](char c) {
      return static_cast<size_t>(std::count(run.answers.begin(), run.answers.end(), c));
    };
    EXPECT_EQ(ev.sound(Manager_55::kHappySound).size(), count('H'));
    EXPECT_EQ(ev.sound(Manager_55::kEatSound).size(), count('E'));
  }
}

TEST_P(Pudding, AThrownFoodFliesOffToOneSideAndTheEatingFaceLooksThatWay) {
  std::set<bool> sides;
  for (int i = 0; i < 16 && sides.size() < 2; ++i) {
    tap(onBody());
    runFor(0.6f);
    if (game->clicknumber < Manager_55::kThrowFrom) continue;
    // The food thrown by the tap 0.6 s ago has landed.
    const Vec2 from = body->anchoredPosition();
    bool found = false;
    for (Object* f : shownFoods()) {
      const Vec2 p = f->anchoredPosition();
      if (std::abs(p.y - (from.y + Manager_55::kThrowFromBody.y)) > 0.5f) continue;
      const float off = p.x - from.x;
      if (std::abs(std::abs(off) - (Manager_55::kThrowFromBody.x + Manager_55::kThrow)) > 0.5f)
        continue;
      found = true;
      const bool left = off < 0;
      const float turn = face(FaceMode_55::Eat)->localEuler().y;
      if (sides.insert(left).second) {
        EXPECT_NEAR(turn, left ? -180 : 0, 1e-3f) << "faces its throw";
      }
    }
    EXPECT_TRUE(found) << "a food 820 to a side of the body, 100 below it";
  }
  EXPECT_EQ(sides.size(), 2u) << "both sides, in sixteen taps";
}

TEST_P(Pudding, AGrabbedHeadStartlesItOnceAndGoesBackWhenLetGo) {
  const Vec3 home = head->worldPosition();
  const engine::Rect onScreen = engine::screenRectOf(engine(), *head);
  const Vec2 grip = middle(head);
  press(grip);
  frame();
  EXPECT_TRUE(game->handtake);
  EXPECT_EQ(head->parent(), game->canvas.get()) << "lifted over everything";
  // Its middle: a piece picked up squashes about it.
  const Vec2 lifted = middle(head);
  EXPECT_NEAR(lifted.x, onScreen.center().x, 1);
  EXPECT_NEAR(lifted.y, onScreen.center().y, 1) << "where it was on screen";
  moveTo(grip + Vec2{1, 1});
  frames(3);
  EXPECT_TRUE(shows(FaceMode_55::Num)) << "a tiny move keeps it calm";
  // Pulled to the right: startled, looking at the hand.
  for (float dx : {60.f, 120.f, 200.f}) {
    moveTo(grip + Vec2{dx, 0});
    frame();
  }
  EXPECT_TRUE(shows(FaceMode_55::Jing));
  const bool right = grip.x + 200 > std::floor(engine().screenWidth() / 2.f) + 25;
  EXPECT_NEAR(face(FaceMode_55::Jing)->localEuler().y, right ? -180 : 0, 1e-3f);
  // Over to the left: it turns to look that way.
  moveTo({engine().screenWidth() * 0.2f, grip.y});
  frames(2);
  EXPECT_NEAR(face(FaceMode_55::Jing)->localEuler().y, 0, 1e-3f);
  EXPECT_TRUE(shows(FaceMode_55::Jing)) << "still startled while held";
  release({engine().screenWidth() * 0.2f, grip.y});
  frames(2);
  EXPECT_FALSE(game->handtake);
  EXPECT_EQ(head->parent(), body);
  const Vec3 back = head->worldPosition();
  EXPECT_NEAR(back.x, home.x, 0.5f);
  EXPECT_NEAR(back.y, home.y, 0.5f);
  EXPECT_TRUE(shows(FaceMode_55::Num));
  // A second grab startles again: one sound a grab.
  runFor(0.6f);
  press(middle(head));
  frame();
  moveTo(middle(head) + Vec2{0, -150});
  frames(4);
  release(middle(head));
  frames(2);
  EXPECT_EQ(events().sound(Manager_55::kStartleSound).size(), 2u);
  EXPECT_EQ(game->clicknumber, 0) << "a grab is no happy tap";
}

TEST_P(Pudding, TheLiftedHeadFollowsTheFingerWhicheverReceiverAnswersFirst) {
  // The grab's drag may begin before or after the tap receiver lifts the
  // head into its layer; put the tap receiver last to have the drag first.
  head->getComponent<GetClick>()->destroy();
  frame();
  head->addComponent<GetClick>();
  frame();
  const Vec2 grip = middle(head);
  press(grip);
  frame();
  ASSERT_TRUE(game->handtake);
  moveTo(grip + Vec2{-80, 60});
  frames(2);
  const Vec2 now = middle(head);
  EXPECT_NEAR(now.x, grip.x - 80, 2) << "no jump when it changes layers";
  EXPECT_NEAR(now.y, grip.y + 60, 2);
  release(grip + Vec2{-80, 60});
  frame();
}

TEST_P(Pudding, AHeadLetGoPastAnyEdgeOrCancelledGoesBack) {
  const Vec3 home = head->worldPosition();
  for (const games_testing::Edge& edge : games_testing::screenEdges()) {
    SCOPED_TRACE(edge.name);
    runFor(0.6f);
    games_testing::dropAtEdge(engine(), *head, edge);
    frame();
    EXPECT_EQ(head->parent(), body);
    EXPECT_NEAR(head->worldPosition().x, home.x, 0.5f);
    EXPECT_NEAR(head->worldPosition().y, home.y, 0.5f);
    games_testing::expectReachable(engine(), *head, edge.name);
  }
  if (desktop()) return;
  runFor(0.6f);
  games_testing::Finger f(engine());
  f.down(middle(head));
  f.move(middle(head) + Vec2{-200, 100});
  f.cancel(middle(head));
  f.step();
  EXPECT_FALSE(game->handtake) << "a cancelled touch lets go";
  EXPECT_EQ(head->parent(), body);
  EXPECT_NEAR(head->worldPosition().x, home.x, 0.5f);
}

TEST_P(Pudding, ClumsyHandsMakeItHappyOnce) {
  for (const games_testing::ClumsyHand& hand : games_testing::clumsyHands()) {
    SCOPED_TRACE(hand.name);
    if (hand.handheldOnly && desktop()) continue;
    ASSERT_NO_FATAL_FAILURE(begin());
    hand.play(engine(), onBody(), middle(head));
    EXPECT_FALSE(game->handtake) << "the head was not the pointer's";
    EXPECT_EQ(events().sound(Manager_55::kHappySound).size(), 1u);
  }
}

TEST_P(Pudding, TapsBesideThePuddingDoNothing) {
  for (Vec2 p : {Vec2{-450, 300}, Vec2{450, -300}, Vec2{0, 700}, Vec2{-450, -850}}) tap(pixelOf(p));
  EXPECT_TRUE(shows(FaceMode_55::Num));
  EXPECT_TRUE(game->canclick);
  EXPECT_TRUE(shownFoods().empty());
}

TEST_P(Pudding, BodyAndHeadAreBigAndClearOfTheBar) {
  games_testing::expectOnScreenBesideTheBar(engine(), {body, head});
  const float k = pixelsPerReferenceUnit();
  for (Object* o : {body, head})
    EXPECT_GE(engine::screenRectOf(engine(), *o).w, 200 * k) << o->path();
}

INSTANTIATE_TEST_SUITE_P(Screens, Pudding,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Desktop},
                                           Screen{1536, 2048, DeviceType::Handheld}));

// --- the app itself ------------------------------------------------------------------

TEST(PuddingApp, TapsThrowsAndAGrabHeadless) {
  // On a 1080 by 1920 screen the body is at (540, 470) and the head at
  // (540, 870). A tap beside, a quick run of five, then the head pulled
  // right and let go.
  std::string script = "0.3 tap 100 1500\n";
  for (int i = 0; i < 5; ++i) script += fmt::format("{:.2f} tap 540 470\n", 1.5 + i * 0.6);
  script +=
      "5.0 down 540 870\n5.1 move 600 870\n5.2 move 700 860\n5.3 move 800 850\n5.6 up 800 850\n";
  games_testing::PlayThrough play;
  games_testing::Events ev =
      play.run("55", 7, script, {"--screenshot", "5.4:" + play.file("shot.png")});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  EXPECT_EQ(ev.scenes(), std::vector<std::string>{"55"}) << "it never ends";
  EXPECT_EQ(ev.sound(Manager_55::kHappySound).size(), 3u);
  EXPECT_EQ(ev.sound(Manager_55::kEatSound).size(), 2u);
  EXPECT_EQ(ev.sound(Manager_55::kStartleSound).size(), 1u);
}

}  // namespace
