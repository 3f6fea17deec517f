// Scene 42 played as a child would: colour lands only on the paper and the
// lines stay on top; a chosen crayon rises, says its colour and lowers the
// one before; the eraser rubs without a name; the pages turn and keep their
// colours; a page is kept in the data folder for the rest of the day and
// the fresh sheet starts it clean; clumsy hands; four screens; and the app
// itself, in English and Chinese.
#include "games/42/drow_color.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/settings.h"
#include "engine/testing/temp_dir.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"
#include "painting/picture_file.h"
#include "painting/testing/headless_run.h"
#include "painting/testing/paint_fixture.h"

namespace {

using engine::Color32;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

constexpr Vec2 kPage{0, 200};  // the page's centre, layout units
constexpr int kHalf = 440;     // half its side, texels
// Points of the cat: inside its head, and the corner of the page beside it.
constexpr Vec2 kHead{0, 200 + 440 - 300};
constexpr Vec2 kCorner{-400, 200 + 400};

struct Crayon {
  const char* name;
  Vec2 at;  // its rest position, layout units
  Color32 colour;
};
const std::vector<Crayon> kCrayons = {
    {"hong", {-432, -500}, {0xFF, 0x59, 0x5E, 255}},
    {"cheng", {-216, -500}, {0xFF, 0x9F, 0x1C, 255}},
    {"huang", {0, -500}, {0xFF, 0xD2, 0x3F, 255}},
    {"lv", {216, -500}, {0x5C, 0xCB, 0x5F, 255}},
    {"lan", {432, -500}, {0x3A, 0x86, 0xFF, 255}},
    {"zi", {-324, -790}, {0x9B, 0x5D, 0xE5, 255}},
    {"fen", {-108, -790}, {0xFF, 0x8F, 0xB8, 255}},
    {"zong", {108, -790}, {0xB5, 0x70, 0x3A, 255}},
};
constexpr Vec2 kEraser{324, -790};

class ColouringBookFixture : public painting_testing::GameSceneFixture {
 protected:
  void open(Screen s = {}, std::filesystem::path data = {}) {
    ASSERT_TRUE(openGameScene("42", GameScene{.screen = s, .dataDir = std::move(data)}));
    book = world().findFirst<DrowColor>();
    ASSERT_NE(book, nullptr);
  }
  void tapAt(Vec2 layout) {
    press(pixelOfLayout(layout));
    frame();
    release(pixelOfLayout(layout));
    frame();
  }
  // A tap on the middle of a scene object, wherever it is anchored.
  void tapOn(const std::string& path) {
    engine::Rect r = engine::screenRectOf(engine(), *at(path));
    Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
    press(p);
    frame();
    release(p);
    frame();
  }
  // The texel of the page on show under a layout point.
  Color32 texel(Vec2 layout) const {
    Vec2 l = layout - kPage;
    return book->MyTex->getPixel(static_cast<int>(l.x) + kHalf, static_cast<int>(l.y) + kHalf);
  }
  Color32 cleanTexel(Vec2 layout) const {
    Vec2 l = layout - kPage;
    return book->tex->getPixel(static_cast<int>(l.x) + kHalf, static_cast<int>(l.y) + kHalf);
  }
  // A stroke back and forth over the whole page.
  void colourEverything() {
    stroke(kPage + Vec2{-430, 430},
           painting_testing::zigzag(kPage - Vec2{430, 430}, kPage + Vec2{430, 430}, 60), 30);
  }
  DrowColor* book = nullptr;
};

class ColouringBook : public ColouringBookFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override { open(GetParam()); }
};

TEST_P(ColouringBook, ColourGoesOnlyOnThePaperAndTheLinesStayOnTop) {
  EXPECT_TRUE(playing("Audio/42/hong")) << "the crayon in hand says its colour";
  colourEverything();
  const auto& page = *book->MyTex;
  int painted = 0, paper = 0;
  for (int row = 0; row < page.height(); ++row)
    for (int col = 0; col < page.width(); ++col) {
      Color32 clean = book->tex->getPixel(col, row), now = page.getPixel(col, row);
      if (clean.a == 0) {
        ASSERT_EQ(now, clean) << "beside the drawing, texel " << col << "," << row;
      } else {
        ++paper;
        painted += now == kCrayons[0].colour;
      }
    }
  EXPECT_GT(painted, paper * 9 / 10) << "a stroke over everything colours nearly all the paper";
  // The lines are drawn after the paper, from a picture of their own.
  Object* paperObj = book->uiTex->object();
  Object* lines = paperObj->parent()->child(1);
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->name(), "lines");
  EXPECT_NE(lines->getComponent<engine::Image>()->sprite, nullptr);
  EXPECT_EQ(book->pages.size(), 4u);
}

TEST_P(ColouringBook, EveryCrayonRisesSaysItsColourAndLowersTheOneBefore) {
  Object* crayons = at("Canvas/Game/crayons");
  runFor(0.6f);
  Object* previous = at("Canvas/Game/crayons/hong");
  EXPECT_NEAR(previous->anchoredPosition().y, -500 + ColorForDrow::kRise, 0.5f);
  for (size_t i = 1; i < kCrayons.size(); ++i) {
    const Crayon& c = kCrayons[i];
    Object* crayon = crayons->child(i);
    ASSERT_EQ(crayon->name(), c.name);
    tapAt(c.at);
    EXPECT_TRUE(playing(std::string("Audio/42/") + c.name)) << c.name;
    runFor(0.6f);
    EXPECT_NEAR(crayon->anchoredPosition().y, c.at.y + ColorForDrow::kRise, 0.5f) << c.name;
    EXPECT_NEAR(previous->anchoredPosition().y, kCrayons[i - 1].at.y, 0.5f) << c.name;
    EXPECT_EQ(Color32::from(book->color), c.colour) << c.name;
    // It paints its own colour.
    stroke(kHead, {kHead + Vec2{60, 0}}, 20);
    EXPECT_EQ(texel(kHead + Vec2{30, 0}), c.colour) << c.name;
    previous = crayon;
  }
  // The crayon in hand, touched again, says its colour again and stays up.
  runFor(2);
  ASSERT_FALSE(playing("Audio/42/zong"));
  tapAt(kCrayons.back().at + Vec2{0, ColorForDrow::kRise});
  EXPECT_TRUE(playing("Audio/42/zong"));
  runFor(0.6f);
  EXPECT_NEAR(previous->anchoredPosition().y, -790 + ColorForDrow::kRise, 0.5f);
}

TEST_P(ColouringBook, TheEraserRubsTheColourAwayWithItsOwnSoundAndNoName) {
  stroke(kHead, {kHead + Vec2{100, 0}}, 20);
  ASSERT_EQ(texel(kHead + Vec2{50, 0}), kCrayons[0].colour);
  runFor(1.5f);
  tapAt(kEraser);
  EXPECT_TRUE(book->isxiangpi);
  for (const Crayon& c : kCrayons)
    EXPECT_FALSE(playing(std::string("Audio/42/") + c.name)) << "the eraser has no name";
  // Rubbing beside the drawing is silent: nothing there to rub.
  stroke(kCorner, {kCorner + Vec2{0, -60}}, 20, {1080, 1920}, false);
  EXPECT_FALSE(playing(DrowColor::kEraserSound));
  letGo();
  stroke(kHead, {kHead + Vec2{100, 0}}, 20, {1080, 1920}, false);
  EXPECT_TRUE(playing(DrowColor::kEraserSound));
  EXPECT_FALSE(playing(DrowColor::kCrayonSound));
  EXPECT_EQ(texel(kHead + Vec2{50, 0}), cleanTexel(kHead + Vec2{50, 0})) << "white paper again";
  letGo();
  EXPECT_FALSE(playing(DrowColor::kEraserSound)) << "quiet from the release on";
}

TEST_P(ColouringBook, ACrayonScribblesOnlyWhileItColoursAndACancelledTouchEndsIt) {
  stroke(kHead, {kHead + Vec2{100, 0}}, 20, {1080, 1920}, false);
  EXPECT_TRUE(playing(DrowColor::kCrayonSound));
  letGo();
  EXPECT_FALSE(playing(DrowColor::kCrayonSound));
  if (desktop()) return;  // a mouse is never cancelled
  stroke(kHead, {kHead + Vec2{0, -100}}, 20, {1080, 1920}, false);
  ASSERT_TRUE(playing(DrowColor::kCrayonSound));
  engine().input().touchCancel(0, pixelOfLayout(kHead + Vec2{0, -100}));
  frame();
  EXPECT_FALSE(playing(DrowColor::kCrayonSound));
  EXPECT_FALSE(book->ismove);
}

TEST_P(ColouringBook, PagesTurnInOrderAndKeepTheirColoursWhileTheBookIsOpen) {
  stroke(kHead, {kHead + Vec2{80, 0}}, 20);
  const std::vector<std::string> order{"cat", "fish", "house", "car", "cat"};
  for (size_t i = 1; i < order.size(); ++i) {
    tapOn("Canvas/Game/fanye");
    ASSERT_TRUE(book->turning()) << order[i];
    EXPECT_TRUE(playing(DrowColor::kTurnSound));
    // Strokes while the page slides change nothing.
    stroke(kPage, {kPage + Vec2{100, 0}}, 20);
    runFor(DrowColor::kTurnSeconds + 0.1f);
    EXPECT_FALSE(book->turning());
    EXPECT_EQ(book->uiTex->object()->parent()->name(), order[i]);
    EXPECT_NEAR(book->uiTex->object()->parent()->anchoredPosition().x, 0, 0.5f);
    for (size_t k = 0; k < book->pages.size(); ++k)
      EXPECT_EQ(book->pages[k]->activeSelf(), static_cast<int>(k) == book->page) << order[i];
    if (i < order.size() - 1) {
      EXPECT_EQ(painting_testing::countClear(*book->MyTex),
                painting_testing::countClear(*book->tex));
      EXPECT_EQ(texel(kPage + Vec2{50, 0}), cleanTexel(kPage + Vec2{50, 0}))
          << "nothing painted on " << order[i] << " during its slide";
    }
  }
  EXPECT_EQ(texel(kHead + Vec2{40, 0}), kCrayons[0].colour) << "the cat as it was left";
}

TEST_P(ColouringBook, EverythingTheChildTouchesIsOnScreenAndClearOfTheBar) {
  std::vector<Object*> parts{at("Canvas/Game/sheet"), at("Canvas/Game/fanye"),
                             at("Canvas/Game/xinye")};
  for (const Crayon& c : kCrayons)
    parts.push_back(at(std::string("Canvas/Game/crayons/") + c.name));
  parts.push_back(at("Canvas/Game/crayons/xiangpi"));
  games_testing::expectOnScreenBesideTheBar(engine(), parts);
  // A crayon in hand, raised, still does not cover the page or another crayon.
  runFor(0.6f);
  for (size_t i = 0; i + 1 < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j)
      EXPECT_FALSE(games_testing::overlap(engine::screenRectOf(engine(), *parts[i]),
                                          engine::screenRectOf(engine(), *parts[j])))
          << parts[i]->path() << " and " << parts[j]->path();
}

TEST_P(ColouringBook, ClumsyHandsNeitherPaintBesideThePageNorLoseTheCrayon) {
  // A tap between two crayons chooses nothing.
  tapAt({-324, -500});
  EXPECT_EQ(book->lastclick->object()->name(), "hong");
  // Mashing the page button turns one page per slide, never two at once.
  for (int i = 0; i < 6; ++i) tapOn("Canvas/Game/fanye");
  runFor(DrowColor::kTurnSeconds + 0.1f);
  EXPECT_EQ(book->page, 1);
  // Two fingers: the first one paints.
  if (!desktop()) {
    press(pixelOfLayout(kPage));
    engine().input().touchDown(1, pixelOfLayout(kCorner));
    frame();
    release(pixelOfLayout(kPage));
    engine().input().touchUp(1, pixelOfLayout(kCorner));
    frame();
    EXPECT_EQ(texel(kPage), kCrayons[0].colour);
  }
  // A stroke begun on a crayon and dragged onto the page paints from there on.
  // (The fish is on show: its belly.)
  stroke(kCrayons[2].at, {kPage + Vec2{-30, -120}}, 30);
  EXPECT_EQ(texel(kPage + Vec2{-30, -120}), kCrayons[2].colour);
}

INSTANTIATE_TEST_SUITE_P(Screens, ColouringBook,
                         ::testing::Values(Screen{1080, 1920}, Screen{1080, 2400},
                                           Screen{1440, 1920, engine::DeviceType::Handheld},
                                           Screen{1536, 2048}));

// --- kept pages ---------------------------------------------------------------------------

class KeptPages : public ColouringBookFixture {
 protected:
  void SetUp() override { open({}, data.path()); }
  // The book closed (another scene comes) and opened again.
  void leaveAndComeBack() {
    ASSERT_TRUE(engine().scenes().loadNow("MenuGame"));
    frame();
    EXPECT_EQ(world().findFirst<DrowColor>(), nullptr);
    ASSERT_TRUE(engine().scenes().loadNow("42"));
    frame();
    book = world().findFirst<DrowColor>();
    ASSERT_NE(book, nullptr);
  }
  std::filesystem::path file(const std::string& page) {
    return data.path() / "colouring" / (page + ".png");
  }
  engine::testing::TempDir data;
};

TEST_F(KeptPages, APageLeftComesBackColouredTheSameDay) {
  EXPECT_FALSE(std::filesystem::exists(file("cat")));
  stroke(kHead, {kHead + Vec2{100, 0}}, 20);
  EXPECT_TRUE(book->unsaved());
  leaveAndComeBack();
  ASSERT_TRUE(std::filesystem::exists(file("cat")));
  EXPECT_EQ(texel(kHead + Vec2{50, 0}), kCrayons[0].colour);
  EXPECT_FALSE(book->unsaved());
  // The file holds the page texel for texel.
  auto kept = loadPicturePng(file("cat"));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->getPixel(kHalf + 50, kHalf + 140), kCrayons[0].colour);
}

TEST_F(KeptPages, TheTurnedPageIsKeptAndTheBookOpensAtThePageOnShow) {
  stroke(kHead, {kHead + Vec2{100, 0}}, 20);
  tapOn("Canvas/Game/fanye");
  book->waitForSave();
  ASSERT_TRUE(std::filesystem::exists(file("cat"))) << "kept as the page turns";
  runFor(DrowColor::kTurnSeconds + 0.1f);
  tapAt(kCrayons[4].at);
  stroke(kPage, {kPage + Vec2{100, 0}}, 20);  // the fish's middle
  leaveAndComeBack();
  EXPECT_EQ(book->page, 1) << "the fish, as it was left";
  EXPECT_EQ(texel(kPage + Vec2{50, 0}), kCrayons[4].colour);
  EXPECT_TRUE(std::filesystem::exists(file("fish")));
  EXPECT_FALSE(std::filesystem::exists(file("house"))) << "a page never coloured is not written";
}

TEST_F(KeptPages, AnotherDayOrABrokenFileStartsTheBookClean) {
  stroke(kHead, {kHead + Vec2{100, 0}}, 20);
  leaveAndComeBack();
  ASSERT_EQ(texel(kHead + Vec2{50, 0}), kCrayons[0].colour);
  // Kept yesterday: a clean page, at the first page.
  engine().settings().setString(DrowColor::dayKey("cat"), "01/01/20");
  leaveAndComeBack();
  EXPECT_EQ(texel(kHead + Vec2{50, 0}), cleanTexel(kHead + Vec2{50, 0}));
  // Today, but the file is broken or of another size: one line naming it.
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  auto other = std::make_shared<engine::Texture>(10, 10, Color32{1, 2, 3, 255});
  for (const Case& c :
       {Case{"broken", [&] { data.write("colouring/cat.png", "not a png"); }},
        Case{"another size", [&] { ASSERT_TRUE(savePicturePng(*other, file("cat"))); }}}) {
    engine().settings().setString(DrowColor::dayKey("cat"), engine().localDate());
    c.spoil();
    painting_testing::LogCapture log;
    leaveAndComeBack();
    EXPECT_EQ(texel(kHead + Vec2{50, 0}), cleanTexel(kHead + Vec2{50, 0})) << c.what;
    EXPECT_TRUE(log.any("cat.png")) << c.what;
    EXPECT_TRUE(log.any("starts clean")) << c.what;
  }
}

TEST_F(KeptPages, TheFreshSheetStartsThePageCleanNowAndOnTheNextVisit) {
  stroke(kHead, {kHead + Vec2{100, 0}}, 20);
  leaveAndComeBack();
  ASSERT_TRUE(std::filesystem::exists(file("cat")));
  tapOn("Canvas/Game/xinye");
  EXPECT_TRUE(playing(DrowColor::kFreshSound));
  EXPECT_EQ(texel(kHead + Vec2{50, 0}), cleanTexel(kHead + Vec2{50, 0}));
  EXPECT_EQ(painting_testing::countClear(*book->MyTex), painting_testing::countClear(*book->tex));
  EXPECT_FALSE(std::filesystem::exists(file("cat")));
  leaveAndComeBack();
  EXPECT_EQ(texel(kHead + Vec2{50, 0}), cleanTexel(kHead + Vec2{50, 0}));
  // Colouring goes on as before on the fresh sheet.
  stroke(kHead, {kHead + Vec2{100, 0}}, 20);
  EXPECT_EQ(texel(kHead + Vec2{50, 0}), kCrayons[0].colour);
}

TEST_F(KeptPages, AWriteThatFailsIsOneLineNamingThePageAndTheBookGoesOn) {
  // The folder's place is taken by a file.
  data.write("colouring", "not a folder");
  stroke(kHead, {kHead + Vec2{100, 0}}, 20);
  painting_testing::LogCapture log;
  tapOn("Canvas/Game/fanye");
  book->waitForSave();
  int lines = 0;
  for (const auto& l : log.lines())
    if (l.text.find("is not kept") != std::string::npos) {
      ++lines;
      EXPECT_NE(l.text.find("\"cat\""), std::string::npos) << l.text;
      EXPECT_NE(l.text.find("colouring"), std::string::npos) << l.text;
    }
  EXPECT_EQ(lines, 1);
  runFor(DrowColor::kTurnSeconds + 0.1f);
  stroke(kPage + Vec2{-30, -120}, {kPage + Vec2{30, -120}}, 20);
  EXPECT_EQ(texel(kPage + Vec2{0, -120}), kCrayons[0].colour) << "colouring goes on";
  // Once the folder can be made, the cat is written when it is next left.
  std::filesystem::remove(data.path() / "colouring");
  for (int turn = 0; turn < 3; ++turn) {  // fish, house, car, and the cat again
    tapOn("Canvas/Game/fanye");
    runFor(DrowColor::kTurnSeconds + 0.1f);
  }
  ASSERT_EQ(book->page, 0);
  leaveAndComeBack();
  ASSERT_TRUE(std::filesystem::exists(file("cat")));
  EXPECT_EQ(texel(kHead + Vec2{50, 0}), kCrayons[0].colour) << "the cat as it was coloured";
}

TEST_F(KeptPages, WithoutADataFolderNothingIsWrittenAndNothingComplains) {
  painting_testing::LogCapture log;
  open({}, {});
  stroke(kHead, {kHead + Vec2{100, 0}}, 20);
  EXPECT_FALSE(book->SavePage());
  ASSERT_TRUE(engine().scenes().loadNow("MenuGame"));
  frame();
  for (const auto& l : log.lines())
    EXPECT_EQ(l.text.find("DrowColor"), std::string::npos) << l.text;
}

// --- the app itself -----------------------------------------------------------------------

TEST(ColouringBookApp, ColoursTurnsKeepsAndStartsAFreshSheet) {
  games_testing::PlayThrough play;
  // 1080 x 2400, handheld: one unit a pixel, the layout 240 higher.
  auto px = [](Vec2 p) { return Vec2{540 + p.x, 1200 + p.y}; };
  painting_testing::InputScript script(0.5);
  script.press(px(kHead))
      .along({px(kHead + Vec2{200, 0}), px(kHead + Vec2{200, -60})}, 30)
      .release();
  script.wait(0.3).press(px(kCrayons[3].at)).release();  // green
  script.wait(0.3)
      .press(px(kHead + Vec2{0, -80}))
      .along({px(kHead + Vec2{150, -80})}, 30)
      .release();
  script.wait(0.3).press(px(kEraser)).release();
  script.wait(0.3).press(px(kHead + Vec2{0, -80})).along({px(kHead + Vec2{60, -80})}, 30).release();
  // Mashing the page button, then the bar's home.
  Vec2 fanye{1080 - 130, 2400 - 130};
  for (int i = 0; i < 3; ++i) script.wait(0.05).press(fanye).release();
  auto ev = play.run("42", script.time() + 1.5, script.text(),
                     {"--screen", "1080x2400", "--device", "handheld", "--date", "12/25/26",
                      "--screenshot", "1.2:" + play.file("painted.png")});
  EXPECT_TRUE(ev.problems().empty()) << ev.problems().front();
  EXPECT_EQ(ev.sound("Audio/42/hong").size(), 1u) << "the crayon in hand at the start";
  EXPECT_EQ(ev.sound("Audio/42/lv").size(), 1u);
  EXPECT_FALSE(ev.sound(DrowColor::kCrayonSound).empty());
  EXPECT_FALSE(ev.sound(DrowColor::kEraserSound).empty());
  EXPECT_EQ(ev.sound(DrowColor::kTurnSound).size(), 1u) << "one turn for the mashing";
  auto cat = loadPicturePng(play.file("data/colouring/cat.png"));
  ASSERT_NE(cat, nullptr) << "the cat is kept as the page turns";
  EXPECT_EQ(cat->getPixel(kHalf + 100, kHalf + 140), kCrayons[0].colour);
  EXPECT_EQ(cat->getPixel(kHalf + 100, kHalf + 60), kCrayons[3].colour);
  auto shot = loadPicturePng(play.file("painted.png"));
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->getPixel(static_cast<int>(px(kHead).x) + 100, static_cast<int>(px(kHead).y)),
            kCrayons[0].colour)
      << "red on the screen where it was painted";
}

TEST(ColouringBookApp, SaysTheColoursInChinese) {
  games_testing::PlayThrough play;
  auto px = [](Vec2 p) { return Vec2{540 + p.x, 960 + p.y}; };
  painting_testing::InputScript script(0.5);
  script.press(px(kCrayons[4].at)).release();
  auto ev = play.run("42", script.time() + 1, script.text(), {"--lang", "zh"});
  EXPECT_TRUE(ev.problems().empty()) << ev.problems().front();
  EXPECT_EQ(ev.soundsStarted("Audio/42/zh/"),
            (std::vector<std::string>{"Audio/42/zh/hong", "Audio/42/zh/lan"}));
  EXPECT_TRUE(ev.sound("Audio/42/lan").empty());
}

}  // namespace
