// Scene 33 as the child plays it: white stamps before any colour, each
// swatch's colour and spoken name, the busy swatch that still speaks, random
// mode and its germ, the wobble, taps beside the swatches, mashing, and the
// swatches on several screens.
#include "games/33/manager_33.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/render.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/testing/scene_fixture.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::Color;
using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

// Every test calls open() first and then drives the scene through taps and frames. gtest builds a
// new fixture per test, so the temporary directory, and with it the events file that the sound
// counts come from, starts out empty each time.
class Stamps : public games_testing::GameFixture {
 protected:
  // The hook runs before the scene loads, and both of its steps depend on that: the events file
  // has to be open to catch the first sounds, and the menu music has to be playing already for the
  // scene's silencing of it to be observable.
  void open(Screen s = {}) {
    game = GameFixture::open<Manager_33>(
        "33", {.screen = s, .beforeLoad = [this] {
                 ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                 audio = AudioManager::Main();
                 audio->Play(engine().resources().audio("Audio/Start/bgm"), AudioMode::always, 0);
               }});
    ASSERT_NE(game, nullptr);
  }
  // Uses EXPECT because gtest's ASSERT macros only work in functions returning void. The
  // background picture is looked up through here too.
  Object* swatch(const std::string& name) {
    Object* o = world().find("Canvas")->findChild(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  // The centre is worked out from the on-screen rectangle at the moment of the tap, so the same
  // call works on each screen size.
  void tapOn(const std::string& name) {
    tap(engine::screenRectOf(engine(), *swatch(name)).center());
  }
  // Taps the board and returns the stamp it printed.
  Object* stamp(Vec2 p = {540, 1300}) {
    // The pointer is read before the tap because a print is recognised only by the pointer having
    // changed afterwards.
    Object* before = game->w.get();
    tap(p);
    Object* made = game->w.get();
    EXPECT_NE(made, before) << "no stamp at " << p.x << "," << p.y;
    return made;
  }
  Color colourOf(Object* stamp) { return stamp->getComponent<engine::Image>()->color; }
  const engine::Sprite* pictureOf(Object* stamp) {
    return stamp->getComponent<engine::Image>()->sprite.get();
  }
  // Starts of a clip so far, from the events file (written a line at a time).
  int starts(const std::string& clip) {
    // The file is read again on each call and the count is a running total, so a test that taps a
    // swatch twice expects 2, not 1 and then 1 again.
    return static_cast<int>(
        games_testing::Events::read(dir.path() / "ev.jsonl").sound(clip).size());
  }
  // Children already marked destroyed are skipped, so a stamp on its way out does not count even
  // if it is still in the list.
  int liveStamps() {
    int n = 0;
    for (auto& c : game->object()->children())
      if (!c->destroyed()) ++n;
    return n;
  }

  engine::testing::TempDir dir;
  AudioManager* audio = nullptr;
  Manager_33* game = nullptr;
};

TEST_F(Stamps, BeforeAnySwatchEveryStampIsWhiteAndLandsUnderTheFinger) {
  open();
  EXPECT_FALSE(audio->audio->isPlaying()) << "the menu music stops";
  // Four points spread over the board; the sound count at the end of the test must match their
  // number.
  const Vec2 taps[] = {{540, 1300}, {100, 1500}, {980, 1800}, {300, 700}};
  for (Vec2 p : taps) {
    SCOPED_TRACE(testing::PrintToString(p.x) + "," + testing::PrintToString(p.y));
    Object* s = stamp(p);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->parent(), game->object());
    EXPECT_EQ(colourOf(s), Color::white());
    // Checking the position after 0.2 s shows that the stamp not only lands on the point but stays
    // there, within one pixel.
    runFor(0.2f);
    EXPECT_NEAR(engine::screenRectOf(engine(), *s).center().x, p.x, 1);
    EXPECT_NEAR(engine::screenRectOf(engine(), *s).center().y, p.y, 1);
    // The shape is not fixed in advance, so a match with any entry of wuzisprite will do. Sprites
    // are compared by pointer, which means the stamp must use the very same picture object.
    bool aShape = false;
    for (auto& shape : game->wuzisprite) aShape |= shape.get() == pictureOf(s);
    EXPECT_TRUE(aShape);
  }
  EXPECT_EQ(starts("Audio/33/paper"), 4) << "every press on the board sounds";
}

// The rainbow swatch is missing from the list because it turns rangecolor on, while each swatch
// here must leave it off and set one fixed colour.
TEST_F(Stamps, EachSwatchSaysItsNameAndColoursTheStampsThatFollow) {
  open();
  for (const char* name : {"red", "yellow", "green", "blue", "purple", "white"}) {
    SCOPED_TRACE(name);
    // The expected colour is read from the swatch itself, so changing a colour in the scene does
    // not break the test.
    const Color own = swatch(name)->getComponent<Color_33>()->color;
    tapOn(name);
    EXPECT_FALSE(game->rangecolor);
    EXPECT_EQ(game->color, own);
    EXPECT_EQ(starts(std::string("Audio/33/") + name), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(colourOf(stamp()), own);
    runFor(Color_33::kBusySeconds);
  }
}

// The taps must follow each other without a pause: the second rainbow tap has to fall within
// kBusySeconds of the first. Tapping red in between makes the ignored tap visible, because
// rangecolor is then off and would come back on if the tap counted.
TEST_F(Stamps, ABusySwatchStillSpeaksButChangesNothing) {
  open();
  tapOn("rainbow");
  ASSERT_TRUE(game->rangecolor);
  tapOn("red");  // another swatch is not busy
  EXPECT_FALSE(game->rangecolor);
  tapOn("rainbow");  // still busy from its first tap
  EXPECT_FALSE(game->rangecolor) << "a busy swatch must not switch the colour";
  EXPECT_EQ(colourOf(stamp()), swatch("red")->getComponent<Color_33>()->color);
  // One start from the tap that switched the mode and one from the tap that changed nothing.
  EXPECT_EQ(starts("Audio/33/rainbow"), 2) << "the busy swatch still says its name";
  // Half a second after its first tap it takes taps again.
  runFor(Color_33::kBusySeconds);
  EXPECT_FALSE(swatch("rainbow")->getComponent<Color_33>()->wait);
  tapOn("rainbow");
  EXPECT_TRUE(game->rangecolor);
}

TEST_F(Stamps, ASwatchWobblesForHalfASecondAndSettlesBack) {
  open();
  Object* red = swatch("red");
  auto* c = red->getComponent<Color_33>();
  tapOn("red");
  EXPECT_TRUE(c->wait);
  // Holds the largest distance from scale 1 seen in any frame, in either direction: a scale of 0.8
  // and one of 1.2 both count as 0.2.
  float furthest = 0;
  while (c->wait) {
    furthest = std::max(furthest, std::abs(red->localScale().x - 1));
    frame();
    // Ends the loop when the swatch never becomes ready, which would otherwise hang the test run.
    ASSERT_LT(world().time().time, 5) << "never ready again";
  }
  EXPECT_GT(furthest, 0.05f) << "it visibly wobbled";
  // The scale may swing between 0.75 and 1.25; the extra thousandth allows for float rounding.
  EXPECT_LE(furthest, 0.25f + 1e-3f);
  // The swatch may report ready before its scale has been written for the last time, so one more
  // frame passes before the exact check.
  frame();
  EXPECT_NEAR(red->localScale().x, 1, 1e-4f);
  EXPECT_NEAR(red->localScale().y, 1, 1e-4f);
}

TEST_F(Stamps, RandomModePrintsTheGermAboutOneTimeInSixAndOtherwiseAnyColour) {
  open(Screen{1080, 1920, DeviceType::Handheld});
  // The odds below rest on this size: range values under 5 give a colour and 5 gives the germ, so
  // there are six outcomes, each expected one time in six.
  ASSERT_EQ(game->colors.size(), 5u);
  tapOn("rainbow");
  const int n = 900;
  int germs = 0;
  // Keyed by all four channels, so two stamps share a count only when their colours are exactly
  // equal.
  std::map<std::vector<float>, int> colours;
  for (int i = 0; i < n; ++i) {
    // The taps sweep nine columns from x = 100 to x = 900 and start over; i = 10 lands at 200.
    Object* s = stamp({100.f + static_cast<float>(i % 9) * 100, 1000});
    ASSERT_NE(s, nullptr);
    if (pictureOf(s) == game->bingdu.get()) {
      ++germs;
      EXPECT_EQ(game->range, 5);
      EXPECT_EQ(colourOf(s), Color::white()) << "the germ keeps the template's colour";
    } else {
      EXPECT_LT(game->range, 5);
      const Color c = colourOf(s);
      ++colours[{c.r, c.g, c.b, c.a}];
    }
  }
  // Of 900 stamps about 150 should be germs; the tolerance of 0.04 accepts roughly 114 to 186.
  EXPECT_NEAR(germs / static_cast<double>(n), 1 / 6.0, 0.04);
  // This has to hold before the shares are checked, since a colour that never came up has no entry
  // in the map and the loop would pass over it. With about 750 coloured stamps, each colour should
  // have about 150, give or take 45.
  ASSERT_EQ(colours.size(), 5u) << "every colour of random mode comes up";
  for (auto& [rgba, count] : colours)
    EXPECT_NEAR(count / static_cast<double>(n - germs), 0.2, 0.06) << rgba[0] << "," << rgba[1];
}

TEST_F(Stamps, TapsBesideASwatchOrOnTheBarChangeNoColour) {
  open();
  tapOn("blue");
  runFor(Color_33::kBusySeconds);
  const Color blue = game->color;
  // Between two swatches of the top row, and below the bottom row.
  engine::Rect r = engine::screenRectOf(engine(), *swatch("red"));
  engine::Rect y = engine::screenRectOf(engine(), *swatch("yellow"));
  // The middle of the gap between red's right edge and yellow's left edge. With red ending at 300
  // and yellow starting at 340, the tap would land at 320.
  Object* s = stamp({(r.x + r.w + y.x) / 2, r.center().y});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(colourOf(s), blue);
  Object* before = game->w.get();
  pressTheBarsHome();
  EXPECT_EQ(game->w.get(), before) << "the bar prints nothing";
  EXPECT_EQ(game->color, blue);
}

TEST_F(Stamps, MashingTheBoardKeepsTheNewestTwoHundred) {
  open(Screen{1080, 1920, DeviceType::Handheld});
  for (int i = 0; i < 250; ++i) {
    // The column repeats every 9 taps and the row every 7, so the taps visit 63 different points
    // before the first one comes round again.
    stamp({100.f + static_cast<float>(i % 9) * 100, 800.f + static_cast<float>(i % 7) * 100});
    ASSERT_LE(liveStamps(), PlacedPile::kDefaultKeep + 50);
  }
  // Surplus stamps take kDefaultFade to disappear, so the exact count is only right once the last
  // of them has had time to go.
  runFor(PlacedPile::kDefaultFade + 0.1f);
  EXPECT_EQ(liveStamps(), PlacedPile::kDefaultKeep);
}

TEST_F(Stamps, TheSwatchesAreWholeLargeAndClearOfTheBarOnEachScreen) {
  // The shapes are 9:16, 9:20 and 3:4. The scene is opened afresh for each, so pointers from the
  // previous round must not be carried over.
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    open(s);
    std::vector<Object*> swatches;
    for (const char* n : {"red", "yellow", "green", "blue", "purple", "rainbow", "white"})
      swatches.push_back(swatch(n));
    games_testing::expectOnScreenBesideTheBar(engine(), swatches);
    for (Object* o : swatches) EXPECT_GE(o->size().x, 200) << o->name();
    // Starting j at i + 1 compares each pair once and never a swatch with itself; seven swatches
    // make 21 pairs.
    for (size_t i = 0; i < swatches.size(); ++i)
      for (size_t j = i + 1; j < swatches.size(); ++j)
        EXPECT_FALSE(games_testing::overlap(engine::screenRectOf(engine(), *swatches[i]),
                                            engine::screenRectOf(engine(), *swatches[j])))
            << swatches[i]->name() << " and " << swatches[j]->name();
    // The background may reach past the screen but must not fall short of it on any side, or a
    // bare strip would show.
    engine::Rect bg = engine::screenRectOf(engine(), *swatch("bg"));
    EXPECT_LE(bg.x, 0);
    EXPECT_LE(bg.y, 0);
    EXPECT_GE(bg.x + bg.w, static_cast<float>(s.width));
    EXPECT_GE(bg.y + bg.h, static_cast<float>(s.height));
  }
}

}  // namespace
