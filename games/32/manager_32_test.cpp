// Scene 32, the season book, as a child plays it: it opens on spring and
// says so, the arrows turn round both ends and say each season, the hidden
// details show where they are tapped and hide at the next turn, the apple
// trees drop their apples one by one with leaves and a bare tree grows them
// back, the fallen apples are remembered across turns, the snowman ignores
// taps while it wobbles, a book without pages, the layout on three screens,
// and a play-through of the executable.
#include "games/32/manager_32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/testing/temp_dir.h"
#include "games/testing/sound_board.h"

namespace {

using engine::Object;
using framework_testing::Screen;

// Drives the season book with simulated taps and checks the controller's fields, the objects shown
// and the sounds. Tests on SeasonsTest call openBook first, which fills manager; the helpers then
// read what is visible and tap the arrows. The order of kPages has to match the order of the
// controller's siji, since page numbers are used for both. One test loads a tiny scene of its own
// instead, and the last one measures the layout here and replays taps at those places in the
// executable.
const std::vector<std::string> kPages = {"spring", "summer", "autumn", "winter"};

class SeasonsTest : public games_testing::BoardFixture {
 protected:
  void openBook(Screen s = {}) {
    manager = openBoard<Manager_32>("32", s);
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->siji.size(), kPages.size());
  }
  Object* on(const std::string& page, const std::string& name) {
    Object* o = world().find("Canvas/pages/" + page + "/" + name);
    EXPECT_NE(o, nullptr) << page << "/" << name;
    return o;
  }
  Object* nextButton() { return manager->next->object(); }
  Object* backButton() { return manager->back->object(); }
  // Collects the active pages instead of looking only at index, so a comparison with a one-name
  // list also fails when an old page was left open.
  std::vector<std::string> pagesShown() {
    std::vector<std::string> out;
    for (auto& p : manager->siji)
      if (p && p->activeSelf()) out.push_back(p->name());
    return out;
  }
  // The result follows the fixed order of this list, not the order of the taps. A detail is
  // reported by its parent's name, because the parent is the receiver the child taps.
  std::vector<std::string> detailsShown() {
    std::vector<std::string> out;
    for (auto* d : {&manager->hua1, &manager->hua2, &manager->pugongying, &manager->huangdiandian})
      if (*d && (*d)->activeSelf()) out.push_back((*d)->parent()->name());
    return out;
  }
  // Goes forwards only, so from page 3 to page 2 takes three taps. The page must be 0 to 3, or the
  // loop never ends. Each tap is a real turn, which hides the details and plays sounds.
  void turnTo(int page) {
    while (manager->index != page) tapOn(*nextButton());
  }
  // The tree's apples that hang on it, and the falling copies beside them.
  int hanging(const std::vector<engine::Ref<Object>>& apples) {
    int n = 0;
    for (auto& a : apples) n += a->activeSelf();
    return n;
  }
  int children(Object* o) { return static_cast<int>(o->children().size()); }
  Manager_32* manager = nullptr;
};

TEST_F(SeasonsTest, ItOpensOnSpringAndSaysSo) {
  openBook();
  EXPECT_EQ(manager->index, 0);
  EXPECT_EQ(pagesShown(), std::vector<std::string>{"spring"});
  EXPECT_EQ(detailsShown(), std::vector<std::string>{});
  EXPECT_EQ(audio->Audio(), clip("Audio/32/0"));
  EXPECT_TRUE(audio->audio->isPlaying());
}

TEST_F(SeasonsTest, TheArrowsTurnRoundBothEndsAndSayEachSeason) {
  openBook();
  struct Step {
    bool forwards;
    int page;
  };
  for (const Step& s : std::vector<Step>{{false, 3},  // back from the first: the last
                                         {true, 0},   // next from the last: the first
                                         {true, 1},
                                         {true, 2},
                                         {false, 1},
                                         {true, 2},
                                         {true, 3},
                                         {true, 0},
                                         {false, 3}}) {
    SCOPED_TRACE(testing::Message() << (s.forwards ? "next" : "back") << " to " << s.page);
    // The checks below want exactly one page-turn clip playing; one left over from the step before
    // would make it two.
    runFor(1.2f);  // the sounds of the turn before are over
    tapOn(s.forwards ? *nextButton() : *backButton());
    EXPECT_EQ(manager->index, s.page);
    EXPECT_EQ(pagesShown(), std::vector<std::string>{kPages[static_cast<size_t>(s.page)]});
    EXPECT_EQ(playing(clip("Audio/32/5")), 1) << "the page turns";
    EXPECT_EQ(playing(clip("Audio/32/" + std::to_string(s.page))), 1) << "its name";
  }
}

TEST_F(SeasonsTest, DetailsShowWhereTappedAndHideAtTheNextTurn) {
  openBook();
  tapOn(*on("spring", "hua2"));
  EXPECT_EQ(detailsShown(), std::vector<std::string>{"hua2"});
  tapOn(*on("spring", "pugongying"));
  tapOn(*on("spring", "hua1"));
  tapOn(*on("spring", "hua1"));  // again: it stays
  // The flower hua2 was tapped first but comes second here, as detailsShown lists hua1 before it.
  EXPECT_EQ(detailsShown(), (std::vector<std::string>{"hua1", "hua2", "pugongying"}));
  tapOn(*nextButton());
  EXPECT_EQ(detailsShown(), std::vector<std::string>{});
  tapOn(*on("summer", "huangdiandian"));
  EXPECT_EQ(detailsShown(), std::vector<std::string>{"huangdiandian"});
  tapOn(*backButton());
  EXPECT_EQ(detailsShown(), std::vector<std::string>{}) << "a turn back hides them too";
}

TEST_F(SeasonsTest, ApplesFallOneByOneWithLeavesAndABareTreeGrowsThemBack) {
  openBook();
  turnTo(2);
  Object* tree = on("autumn", "pingguoshu1");
  Object* page = world().find("Canvas/pages/autumn");
  // Both counts are taken after turning to autumn and before the first tap, so the checks measure
  // only what a tap adds, whatever else the scene keeps under these objects.
  const int pageChildren = children(page);
  const int treeChildren = children(tree);
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    tapOn(*tree);
    EXPECT_EQ(manager->pingguo1num, n);
    EXPECT_EQ(hanging(manager->pingguo1), 4 - n);
    EXPECT_FALSE(manager->pingguo1[static_cast<size_t>(n - 1)]->activeSelf()) << "in order";
    EXPECT_EQ(children(tree), treeChildren + 1) << "one apple falls";
    EXPECT_EQ(children(page), pageChildren + 1) << "one puff of leaves";
    // The falling copy is placed under the apple's own parent, the tree, and is expected as its
    // newest child.
    Object* falling = tree->children().back().get();
    const float startY = falling->anchoredPosition().y;
    runFor(1);
    // The fall is linear over 2 seconds, so one second covers half the controller's height: 960 on
    // a height of 1920. The limit of 800 leaves some slack.
    EXPECT_LT(falling->anchoredPosition().y, startY - 800) << "half a screen in a second";
    // This brings the time since the tap to about 2.6 seconds, past both the 2 second fall and the
    // 2.5 second leaves, so the next round starts from the same child counts.
    runFor(Manager_32::kLeavesTime - 1 + 0.1f);
    EXPECT_EQ(children(tree), treeChildren) << "the apple is gone";
    EXPECT_EQ(children(page), pageChildren) << "the leaves are gone";
  }
  EXPECT_EQ(hanging(manager->pingguo2), 4) << "the other tree keeps its apples";
  // Bare: the next tap brings them all back, without a falling apple or leaves.
  tapOn(*tree);
  // The fifth tap finds the count equal to the number of apples, so it resets the count to 0 and
  // returns before any copy is made.
  EXPECT_EQ(manager->pingguo1num, 0);
  EXPECT_EQ(hanging(manager->pingguo1), 4);
  EXPECT_EQ(children(tree), treeChildren);
  EXPECT_EQ(children(page), pageChildren);
  tapOn(*tree);
  EXPECT_EQ(manager->pingguo1num, 1) << "and they fall again";
}

TEST_F(SeasonsTest, FallenApplesAreRememberedAcrossPageTurns) {
  openBook();
  turnTo(2);
  tapOn(*on("autumn", "pingguoshu1"));
  tapOn(*on("autumn", "pingguoshu1"));
  tapOn(*on("autumn", "pingguoshu2"));
  // From page 2 these five taps lead to 3, 0, 3, 2 and 1, and turnTo then steps on to 2. Autumn is
  // thus entered again from both sides before the counts are checked.
  tapOn(*nextButton());
  tapOn(*nextButton());
  tapOn(*backButton());
  tapOn(*backButton());
  tapOn(*backButton());
  turnTo(2);
  EXPECT_EQ(manager->pingguo1num, 2);
  EXPECT_EQ(manager->pingguo2num, 1);
  // Four apples less two fallen, and below, four less one: the hidden apples must agree with the
  // counts, not just the numbers survive.
  EXPECT_EQ(hanging(manager->pingguo1), 2);
  EXPECT_EQ(hanging(manager->pingguo2), 3);
}

TEST_F(SeasonsTest, TheSnowmanIgnoresTapsWhileItWobbles) {
  openBook();
  turnTo(3);
  Object* snowman = on("winter", "xveren");
  tapOn(*snowman);
  EXPECT_FALSE(manager->canclick);
  frames(3);
  EXPECT_NE(snowman->localScale().x, 1.f);
  runFor(0.3f);
  tapOn(*snowman);  // mid-wobble: the wobble is not started again
  // The two waits add up to 0.52 seconds. Had the second tap started a new wobble, it would be
  // only about 0.22 seconds old here and canclick would still be false.
  runFor(0.22f);
  EXPECT_TRUE(manager->canclick);
  EXPECT_EQ(snowman->localScale(), engine::Vec3(1, 1, 1)) << "it ended on time";
  tapOn(*snowman);
  EXPECT_FALSE(manager->canclick) << "free again";
}

TEST_F(SeasonsTest, EveryPagesThingsAndTheArrowsFitEachScreenClearOfTheBar) {
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    // The book is opened anew for each screen, so it starts at spring and the loop below needs at
    // most one turn per page.
    openBook(s);
    expectPlayable({nextButton(), backButton()}, 220);
    const std::vector<std::vector<std::string>> things = {{"hua1", "hua2", "pugongying"},
                                                          {"huangdiandian"},
                                                          {"pingguoshu1", "pingguoshu2"},
                                                          {"xveren"}};
    for (int p = 0; p < 4; ++p) {
      turnTo(p);
      std::vector<Object*> targets;
      for (const std::string& n : things[static_cast<size_t>(p)])
        targets.push_back(on(kPages[static_cast<size_t>(p)], n));
      expectPlayable(targets, 250);
      // Each thing is compared with both arrows, since a shared area would let one tap mean two
      // different things.
      for (Object* t : targets)
        for (Object* b : {nextButton(), backButton()})
          EXPECT_FALSE(games_testing::overlap(engine::screenRectOf(engine(), *t),
                                              engine::screenRectOf(engine(), *b)))
              << t->name() << " under " << b->name();
    }
  }
}

// Uses the plain scene fixture because its test supplies its own scene file in place of the real
// board.
class SeasonsContent : public framework_testing::SceneFixture {};

TEST_F(SeasonsContent, ABookWithoutPagesOrApplesTurnsNothingAndSaysSoOnce) {
  engine::testing::TempDir assets;
  // The controller gets no fields at all, so its pages, apples, leaves and buttons keep their
  // empty defaults. The two children exist only to be tapped by name.
  assets.write("Scenes/thin.json", R"({"objects": [
      {"name": "Game", "components": [{"type": "Manager_32"}],
       "children": [{"name": "pingguoshu1"}, {"name": "xveren"}]}]})");
  std::vector<std::string> lines;
  // Set up before the scene loads, because start is where the message is logged. Only warnings or
  // worse that name Manager_32 are kept, so other messages cannot upset the exact count.
  engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
    if (level >= engine::LogLevel::Warning && text.find("Manager_32") != std::string_view::npos)
      lines.emplace_back(text);
  });
  makeEngine({}, assets.path());
  ASSERT_TRUE(engine().scenes().loadNow("thin"));
  frame();
  auto* m = world().findFirst<Manager_32>();
  for (int i = 0; i < 3; ++i) {
    // There are no buttons to tap here, so the methods are called directly.
    m->Next();
    m->Back();
    m->SetClick(world().find("Game/pingguoshu1"));
  }
  EXPECT_EQ(m->index, 0);
  // With no apples each tap takes the bare-tree branch, which sets the count back to 0.
  EXPECT_EQ(m->pingguo1num, 0);
  // The one line comes from start; the six turns return early without logging, however often they
  // are called.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no siji"), std::string::npos) << lines[0];
}

// Through the executable: spring's seedlings, round the book forwards with
// the sun, a tree and the snowman on the way, then back past the first page
// and home; the season names follow the pages.
TEST_F(SeasonsTest, PlayThroughFromTheFirstTapToTheHomeButton) {
  openBook();
  // Turns to the page before measuring, and gets the page number from the name's position in
  // kPages.
  auto at = [&](const std::string& page, const std::string& name) {
    turnTo(static_cast<int>(std::find(kPages.begin(), kPages.end(), page) - kPages.begin()));
    return engine::screenRectOf(engine(), *on(page, name));
  };
  const engine::Rect hua1 = at("spring", "hua1"), sun = at("summer", "huangdiandian"),
                     tree = at("autumn", "pingguoshu2"), snowman = at("winter", "xveren");
  const engine::Rect next = engine::screenRectOf(engine(), *nextButton());
  const engine::Rect back = engine::screenRectOf(engine(), *backButton());
  const engine::Rect home =
      engine::screenRectOf(engine(), *world().find("LevelMenu")->findChild("home"));
  using games_testing::tapLine;
  // The arrows are tapped at 2, 4, 6.5 and 8.5 seconds forwards and at 9.5 and 10.5 backwards,
  // giving pages 1, 2, 3, 0, 3, 2. The tree is tapped twice while autumn is open, so two of its
  // apples fall.
  const std::string script = tapLine(1, hua1) + tapLine(2, next) + tapLine(3, sun) +
                             tapLine(4, next) + tapLine(5, tree) + tapLine(5.5, tree) +
                             tapLine(6.5, next) + tapLine(7.5, snowman) + tapLine(8.5, next) +
                             tapLine(9.5, back) + tapLine(10.5, back);
  games_testing::PlayThrough play;
  games_testing::Events ev = play.run("32", 11.5, script, {"--seed", "32"});
  EXPECT_EQ(ev.problemsInFirstScene(), std::vector<std::string>{});
  std::vector<std::string> names, turns;
  // A turn plays the page sound as well as a name, so the two are separated to compare the names'
  // order alone.
  for (const std::string& s : ev.soundsStarted("Audio/32/"))
    (s == "Audio/32/5" ? turns : names).push_back(s);
  // The first name is spoken by start, the other six by the turns.
  EXPECT_EQ(names, (std::vector<std::string>{"Audio/32/0", "Audio/32/1", "Audio/32/2", "Audio/32/3",
                                             "Audio/32/0", "Audio/32/3", "Audio/32/2"}));
  EXPECT_EQ(turns.size(), 6u);
  // The tween moves a copy, so the original must still have its position from the scene.
  EXPECT_EQ(play.dumpedPosition("Canvas/pages/autumn/pingguoshu2/apple2_1"),
            (engine::Vec2{120, 100}))
      << "the fallen apples stay in the tree's place, hidden";

  // A separate run, because going home leaves the scene, while the first run has to end on autumn
  // for its dump.
  games_testing::PlayThrough again;
  games_testing::Events home2 = again.run("32", 3, tapLine(1, next) + tapLine(2, home));
  EXPECT_EQ(home2.scenes(), (std::vector<std::string>{"32", "MenuGame"}));
}

}  // namespace
