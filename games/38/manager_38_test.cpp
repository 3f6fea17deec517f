// Scene 38 played as a child would: the dough into the oven, the knob's
// run-down, the loaf drawn at random, the fresh start, drops beside the
// oven, at the edges and cancelled, and the scene run by the app itself.
#include "games/38/manager_38.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/testing/run_playroom.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/render.h"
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
using framework_testing::Screen;

// Plays the baking scene on three screens with presses, drags and passing time, and once more
// through the executable. SetUp opens the scene with an events file, finds the dough and the
// oven's parts, and notes where the dough and the knob stand before anything moves. Most tests
// then use carry for a whole drag and compare the parts with those first positions. Sound counts
// come from the events file, which starts closes before reading, so counts belong after the play
// they cover.
class Baking : public games_testing::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    // The events file is opened before the scene loads, so that sounds from the very start of the
    // scene are recorded too.
    game = open<Manager_38>("38", {.screen = GetParam(), .beforeLoad = [this] {
                                     ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                                   }});
    ASSERT_NE(game, nullptr);
    dough = world().find("Canvas")->findPath("Game/miantuan");
    ASSERT_NE(dough, nullptr);
    // The tests use these references without checking them, so a part not wired in the scene has
    // to stop the test here.
    ASSERT_NE(game->anniu.get(), nullptr);
    ASSERT_NE(game->kaomiantuan.get(), nullptr);
    ASSERT_NE(game->heshang.get(), nullptr);
    ASSERT_NE(game->dakai.get(), nullptr);
    ASSERT_NE(game->reqi.get(), nullptr);
    home = dough->worldPosition();
    knobHome = game->anniu->anchoredPosition();
  }

  // Presses on the dough, carries it and lets go at `to` (reference units
  // from the screen centre).
  void carry(Vec2 to) {
    Vec2 from = dough->anchoredPosition();
    press(pixelOf(from));
    frame();
    // Two moves with a frame after each let the drag be followed before the release. From (0,
    // -620) to the oven at (-95, 150) the first stop is (-38, -312), the second the oven itself.
    for (float f : {0.4f, 1.f}) {
      moveTo(pixelOf(from + (to - from) * f));
      frame();
    }
    release(pixelOf(to));
    frame();
  }
  Object* inOven() const { return game->kaomiantuan->object(); }
  // Both pictures must have switched; an oven showing both or neither does not count as shut.
  bool ovenShut() const { return game->heshang->activeSelf() && !game->dakai->activeSelf(); }
  void expectAtHome(const std::string& where) {
    EXPECT_NEAR(dough->worldPosition().x, home.x, 0.01) << where;
    EXPECT_NEAR(dough->worldPosition().y, home.y, 0.01) << where;
  }
  // Starts of a clip so far, from the events file.
  int starts(const std::string& clip) {
    engine().events().close();
    return static_cast<int>(
        games_testing::Events::read(dir.path() / "ev.jsonl").sound(clip).size());
  }

  const Vec2 kOven{-95, 150};
  engine::testing::TempDir dir;
  Manager_38* game = nullptr;
  Object* dough = nullptr;
  engine::Vec3 home;
  Vec2 knobHome;
};

TEST_P(Baking, DoughInTheOvenBakesALoafAndTheKitchenStartsOver) {
  EXPECT_TRUE(game->dakai->activeSelf());
  EXPECT_FALSE(game->heshang->activeSelf());
  EXPECT_FALSE(game->reqi->activeSelf());
  EXPECT_FALSE(inOven()->activeSelf());

  carry(kOven);
  EXPECT_FALSE(dough->activeSelf()) << "the dough went into the oven";
  expectAtHome("put back while hidden");
  EXPECT_TRUE(ovenShut());
  EXPECT_TRUE(game->reqi->activeSelf());
  EXPECT_TRUE(inOven()->activeSelf());
  EXPECT_EQ(game->kaomiantuan->sprite, game->miantuansprite);
  EXPECT_TRUE(games_testing::soundPlaying("Audio/38/1")) << "the oven is heard baking";

  // The knob runs down evenly to -275 over the 2 s.
  runFor(1.0f);
  EXPECT_NEAR(game->anniu->anchoredPosition().x, knobHome.x, 0.01);
  // The tween is linear, so after half of the 2 s the knob is midway. From a start at 0 that is
  // -137.5, at 137.5 units a second, so the tolerance of 12 allows about 0.09 s for the frames run
  // in carry.
  EXPECT_NEAR(game->anniu->anchoredPosition().y, (knobHome.y + Manager_38::kKnobDownY) / 2, 12);
  EXPECT_TRUE(ovenShut()) << "still baking";
  EXPECT_FALSE(game->iswin);

  // Bursts are made under the controller, so its children are counted before the loaf comes out
  // and must be one more afterwards.
  const size_t bursts = game->object()->childCount();
  runFor(1.1f);
  EXPECT_NEAR(game->anniu->anchoredPosition().y, Manager_38::kKnobDownY, 0.01);
  EXPECT_FALSE(game->heshang->activeSelf());
  EXPECT_TRUE(game->dakai->activeSelf());
  EXPECT_FALSE(game->reqi->activeSelf());
  EXPECT_TRUE(inOven()->activeSelf());
  EXPECT_NE(game->kaomiantuan->sprite, game->miantuansprite) << "a loaf, not dough";
  EXPECT_TRUE(games_testing::soundPlaying("Audio/38/2"));
  EXPECT_FALSE(games_testing::soundPlaying("Audio/38/1")) << "the ding replaces the baking";
  EXPECT_EQ(game->object()->childCount(), bursts + 1) << "a twinkle over the loaf";
  EXPECT_TRUE(game->iswin);

  // The twinkle's sound; the big burst 5 s after the loaf, the reload 4 s later.
  runFor(8.8f);
  // About 10.9 s have passed since the drop, and the reload is due at 2 + 5 + 4 = 11 s. The next
  // 0.4 s carry the test past it.
  ASSERT_EQ(world().findFirst<Manager_38>(), game) << "not reloaded yet";
  runFor(0.4f);
  // The reload replaces the scene's objects, so the controller and the dough are looked up again;
  // the old pointer serves only for comparison.
  Manager_38* fresh = world().findFirst<Manager_38>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, game);
  Object* freshDough = world().find("Canvas")->findPath("Game/miantuan");
  ASSERT_NE(freshDough, nullptr);
  EXPECT_TRUE(freshDough->activeSelf()) << "fresh dough on the counter";
  EXPECT_FALSE(fresh->kaomiantuan->object()->activeSelf());
  EXPECT_EQ(starts("Audio/38/1"), 1);
  EXPECT_EQ(starts("Audio/38/2"), 1);
  EXPECT_EQ(starts("Audio/Lizi/buling"), 1);
  EXPECT_EQ(starts("Audio/Lizi/da"), 1);
}

TEST_P(Baking, TheLoafIsDrawnAtRandomFromEveryLoafAtItsOwnSize) {
  ASSERT_GE(game->mianbaos.size(), 2u);
  std::set<const engine::Sprite*> seen;
  // Calls Kaohao directly, with no drop and no wait, and runs no time in between, so the restarts
  // it asks for do not come due inside the loop. With eight loaves drawn evenly, the chance of
  // missing a given one is (7/8)^200, far below one in a billion.
  for (int i = 0; i < 200; ++i) {
    game->Kaohao();
    const engine::Sprite* shown = game->kaomiantuan->sprite.get();
    bool known = false;
    for (const auto& loaf : game->mianbaos) known = known || loaf.get() == shown;
    ASSERT_TRUE(known) << "draw " << i;
    seen.insert(shown);
    Vec2 size = game->kaomiantuan->object()->size();
    EXPECT_NEAR(size.x, shown->nativeSize().x, 0.5) << "draw " << i;
    EXPECT_NEAR(size.y, shown->nativeSize().y, 0.5) << "draw " << i;
  }
  // The set holds distinct sprites, so this also requires that the scene lists no loaf twice.
  EXPECT_EQ(seen.size(), game->mianbaos.size()) << "every loaf comes out some time";
}

TEST_P(Baking, DoughDroppedBesideTheOvenOnlyGoesBack) {
  // One dough serves all five drops, which works only because every miss sends it home for the
  // next carry.
  for (Vec2 where :
       {Vec2{0, -480}, Vec2{-470, -760}, Vec2{470, -560}, Vec2{470, 700}, Vec2{0, -620}}) {
    carry(where);
    const std::string at = fmt::format("({}, {})", where.x, where.y);
    EXPECT_TRUE(dough->activeSelf()) << at;
    expectAtHome(at);
    EXPECT_TRUE(games_testing::soundPlaying(kMissSound)) << at;
    EXPECT_FALSE(game->heshang->activeSelf()) << at;
    EXPECT_FALSE(inOven()->activeSelf()) << at;
  }
  // Longer than the 2 s bake, so a Kaohao wrongly scheduled by one of the misses would have run by
  // now.
  runFor(3);
  EXPECT_FALSE(game->iswin) << "nothing bakes";
  EXPECT_NEAR(game->anniu->anchoredPosition().y, knobHome.y, 0.01);
  EXPECT_EQ(starts("Audio/38/1"), 0);
  // Carried in afterwards, it bakes all the same.
  carry(kOven);
  runFor(2.1f);
  EXPECT_TRUE(game->iswin);
}

TEST_P(Baking, EverythingFitsOnTheScreenBesideTheBar) {
  games_testing::expectOnScreenBesideTheBar(
      engine(), {dough, world().find("Canvas")->findChild("kaoxiang"), game->anniu.get()});
}

// --- edges, corners, mashing and cancelled touches ---------------------------------

TEST_P(Baking, DoughLetGoAtAnyEdgeGoesHomeOrBakesAndNeverGetsStuck) {
  // The oven is nearly as wide as the screen, so a drop at some edges lands
  // on it: then the bread bakes and the kitchen starts over with new dough.
  int baked = 0;
  for (const auto& edge : games_testing::screenEdges()) {
    games_testing::dropAtEdge(engine(), *dough, edge);
    // Whether the dough is still active tells a miss from a bake, so the test need not know which
    // edges touch the oven on each screen.
    if (dough->activeSelf()) {
      expectAtHome(edge.name);
      EXPECT_FALSE(game->heshang->activeSelf()) << edge.name;
      games_testing::expectReachable(engine(), *dough, edge.name);
      continue;
    }
    ++baked;
    EXPECT_TRUE(ovenShut()) << edge.name;
    runFor(11.2f);  // the loaf at 2 s, the reload 9 s after it
    Manager_38* fresh = world().findFirst<Manager_38>();
    ASSERT_NE(fresh, nullptr) << edge.name;
    ASSERT_NE(fresh, game) << edge.name << ": the kitchen starts over";
    // The old controller and dough went with the old scene, so both pointers must be renewed
    // before the next edge. home stays as it was, which makes the fresh dough prove that it starts
    // in the same place.
    game = fresh;
    dough = world().find("Canvas")->findPath("Game/miantuan");
    ASSERT_NE(dough, nullptr);
    ASSERT_TRUE(dough->activeSelf()) << edge.name;
    expectAtHome(std::string(edge.name) + ", fresh dough");
  }
  // At least one edge must miss, or the branch that checks the way home would never have run.
  EXPECT_LT(baked, static_cast<int>(games_testing::screenEdges().size()))
      << "the counter's edges are beside the oven";
}

TEST_P(Baking, MashingTheOvenWhileItBakesBakesOnlyOnce) {
  carry(kOven);
  for (Vec2 p : {kOven, Vec2{0, -620}, Vec2{290, 385}, Vec2{0, -620}}) {
    press(pixelOf(p));
    frame();
    release(pixelOf(p));
    frame();
  }
  runFor(2.2f);
  // Kaohao plays this clip once a call, so a count of 1 shows that no press during the bake
  // started a second one.
  EXPECT_EQ(starts("Audio/38/2"), 1);
  EXPECT_FALSE(dough->activeSelf()) << "no second dough while the loaf is out";
}

TEST_P(Baking, ASecondFingerOnTheOvenNeitherBakesNorSteersTheDough) {
  if (desktop()) GTEST_SKIP() << "one mouse";
  const Vec2 beside{420, -700};
  press(pixelOf(dough->anchoredPosition()));
  frame();
  engine().input().touchDown(1, pixelOf(kOven));
  frame();
  moveTo(pixelOf(beside));
  engine().input().touchMove(1, pixelOf({-100, 300}));
  frame();
  // The second finger lifts over the oven while the first still holds the dough. Were this release
  // taken for the drop, the drag would end here and the bread would bake.
  engine().input().touchUp(1, pixelOf({-100, 300}));
  frame();
  EXPECT_TRUE(game->move) << "the first finger still carries the dough";
  release(pixelOf(beside));
  frame();
  EXPECT_TRUE(dough->activeSelf());
  expectAtHome("let go beside the oven");
  EXPECT_FALSE(game->heshang->activeSelf()) << "the second finger put nothing in";
  // Then carried in by one finger, it bakes.
  carry(kOven);
  EXPECT_TRUE(ovenShut());
}

TEST_P(Baking, ACancelledTouchOverTheOvenBakesNothing) {
  if (desktop()) GTEST_SKIP() << "a mouse is never cancelled";
  press(pixelOf(dough->anchoredPosition()));
  frame();
  moveTo(pixelOf(kOven));
  frame();
  // Cancelled at the very point where a release would bake, so the place alone must not be enough
  // to start the oven.
  engine().input().touchCancel(0, pixelOf(kOven));
  frame();
  EXPECT_FALSE(game->move);
  EXPECT_TRUE(dough->activeSelf());
  expectAtHome("cancelled");
  EXPECT_FALSE(game->heshang->activeSelf());
  runFor(2.5f);
  EXPECT_FALSE(game->iswin);
}

// The tests with a second finger and a cancelled touch skip desktop screens, so the handheld entry
// is the one that runs them.
INSTANTIATE_TEST_SUITE_P(Screens, Baking,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Desktop},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Desktop}));

// --- the app itself ------------------------------------------------------------------

TEST(BakingApp, BakesAndStartsOverHeadless) {
  games_testing::PlayThrough play;
  // A tap beside the dough, a drag let go on the counter, then the dough
  // carried into the oven at (445, 1070); the loaf comes out at 3.5 s and
  // the kitchen starts over 9 s after it.
  std::string script =
      "0.30 down 800 200\n0.40 up 800 200\n"
      "0.60 down 540 340\n0.70 move 700 300\n0.80 up 700 300\n"
      "1.20 down 540 340\n1.30 move 500 700\n1.40 up 445 1070\n";
  // The drop at 1.4 s puts the screenshot at 2.5 s in the middle of the bake. The reload comes at
  // about 12.4 s, so 14 s leave room for the second load but not for another round.
  games_testing::Events ev =
      play.run("38", 14, script, {"--screenshot", "2.5:" + play.file("shot.png")});
  int loads = 0;
  for (const std::string& scene : ev.scenes()) loads += scene == "38";
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  EXPECT_EQ(loads, 2) << "the start and the reload after the loaf";
  // One start of each clip shows that neither the tap nor the drag let go on the counter baked
  // anything.
  EXPECT_EQ(ev.sound("Audio/38/1").size(), 1u);
  EXPECT_EQ(ev.sound("Audio/38/2").size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(play.file("shot.png")));
}

}  // namespace
