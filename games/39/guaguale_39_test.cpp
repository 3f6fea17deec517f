// Scene 39 played as a child would: rubbing the cover off finds the animal,
// which greets the child; a new cover over another animal follows; strokes
// let go early, taps beside the cover, a second finger and mashing; the
// layout on several screens; and the scene run by the app itself.
#include "games/39/guaguale_39.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "games/testing/drag_check.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"
#include "painting/testing/paint_fixture.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

constexpr Vec2 kCover{0, 180};  // the cover's centre, reference units

class WhoIsHiding : public games_testing::GameFixture,
                    public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    game = open<Guaguale_39>("39", GetParam());
    ASSERT_NE(game, nullptr);
    mask = game->mask.get();
    ASSERT_NE(mask, nullptr);
  }
  // Back and forth over the cover, `rows` rows from its top, a frame a
  // step, until the cover is scratched off.
  void rub(int rows = 12, bool letGo = true) {
    std::vector<Vec2> path =
        painting_testing::zigzag(kCover - Vec2{330, 330}, kCover + Vec2{330, 330}, 60);
    path.resize(std::min<size_t>(path.size(), rows * 2));
    press(pixelOf(path.front()));
    frame();
    Vec2 at = path.front();
    for (Vec2 to : path) {
      for (int k = 1; k <= 6 && !mask->isEndEraser; ++k) {
        moveTo(pixelOf(at + (to - at) * (k / 6.f)));
        frame();
        rubHeard |= games_testing::soundPlaying(Guaguale_39::kRubSound);
      }
      at = to;
    }
    if (letGo) {
      release(pixelOf(at));
      frame();
    }
  }
  Guaguale_39* game = nullptr;
  EraseMask* mask = nullptr;
  bool rubHeard = false;
};

TEST_P(WhoIsHiding, RubbingTheCoverOffFindsTheAnimalAndAnotherFollows) {
  const int first = game->index;
  ASSERT_GE(first, 0);
  EXPECT_EQ(game->animal->sprite, game->animals[first]);
  const auto firstCover = mask->tex;
  rub();
  EXPECT_TRUE(rubHeard) << "rubbing is heard";
  ASSERT_TRUE(mask->isEndEraser) << mask->fate;
  EXPECT_FALSE(games_testing::soundPlaying(Guaguale_39::kRubSound)) << "and stops at the end";
  EXPECT_EQ(game->found, 1);
  EXPECT_FALSE(mask->object()->activeSelf()) << "the cover is gone";
  EXPECT_TRUE(game->animal->object()->activeInHierarchy());
  EXPECT_TRUE(games_testing::soundPlaying(game->voices[first]->path())) << "the animal greets";
  EXPECT_TRUE(games_testing::soundPlaying(Guaguale_39::kFoundSound));
  EXPECT_GT(game->object()->childCount(), 3u) << "a burst under the controller";
  // The greeting lasts; then a fresh cover over another animal.
  runFor(Guaguale_39::kNextSeconds - 0.5f);
  EXPECT_FALSE(mask->object()->activeSelf());
  runFor(0.6f);
  ASSERT_TRUE(mask->object()->activeSelf());
  EXPECT_TRUE(games_testing::soundPlaying(Guaguale_39::kCoverSound));
  EXPECT_NE(game->index, first) << "another animal";
  EXPECT_EQ(game->animal->sprite, game->animals[game->index]);
  EXPECT_NE(mask->tex, firstCover) << "the other cover picture";
  EXPECT_FALSE(mask->isEndEraser);
  EXPECT_EQ(mask->colorA, 0);
  EXPECT_EQ(painting_testing::countClear(*mask->MyTex), painting_testing::countClear(*mask->tex));
  // And the second one is found the same way.
  runFor(0.4f);
  rub();
  EXPECT_EQ(game->found, 2);
}

TEST_P(WhoIsHiding, AStrokeLetGoEarlyKeepsWhatItClearedAndTheRubbingGoesOn) {
  rub(3);
  const float cleared = mask->colorA;
  EXPECT_GT(cleared, 0);
  EXPECT_FALSE(mask->isEndEraser);
  EXPECT_TRUE(mask->object()->activeSelf());
  runFor(3);
  EXPECT_EQ(mask->colorA, cleared) << "nothing grows back";
  EXPECT_EQ(game->found, 0);
  rub();
  EXPECT_EQ(game->found, 1);
}

TEST_P(WhoIsHiding, TapsBesideTheCoverAndASecondFingerScratchNothing) {
  for (Vec2 p : {Vec2{0, -700}, Vec2{-480, 180}, Vec2{480, -300}}) {
    tap(pixelOf(p));
  }
  runFor(0.3f);
  EXPECT_FALSE(mask->isStartEraser);
  EXPECT_EQ(mask->colorA, 0);
  // A press beside the cover that slides onto it is not the cover's stroke.
  press(pixelOf({0, -700}));
  frame();
  moveTo(pixelOf(kCover));
  frame();
  release(pixelOf(kCover));
  frame();
  EXPECT_EQ(mask->colorA, 0);
  if (desktop()) return;
  // A second finger on the cover while the first rests beside it.
  engine().input().touchDown(0, pixelOf({0, -700}));
  frame();
  engine().input().touchDown(1, pixelOf(kCover));
  frame();
  engine().input().touchMove(1, pixelOf(kCover + Vec2{200, 0}));
  frame();
  engine().input().touchUp(1, pixelOf(kCover + Vec2{200, 0}));
  engine().input().touchUp(0, pixelOf({0, -700}));
  frame();
  EXPECT_EQ(mask->colorA, 0);
}

TEST_P(WhoIsHiding, MashingTheCoverClearsSpotsAndNeverBreaksTheGame) {
  for (int i = 0; i < 40; ++i) {
    Vec2 p = kCover + Vec2{static_cast<float>((i * 97) % 600 - 300),
                           static_cast<float>((i * 53) % 600 - 300)};
    tap(pixelOf(p));
  }
  runFor(0.3f);
  EXPECT_TRUE(mask->isStartEraser);
  EXPECT_GT(mask->colorA, 0);
  // Mashing on through the greeting and the next cover.
  rub();
  ASSERT_EQ(game->found, 1);
  for (int i = 0; i < 30; ++i) {
    tap(pixelOf(kCover + Vec2{static_cast<float>(i * 10 - 150), 0}));
    runFor(0.1f);
  }
  EXPECT_EQ(game->found, 1) << "taps on the found animal find nothing";
  EXPECT_TRUE(mask->object()->activeSelf()) << "the next cover came all the same";
}

TEST_P(WhoIsHiding, TheCoverFitsOnTheScreenBesideTheBar) {
  Object* cover = mask->object();
  games_testing::expectOnScreenBesideTheBar(engine(), {cover, game->animal->object()});
  EXPECT_GE(cover->size().x, 200);
}

INSTANTIATE_TEST_SUITE_P(Screens, WhoIsHiding,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Desktop}));

// --- the app itself ------------------------------------------------------------------

// Rows of strokes over the cover (screen 1080 x 1920: its centre at 540, 1140).
std::string rubbing(double t0) {
  std::string s = fmt::format("{:.2f} down 220 1460\n", t0);
  double t = t0;
  for (int row = 0; row < 12; ++row) {
    int y = 1460 - row * 58;
    for (int k = 1; k <= 6; ++k) {
      int x = row % 2 ? 860 - k * 106 : 220 + k * 106;
      t += 1 / 60.0 * 2;
      s += fmt::format("{:.3f} move {} {}\n", t, x, y);
    }
  }
  return s + fmt::format("{:.3f} up 540 800\n", t + 0.05);
}

TEST(WhoIsHidingApp, FindsTwoAnimalsHeadless) {
  games_testing::PlayThrough play;
  // A tap beside the cover, two rubbings with the next cover between them.
  std::string script = "0.3 tap 540 300\n" + rubbing(0.6) + rubbing(6.0);
  games_testing::Events ev =
      play.run("39", 9.5, script, {"--seed", "3", "--screenshot", "3.0:" + play.file("found.png")});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  EXPECT_EQ(ev.sound(Guaguale_39::kFoundSound).size(), 2u);
  EXPECT_EQ(ev.sound(Guaguale_39::kCoverSound).size(), 1u);
  std::vector<std::string> voices = ev.soundsStarted("Audio/39/");
  std::set<std::string> animals;
  for (const std::string& v : voices)
    if (v != Guaguale_39::kRubSound && v != Guaguale_39::kFoundSound &&
        v != Guaguale_39::kCoverSound)
      animals.insert(v);
  EXPECT_EQ(animals.size(), 2u) << "two different animals greeted";
  EXPECT_TRUE(std::filesystem::exists(play.file("found.png")));
}

}  // namespace
