// Scene 02 played as a child would: each piece on its own outline, the
// colour named a moment after the match, the restart after the fourth, a
// piece on the wrong colour or beside every outline, drops at the screen's
// edges, a cancelled touch, a second finger; the layout on several screens;
// and the scene run by the app itself.
#include "games/02/qiqiaoban.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/testing/temp_dir.h"
#include "games/testing/drag_check.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

// Plays scene 02 through simulated touches and checks both the live objects and a log of the
// sounds. The fixture opens the scene once per test and screen, and its carry performs a whole
// drag with frames in between, so the controller sees touch, movement and release separately.
// Tests that need the order or number of sounds read the log at their end. A last test drives the
// app with a timed script instead of the fixture.
const char* const kColours[] = {"red", "blue", "yellow", "green"};

class HousePuzzle : public games_testing::GameFixture,
                    public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    // The log is opened before the scene loads, so that the greeting of the first start is in it
    // too; the restart test counts two greetings.
    game = open<Qiqiaoban>("02", {.screen = GetParam(), .beforeLoad = [this] {
                                    ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                                  }});
    ASSERT_NE(game, nullptr);
  }
  Object* piece(const std::string& c) { return world().find("Canvas/Game/" + c); }
  // The outline of "red" is "redpos": the suffix keeps its name apart from the piece's.
  Object* outline(const std::string& c) { return world().find("Canvas/targets/" + c + "pos"); }
  // Presses on the piece, carries it in two steps and lets go at `to`
  // (reference units from the screen centre).
  void carry(Object* p, Vec2 to) {
    // Read before the press, because the piece moves during the drag and both steps are measured
    // from its starting place. From x = 0 to x = 100 the steps land on 40 and 100.
    Vec2 from = p->anchoredPosition();
    press(pixelOf(from));
    frame();
    for (float f : {0.4f, 1.f}) {
      moveTo(pixelOf(from + (to - from) * f));
      frame();
    }
    release(pixelOf(to));
    frame();
  }
  games_testing::Events events() {
    // Closed before it is read, so a test calls this only after its last drop.
    engine().events().close();
    return games_testing::Events::read(dir.path() / "ev.jsonl");
  }

  engine::testing::TempDir dir;
  Qiqiaoban* game = nullptr;
};

TEST_P(HousePuzzle, EachPieceFillsItsOutlineAndTheFourthRestarts) {
  // Every filled picture starts clear.
  for (const char* c : kColours) {
    auto* color = piece(c)->getComponent<GetColor_02>();
    ASSERT_NE(color, nullptr);
    engine::Image* ok = game->OkImage(color->color);
    ASSERT_NE(ok, nullptr) << c;
    EXPECT_EQ(ok->color.a, 0) << c;
  }
  int made = 0;
  for (const char* c : kColours) {
    SCOPED_TRACE(c);
    Object* p = piece(c);
    const ::TakeColor colour = p->getComponent<GetColor_02>()->color;
    // A matched piece is deactivated but stays a child, so a higher count after the drop must come
    // from the burst.
    const size_t bursts = game->object()->childCount();
    carry(p, outline(c)->anchoredPosition());
    EXPECT_FALSE(p->activeSelf()) << "the piece vanishes";
    EXPECT_EQ(game->OkImage(colour)->color.a, 1) << "the outline fills in";
    EXPECT_EQ(game->number, ++made);
    EXPECT_TRUE(games_testing::soundPlaying(Qiqiaoban::kMatchSound));
    EXPECT_GT(game->object()->childCount(), bursts) << "a sparkle";
    EXPECT_FALSE(games_testing::soundPlaying(Qiqiaoban::ColorSound(colour))) << "not yet";
    // Just past the 0.25 s delay of the spoken colour, which must still be silent before this.
    runFor(0.3f);
    EXPECT_TRUE(games_testing::soundPlaying(Qiqiaoban::ColorSound(colour))) << "then its name";
    if (made < 4) {
      EXPECT_FALSE(game->iswin);
      runFor(0.5f);
    }
  }
  EXPECT_TRUE(game->iswin);
  // With the 0.3 s already run this is 1.1 s after the fourth match, past the burst but before the
  // reload at 5 s. The next 4.2 s reach 5.3 s.
  runFor(0.8f);  // the burst 1 s after the last match, the reload 4 s after that
  EXPECT_EQ(world().findFirst<Qiqiaoban>(), game) << "not reloaded yet";
  runFor(4.2f);
  Qiqiaoban* fresh = world().findFirst<Qiqiaoban>();
  ASSERT_NE(fresh, nullptr);
  // The reload builds a new controller, so from here on game serves only for this comparison and
  // the checks go through fresh.
  EXPECT_NE(fresh, game);
  EXPECT_EQ(fresh->number, 0);
  for (const char* c : kColours) EXPECT_TRUE(piece(c)->activeSelf()) << c;
  // The colour is named 0.25 s after every match sound, the fourth too.
  games_testing::Events ev = events();
  std::vector<double> matches = ev.sound(Qiqiaoban::kMatchSound);
  ASSERT_EQ(matches.size(), 4u);
  // Red, blue, yellow, green, in the order they were matched.
  const char* const names[] = {"Audio/2/3-2", "Audio/2/3-3", "Audio/2/3-1", "Audio/2/3-4"};
  // Index i pairs a match with its colour, so names must keep the order of kColours, in which the
  // pieces were carried.
  for (size_t i = 0; i < 4; ++i) {
    std::vector<double> said = ev.sound(names[i]);
    ASSERT_EQ(said.size(), 1u) << names[i];
    // The tolerance is 0.025 s, so the name may come 0.225 to 0.275 s after its match sound.
    EXPECT_NEAR(said[0] - matches[i], 0.25, 1.5 / 60) << names[i];
  }
  EXPECT_EQ(ev.sound("Audio/Lizi/da").size(), 1u) << "one big burst";
  EXPECT_EQ(ev.sound(Qiqiaoban::kHelloSound).size(), 2u) << "the start and the restart";
}

TEST_P(HousePuzzle, APieceOnAnotherColourSaysUhOhAndGoesBack) {
  for (const char* c : kColours) {
    for (const char* other : kColours) {
      // Skips the matching pair, leaving three wrong outlines for each of the four pieces, twelve
      // drops in all.
      if (std::string(c) == other) continue;
      SCOPED_TRACE(std::string(c) + " on " + other);
      Object* p = piece(c);
      const engine::Vec3 home = p->worldPosition();
      carry(p, outline(other)->anchoredPosition());
      EXPECT_TRUE(p->activeSelf());
      EXPECT_NEAR(p->worldPosition().x, home.x, 0.01);
      EXPECT_NEAR(p->worldPosition().y, home.y, 0.01);
      EXPECT_TRUE(games_testing::soundPlaying(Qiqiaoban::kWrongSound));
      runFor(0.6f);
    }
  }
  EXPECT_EQ(game->number, 0) << "a wrong drop never counts";
  for (const char* c : kColours)
    EXPECT_EQ(game->OkImage(piece(c)->getComponent<GetColor_02>()->color)->color.a, 0);
}

TEST_P(HousePuzzle, APieceBesideEveryOutlineGoesBackGently) {
  Object* p = piece("blue");
  const engine::Vec3 home = p->worldPosition();
  for (Vec2 to : {Vec2{0, -80}, Vec2{-400, -40}, Vec2{380, -40}}) {
    carry(p, to);
    EXPECT_NEAR(p->worldPosition().x, home.x, 0.01);
    EXPECT_NEAR(p->worldPosition().y, home.y, 0.01);
    // The miss sound without the wrong-colour sound shows that the drop found no outline, rather
    // than one of another colour.
    EXPECT_TRUE(games_testing::soundPlaying(kMissSound));
    EXPECT_FALSE(games_testing::soundPlaying(Qiqiaoban::kWrongSound));
  }
  // Let go early, half way to its outline.
  carry(p, (p->anchoredPosition() + outline("blue")->anchoredPosition()) * 0.5f);
  EXPECT_TRUE(p->activeSelf());
  EXPECT_NEAR(p->worldPosition().y, home.y, 0.01);
  EXPECT_EQ(game->number, 0);
  // Searches the whole log, so it also covers the half-way drop, after which no sound was checked.
  EXPECT_TRUE(events().sound(Qiqiaoban::kWrongSound).empty());
}

TEST_P(HousePuzzle, PiecesLetGoAtAnyEdgeGoHomeAndStayReachable) {
  for (const char* c : kColours) {
    Object* p = piece(c);
    // Taken once, before the first edge, so that small errors would add up over the drops and
    // show.
    const engine::Vec3 home = p->worldPosition();
    for (const auto& edge : games_testing::screenEdges()) {
      games_testing::dropAtEdge(engine(), *p, edge);
      EXPECT_NEAR(p->worldPosition().x, home.x, 0.01) << c << " " << edge.name;
      EXPECT_NEAR(p->worldPosition().y, home.y, 0.01) << c << " " << edge.name;
      games_testing::expectReachable(engine(), *p, edge.name);
    }
  }
  EXPECT_EQ(game->number, 0);
}

TEST_P(HousePuzzle, ACancelledTouchOverTheOutlineFillsNothing) {
  if (desktop()) GTEST_SKIP() << "a mouse is never cancelled";
  Object* p = piece("red");
  const engine::Vec3 home = p->worldPosition();
  press(pixelOf(p->anchoredPosition()));
  frame();
  moveTo(pixelOf(outline("red")->anchoredPosition()));
  frame();
  // Cancelled right over the matching outline, where an ordinary release would have made a match.
  engine().input().touchCancel(0, pixelOf(outline("red")->anchoredPosition()));
  frame();
  EXPECT_TRUE(p->activeSelf());
  EXPECT_NEAR(p->worldPosition().y, home.y, 0.01);
  EXPECT_EQ(game->number, 0);
}

TEST_P(HousePuzzle, ASecondFingerDoesNotSteerTheCarriedPiece) {
  if (desktop()) GTEST_SKIP() << "one mouse";
  Object* p = piece("green");
  Vec2 from = p->anchoredPosition(), to = outline("green")->anchoredPosition();
  press(pixelOf(from));
  frame();
  engine().input().touchDown(1, pixelOf(piece("red")->anchoredPosition()));
  frame();
  moveTo(pixelOf(to));
  // The second finger moves and lifts while the first still holds the green piece; neither may
  // move or end that drag.
  engine().input().touchMove(1, pixelOf({400, 800}));
  frame();
  engine().input().touchUp(1, pixelOf({400, 800}));
  frame();
  release(pixelOf(to));
  frame();
  EXPECT_FALSE(p->activeSelf()) << "the first finger's piece matched";
  EXPECT_TRUE(piece("red")->activeSelf());
  EXPECT_EQ(game->number, 1);
}

TEST_P(HousePuzzle, MashingThePiecesAndTheOutlinesMatchesNothing) {
  std::vector<engine::Vec3> homes;
  for (const char* c : kColours) homes.push_back(piece(c)->worldPosition());
  // Five rounds of four colours with two taps each make 40 taps, none of which carries a piece to
  // an outline.
  for (int round = 0; round < 5; ++round)
    for (const char* c : kColours) {
      tap(pixelOf(piece(c)->anchoredPosition()));
      tap(pixelOf(outline(c)->anchoredPosition()));
    }
  EXPECT_EQ(game->number, 0);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(piece(kColours[i])->activeSelf()) << kColours[i];
    EXPECT_NEAR(piece(kColours[i])->worldPosition().x, homes[i].x, 0.01) << kColours[i];
    EXPECT_NEAR(piece(kColours[i])->worldPosition().y, homes[i].y, 0.01) << kColours[i];
  }
  // The puzzle still plays after it.
  carry(piece("red"), outline("red")->anchoredPosition());
  EXPECT_EQ(game->number, 1);
}

TEST_P(HousePuzzle, EverythingFitsOnTheScreenBesideTheBar) {
  std::vector<Object*> parts;
  for (const char* c : kColours) {
    parts.push_back(piece(c));
    parts.push_back(outline(c));
    // The shorter side counts, so a long thin piece cannot pass.
    EXPECT_GE(std::min(piece(c)->size().x, piece(c)->size().y), 200) << c;
  }
  games_testing::expectOnScreenBesideTheBar(engine(), parts);
}

// Each HousePuzzle test runs on all three screens; the two touch-only tests skip themselves on the
// desktop one.
INSTANTIATE_TEST_SUITE_P(Screens, HousePuzzle,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Desktop},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Handheld}));

// --- the app itself ------------------------------------------------------------------

TEST(HousePuzzleApp, BuildsTheHouseAndStartsOverHeadless) {
  games_testing::PlayThrough play;
  // On 1080 x 1920 a reference point (x, y) is the pixel (540 + x, 960 + y).
  struct Drop {
    Vec2 from, to;
  };
  // The first and fourth drops lift from the same point, so the sun can match only if the wrong
  // drop sent it home.
  const Drop drops[] = {
      {{-280, -720}, {140, 560}},   // the sun on the roof: wrong
      {{250, -250}, {140, 560}},    // the roof
      {{-250, -290}, {140, 245}},   // the house
      {{-280, -720}, {-290, 620}},  // the sun
      {{250, -720}, {-300, 230}},   // the tree
  };
  std::string script = "0.3 tap 540 1000\n";  // a tap on the empty sky
  // Drops start every 0.7 s from 0.6 to 3.4, so the fourth match falls at 3.6. The screenshot at
  // 4.0 shows the finished house, and the reload about 5 s after the match fits into the run of
  // 10.
  double t = 0.6;
  for (const Drop& d : drops) {
    // The first drop presses at (260, 240), passes the midpoint (470, 880) 0.1 s later and lifts
    // at (680, 1520) after another 0.1 s.
    script += fmt::format("{:.2f} down {} {}\n{:.2f} move {} {}\n{:.2f} up {} {}\n", t,
                          540 + d.from.x, 960 + d.from.y, t + 0.1, 540 + (d.from.x + d.to.x) / 2,
                          960 + (d.from.y + d.to.y) / 2, t + 0.2, 540 + d.to.x, 960 + d.to.y);
    t += 0.7;
  }
  games_testing::Events ev =
      play.run("02", 10, script, {"--screenshot", "4.0:" + play.file("house.png")});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  EXPECT_EQ(ev.sound(Qiqiaoban::kWrongSound).size(), 1u);
  EXPECT_EQ(ev.sound(Qiqiaoban::kMatchSound).size(), 4u);
  int loads = 0;
  // The comparison adds 1 for scene "02" and 0 for any other.
  for (const std::string& scene : ev.scenes()) loads += scene == "02";
  EXPECT_EQ(loads, 2) << "the start and the restart after the fourth match";
  EXPECT_TRUE(std::filesystem::exists(play.file("house.png")));
}

}  // namespace
