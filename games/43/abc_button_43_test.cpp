// Scene 43, the alphabet board, as a child plays it: each letter says its
// own clip and wiggles, letters overlap, a quick second tap is ignored, the
// pages swipe and flick with the letters quiet meanwhile (even when the
// finger comes back over the letter it started on), a shaky tap still
// counts, a cancelled swipe, the layout of every page on three screens, and
// a play-through of the executable in English and in Chinese.
#include "games/43/abc_button_43.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/testing/temp_dir.h"
#include "framework/game_manager.h"
#include "games/testing/sound_board.h"

namespace {

using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

const std::string kLetters = "abcdefghijklmnopqrstuvwxyz";

class LettersTest : public games_testing::BoardFixture {
 protected:
  void openLetters(Screen s = {}) {
    pager = openBoard<AbcPages_43>("43", s);
    ASSERT_NE(pager, nullptr);
  }
  Object* letter(char c) {
    int p = static_cast<int>(kLetters.find(c)) / 9;
    return world().find("Canvas/Game/layout/page" + std::to_string(p + 1) + "/" +
                        std::string(1, c));
  }
  AbcButton_43* button(char c) { return letter(c)->getComponent<AbcButton_43>(); }
  // A swipe from `from` by `dx` pixels over `frames` frames, then let go.
  void swipe(Vec2 from, float dx, int steps = 6) {
    press(from);
    frame();
    for (int i = 1; i <= steps; ++i) {
      moveTo({from.x + dx * i / steps, from.y});
      frame();
    }
    release({from.x + dx, from.y});
    frame();
  }
  void showPage(int p) {
    pager->page = p;
    pager->layout->setLocalPosition({-AbcPages_43::kPageWidth * p, 0, 0});
    frame();
  }
  AbcPages_43* pager = nullptr;
};

TEST_F(LettersTest, EveryLetterSaysItsOwnClipAndWiggles) {
  openLetters();
  for (size_t i = 0; i < kLetters.size(); ++i) {
    char c = kLetters[i];
    SCOPED_TRACE(std::string(1, c));
    if (i % 9 == 0) showPage(static_cast<int>(i / 9));
    auto said = clip("Audio/43/" + std::string(1, c));
    ASSERT_NE(said, nullptr);
    ASSERT_NE(clip("Audio/43/zh/" + std::string(1, c)), nullptr);
    tapOn(*letter(c));
    EXPECT_EQ(playing(said), 1);
    EXPECT_FALSE(button(c)->canclick);
    frames(3);
    EXPECT_NE(letter(c)->localScale().x, 1.f) << "it wiggles";
    runFor(0.6f);
    EXPECT_TRUE(button(c)->canclick);
    EXPECT_EQ(letter(c)->localScale(), engine::Vec3(1, 1, 1));
  }
  EXPECT_FALSE(audio->audio->isPlaying()) << "the board silenced the main source";
}

TEST_F(LettersTest, LettersOverlapAndAQuickSecondTapIsIgnored) {
  openLetters();
  tapOn(*letter('a'));
  tapOn(*letter('b'));
  runFor(0.1f);
  tapOn(*letter('a'));
  EXPECT_EQ(playing(clip("Audio/43/a")), 1) << "said once";
  EXPECT_EQ(playing(clip("Audio/43/b")), 1) << "beside it";
  runFor(0.5f);
  tapOn(*letter('a'));
  EXPECT_GE(playing(clip("Audio/43/a")), 1);
}

TEST_F(LettersTest, ASwipeTurnsThePageAndSaysNothingEvenBackOverItsLetter) {
  openLetters();
  // The finger starts on C and drags the strip a page to the left; the
  // strip carries C along under the finger, so the release is over C.
  Vec2 c = centreOf(*letter('c'));
  press(c);
  frame();
  moveTo({c.x - 200, c.y});
  frame();
  EXPECT_TRUE(pager->swiping);
  EXPECT_FALSE(gm().cangogame) << "the letters keep quiet";
  moveTo({c.x - 100, c.y});
  frame();
  moveTo(c);
  frame();
  EXPECT_NEAR(centreOf(*letter('c')).x, c.x, 2) << "C came back under the finger";
  release(c);
  frame();
  EXPECT_EQ(sourcesPlaying(), 0) << "the swipe said no letter";
  EXPECT_TRUE(button('c')->canclick);
  EXPECT_TRUE(gm().cangogame);
  EXPECT_EQ(pager->page, 0) << "let go where it started";

  // A real swipe to the left turns to the next page, and the lights follow.
  runFor(0.5f);
  swipe({900, 900}, -600);
  runFor(0.5f);
  EXPECT_EQ(pager->page, 1);
  EXPECT_NEAR(pager->layout->localPosition().x, -AbcPages_43::kPageWidth, 1e-3);
  EXPECT_EQ(pager->lights[1]->sprite, pager->openlight);
  EXPECT_EQ(pager->lights[0]->sprite, pager->closelight);
  EXPECT_EQ(sourcesPlaying(), 0);
  // The letters of the new page answer at once.
  tapOn(*letter('j'));
  EXPECT_EQ(playing(clip("Audio/43/j")), 1);
}

TEST_F(LettersTest, FlicksTurnOnePageAndTheEndsHoldFirm) {
  openLetters();
  struct Step {
    float dx;
    int steps;
    int page;  // after it
  };
  // A short quick flick turns a page; a slow short drag springs back; no
  // flick goes past the last page or before the first.
  for (const Step& s : std::vector<Step>{{-200, 2, 1},
                                         {-150, 30, 1},
                                         {-700, 4, 2},
                                         {-700, 4, 2},
                                         {700, 4, 1},
                                         {-1000, 30, 2},
                                         {1400, 8, 1},
                                         {200, 2, 0},
                                         {600, 4, 0}}) {
    SCOPED_TRACE(testing::Message() << s.dx << " px in " << s.steps << " frames");
    swipe({540, 900}, s.dx, s.steps);
    runFor(0.4f);
    EXPECT_EQ(pager->page, s.page);
    EXPECT_NEAR(pager->layout->localPosition().x, -AbcPages_43::kPageWidth * s.page, 1e-3);
    EXPECT_TRUE(gm().cangogame);
  }
  EXPECT_EQ(sourcesPlaying(), 0);
}

TEST_F(LettersTest, AShakyTapStillSaysTheLetter) {
  openLetters({1080, 1920, engine::DeviceType::Handheld});
  Vec2 e = centreOf(*letter('e'));
  press(e);
  frame();
  moveTo({e.x + 12, e.y - 8});
  frame();
  release({e.x + 15, e.y - 6});
  frame();
  EXPECT_EQ(playing(clip("Audio/43/e")), 1);
  EXPECT_EQ(pager->layout->localPosition().x, 0) << "the page did not move";
}

TEST_F(LettersTest, ACancelledSwipeSnapsBackAndFreesTheLetters) {
  openLetters({1080, 1920, engine::DeviceType::Handheld});
  Vec2 p = centreOf(*letter('e'));
  press(p);
  frame();
  moveTo({p.x - 300, p.y});
  frame();
  ASSERT_FALSE(gm().cangogame);
  engine().input().touchCancel(0, {p.x - 300, p.y});
  frame();
  EXPECT_TRUE(gm().cangogame);
  EXPECT_FALSE(pager->move);
  runFor(0.4f);
  EXPECT_EQ(pager->page, 0);
  EXPECT_NEAR(pager->layout->localPosition().x, 0, 1e-3);
  tapOn(*letter('e'));
  EXPECT_EQ(playing(clip("Audio/43/e")), 1);
}

TEST_F(LettersTest, LeavingMidSwipeLeavesTheMenuButtonsFree) {
  openLetters();
  press(centreOf(*letter('a')));
  frame();
  moveTo(centreOf(*letter('c')));
  frame();
  ASSERT_FALSE(gm().cangogame);
  ASSERT_TRUE(engine().scenes().loadNow("MenuGame"));
  frame();
  EXPECT_TRUE(gm().cangogame);
}

TEST_F(LettersTest, EveryPageFitsEachScreenAndHidesItsNeighbours) {
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    openLetters(s);
    for (int p = 0; p < 3; ++p) {
      SCOPED_TRACE(p);
      showPage(p);
      std::vector<Object*> shown, hidden;
      for (size_t i = 0; i < kLetters.size(); ++i)
        (static_cast<int>(i) / 9 == p ? shown : hidden).push_back(letter(kLetters[i]));
      expectPlayable(shown, 300);
      for (Object* o : hidden) {
        engine::Rect r = engine::screenRectOf(engine(), *o);
        EXPECT_TRUE(r.x + r.w <= 0 || r.x >= engine().screenWidth()) << o->path();
      }
      for (auto& light : pager->lights)
        games_testing::expectOnScreenBesideTheBar(engine(), {light->object()});
    }
  }
}

class LettersContent : public framework_testing::SceneFixture {};

TEST_F(LettersContent, ALetterWithoutAButtonLogsOnceAndTheBoardGoesOn) {
  engine::testing::TempDir assets;
  assets.write("Scenes/odd.json", R"({"objects": [
      {"name": "Game", "components": [{"type": "AbcPages_43"}]},
      {"name": "x", "components": [{"type": "AbcButton_43"}]}]})");
  std::vector<std::string> lines;
  engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error) lines.emplace_back(text);
  });
  makeEngine({}, assets.path());
  ASSERT_TRUE(engine().scenes().loadNow("odd"));
  frames(3);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("layout"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("no Button"), std::string::npos) << lines[1];
  // With no sound service the tap still wiggles and is busy.
  auto* x = world().find("x")->getComponent<AbcButton_43>();
  x->Click();
  EXPECT_FALSE(x->canclick);
  runFor(0.6f);
  EXPECT_TRUE(x->canclick);
}

// Through the executable: letters, a swipe that starts on a letter, the
// letters of the next page, mashing one letter, then home; and the Chinese
// clips on a Chinese system.
TEST_F(LettersTest, PlayThroughInEnglishAndInChinese) {
  openLetters();
  auto at = [&](char c) { return engine::screenRectOf(engine(), *letter(c)); };
  engine::Rect a = at('a'), b = at('b'), i = at('i');
  showPage(1);
  engine::Rect j = at('j'), r = at('r');
  engine::Rect home = engine::screenRectOf(engine(), *world().find("LevelMenu")->findChild("home"));
  using games_testing::tapLine;
  auto xy = [](Vec2 p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
  };
  std::string script = tapLine(1, a) + tapLine(1.2, b) + tapLine(1.3, a);
  // The swipe starts on I and ends off the board to the left.
  Vec2 from = i.center();
  script += "2.0 down " + xy(from) + "\n2.1 move " + xy({from.x - 300, from.y}) + "\n" +
            "2.2 move " + xy({from.x - 600, from.y}) + "\n2.3 up " + xy({from.x - 700, from.y}) +
            "\n";
  script += tapLine(3, j) + tapLine(3.6, r);
  for (int k = 0; k < 10; ++k) script += tapLine(4 + 0.1 * k, j);
  script += tapLine(6, home);

  for (const char* lang : {"en", "zh"}) {
    SCOPED_TRACE(lang);
    std::string dir = std::string(lang) == "zh" ? "Audio/43/zh/" : "Audio/43/";
    games_testing::PlayThrough play;
    games_testing::Events ev = play.run("43", 8, script, {"--seed", "43", "--lang", lang});
    EXPECT_EQ(ev.problemsInFirstScene(), std::vector<std::string>{});
    std::vector<std::string> said;
    for (const std::string& s : ev.soundsStarted("Audio/43/"))
      if (s.starts_with(dir) && s.find('/', dir.size()) == std::string::npos)
        said.push_back(s.substr(dir.size()));
    EXPECT_EQ(ev.soundsStarted("Audio/43/").size(), said.size()) << "every clip in one language";
    // A, B (the quick second A is ignored), nothing for the swipe from I,
    // J and R on the next page, then J about every half second of mashing.
    ASSERT_GE(said.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(said.begin(), said.begin() + 4),
              (std::vector<std::string>{"a", "b", "j", "r"}));
    for (size_t k = 4; k < said.size(); ++k) EXPECT_EQ(said[k], "j");
    EXPECT_LE(said.size(), 4u + 3u);
    EXPECT_EQ(ev.scenes(), (std::vector<std::string>{"43", "MenuGame"}));
  }
}

}  // namespace
