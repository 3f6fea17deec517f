// Scene 23 played as a child would: the first taps on a strawberry change
// its face (the last one before the run from the first three faces), the
// next sends it down, grows its legs and runs it off the screen, and taps
// while it is away do nothing; five runners come back a third of a second
// apart and can be played again; taps beside them, a second finger; and the
// scene run by the app itself, which never reloads.
#include "games/23/manager_23.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/events.h"
#include "engine/ui.h"
#include "framework/idle_hint.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

// The time from the tap that sends a strawberry off to the end of its run.
constexpr float kAway = Caomei_23::kDropSeconds + Caomei_23::kLegsSeconds + Caomei_23::kRunSeconds;

// Opens scene 23 on each screen size and gives the tests its strawberries in child order, which is
// also the order of the hint's targets. The event log is opened before the scene loads, so that it
// covers the scene from the start.
class Strawberries : public games_testing::GameFixture,
                     public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    game = open<Manager_23>("23", {.screen = GetParam(), .beforeLoad = [this] {
                                     ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                                   }});
    ASSERT_NE(game, nullptr);
    for (auto& child : game->object()->children())
      if (child->getComponent<Caomei_23>()) berries.push_back(child.get());
    // The tests send off five and index up to the fourth, so there must be more than kToReturn of
    // them.
    ASSERT_GT(berries.size(), static_cast<size_t>(Manager_23::kToReturn));
    // The counts used below, three faces and then the run, hold only for six faces.
    ASSERT_EQ(game->biaoqing.size(), 6u);
  }
  Caomei_23* caomei(Object* b) { return b->getComponent<Caomei_23>(); }
  // Read afresh for each tap, so the tap follows a strawberry that has moved.
  Vec2 at(Object* b) { return pixelOf(b->anchoredPosition()); }
  engine::Image* face(Object* b) { return b->child(1)->getComponent<engine::Image>(); }
  Object* legs(Object* b) { return b->child(0); }
  // Taps until it runs: one more than the faces it pulls.
  void sendOff(Object* b) {
    // Six faces give four taps: three faces and the one that starts the run. A strawberry already
    // tapped gets there sooner, and the taps left over are ignored.
    for (size_t i = 0; i + 2 < game->biaoqing.size(); ++i) tap(at(b));
  }
  // True only when the whole rectangle is past the left or right edge; a strawberry partly in view
  // does not count.
  bool offScreen(Object* b) {
    engine::Rect r = engine::screenRectOf(engine(), *b);
    return r.x + r.w <= 0 || r.x >= static_cast<float>(engine().screenWidth());
  }
  // Closes the log before reading it, so call it last in a test: sounds played afterwards are not
  // recorded. The prefix leaves out sounds that are not this scene's own.
  std::vector<std::string> sounds() {
    engine().events().close();
    return games_testing::Events::read(dir.path() / "ev.jsonl").soundsStarted("Audio/23/");
  }

  engine::testing::TempDir dir;
  Manager_23* game = nullptr;
  std::vector<Object*> berries;
};

TEST_P(Strawberries, ThreeFacesThenTheRunOffTheScreenAndTapsWhileAwayDoNothing) {
  Object* b = berries[1];
  const engine::Vec2 home = b->anchoredPosition();
  const auto* resting = face(b)->sprite.get();
  EXPECT_EQ(resting, game->numsprite.get());
  EXPECT_EQ(legs(b)->localScale().x, 0) << "no legs at home";
  std::vector<const engine::Sprite*> faces;
  for (auto& s : game->biaoqing) faces.push_back(s.get());
  for (int t = 1; t <= 3; ++t) {
    tap(at(b));
    EXPECT_EQ(caomei(b)->hitnumber, t);
    EXPECT_FALSE(caomei(b)->isdown);
    EXPECT_EQ(b->child(1)->getComponent<engine::Animator>()->currentState(), "caomei");
    const auto* shown = face(b)->sprite.get();
    // Taps one and two may show any of the six faces, the third only one of the first three.
    const size_t from = t == 3 ? 3 : faces.size();
    EXPECT_NE(std::find(faces.begin(), faces.begin() + static_cast<long>(from), shown),
              faces.begin() + static_cast<long>(from))
        << "tap " << t << " shows one of the first " << from << " faces";
    EXPECT_NEAR(b->child(1)->size().x, face(b)->sprite->nativeSize().x, 0.5) << "at native size";
    runFor(0.2f);
  }
  EXPECT_EQ(b->anchoredPosition(), home) << "faces only, no move yet";
  // The last face before the run, drawn many times: never past the first three.
  std::set<const engine::Sprite*> lastFaces;
  for (int i = 0; i < 40; ++i) {
    // Put back to 2, each tap is again the last one before the run. It also avoids 0, which would
    // play the face sound again and upset the sound list checked at the end.
    caomei(b)->hitnumber = 2;
    tap(at(b));
    lastFaces.insert(face(b)->sprite.get());
  }
  // With even draws, the chance that 40 of them miss one of the three faces is about 3 in ten
  // million.
  EXPECT_EQ(lastFaces.size(), 3u) << "each of the first three, and only those";
  EXPECT_EQ(lastFaces, (std::set<const engine::Sprite*>(faces.begin(), faces.begin() + 3)));

  tap(at(b));  // the fourth: off it goes
  Caomei_23* c = caomei(b);
  EXPECT_TRUE(c->isdown);
  EXPECT_EQ(legs(b)->localEuler().y, c->range == 1 ? 180.f : 0.f) << "the legs face the run";
  // Stops just after the drop, when the legs have had about a tenth of their half second and are
  // still well under 0.3.
  runFor(Caomei_23::kDropSeconds + 0.05f);
  const float ground = b->parent()->size().y / -5;
  EXPECT_NEAR(b->anchoredPosition().y, ground, 0.5)
      << "down a fifth of the screen below the middle";
  EXPECT_NEAR(b->anchoredPosition().x, home.x, 0.5);
  EXPECT_LT(legs(b)->localScale().x, 0.3f) << "the legs grow after the drop";
  // This takes the clock just past the end of the growth, so the run and the leg pictures have
  // begun.
  runFor(Caomei_23::kLegsSeconds);
  EXPECT_NEAR(legs(b)->localScale().x, 1, 0.01);
  EXPECT_TRUE(c->change);
  std::set<const engine::Sprite*> steps;
  // Samples lie one picture's time apart, so neighbouring ones should differ. The six take about
  // 0.6 s, well inside the 2 s run.
  for (int i = 0; i < 6; ++i) {
    steps.insert(legs(b)->getComponent<engine::Image>()->sprite.get());
    runFor(Caomei_23::kStep);
  }
  EXPECT_EQ(steps, (std::set<const engine::Sprite*>{c->tui1.get(), c->tui2.get()}))
      << "the legs take turns";
  tap(at(b));  // a tap on the runner
  // The tap that starts the run is not counted, so the number stays at 3 until the strawberry is
  // home.
  EXPECT_EQ(c->hitnumber, 3);
  runFor(Caomei_23::kRunSeconds);
  EXPECT_NEAR(b->anchoredPosition().x, home.x + (c->range == 1 ? -1080 : 1080), 0.5);
  EXPECT_TRUE(offScreen(b)) << "gone from the screen";
  EXPECT_FALSE(c->change);
  // One runner is fewer than kToReturn, so the list is not emptied and can be looked at.
  ASSERT_EQ(game->caomeis.size(), 1u);
  EXPECT_EQ(game->caomeis[0].get(), c);
  tap(pixelOf(b->anchoredPosition()));
  EXPECT_EQ(c->hitnumber, 3);
  EXPECT_EQ(sounds(), (std::vector<std::string>{Caomei_23::kFaceSound, Caomei_23::kRunSound}))
      << "a giggle at the first face, a patter at the run";
}

TEST_P(Strawberries, TheFifthRunnerBringsAllFiveBackAThirdOfASecondApart) {
  for (size_t i = 0; i < 5; ++i) sendOff(berries[i]);
  // kAway is 3.25 s, counted from a strawberry's last tap. Stopping 0.2 s short leaves the fifth
  // still running, so the frames that follow can catch the order of arrival.
  runFor(kAway - 0.2f);
  ASSERT_LT(game->caomeis.size(), 5u);
  std::vector<Caomei_23*> order;
  for (int f = 0; f < 60 && order.size() < 5; ++f) {
    // Notes each runner as it appears, because the list is emptied once the fifth arrives and the
    // order could not be read afterwards.
    for (auto& r : game->caomeis)
      if (std::find(order.begin(), order.end(), r.get()) == order.end()) order.push_back(r.get());
    // An empty list means the comeback only if four runners have been seen; before that it may
    // just not have filled yet. The fifth can join and be cleared within one frame, so it is added
    // as the one not yet noted.
    if (!game->caomeis.empty() || order.size() < 4) {
      frame();
      continue;
    }
    // Emptied: the fifth got away and brought the others back with it.
    for (size_t i = 0; i < 5; ++i)
      if (std::find(order.begin(), order.end(), caomei(berries[i])) == order.end())
        order.push_back(caomei(berries[i]));
  }
  ASSERT_EQ(order.size(), 5u);
  ASSERT_TRUE(game->caomeis.empty());
  // reback moves a strawberry home at once and then grows it, so being in place shows that its
  // comeback has begun, not that it is over.
  auto isHome = [](Caomei_23* c) {
    return c->object()->anchoredPosition() == engine::Vec2{c->mypos.x, c->mypos.y};
  };
  for (size_t k = 0; k < 5; ++k) {
    // The first wait is half a gap, which puts every check midway between two comebacks: runner k
    // starts at k/3 s and is looked at 1/6 s later, before its half second of growth is over.
    runFor(k == 0 ? Manager_23::kReturnGap / 2 : Manager_23::kReturnGap);
    for (size_t j = 0; j < 5; ++j)
      EXPECT_EQ(isHome(order[j]), j <= k) << "runner " << j << " after " << k << " gaps";
    EXPECT_TRUE(order[k]->isdown) << "still growing back";
  }
  // The last check is at 1.5 s and the fifth runner is full size at about 1.83 s, so half a second
  // more covers all five.
  runFor(Caomei_23::kGrowSeconds);
  for (Caomei_23* c : order) {
    EXPECT_FALSE(c->isdown);
    EXPECT_EQ(c->hitnumber, 0);
    EXPECT_NEAR(c->object()->localScale().x, 1, 0.01);
    EXPECT_EQ(legs(c->object())->localScale().x, 0);
    EXPECT_EQ(face(c->object())->sprite.get(), game->numsprite.get());
  }
  tap(at(order[0]->object()));
  EXPECT_EQ(order[0]->hitnumber, 1) << "playable again";
  runFor(6);
  EXPECT_EQ(world().findFirst<Manager_23>(), game) << "the scene goes on, no reload";
  EXPECT_EQ(engine().scenes().activeName(), "23");
}

TEST_P(Strawberries, MashingTapsBesideThemAndASecondFingerPlayOnlyWhatIsTapped) {
  tap(pixelOf((berries[0]->anchoredPosition() + berries[1]->anchoredPosition()) * 0.5f));
  tap(pixelOf({0, -860}));
  for (Object* b : berries) EXPECT_EQ(caomei(b)->hitnumber, 0) << b->path();
  // Three taps pull faces, the fourth starts the run and the other eight change nothing.
  for (int i = 0; i < 12; ++i) tap(at(berries[2]));  // mashing
  EXPECT_TRUE(caomei(berries[2])->isdown);
  EXPECT_EQ(caomei(berries[2])->hitnumber, 3);
  // The rest needs two touches, which the desktop screen does not play.
  if (desktop()) return;
  engine().input().touchDown(0, at(berries[0]));
  frame();
  engine().input().touchDown(1, at(berries[3]));
  frame();
  engine().input().touchUp(1, at(berries[3]));
  // The first finger lifts last, so its tap has to survive another finger coming and going.
  engine().input().touchUp(0, at(berries[0]));
  frame();
  EXPECT_EQ(caomei(berries[0])->hitnumber, 1);
  EXPECT_EQ(caomei(berries[3])->hitnumber, 0) << "the second finger is not the pointer";
}

TEST_P(Strawberries, TheHintShowsTheFirstStrawberryAtHome) {
  auto* hint = world().findFirst<IdleHint>();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->liveTarget(), berries[0]);
  tap(at(berries[0]));
  EXPECT_EQ(hint->liveTarget(), berries[0]) << "a face, still at home";
  // One face is already used, so the third of these four taps sends it off. The hint moves on at
  // that tap, since isdown is set before the drop begins.
  sendOff(berries[0]);
  EXPECT_EQ(hint->liveTarget(), berries[1]);
}

TEST_P(Strawberries, TheyFitBesideTheBarAndEveryRunEndsOffTheScreen) {
  games_testing::expectOnScreenBesideTheBar(engine(), berries);
  for (Object* b : berries) {
    EXPECT_GE(b->size().x, 200) << b->path();
    EXPECT_GE(b->size().y, 200) << b->path();
  }
  // Not enough to bring them back: every one of these stays away.
  for (size_t i = 0; i + 1 < static_cast<size_t>(Manager_23::kToReturn); ++i) sendOff(berries[i]);
  runFor(kAway + 0.2f);
  for (size_t i = 0; i + 1 < static_cast<size_t>(Manager_23::kToReturn); ++i)
    EXPECT_TRUE(offScreen(berries[i])) << berries[i]->path() << " is out of sight";
}

// The two phone screens differ in height, which moves the ground line; the desktop one leaves out
// the two-finger part.
INSTANTIATE_TEST_SUITE_P(Screens, Strawberries,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Desktop}));

// --- the app itself ------------------------------------------------------------------

TEST(StrawberriesApp, FiveRunOffAndComeBackWithoutAReloadHeadless) {
  games_testing::PlayThrough play;
  // 1080 by 1920: the centre at (540, 960); five strawberries tapped four
  // times each, one twice more while it runs, and a press on the grass
  // that drags away.
  std::string script = "0.3 down 540 100\n0.4 move 900 300\n0.5 up 900 300\n";
  // Taps are 0.15 s apart, so strawberry i gets its fourth at 1.25 + 0.6 i seconds: the first at
  // 1.25, the fifth at 3.65.
  float t = 0.8f;
  const int xs[5] = {-230, 0, 230, -230, 0};
  const int ys[5] = {470, 470, 470, 130, 130};
  for (int i = 0; i < 5; ++i)
    for (int k = 0; k < 4; ++k) {
      script += fmt::format("{:.2f} tap {} {}\n", t, 540 + xs[i], 960 + ys[i]);
      t += 0.15f;
    }
  // At 3.8 s, 0.15 s after the fifth was sent off; it must not add a sixth face sound.
  script += fmt::format("{:.2f} tap {} {}\n", t, 540 + xs[4], 960 + ys[4]);
  games_testing::Events ev =
      play.run("23", t + 6, script, {"--screenshot", "3.5:" + play.file("shot.png")});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  EXPECT_EQ(ev.sound(Caomei_23::kFaceSound).size(), 5u) << "a giggle at each first face";
  EXPECT_EQ(ev.sound(Caomei_23::kRunSound).size(), 5u) << "a patter at each run";
  EXPECT_EQ(ev.scenes(), std::vector<std::string>{"23"}) << "no reload";
  // The first and the last to come back, with delays of 0 and 4/3 s.
  for (int i : {0, 4}) {
    const engine::Vec2 end = play.dumpedPosition(fmt::format("Canvas/Game/caomei{}", i + 1));
    EXPECT_NEAR(end.x, xs[i], 0.5) << "back home at the end, strawberry " << i + 1;
    EXPECT_NEAR(end.y, ys[i], 0.5) << "back home at the end, strawberry " << i + 1;
  }
}

}  // namespace
