// Scene 25 played as a child would: a tapped mushroom wakes with one of its
// faces, jumps 100 up and sparkles half a second later; a second tap on it
// counts nothing; the ninth brings the fresh meadow; taps on the grass and
// a second finger; and the scene run by the app itself.
#include "games/25/manager_25.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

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

// Opens the scene on each screen size and drives it with taps and timed frames, checking the
// controller's counter and each mushroom's flag, picture and place. SetUp gathers the mushrooms in
// child order, the order HintStep counts in, so an index into the list is also a hint step. It
// also starts an event log in a temporary folder, from which the sounds are counted later.
class Mushrooms : public games_testing::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    // The log is opened before the scene loads, so that it is already recording when the scene's
    // components start.
    game = open<Manager_25>("25", {.screen = GetParam(), .beforeLoad = [this] {
                                     ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                                   }});
    ASSERT_NE(game, nullptr);
    for (auto& child : game->object()->children())
      if (child->getComponent<Mogu_25>()) mushrooms.push_back(child.get());
    ASSERT_GE(mushrooms.size(), static_cast<size_t>(Manager_25::kToWin));
  }
  Mogu_25* mogu(Object* m) { return m->getComponent<Mogu_25>(); }
  // The position is read at each call, so a tap aims at where the mushroom is now, even in
  // mid-jump.
  Vec2 at(Object* m) { return pixelOf(m->anchoredPosition()); }
  engine::Image* face(Object* m) { return m->child(0)->getComponent<engine::Image>(); }

  engine::testing::TempDir dir;
  Manager_25* game = nullptr;
  std::vector<Object*> mushrooms;
};

TEST_P(Mushrooms, ATappedMushroomWakesWithAFaceJumpsUpAndSparklesHalfASecondLater) {
  Object* m = mushrooms[4];
  const engine::Sprite* sleeping = face(m)->sprite.get();
  const float y0 = m->anchoredPosition().y;
  // Taken before the tap, because the sparkle is recognised below as one extra child of the
  // mushroom.
  const size_t children = m->childCount();
  tap(at(m));
  EXPECT_TRUE(mogu(m)->isclick);
  EXPECT_EQ(game->number, 1);
  EXPECT_EQ(mogu(m)->rect.get(), m);
  // The face is picked at random, so the test accepts whichever of the mushroom's own sprites it
  // finds, as long as the sleeping one is gone.
  std::set<const engine::Sprite*> faces;
  for (auto& s : mogu(m)->biaoqing) faces.insert(s.get());
  EXPECT_NE(face(m)->sprite.get(), sleeping);
  EXPECT_TRUE(faces.count(face(m)->sprite.get())) << "one of its own faces";
  EXPECT_NEAR(m->child(0)->size().x, face(m)->sprite->nativeSize().x, 0.5) << "at native size";
  EXPECT_EQ(m->getComponent<engine::Animator>()->currentState(), "mogu");
  // 0.2 s is still inside kMoveDelay of 0.25 s, so the mushroom must not have left its place.
  runFor(0.2f);
  EXPECT_NEAR(m->anchoredPosition().y, y0, 0.01) << "the jump waits a quarter second";
  runFor(0.6f);  // 0.25 s wait and 0.5 s up, with a little to spare
  EXPECT_NEAR(m->anchoredPosition().y, y0 + Mogu_25::kJump, 0.5);
  EXPECT_EQ(m->childCount(), children + 1) << "the sparkle, half a second after the jump began";
  runFor(1.0f);
  EXPECT_NEAR(m->anchoredPosition().y, y0 + Mogu_25::kJump, 0.5) << "it stays up";
  EXPECT_EQ(m->getComponent<engine::Animator>()->currentState(), "idle");
  for (Object* other : mushrooms)
    if (other != m) {
      EXPECT_FALSE(mogu(other)->isclick) << other->path();
    }
}

TEST_P(Mushrooms, EachCountsOnceAndTheNinthStartsTheFreshMeadow) {
  for (int i = 0; i < Manager_25::kToWin; ++i) {
    Object* m = mushrooms[static_cast<size_t>(i)];
    tap(at(m));
    tap(at(m));  // a double tap
    EXPECT_EQ(game->number, i + 1) << m->path();
    // False for i from 0 to 7 and true at i = 8, when the counter reaches 9 within the tap itself.
    EXPECT_EQ(game->iswin, i + 1 == Manager_25::kToWin) << "after " << i + 1;
    runFor(0.1f);
    tap(at(m));  // and once more, while it jumps
    EXPECT_EQ(game->number, i + 1);
  }
  // Closed before it is read back, so that the file holds everything written so far. Three taps on
  // each of nine mushrooms make 27, yet nine sounds are expected, because a repeated tap leaves
  // Click before the sound is played.
  engine().events().close();
  auto ev = games_testing::Events::read(dir.path() / "ev.jsonl");
  EXPECT_EQ(ev.sound(Mogu_25::kJumpSound).size(), static_cast<size_t>(Manager_25::kToWin));
  // The loop already ran 0.1 s after the ninth mushroom's first tap, so this reaches about 4.4 s
  // and the next run about 5.1 s, one on each side of the reload.
  runFor(4.3f);
  ASSERT_EQ(world().findFirst<Manager_25>(), game) << "not before 5 s";
  runFor(0.7f);
  Manager_25* fresh = world().findFirst<Manager_25>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, game);
  EXPECT_EQ(fresh->number, 0);
}

TEST_P(Mushrooms, TapsOnTheGrassAndASecondFingerWakeNobodyElse) {
  // Between two mushrooms of the first row, and low on the grass.
  tap(pixelOf((mushrooms[0]->anchoredPosition() + mushrooms[1]->anchoredPosition()) * 0.5f));
  tap(pixelOf({0, -860}));
  EXPECT_EQ(game->number, 0);
  // The rest needs two touches at once, which the desktop screen's mouse does not give.
  if (desktop()) return;
  engine().input().touchDown(0, at(mushrooms[0]));
  frame();
  // The second finger lands while the first is still down; the counter must end at 1, with the
  // first mushroom the one awake.
  engine().input().touchDown(1, at(mushrooms[1]));
  frame();
  engine().input().touchUp(1, at(mushrooms[1]));
  engine().input().touchUp(0, at(mushrooms[0]));
  frame();
  EXPECT_EQ(game->number, 1);
  EXPECT_TRUE(mogu(mushrooms[0])->isclick);
}

TEST_P(Mushrooms, TheHintShowsTheFirstSleepingMushroom) {
  auto* hint = world().findFirst<IdleHint>();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->liveTarget(), mushrooms[0]);
  tap(at(mushrooms[0]));
  // Leaves a gap: mushrooms 0 and 2 are awake, so the hint must fall back on 1. Once 1 is tapped
  // as well, it skips 2 and goes to 3.
  tap(at(mushrooms[2]));
  EXPECT_EQ(hint->liveTarget(), mushrooms[1]);
  tap(at(mushrooms[1]));
  EXPECT_EQ(hint->liveTarget(), mushrooms[3]);
}

TEST_P(Mushrooms, TheyFitBesideTheBarBeforeAndAfterTheirJumps) {
  games_testing::expectOnScreenBesideTheBar(engine(), mushrooms);
  for (Object* m : mushrooms) {
    EXPECT_GE(m->size().x, 200) << m->path();
    EXPECT_GE(m->size().y, 200) << m->path();
  }
  // One tap short of the win, so the scene is not replaced while the layout is measured. The
  // second that follows outlasts the 0.75 s of delay and jump, so the tapped ones are checked at
  // their raised places.
  for (int i = 0; i < Manager_25::kToWin - 1; ++i) tap(at(mushrooms[static_cast<size_t>(i)]));
  runFor(1);
  games_testing::expectOnScreenBesideTheBar(engine(), mushrooms);
}

INSTANTIATE_TEST_SUITE_P(Screens, Mushrooms,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Desktop}));

// --- the app itself ------------------------------------------------------------------

TEST(MushroomsApp, WakesAllNineAndStartsOverHeadless) {
  games_testing::PlayThrough play;
  // 1080 by 1920: the centre at (540, 960); each mushroom tapped twice, and
  // a press on the grass that drags away.
  std::string script = "0.3 down 540 100\n0.4 move 900 300\n0.5 up 900 300\n";
  float t = 0.8f;
  // Offsets from the centre, the rows running from the top down. The first mushroom is tapped at
  // 540 - 360 = 180 across and 960 + 230 = 1190 up.
  const int xs[3][3] = {{-360, -30, 300}, {-300, 30, 360}, {-330, 0, 330}};
  const int ys[3] = {230, -170, -570};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      // The second tap comes 0.1 s after the first, before the 0.25 s delay is over, so the same
      // point still hits the mushroom.
      script += fmt::format("{:.2f} tap {} {}\n{:.2f} tap {} {}\n", t, 540 + xs[row][col],
                            960 + ys[row], t + 0.1f, 540 + xs[row][col], 960 + ys[row]);
      t += 0.4f;
    }
  // Nine steps of 0.4 s take t from 0.8 to 4.4. The ninth mushroom is woken at 4.0 s and the
  // reload follows about 5 s later, so a run of 10.4 s leaves time for the second load.
  games_testing::Events ev =
      play.run("25", t + 6, script, {"--screenshot", "2.5:" + play.file("shot.png")});
  int loads = 0;
  for (const std::string& scene : ev.scenes()) loads += scene == "25";
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  EXPECT_EQ(ev.sound(Mogu_25::kJumpSound).size(), 9u) << "one spring per mushroom";
  EXPECT_EQ(loads, 2) << "the start and the fresh meadow";
}

}  // namespace
