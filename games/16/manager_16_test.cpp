// Scene 16 played as a child would: five taps bloom five flowers in order
// with notes 1 to 5 while the face takes turns, taps during the half-second
// pause or after the last flower do nothing, two fingers count as one tap,
// the fresh meadow after the win, and the scene run by the app itself.
#include "games/16/manager_16.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

class Flowers : public games_testing::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    game = open<Manager_16>("16", {.screen = GetParam(), .beforeLoad = [this] {
                                     ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                                   }});
    ASSERT_NE(game, nullptr);
    face = game->face.get();
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->childCount(), 3u);
    ASSERT_NE(game->flowwer.get(), nullptr);
  }
  Object* flower(int i) { return game->flowwer->child(static_cast<size_t>(i)); }
  int bloomed() {
    int n = 0;
    for (int i = 0; i < game->flowers(); ++i) n += flower(i)->activeSelf();
    return n;
  }
  // Which of the face's pictures show, as "012" with a dash for a hidden one.
  std::string faceShows() {
    std::string s;
    for (size_t i = 0; i < 3; ++i) s += face->child(i)->activeSelf() ? char('0' + i) : '-';
    return s;
  }
  std::vector<std::string> notes() {
    engine().events().close();
    return games_testing::Events::read(dir.path() / "ev.jsonl").soundsStarted("Audio/16/");
  }
  // A tap anywhere on the meadow, then the pause out.
  void tapAndWait(Vec2 where = {0, -300}) {
    tap(pixelOf(where));
    runFor(Manager_16::kPause + 0.05f);
  }

  engine::testing::TempDir dir;
  Manager_16* game = nullptr;
  Object* face = nullptr;
};

TEST_P(Flowers, EachTapBloomsTheNextFlowerWithItsNoteWhileTheFaceTakesTurns) {
  ASSERT_EQ(game->flowers(), 5);
  EXPECT_EQ(bloomed(), 0);
  EXPECT_EQ(faceShows(), "--2") << "the face before the first tap";
  // After taps 1, 3, 5 child 0; after taps 2 and 4 child 1; child 2 gone.
  const std::vector<std::string> expected{"0--", "-1-", "0--", "-1-", "0--"};
  for (int tapNo = 1; tapNo <= 5; ++tapNo) {
    const size_t bursts = game->object()->childCount();
    tap(pixelOf({tapNo * 60.f - 300, -400}));
    EXPECT_EQ(game->index, tapNo);
    EXPECT_EQ(bloomed(), tapNo);
    EXPECT_TRUE(flower(tapNo - 1)->activeSelf()) << "flowers open in child order";
    EXPECT_EQ(faceShows(), expected[tapNo - 1]) << "after tap " << tapNo;
    EXPECT_EQ(game->object()->childCount(), bursts + 1) << "a sparkle at the flower";
    EXPECT_EQ(game->iswin, tapNo == 5);
    runFor(Manager_16::kPause + 0.05f);
  }
  EXPECT_EQ(notes(), (std::vector<std::string>{"Audio/16/1", "Audio/16/2", "Audio/16/3",
                                               "Audio/16/4", "Audio/16/5"}));
}

TEST_P(Flowers, TapsDuringThePauseAndAfterTheLastFlowerAreIgnored) {
  tap(pixelOf({0, 0}));
  EXPECT_FALSE(game->canclick);
  // Mashing: more taps inside the half second.
  for (int i = 0; i < 4; ++i) tap(pixelOf({100.f * i - 200, -200}));
  EXPECT_EQ(game->index, 1) << "one bloom for a burst of taps";
  runFor(Manager_16::kPause);
  EXPECT_TRUE(game->canclick) << "taken again half a second after the bloom";
  for (int i = 1; i < 5; ++i) tapAndWait();
  ASSERT_EQ(game->index, 5);
  tapAndWait();
  tapAndWait();
  EXPECT_EQ(game->index, 5);
  EXPECT_EQ(notes().size(), 5u) << "no note after the last flower";
}

TEST_P(Flowers, ASecondFingerAndATapOnTheBarBloomNothing) {
  Object* bar = world().find("LevelMenu");
  ASSERT_NE(bar, nullptr);
  ASSERT_GT(bar->childCount(), 0u);
  // A press that slides off the home button: no bloom and no home.
  engine::Rect home = engine::screenRectOf(engine(), *bar->child(0));
  Vec2 onHome{home.x + home.w / 2, home.y + home.h / 2};
  press(onHome);
  frame();
  moveTo(pixelOf({0, -300}));
  frame();
  release(pixelOf({0, -300}));
  runFor(0.6f);
  EXPECT_EQ(game->index, 0) << "the bar keeps its presses";
  if (desktop()) return;
  engine().input().touchDown(0, pixelOf({-200, -300}));
  frame();
  engine().input().touchDown(1, pixelOf({200, -300}));
  frame();
  engine().input().touchUp(1, pixelOf({200, -300}));
  engine().input().touchUp(0, pixelOf({-200, -300}));
  frame();
  EXPECT_EQ(game->index, 1) << "two fingers at once are one tap";
}

TEST_P(Flowers, TheLastFlowerBringsTheBurstAndAFreshMeadow) {
  for (int i = 0; i < 5; ++i) tapAndWait();
  ASSERT_TRUE(game->iswin);
  runFor(4.2f);
  ASSERT_EQ(world().findFirst<Manager_16>(), game) << "not before 5 s";
  runFor(0.4f);
  Manager_16* fresh = world().findFirst<Manager_16>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, game);
  EXPECT_EQ(fresh->index, 0);
  EXPECT_TRUE(fresh->canclick);
  for (int i = 0; i < fresh->flowers(); ++i)
    EXPECT_FALSE(fresh->flowwer->child(static_cast<size_t>(i))->activeSelf());
  engine().events().close();
  EXPECT_EQ(games_testing::Events::read(dir.path() / "ev.jsonl").sound("Audio/Lizi/da").size(), 1u);
}

TEST_P(Flowers, TheFlowersAndTheFaceFitBesideTheBar) {
  for (int i = 0; i < 5; ++i) tapAndWait();
  std::vector<Object*> parts{face};
  for (int i = 0; i < game->flowers(); ++i) parts.push_back(flower(i));
  games_testing::expectOnScreenBesideTheBar(engine(), parts);
}

INSTANTIATE_TEST_SUITE_P(Screens, Flowers,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Desktop}));

// --- the app itself ------------------------------------------------------------------

TEST(FlowersApp, BloomsTheMeadowAndStartsOverHeadless) {
  games_testing::PlayThrough play;
  // A double tap first (one bloom), then a tap every 0.7 s.
  std::string script = "0.50 tap 540 600\n0.60 tap 560 620\n";
  for (int i = 1; i < 5; ++i)
    script += fmt::format("{:.2f} tap {} 500\n", 0.5 + 0.7 * i, 200 + 150 * i);
  games_testing::Events ev =
      play.run("16", 9.5, script, {"--screenshot", "3.5:" + play.file("shot.png")});
  int loads = 0;
  for (const std::string& scene : ev.scenes()) loads += scene == "16";
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  EXPECT_EQ(ev.soundsStarted("Audio/16/"),
            (std::vector<std::string>{"Audio/16/1", "Audio/16/2", "Audio/16/3", "Audio/16/4",
                                      "Audio/16/5"}));
  EXPECT_EQ(loads, 2) << "the start and the fresh meadow";
}

}  // namespace
