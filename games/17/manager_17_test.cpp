// Scene 17 played as a child would: n + 1 drops finish a food, chewing that a
// new drop extends, the full face with its one "yummy", the reload, drops
// beside the face, and the scene run by the app itself.
#include "games/17/manager_17.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/testing/run_playroom.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/scene_io.h"
#include "engine/testing/temp_dir.h"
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

// Plays scene 17 through simulated presses and checks the foods, the face and the sounds. SetUp
// starts an event log and finds both foods, carry() makes one whole drag, and starts() counts a
// clip in the log. Most checks read the live scene right after a carry, while the timed ones step
// the game with runFor. The app test at the end scripts a complete run and judges it by its events
// alone.
class BiteByBite : public games_testing::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    // Games are reached through the title, which makes the sound service.
    game = open<Manager_17>("17", {.screen = GetParam(), .beforeLoad = [this] {
                                     // The log has to be open before the scene loads, so that
                                     // sounds from its first frame on are counted too.
                                     ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                                   }});
    ASSERT_NE(game, nullptr);
    cookie = world().find("Canvas")->findPath("Game/cookie");
    donut = world().find("Canvas")->findPath("Game/donut");
    ASSERT_NE(cookie, nullptr);
    ASSERT_NE(donut, nullptr);
  }

  // Presses on the food, carries it and lets go at `to` (reference units
  // from the screen centre).
  void carry(Object* food, Vec2 to) {
    Vec2 from = food->anchoredPosition();
    press(pixelOf(from));
    frame();
    // Moves to 40% of the way and then to the end, with a frame after each, so the game sees a
    // drag and not a jump.
    for (float f : {0.4f, 1.f}) {
      moveTo(pixelOf(from + (to - from) * f));
      frame();
    }
    release(pixelOf(to));
    // This frame lets FatherUpdate turn a new eattime into the chewing face before the caller
    // checks it.
    frame();
  }
  const engine::Sprite* faceShows() const { return game->face->sprite.get(); }
  Object* pulse() const { return game->face->object()->child(0); }
  // Starts of a clip so far, from the events file.
  int starts(const std::string& clip) {
    // The log is closed before it is read, so call this when the play to be counted is over. A
    // second call reads the same file again.
    engine().events().close();
    return static_cast<int>(
        games_testing::Events::read(dir.path() / "ev.jsonl").sound(clip).size());
  }

  const Vec2 kMouth{0, 330};
  engine::testing::TempDir dir;
  Manager_17* game = nullptr;
  Object* cookie = nullptr;
  Object* donut = nullptr;
};

TEST_P(BiteByBite, EachFoodTakesOneDropMoreThanItsBitesThenTheSceneStartsOver) {
  for (Object* food : {cookie, donut}) {
    auto* f = food->getComponent<Food_17>();
    const size_t bites = f->food.size();
    ASSERT_EQ(bites, 3u);
    engine::Vec3 home = food->worldPosition();
    // Three pictures make four drops: drops 1 to 3 are compared with food[0] to food[2], and drop
    // 4 hides the food, so it has no picture to check.
    for (size_t drop = 1; drop <= bites + 1; ++drop) {
      // Counted anew before each drop because bursts become children of the controller's object
      // and add up from drop to drop.
      size_t bursts = game->object()->childCount();
      carry(food, kMouth);
      if (drop <= bites) {
        EXPECT_TRUE(food->activeSelf()) << "drop " << drop;
        EXPECT_EQ(food->getComponent<engine::Image>()->sprite, f->food[drop - 1]);
        EXPECT_NEAR(food->worldPosition().x, home.x, 0.01) << "back where it was touched";
        EXPECT_NEAR(food->worldPosition().y, home.y, 0.01);
      }
      EXPECT_EQ(game->object()->childCount(), bursts + 1) << "a sparkle for every bite";
      EXPECT_TRUE(games_testing::soundPlaying("Audio/17/1")) << "a bite is heard";
      EXPECT_EQ(faceShows(), game->eat.get());
      EXPECT_TRUE(pulse()->activeSelf());
      EXPECT_TRUE(game->t.isPlaying());
    }
    EXPECT_FALSE(food->activeSelf()) << "finished by drop " << bites + 1;
  }
  EXPECT_EQ(game->number, 2);
  EXPECT_TRUE(game->iswin);
  // Chewing the last bite, then full: the happy face and one "yummy".
  runFor(1.4f);
  // At 1.4 s the last bite is still inside its 1.5 s, so the face chews although iswin is set. The
  // next 0.2 s pass that limit.
  EXPECT_EQ(faceShows(), game->eat.get());
  runFor(0.2f);
  EXPECT_EQ(faceShows(), game->eatend.get());
  EXPECT_FALSE(pulse()->activeSelf());
  EXPECT_FALSE(game->t.isPlaying());
  runFor(3.0f);
  EXPECT_EQ(faceShows(), game->eatend.get());
  // 1.4 + 0.2 + 3.0 makes 4.6 s since the win, short of the 5 s at which the reload is due; the
  // next step reaches 6.2 s.
  ASSERT_EQ(world().findFirst<Manager_17>(), game) << "not reloaded yet";
  runFor(1.6f);  // the burst 1 s after the win, the reload 4 s after that
  Manager_17* fresh = world().findFirst<Manager_17>();
  ASSERT_NE(fresh, nullptr);
  // The old controller went with its scene, so game is compared as an address here and no longer
  // read.
  EXPECT_NE(fresh, game);
  EXPECT_EQ(fresh->number, 0);
  // FatherUpdate has run many times since the win; a single start shows that istalk held the sound
  // back.
  EXPECT_EQ(starts("Audio/17/2"), 1);
  EXPECT_EQ(starts("Audio/Lizi/da"), 1);
}

TEST_P(BiteByBite, NewDropKeepsTheFaceChewing) {
  carry(cookie, kMouth);
  const float first = game->eattime;
  runFor(1.0f);
  carry(donut, kMouth);
  // The second drop comes at least 1 s after the first, so eattime must move by about that much;
  // 0.9 leaves room for rounding.
  EXPECT_GT(game->eattime, first + 0.9f);
  runFor(1.0f);  // 2 s after the first drop, 1 s after the second
  EXPECT_EQ(faceShows(), game->eat.get());
  EXPECT_TRUE(pulse()->activeSelf());
  // Brings the time since the second drop to 1.6 s, just past the 1.5 s of chewing.
  runFor(0.6f);
  EXPECT_EQ(faceShows(), game->noteat.get()) << "rests 1.5 s after the last drop";
  EXPECT_FALSE(pulse()->activeSelf());
  EXPECT_FALSE(game->t.isPlaying());
}

TEST_P(BiteByBite, DropBesideTheFaceTakesNoBite) {
  engine::Vec3 home = cookie->worldPosition();
  auto* image = cookie->getComponent<engine::Image>();
  auto whole = image->sprite;
  carry(cookie, {420, -100});
  EXPECT_NEAR(cookie->worldPosition().x, home.x, 0.01);
  EXPECT_NEAR(cookie->worldPosition().y, home.y, 0.01);
  EXPECT_EQ(image->sprite, whole);
  EXPECT_EQ(cookie->getComponent<Food_17>()->index, 0);
  // A miss leaves eattime alone, so the face stays at rest.
  EXPECT_EQ(faceShows(), game->noteat.get());
  EXPECT_EQ(starts("Audio/17/1"), 0);
}

TEST_P(BiteByBite, EverythingFitsOnTheScreenBesideTheBar) {
  games_testing::expectOnScreenBesideTheBar(
      engine(), {cookie, donut, world().find("Canvas")->findChild("mouth")});
}

// --- edges, corners and cancelled touches ---------------------------------------

TEST_P(BiteByBite, FoodLetGoAtAnyEdgeGoesHomeAndTheFaceStillGetsFull) {
  for (Object* food : {cookie, donut}) {
    const engine::Vec3 home = food->worldPosition();
    for (const auto& edge : games_testing::screenEdges()) {
      // Each drop starts from where the last one left the food, so an error in the way home would
      // show at the next edge.
      games_testing::dropAtEdge(engine(), *food, edge);
      EXPECT_NEAR(food->worldPosition().x, home.x, 0.01) << edge.name;
      EXPECT_NEAR(food->worldPosition().y, home.y, 0.01) << edge.name;
      EXPECT_TRUE(games_testing::soundPlaying(kMissSound)) << edge.name;
      games_testing::expectReachable(engine(), *food, edge.name);
    }
  }
  EXPECT_EQ(game->number, 0);
  // Both foods eaten to the end: the face is full and the ending comes.
  for (Object* food : {cookie, donut})
    for (size_t drop = 0; drop <= food->getComponent<Food_17>()->food.size(); ++drop)
      carry(food, kMouth);
  // The inner loop runs while drop <= size, so 3 pictures get 4 carries, and the fourth finishes
  // the food.
  EXPECT_EQ(game->number, Manager_17::kFoodsToWin);
  EXPECT_TRUE(game->iswin);
}

TEST_P(BiteByBite, ACancelledTouchOverTheMouthTakesNoBite) {
  if (desktop()) GTEST_SKIP() << "a mouse is never cancelled";
  const engine::Vec3 home = cookie->worldPosition();
  press(pixelOf(cookie->anchoredPosition()));
  frame();
  moveTo(pixelOf(kMouth));
  frame();
  // The touch ends over the mouth, where a release would have been a bite, so an index of 0 shows
  // that a cancel is not taken for a drop.
  engine().input().touchCancel(0, pixelOf(kMouth));
  frame();
  EXPECT_FALSE(game->move);
  EXPECT_EQ(cookie->getComponent<Food_17>()->index, 0) << "no bite";
  EXPECT_NEAR(cookie->worldPosition().x, home.x, 0.01);
  EXPECT_NEAR(cookie->worldPosition().y, home.y, 0.01);
  // A new touch away from the cookie: if the cancelled drag were still alive, the cookie would
  // follow this one.
  press(pixelOf({300, 0}));
  frame();
  moveTo(pixelOf({200, 100}));
  frame();
  release(pixelOf({200, 100}));
  frame();
  EXPECT_NEAR(cookie->worldPosition().x, home.x, 0.01) << "the next press does not carry it";
}

INSTANTIATE_TEST_SUITE_P(Screens, BiteByBite,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Desktop},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1440, 1920, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Desktop}));

// --- the app itself ------------------------------------------------------------------

TEST(BiteByBiteApp, PlaysToTheEndAndReloadsHeadless) {
  games_testing::PlayThrough play;
  // Eight drops, alternating foods, each on the face at (540, 1290).
  std::string script;
  // Even drops start at x 290 and odd ones at 790, so each food gets four: three bites and the one
  // that finishes it. The last, i = 7, goes down at 4.0 s and up at 4.2 s.
  for (int i = 0; i < 8; ++i) {
    float t = 0.5f + i * 0.5f;
    int x = i % 2 ? 790 : 290;
    script += fmt::format("{:.2f} down {} 340\n{:.2f} move 540 800\n{:.2f} up 540 1290\n", t, x,
                          t + 0.1f, t + 0.2f);
  }
  // The win at 4.2 s puts the reload near 9.2 s, so 11 s leave time for the second load. The
  // picture at 4.4 s falls in the last chew.
  games_testing::Events ev =
      play.run("17", 11, script, {"--screenshot", "4.4:" + play.file("shot.png")});
  int loads = 0;
  for (const std::string& scene : ev.scenes()) loads += scene == "17";
  // Started straight in the game, the run still has its sound service.
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  EXPECT_EQ(loads, 2) << "the start and the reload after the win";
  EXPECT_TRUE(std::filesystem::exists(play.file("shot.png")));
}

}  // namespace
