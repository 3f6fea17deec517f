// Scene 07 played as a child would: the finger rubs the peel off and the
// crackle stops with the finger; a peeled fruit twinkles, and 4.5 s later
// the next fruit slides in, says its name and "peel it off", with its own
// threshold; every fruit can be peeled; clumsy hands; four screens; and the
// scene run by the app itself, round after round.
#include "games/07/drow_07.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"
#include "painting/testing/headless_run.h"
#include "painting/testing/paint_fixture.h"

namespace {

using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

struct Fruit {
  const char* name;
  float rate;
  const char* says;
};
const std::vector<Fruit> kFruits = {{"juzi", 69, "Audio/7/3"},
                                    {"mihoutao", 70, "Audio/7/l"},
                                    {"boluo", 74, "Audio/7/2"},
                                    {"jidan", 64, "Audio/7/h"}};

class PeelTheFruit : public painting_testing::GameSceneFixture,
                     public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    startScene("07", GetParam());
    game = world().findFirst<Drow_07>();
    ASSERT_NE(game, nullptr);
  }
  // The cover on show, in layout units: its centre and half size.
  Vec2 coverCentre() {
    return game->uiTex->object()->anchoredPosition() + game->now->anchoredPosition();
  }
  Vec2 coverHalf() { return game->uiTex->object()->size() * 0.5f; }
  // Rubs the fruit on show until it is peeled.
  void peel() {
    Vec2 c = coverCentre(), h = coverHalf() * 0.97f;
    stroke(c + Vec2{-h.x, h.y}, {}, 40, {1080, 1920}, false);
    moveAlong(painting_testing::zigzag(c - h, c + h, 90), 40, {1080, 1920},
              [this] { return game->isEndEraser; });
    letGo();
  }
  void waitForTheNext() {
    runFor(DrowChange::kWaitSeconds + DrowChange::kSlideSeconds + DrowChange::kCanDrowDelay + 0.1f);
  }
  Drow_07* game = nullptr;
};

TEST_P(PeelTheFruit, TheFingerPeelsAndTheCrackleStopsWithIt) {
  EXPECT_TRUE(playing(Drow_07::kHello)) << "the tangerine says hello";
  Vec2 c = coverCentre();
  stroke(c, {c + Vec2{200, 0}, c + Vec2{200, 100}, c + Vec2{0, 100}, c}, 20, {1080, 1920}, false);
  EXPECT_TRUE(playing(Drow_07::kWorking));
  EXPECT_GT(game->colorA, 0);
  letGo();
  EXPECT_FALSE(playing(Drow_07::kWorking)) << "silent in the frame of the release";
  // Over peel already gone: no crackle.
  float before = game->colorA;
  stroke(c + Vec2{70, 50}, {c + Vec2{110, 50}}, 20, {1080, 1920}, false);
  EXPECT_EQ(game->colorA, before);
  EXPECT_FALSE(playing(Drow_07::kWorking));
  letGo();
}

TEST_P(PeelTheFruit, EveryFruitIsPeeledInTurnAndTheNextSaysItsName) {
  painting_testing::LogCapture log;
  std::vector<int> order{0};
  for (int round = 0; round < 6; ++round) {
    const int was = game->nowindex;
    EXPECT_EQ(game->now.get(), at(std::string("Canvas/Game/") + kFruits[was].name));
    peel();
    ASSERT_TRUE(game->isEndEraser) << kFruits[was].name << " coverage " << game->fate;
    Object* twinkle = world().find("buling");
    ASSERT_NE(twinkle, nullptr);
    EXPECT_NEAR(twinkle->localScale().x, 2, 1e-4);
    EXPECT_FALSE(game->uiTex->object()->activeSelf()) << "the peel is gone";
    const int coming = game->range;
    EXPECT_NE(coming, was);
    runFor(DrowChange::kWaitSeconds + 0.05f);
    EXPECT_TRUE(playing(kFruits[coming].says)) << kFruits[coming].name;
    EXPECT_TRUE(playing(Drow_07::kPeelOn));
    EXPECT_EQ(game->rate, kFruits[coming].rate);
    runFor(DrowChange::kSlideSeconds + DrowChange::kCanDrowDelay + 0.1f);
    EXPECT_EQ(game->nowindex, coming);
    EXPECT_EQ(game->now->anchoredPosition(), Vec2(0, 0));
    EXPECT_TRUE(game->uiTex->object()->activeSelf()) << "a fresh peel";
    EXPECT_EQ(game->colorA, 0);
    EXPECT_GT(game->opaqueShare(), game->rate + 5) << kFruits[coming].name << " can be peeled";
    order.push_back(coming);
  }
  EXPECT_EQ(log.starting("完成").size(), 6u);
  EXPECT_FALSE(log.any("can never be finished"));
}

TEST_P(PeelTheFruit, StrokesWhileTheNextFruitComesPeelNothing) {
  peel();
  ASSERT_TRUE(game->isEndEraser);
  Vec2 c{0, 0};
  runFor(1);
  stroke(c, {c + Vec2{300, 0}}, 30);
  runFor(DrowChange::kWaitSeconds - 1 + 0.4f);
  ASSERT_FALSE(game->candrow);
  stroke(c, {c + Vec2{-300, 0}}, 30);
  waitForTheNext();
  EXPECT_EQ(painting_testing::countClear(*game->MyTex),
            painting_testing::countClear(*game->covers[game->nowindex]));
  EXPECT_FALSE(playing(Drow_07::kWorking));
}

TEST_P(PeelTheFruit, ClumsyHandsStillPeel) {
  Vec2 c = coverCentre();
  // Mashing beside the fruit, on the plate's rim: nothing peels.
  for (int i = 0; i < 8; ++i) {
    press(pixelOfLayout({0, -700}));
    frame();
    release(pixelOfLayout({0, -700}));
    frame();
  }
  EXPECT_EQ(game->colorA, 0);
  // A second finger beside the first: the first one peels.
  if (!desktop()) {
    press(pixelOfLayout(c));
    engine().input().touchDown(1, pixelOfLayout({0, -700}));
    frame();
    release(pixelOfLayout(c));
    engine().input().touchUp(1, pixelOfLayout({0, -700}));
    frame();
    EXPECT_GT(game->colorA, 0);
  }
  // A stroke that starts beside the fruit peels once it gets there.
  float before = game->colorA;
  stroke({0, -700}, {c + Vec2{0, -100}}, 30);
  EXPECT_GT(game->colorA, before);
  peel();
  EXPECT_TRUE(game->isEndEraser);
}

TEST_P(PeelTheFruit, EveryFruitFitsTheScreenBesideTheBar) {
  for (const Fruit& f : kFruits) {
    Object* holder = at(std::string("Canvas/Game/") + f.name);
    Vec2 was = holder->anchoredPosition();
    holder->setAnchoredPosition({0, 0});
    frame();
    games_testing::expectOnScreenBesideTheBar(engine(), {holder});
    holder->setAnchoredPosition(was);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, PeelTheFruit,
                         ::testing::Values(Screen{1080, 1920}, Screen{1080, 2400},
                                           Screen{1440, 1920, engine::DeviceType::Handheld},
                                           Screen{1536, 2048}));

// --- the app itself -----------------------------------------------------------------

TEST(PeelTheFruitApp, PeelsTwoFruitsOneAfterTheOther) {
  games_testing::PlayThrough play;
  auto px = [](Vec2 p) { return Vec2{540 + p.x, 1200 + p.y}; };
  std::vector<Vec2> path;
  for (Vec2 p : painting_testing::zigzag({-340, -340}, {340, 340}, 90)) path.push_back(px(p));
  painting_testing::InputScript script(0.5);
  script.press(px({-340, 340})).along(path, 40).release();
  script.wait(DrowChange::kWaitSeconds + DrowChange::kSlideSeconds + 0.5);
  // The next fruit, whichever it is, fits in the same square or is taller: rub wider.
  std::vector<Vec2> second;
  for (Vec2 p : painting_testing::zigzag({-340, -400}, {340, 400}, 80)) second.push_back(px(p));
  script.press(px({-340, 400})).along(second, 40).release();
  auto ev = play.run("07", script.time() + 1, script.text(),
                     {"--screen", "1080x2400", "--device", "handheld", "--seed", "3"});
  EXPECT_TRUE(ev.problems().empty()) << ev.problems().front();
  auto won = ev.logged("完成");
  ASSERT_EQ(won.size(), 2u);
  EXPECT_EQ(ev.sound("Audio/Lizi/buling").size(), 2u);
  EXPECT_FALSE(ev.sound(Drow_07::kWorking).empty());
  ASSERT_EQ(ev.sound(Drow_07::kPeelOn).size(), 1u);
  EXPECT_NEAR(ev.sound(Drow_07::kPeelOn)[0], won[0] + DrowChange::kWaitSeconds, 0.05);
  EXPECT_EQ(ev.scenes(), (std::vector<std::string>{"07"})) << "the scene never restarts";
}

}  // namespace
