// Scene 46 played as a child would: the egg cracked, broken into the pan
// and fried, taps during its busy times, the pan tapped too early and
// after the frying, clumsy hands, and the scene run by the app.
#include "games/46/manager_46.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/testing/temp_dir.h"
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

class EggAndPan : public games_testing::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(begin()); }
  // Opens the scene afresh, with a new events file.
  void begin() {
    game = open<Manager_46>("46", {.screen = GetParam(), .beforeLoad = [this] {
                                     ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                                   }});
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->anim && game->uanim && game->biaoqin);
    egg = world().find("Canvas/Game/dan");
    pan = world().find("Canvas/Game/guo");
    ASSERT_TRUE(egg && pan);
  }
  Vec2 middle(Object* o) { return games_testing::middleOf(engine(), *o); }
  // The armature object goes at once the egg lands; keep its centre.
  void tapEgg() { tap(eggAt_ ? *eggAt_ : *(eggAt_ = middle(egg))); }
  void tapPan() { tap(middle(pan)); }
  std::string inThePan() const { return game->anim->currentState(); }
  games_testing::Events events() {
    engine().events().close();
    return games_testing::Events::read(dir.path() / "ev.jsonl");
  }

  engine::testing::TempDir dir;
  Manager_46* game = nullptr;
  Object* egg = nullptr;
  Object* pan = nullptr;
  std::optional<Vec2> eggAt_;
};

TEST_P(EggAndPan, CrackBreakAndFryWithTheirBusyTimes) {
  EXPECT_EQ(inThePan(), "kong");
  tapEgg();
  EXPECT_TRUE(game->isclick);
  EXPECT_FALSE(game->canclick);
  EXPECT_EQ(game->uanim->lastClipName(), "dj1");
  runFor(0.3f);
  tapEgg();  // while it cracks: nothing
  EXPECT_FALSE(game->haveegg);
  runFor(0.25f);
  // The break: the egg goes into the pan 0.8 s later, and for 1.1 s no tap counts.
  tapEgg();
  EXPECT_TRUE(game->haveegg);
  EXPECT_EQ(game->uanim->lastClipName(), "dj2");
  runFor(0.5f);
  tapPan();
  EXPECT_EQ(inThePan(), "kong") << "the egg is not in the pan yet";
  runFor(0.3f);
  EXPECT_FALSE(egg->activeSelf()) << "the egg is in the pan";
  EXPECT_EQ(inThePan(), "dan");
  tapPan();
  EXPECT_EQ(inThePan(), "dan") << "still busy for 1.1 s after the break";
  runFor(0.25f);
  EXPECT_TRUE(game->canclick);
  tapPan();
  EXPECT_EQ(inThePan(), "jiandan");
  EXPECT_TRUE(game->iswin);
  ASSERT_TRUE(game->biaoqin->object()->activeSelf()) << "the fried egg pulls a face";
  EXPECT_NE(std::find(game->biaoqings.begin(), game->biaoqings.end(), game->biaoqin->sprite),
            game->biaoqings.end());
  ASSERT_NE(audio().Audio(), nullptr);
  EXPECT_EQ(audio().Audio()->path(), Manager_46::kFrySound) << "on the main source";
  // After the frying tap the pan and the egg's place answer no more.
  const auto face = game->biaoqin->sprite;
  for (int i = 0; i < 3; ++i) {
    tapPan();
    tapEgg();
    runFor(0.4f);
  }
  EXPECT_EQ(inThePan(), "jiandan");
  EXPECT_EQ(game->biaoqin->sprite, face);
  runFor(Manager_46::kRestartAfter + 4 - 1.2f + 0.1f);
  Manager_46* fresh = world().findFirst<Manager_46>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, game) << "a fresh egg 3 s + 4 s after the frying tap";
  EXPECT_FALSE(fresh->isclick);
  const games_testing::Events ev = events();
  EXPECT_EQ(ev.sound(Manager_46::kCrackSound).size(), 2u);
  EXPECT_EQ(ev.sound(Manager_46::kFrySound).size(), 1u);
  EXPECT_EQ(ev.sound("Audio/Lizi/da").size(), 1u);
}

TEST_P(EggAndPan, ThePanBeforeTheEggDoesNothing) {
  for (int i = 0; i < 3; ++i) {
    tapPan();
    runFor(0.3f);
  }
  EXPECT_EQ(inThePan(), "kong");
  tapEgg();
  runFor(0.6f);
  tapPan();
  EXPECT_EQ(inThePan(), "kong") << "a cracked egg is still not in the pan";
  EXPECT_FALSE(game->iswin);
  EXPECT_TRUE(events().sound(Manager_46::kFrySound).empty());
}

TEST_P(EggAndPan, ClumsyHandsCrackTheEggOnce) {
  for (const games_testing::ClumsyHand& hand : games_testing::clumsyHands()) {
    SCOPED_TRACE(hand.name);
    if (hand.handheldOnly && desktop()) continue;
    ASSERT_NO_FATAL_FAILURE(begin());
    eggAt_.reset();
    hand.play(engine(), middle(egg), middle(pan));
    runFor(0.6f);
    EXPECT_TRUE(game->isclick);
    EXPECT_FALSE(game->haveegg);
    EXPECT_EQ(inThePan(), "kong");
    EXPECT_EQ(events().sound(Manager_46::kCrackSound).size(), 1u);
  }
}

TEST_P(EggAndPan, TapsBesideTheEggAndThePanDoNothing) {
  for (Vec2 p : {Vec2{-400, 300}, Vec2{400, 300}, Vec2{-420, -800}, Vec2{0, 600}}) tap(pixelOf(p));
  EXPECT_FALSE(game->isclick);
  EXPECT_TRUE(game->canclick);
}

TEST_P(EggAndPan, EggAndPanAreBigAndClearOfTheBar) {
  games_testing::expectOnScreenBesideTheBar(engine(), {egg, pan});
  const float k = pixelsPerReferenceUnit();
  for (Object* o : {egg, pan})
    EXPECT_GE(engine::screenRectOf(engine(), *o).w, 200 * k) << o->path();
}

INSTANTIATE_TEST_SUITE_P(Screens, EggAndPan,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Desktop},
                                           Screen{1536, 2048, DeviceType::Handheld}));

// --- the app itself ------------------------------------------------------------------

TEST(EggAndPanApp, CracksBreaksFriesAndStartsOverHeadless) {
  // On a 1080 by 1920 screen the egg is at (540, 840), the pan at (540, 340).
  // A tap beside, the pan too early, the egg mashed, then the pan.
  const std::string script =
      "0.3 tap 150 1500\n0.5 tap 540 340\n0.8 tap 540 840\n0.9 tap 540 840\n1.0 tap 540 840\n"
      "1.5 tap 540 840\n2.0 tap 540 340\n3.0 tap 540 340\n3.5 tap 540 340\n";
  games_testing::PlayThrough play;
  games_testing::Events ev =
      play.run("46", 11, script, {"--screenshot", "3.4:" + play.file("shot.png")});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  int loads = 0;
  for (const std::string& scene : ev.scenes()) loads += scene == "46";
  EXPECT_EQ(loads, 2) << "the start and a fresh egg";
  EXPECT_EQ(ev.sound(Manager_46::kCrackSound).size(), 2u) << "a crack and a break";
  EXPECT_EQ(ev.sound(Manager_46::kFrySound).size(), 1u);
  EXPECT_EQ(ev.sound("Audio/Lizi/da").size(), 1u);
}

}  // namespace
