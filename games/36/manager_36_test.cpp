// Scene 36 played as a child would: the can lifted and held over the bed in
// short tries, the pouring that adds up across them, the sound that stops at
// every release, the sprout and then the flower at one spot, the restart;
// the can let go anywhere or taken away by a cancelled touch; a bed with
// missing or uneven spots. Also the scene run by the app itself.
#include "games/36/manager_36.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/testing/run_playroom.h"
#include "engine/audio.h"
#include "engine/render.h"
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

bool pouring() {
  auto* main = AudioManager::Main()->audio.get();
  return main->isPlaying() && main->clip && main->clip->path() == Manager_36::kPourSound;
}

class WaterTheBed : public games_testing::GameFixture,
                    public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    game = open<Manager_36>("36", GetParam());
    ASSERT_NE(game, nullptr);
    can = world().find("Canvas")->findChild("donghuahu");
    bed = world().find("Canvas")->findChild("chuang");
    ASSERT_NE(can, nullptr);
    ASSERT_NE(bed, nullptr);
    ASSERT_EQ(game->cao.size(), game->hua.size());
    ASSERT_GE(game->cao.size(), 2u);
    rest = can->anchoredPosition();
    hand = rest;
  }
  // Moves the held pointer to `to` in steps of at most 60 units, a frame each.
  void glide(Vec2 to) {
    Vec2 d = to - hand;
    int steps = std::max(1, int(std::ceil(d.length() / 60)));
    for (int i = 1; i <= steps; ++i) {
      moveTo(pixelOf(hand + d * (float(i) / steps)));
      frame();
    }
    hand = to;
  }
  void lift() {
    hand = rest;
    press(pixelOf(hand));
    frame();
  }
  void letGo() {
    release(pixelOf(hand));
    frame();
  }
  // The can, taken by its middle, held with its middle over the bed.
  void overTheBed() { glide(bed->anchoredPosition()); }
  int shown(const std::vector<engine::Ref<engine::Armature>>& list) const {
    int n = 0;
    for (auto& a : list)
      if (a && a->object()->activeInHierarchy()) ++n;
    return n;
  }
  void expectAtRest(const char* when) {
    SCOPED_TRACE(when);
    EXPECT_FALSE(pouring());
    EXPECT_NEAR((can->anchoredPosition() - rest).length(), 0, 0.5f) << "back where it was taken";
    EXPECT_TRUE(game->hu->activeSelf()) << "the standing can shows again";
    EXPECT_EQ(game->donghuahu->color.a, 0) << "the can in the hand is hidden";
    EXPECT_FALSE(can->child(0)->activeSelf()) << "no water at rest";
  }

  Manager_36* game = nullptr;
  Object* can = nullptr;
  Object* bed = nullptr;
  Vec2 rest, hand;
};

TEST_P(WaterTheBed, PouringAddsUpOverShortTriesAndTheSoundStopsAtEveryRelease) {
  EXPECT_FALSE(pouring());
  EXPECT_TRUE(game->g->activeSelf()) << "the drop shows where to pour";

  // First try: lifted, tilted, pouring over the bed for 1.5 s.
  lift();
  EXPECT_FALSE(game->hu->activeSelf());
  EXPECT_EQ(game->donghuahu->color.a, 1);
  EXPECT_TRUE(can->child(0)->activeSelf()) << "water flows from the can in the hand";
  EXPECT_FLOAT_EQ(can->localEuler().z, 30);
  EXPECT_FALSE(pouring()) << "not over the bed yet";
  overTheBed();
  EXPECT_TRUE(pouring());
  runFor(1.5f);
  EXPECT_EQ(shown(game->cao), 0);
  EXPECT_FALSE(game->isopen);
  // Taken away from the bed, the time stands still.
  EXPECT_NEAR(game->chengzhangtime, 1.5f, 0.1f);
  glide(rest);  // the first steps of the way still pour
  const float poured = game->chengzhangtime;
  ASSERT_LT(poured, 2);
  runFor(1);
  EXPECT_FLOAT_EQ(game->chengzhangtime, poured);
  letGo();
  expectAtRest("after the first try");
  EXPECT_FLOAT_EQ(game->chengzhangtime, poured) << "kept for the next try";

  // Second try: half a second more grows the sprout.
  lift();
  overTheBed();
  EXPECT_TRUE(pouring());
  runFor(2 - poured + 0.05f);
  EXPECT_TRUE(game->isopen);
  ASSERT_GE(game->range, 0);
  ASSERT_LT(game->range, static_cast<int>(game->cao.size()));
  EXPECT_EQ(shown(game->cao), 1);
  EXPECT_TRUE(game->cao[game->range]->object()->activeSelf());
  EXPECT_TRUE(game->cao[game->range]->isPlaying("zhang"));
  EXPECT_EQ(shown(game->hua), 0);
  EXPECT_FALSE(game->g->activeSelf()) << "the drop goes when the sprout comes";
  EXPECT_TRUE(games_testing::soundPlaying(Manager_36::kGrowSound));
  EXPECT_TRUE(pouring()) << "still pouring on the sprout";
  letGo();
  expectAtRest("after the sprout");
}

TEST_P(WaterTheBed, TheFlowerGrowsWhereTheSproutWasThenNothingPoursAndTheBedStartsOver) {
  lift();
  overTheBed();
  runFor(2.05f);
  ASSERT_TRUE(game->isopen);
  const int spot = game->range;
  runFor(2);
  EXPECT_TRUE(game->iswin);
  EXPECT_EQ(game->range, spot);
  EXPECT_FALSE(game->cao[spot]->object()->activeSelf());
  EXPECT_TRUE(game->hua[spot]->object()->activeSelf());
  EXPECT_TRUE(game->hua[spot]->isPlaying("zhang"));
  EXPECT_EQ(shown(game->hua), 1);
  EXPECT_FALSE(pouring()) << "the flower stops the water's sound";

  // Still held over the bed: nothing more grows and nothing pours.
  const float after = game->chengzhangtime;
  runFor(0.8f);
  EXPECT_FALSE(pouring());
  EXPECT_FLOAT_EQ(game->chengzhangtime, after);
  EXPECT_EQ(shown(game->hua), 1);
  letGo();
  expectAtRest("after the flower");

  runFor(5.1f);  // the big burst after 1 s, the reload 4 s later
  Manager_36* fresh = world().findFirst<Manager_36>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, game);
  EXPECT_FALSE(fresh->isopen);
  EXPECT_FALSE(fresh->iswin);
  EXPECT_EQ(fresh->chengzhangtime, 0);
  EXPECT_EQ(shown(fresh->cao) + shown(fresh->hua), 0) << "a dry bed";
}

TEST_P(WaterTheBed, APlainTapOnTheCanPoursNothingAndPutsItBack) {
  lift();
  letGo();
  expectAtRest("after a tap");
  EXPECT_EQ(game->chengzhangtime, 0);
  // Mashing it: each press lifts it, each release puts it back.
  for (int i = 0; i < 5; ++i) {
    lift();
    EXPECT_FALSE(game->hu->activeSelf());
    letGo();
  }
  expectAtRest("after mashing");
  EXPECT_FALSE(game->isopen);
}

TEST_P(WaterTheBed, TheCanLetGoAtAnyEdgeGoesHomeAndStillWaters) {
  for (const auto& edge : games_testing::screenEdges()) {
    games_testing::dropAtEdge(engine(), *can, edge);
    expectAtRest(edge.name);
    games_testing::expectReachable(engine(), *can, edge.name);
  }
  lift();
  overTheBed();
  runFor(2.05f);
  EXPECT_TRUE(game->isopen);
  letGo();
}

TEST_P(WaterTheBed, ACancelledTouchStopsThePouringAndPutsTheCanBack) {
  if (desktop()) GTEST_SKIP() << "a mouse is never cancelled";
  lift();
  overTheBed();
  runFor(0.5f);
  ASSERT_TRUE(pouring());
  engine().input().touchCancel(0, pixelOf(hand));
  frame();
  EXPECT_FALSE(game->move);
  expectAtRest("after the cancel");
  const float poured = game->chengzhangtime;
  runFor(1);
  EXPECT_FLOAT_EQ(game->chengzhangtime, poured) << "the can at rest pours nothing";
}

TEST_P(WaterTheBed, ASecondFingerNeitherStopsNorMovesThePouringCan) {
  if (desktop()) GTEST_SKIP() << "one mouse, one pointer";
  lift();
  overTheBed();
  Vec2 held = can->anchoredPosition();
  engine().input().touchDown(1, pixelOf({-400, 600}));
  frame();
  engine().input().touchMove(1, pixelOf({-300, -700}));
  frame();
  engine().input().touchUp(1, pixelOf({-300, -700}));
  frame();
  EXPECT_TRUE(game->move);
  EXPECT_TRUE(pouring());
  EXPECT_NEAR((can->anchoredPosition() - held).length(), 0, 0.5f);
  letGo();
  expectAtRest("after the first finger lets go");
}

TEST_P(WaterTheBed, EverythingFitsOnTheScreenBesideTheBar) {
  std::vector<Object*> parts{can, game->hu.get(), bed, world().find("Canvas")->findChild("bed")};
  for (auto& a : game->cao) parts.push_back(a->object());
  for (auto& a : game->hua) parts.push_back(a->object());
  games_testing::expectOnScreenBesideTheBar(engine(), parts);
  // The can at rest lies clear of the bed, or it would pour untouched.
  EXPECT_FALSE(games_testing::overlap(engine::screenRectOf(engine(), *can),
                                      engine::screenRectOf(engine(), *bed)));
}

INSTANTIATE_TEST_SUITE_P(Screens, WaterTheBed,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Desktop},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Desktop}));

// --- a bed with missing or uneven spots -------------------------------------------

class UnevenBed : public SceneFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(UnevenBed, GrowsOnASpotThatHasBothOrOnNoneAndStillEnds) {
  auto [sprouts, flowers] = GetParam();
  makeEngine();
  makeServices();
  Object* canvas = makeCanvas();
  Object* holder = world().createObject("Game", canvas);
  holder->setRectLayout(engine::RectLayout{});
  auto* game = holder->addComponent<Manager_36>();
  auto plant = [&](const std::string& name) {
    Object* o = makeElement(holder, name, {0, -300});
    auto* a = o->addComponent<engine::Armature>();
    a->sprite = engine().resources().sprite("Sprite/36/seedling");
    return engine::Ref<engine::Armature>(a);
  };
  for (int i = 0; i < sprouts; ++i) game->cao.push_back(plant(fmt::format("cao{}", i)));
  for (int i = 0; i < flowers; ++i) game->hua.push_back(plant(fmt::format("hua{}", i)));
  frame();
  game->Zhang();
  const int spots = std::min(sprouts, flowers);
  if (spots == 0) {
    EXPECT_EQ(game->range, -1);
  } else {
    ASSERT_GE(game->range, 0);
    EXPECT_LT(game->range, spots);
    EXPECT_TRUE(game->cao[game->range]->object()->activeSelf());
  }
  EXPECT_TRUE(game->isopen);
  game->Zhang();
  EXPECT_TRUE(game->iswin);
  if (spots > 0) {
    EXPECT_TRUE(game->hua[game->range]->object()->activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(Spots, UnevenBed,
                         ::testing::Values(std::pair{0, 0}, std::pair{3, 1}, std::pair{1, 3},
                                           std::pair{0, 2}));

// --- the app itself ------------------------------------------------------------------

TEST(WaterTheBedApp, ShortTriesGrowTheFlowerAndTheSceneReloadsHeadless) {
  games_testing::PlayThrough play;
  // On a 1080x1920 screen the can rests at (810, 1290) and pours on the bed
  // with its middle at (664, 920). Two tries of 1.5 s and 3 s, a tap beside
  // the can, and a two-step slide away that is let go off the bed.
  const std::string script =
      "0.30 tap 400 1500\n"
      "0.50 down 810 1290\n"
      "0.60 move 740 1100\n"
      "0.70 move 664 920\n"
      "2.20 up 664 920\n"
      "2.60 down 810 1290\n"
      "2.70 move 700 1000\n"
      "2.80 move 664 920\n"
      "5.80 move 300 1500\n"
      "5.90 up 100 1700\n";
  games_testing::Events ev =
      play.run("36", 12, script, {"--screenshot", "4:" + play.file("shot.png")});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  int loads = 0;
  for (const std::string& scene : ev.scenes()) loads += scene == "36";
  EXPECT_EQ(loads, 2) << "the start and the reload after the flower";
  EXPECT_NE(ev.find("sound", Manager_36::kGrowSound), nullptr);
  EXPECT_NE(ev.find("sound", "Audio/Lizi/da"), nullptr) << "the big burst";
  EXPECT_TRUE(std::filesystem::exists(play.file("shot.png")));
  // The fresh scene's can waits at rest.
  Vec2 at = play.dumpedPosition("Canvas/donghuahu");
  EXPECT_NEAR(at.x, 270, 0.5);
  EXPECT_NEAR(at.y, 330, 0.5);
}

}  // namespace
