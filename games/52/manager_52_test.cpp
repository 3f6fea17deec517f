// Scene 52 played as a child would: balloons that keep coming with names of
// their own, a pop and a double tap, taps on the sky, balloons that leave
// the screen, ten minutes of balloons, and the scene run by the app.
#include "games/52/manager_52.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/testing/temp_dir.h"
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

// The tests open scene 52, let game time run or tap at balloon centres, and check which balloons
// live, rise or have popped. begin() loads the scene with a fresh event log; SetUp calls it once
// and a test may call it again to start over. live() and centre() supply the balloons and the
// points to tap, and pops() counts the sounds at the end. Balloons destroy themselves, so tests
// hold a Ref wherever one may vanish. The last test runs the app from a script and counts the
// balloons in its dump.
class Balloons : public games_testing::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  // A failed ASSERT in begin() leaves just begin(), so the wrapper is needed to stop the caller as
  // well.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(begin()); }
  // Opens the scene afresh, with a new events file.
  void begin() {
    game = open<Manager_52>("52", {.screen = GetParam(), .beforeLoad = [this] {
                                     ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                                   }});
    ASSERT_NE(game, nullptr);
  }
  std::vector<Object*> live() const {
    std::vector<Object*> out;
    // Destroyed balloons can still be in the child list and are left out. Popped ones still count
    // until they are destroyed.
    for (const auto& c : game->object()->children())
      if (!c->destroyed() && c->getComponent<Qiqiu_52>()) out.push_back(c.get());
    return out;
  }
  Vec2 centre(Object* o) {
    engine::Rect r = engine::screenRectOf(engine(), *o);
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  // Pop sounds so far; the events file closes, so read it once, at the end.
  int pops() {
    engine().events().close();
    return static_cast<int>(
        games_testing::Events::read(dir.path() / "ev.jsonl").soundsStarted("Audio/52/").size());
  }

  engine::testing::TempDir dir;
  Manager_52* game = nullptr;
};

TEST_P(Balloons, ANewBalloonEveryHalfSecondStartsBelowTheScreenWithANameOfItsOwn) {
  EXPECT_EQ(live().size(), 3u) << "the three of the scene rise from where they are";
  for (Object* b : live()) EXPECT_TRUE(b->getComponent<Qiqiu_52>()->t.isPlaying()) << b->name();
  std::set<std::string> names;
  float last = 0;
  for (int i = 1; i <= 6; ++i) {
    while (game->num < i) frame();
    // Exactly i, so no frame made two balloons at once.
    ASSERT_EQ(game->num, i);
    const float t = world().time().time;
    // The first balloon has no earlier one to be measured against.
    if (i > 1) {
      // A balloon is made on the first frame at or after its due time, so the gap runs from 0.5 s
      // to one frame more.
      EXPECT_GE(t - last, Manager_52::kEvery - 1e-3f);
      EXPECT_LE(t - last, Manager_52::kEvery + kFrame + 1e-3f);
    }
    last = t;
    Object* newest = game->object()->children().back().get();
    EXPECT_TRUE(newest->name().ends_with(std::to_string(i))) << newest->name();
    EXPECT_TRUE(names.insert(newest->name()).second) << newest->name();
    const Vec2 p = newest->anchoredPosition();
    // The fastest rise is 300 units a second, so 20 units allow for roughly 0.07 s of movement
    // since it was made.
    EXPECT_NEAR(p.y, Qiqiu_52::kStartY, 20) << "just made, below the screen";
    EXPECT_GE(p.x, -540);
    EXPECT_LT(p.x, 540);
    // The rise keeps x unchanged, so the whole number drawn in SetPos must still be there.
    EXPECT_EQ(p.x, std::floor(p.x)) << "a whole number";
  }
}

TEST_P(Balloons, ATapPopsABalloonOnceAndItStopsAtOnce) {
  Object* b = world().find("Canvas/Game/qiqiu_b");
  ASSERT_NE(b, nullptr);
  // The Ref turns false once the balloon is destroyed; b and q must not be used after that.
  engine::Ref<Object> ref(b);
  auto* q = b->getComponent<Qiqiu_52>();
  tap(centre(b));
  tap(centre(b));  // a quick second tap on the popped balloon
  EXPECT_TRUE(q->isboom);
  EXPECT_FALSE(q->t.isPlaying());
  const Vec2 at = b->anchoredPosition();
  EXPECT_EQ(b->getComponent<engine::Image>()->color.a, 0);
  ASSERT_NE(b->child(0), nullptr);
  EXPECT_TRUE(b->child(0)->activeSelf()) << "the burst shows";
  runFor(0.3f);
  EXPECT_EQ(b->anchoredPosition().y, at.y) << "a popped balloon rises no more";
  // The two waits make 0.55 s, just past kPopLife of 0.5 s, while the first ends early enough for
  // b to be read.
  runFor(0.25f);
  EXPECT_FALSE(ref) << "gone half a second after the pop";
  EXPECT_EQ(pops(), 1);
}

TEST_P(Balloons, ClumsyHandsPopOnlyTheBalloonFirstPressed) {
  for (const games_testing::ClumsyHand& hand : games_testing::clumsyHands()) {
    SCOPED_TRACE(hand.name);
    if (hand.handheldOnly && desktop()) continue;
    // Reopened for each hand, so both balloons are whole and the new log holds this hand's pops
    // alone.
    ASSERT_NO_FATAL_FAILURE(begin());
    Object* a = world().find("Canvas/Game/qiqiu_a");
    Object* b = world().find("Canvas/Game/qiqiu_b");
    ASSERT_TRUE(a && b);
    // A long press can outlast the popped balloon, so a missing first balloon counts as popped
    // below. The second must still exist.
    engine::Ref<Qiqiu_52> qa(a->getComponent<Qiqiu_52>());
    engine::Ref<Qiqiu_52> qb(b->getComponent<Qiqiu_52>());
    hand.play(engine(), centre(a), centre(b));
    EXPECT_TRUE(!qa || qa->isboom) << "popped (and gone after a long press)";
    ASSERT_TRUE(qb);
    EXPECT_FALSE(qb->isboom);
    EXPECT_TRUE(qb->t.isPlaying()) << "the other rises on";
    EXPECT_EQ(pops(), 1);
  }
}

TEST_P(Balloons, TapsOnTheSkyPopNothing) {
  // The points are in layout units, which pixelOf turns into screen pixels for the tap.
  for (Vec2 p : {Vec2{480, 850}, Vec2{-480, 600}, Vec2{500, -900}}) tap(pixelOf(p));
  for (Object* b : live()) EXPECT_FALSE(b->getComponent<Qiqiu_52>()->isboom) << b->name();
  EXPECT_EQ(pops(), 0);
}

TEST_P(Balloons, MashingPopsEachBalloonOnce) {
  std::vector<Object*> three = live();
  for (int round = 0; round < 4; ++round)
    for (Object* b : three)
      if (!b->destroyed()) tap(centre(b));
  // Repeated taps on a popped balloon end at the isboom check in Boom(), before any sound starts.
  EXPECT_EQ(pops(), 3);
}

TEST_P(Balloons, ABalloonAboveTheScreenGoesEvenWhenItsRiseStopped) {
  Object* b = world().find("Canvas/Game/qiqiu_a");
  engine::Ref<Object> ref(b);
  // With the rise killed, its completion cannot remove the balloon, and 1400 is short of kEndY.
  // That leaves the screen check in update() to do it.
  b->getComponent<Qiqiu_52>()->t.kill();
  b->setAnchoredPosition({0, 1400});
  frame();
  frame();
  EXPECT_FALSE(ref) << "left the screen, so it goes";
}

TEST_P(Balloons, TenMinutesKeepTheNamesApartAndTheSkyBounded) {
  size_t most = 0;
  // Ten minutes of game time in frames of a tenth of a second.
  for (int step = 0; world().time().time < 600; ++step) {
    engine().frame(0.1f);
    // Ten frames of 0.1 s make one sample per second of game time.
    if (step % 10) continue;
    std::set<std::string> names;
    std::vector<Object*> now = live();
    for (Object* b : now) EXPECT_TRUE(names.insert(b->name()).second) << b->name();
    most = std::max(most, now.size());
  }
  // With frames of 0.1 s a balloon due after 0.5 s may slip to 0.6 s, and 600 / 0.6 gives 1000.
  EXPECT_GE(game->num, 1000) << "a balloon every half second (and a frame)";
  // A rise is 24 s at most, so no more than 48 balloons plus one are ever out.
  EXPECT_LE(most, 49u);
  EXPECT_GE(most, 15u);
}

TEST_P(Balloons, BalloonsAreBigAndTheFirstOnesClearOfTheBar) {
  // Read straight after loading, so the list holds the balloons placed in the scene, before new
  // ones start below the screen.
  games_testing::expectOnScreenBesideTheBar(engine(), live());
  const float k = pixelsPerReferenceUnit();
  for (Object* b : live()) EXPECT_GE(engine::screenRectOf(engine(), *b).w, 200 * k) << b->path();
}

INSTANTIATE_TEST_SUITE_P(Screens, Balloons,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Desktop},
                                           Screen{1536, 2048, DeviceType::Handheld}));

// --- the app itself ------------------------------------------------------------------

TEST(BalloonsApp, PopsTheFirstBalloonsAndKeepsRisingHeadless) {
  // The three balloons of the scene, tapped as they start to rise, then a
  // child tapping about the sky.
  std::string script = "0.30 tap 260 710\n0.45 tap 800 915\n0.60 tap 560 320\n";
  // The remainders scatter the taps over x 150 to 949 and y 200 to 1699. For i = 3, 1011 % 800
  // gives x 361 and 1623 % 1500 gives y 323, at 1.90 s.
  for (int i = 0; i < 30; ++i)
    script += fmt::format("{:.2f} tap {} {}\n", 1.0 + i * 0.3, 150 + (i * 337) % 800,
                          200 + (i * 541) % 1500);
  games_testing::PlayThrough play;
  // The fixed seed makes the random kinds, places and speeds repeatable.
  games_testing::Events ev =
      play.run("52", 14, script, {"--seed", "4", "--screenshot", "6:" + play.file("shot.png")});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  EXPECT_GE(ev.soundsStarted("Audio/52/").size(), 3u);
  // The balloons at the end: distinct names, and about as many as 14 s allow.
  std::set<std::string> names;
  int balloons = 0;
  const nlohmann::json d = play.dump();
  // A list of pending nodes walks the tree without recursion; the order does not matter for
  // counting. The pointers lead into d, which must stay alive.
  std::vector<const nlohmann::json*> todo;
  for (const nlohmann::json& o : d["objects"]) todo.push_back(&o);
  while (!todo.empty()) {
    const nlohmann::json& o = *todo.back();
    todo.pop_back();
    const std::string path = o.value("path", "");
    // "Canvas/Game/" is 12 characters long, so a further slash from there on marks something
    // inside a balloon, such as its burst, which is not counted.
    if (path.starts_with("Canvas/Game/qiqiu") && path.find('/', 12) == std::string::npos) {
      ++balloons;
      EXPECT_TRUE(names.insert(o.value("name", "")).second) << o.value("name", "");
    }
    if (o.contains("children"))
      for (const nlohmann::json& c : o["children"]) todo.push_back(&c);
  }
  EXPECT_GE(balloons, 10);
  // At most 28 balloons come in 14 s at one per half second; the scene's three are made up for by
  // the three pops expected above.
  EXPECT_LE(balloons, 28);
}

}  // namespace
