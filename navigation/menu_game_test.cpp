// The game menu on the real "MenuGame" scene: the order of the day across
// visits, runs and days, broken stored orders and odd catalogues, the swipe
// with its flicks, clamps and band, taps during a drag, the remembered page,
// the layout on the portrait screens we ship on, and the menu music.
#include "navigation/menu_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/audio.h"
#include "engine/render.h"
#include "framework/audio_manager.h"
#include "navigation/services.h"
#include "navigation/testing/nav_fixture.h"

namespace {

using engine::Object;
using engine::Vec2;
using nav_testing::Launch;
using nav_testing::NavFixture;
using nav_testing::sixtyGames;

// Shared by all tests of the menu below. The helpers read the result back from three separate
// places: the scene tree (placed), the settings (stored) and the game state (gm), so a test can
// check that they agree.
class MenuTest : public NavFixture {
 protected:
  // The title's hand-over, then the menu.
  void enterMenu(std::vector<std::string> levels = sixtyGames()) {
    // The catalogue and the date go in before the scene is entered, because the buttons are made
    // from GameManager::levels when the menu starts.
    gm().levels = std::move(levels);
    gm().today = engine().localDate();
    enter("MenuGame");
  }
  Object* strip() { return at("Canvas/menu/layout"); }
  MenuGame* menu() { return at("Canvas/menu")->getComponent<MenuGame>(); }
  float stripX() { return strip()->localPosition().x; }
  // The scene names of the shown buttons, page by page in sibling order.
  std::vector<std::string> placed() {
    std::vector<std::string> names;
    // PageGrid takes a button's place from its sibling index, so walking the children in order
    // gives the order a child sees. Hidden slots are left out, which makes the list comparable
    // with a catalogue mapped through the order.
    for (auto& page : strip()->children())
      for (auto& slot : page->children())
        if (slot->activeSelf())
          if (auto* b = slot->getComponent<GameButton>()) names.push_back(b->scenename);
    return names;
  }
  std::vector<int> stored() {
    std::vector<int> order;
    auto& s = engine().settings();
    // Counts up until the first missing key, so a gap cuts the result short: without Slot_30 it
    // has 30 entries. Keys left over from a longer order are counted too, and CatalogueTest relies
    // on that.
    for (int k = 0; s.hasKey(GameManager::slotKey(k)); ++k)
      order.push_back(s.getInt(GameManager::slotKey(k)));
    return order;
  }
  // The light that shows the lit picture.
  int litLight() {
    MenuGame* m = menu();
    int lit = -1;
    // Compares sprite pointers with the menu's own openlight. The loop runs on after a hit so that
    // a second lit light is reported; the result is -1 when none is lit.
    for (size_t i = 0; i < m->lights.size(); ++i)
      if (m->lights[i]->object()->getComponent<engine::Image>()->sprite == m->openlight) {
        EXPECT_EQ(lit, -1) << "two lights are lit";
        lit = static_cast<int>(i);
      }
    return lit;
  }
  Object* buttonFor(const std::string& scene) {
    // Hidden slots are searched as well, and the first match wins, so the scene name must be
    // unique in the catalogue.
    for (auto& page : strip()->children())
      for (auto& slot : page->children())
        if (auto* b = slot->getComponent<GameButton>(); b && b->scenename == scene)
          return slot.get();
    ADD_FAILURE() << "no button for " << scene;
    return nullptr;
  }
};

// --- the order of the day -----------------------------------------------------

using DailyOrderTest = MenuTest;

TEST_F(MenuTest, StartedWithoutTheTitleTheMenuStillHasItsSixtyButtons) {
  start();
  // The catalogue must be empty here, otherwise the test would not show that startWithoutTitle
  // supplies it.
  ASSERT_TRUE(gm().levels.empty());
  startWithoutTitle();
  startWithoutTitle();  // a second call makes nothing more
  enter("MenuGame");
  auto shown = placed();
  // The menu shows the games in shuffled order, so the names are sorted before they are compared
  // with the sorted catalogue.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, sixtyGames());
  int services = 0;
  // The comparison adds 0 or 1, which makes this a count of the roots with that name. Two calls to
  // startWithoutTitle must still leave one.
  for (auto& root : world().keptRoots()) services += root->name() == "AudioManager";
  EXPECT_EQ(services, 1);
  EXPECT_NE(AudioManager::Main(), nullptr);

  enter("Start");  // the title's own catalogue is the same
  EXPECT_EQ(gm().levels, gameCatalogue());
}

TEST_F(DailyOrderTest, FirstVisitOfADayShufflesStoresAndPlacesFromTheStore) {
  start();
  enterMenu();
  const std::vector<int>& order = gm().randombutton;
  ASSERT_TRUE(SetGameButton::isPermutation(order, 60));
  // A fair shuffle of sixty can come out sorted, but only once in 60! draws, so a sorted order
  // means that no shuffle took place.
  EXPECT_FALSE(std::is_sorted(order.begin(), order.end())) << "not shuffled";
  EXPECT_EQ(stored(), order);
  EXPECT_EQ(engine().settings().getString("Lastday"), engine().localDate());
  EXPECT_EQ(engine().settings().getInt("HaoPing"), -1);
  std::vector<std::string> expected;
  // Entry k of the order is the catalogue index of the game at place k. If order[0] is 17, the
  // first button of page 0 must carry sixtyGames()[17].
  for (int i : order) expected.push_back(sixtyGames()[i]);
  EXPECT_EQ(placed(), expected);
  EXPECT_EQ(gm().randomlevels, expected);
}

TEST_F(DailyOrderTest, SecondVisitInTheSameRunKeepsTheOrderAndAddsNoRandomGames) {
  start();
  enterMenu();
  auto first = placed();
  enter("Start");
  enterMenu();
  EXPECT_EQ(placed(), first);
  // A second visit that appended the games again would give 120 here.
  EXPECT_EQ(gm().randomlevels.size(), 60u);
}

TEST_F(DailyOrderTest, RestartOnTheSameDayReadsTheStoreAndFillsRandomGamesAgain) {
  start();
  enterMenu();
  auto first = placed();
  auto order = stored();
  start();  // the next launch, same day
  enterMenu();
  EXPECT_EQ(placed(), first);
  EXPECT_EQ(stored(), order);
  // The random games are held in the game state, not in the settings, so a new launch has to
  // rebuild them from the stored order.
  EXPECT_EQ(gm().randomlevels, first);
}

TEST_F(DailyOrderTest, ANewDayReshufflesAndMarksTheRatingDue) {
  start({.date = "2026-03-01"});
  enterMenu();
  auto first = placed();
  // With 1 stored here, the -1 expected at the end can only have been written by the new day.
  engine().settings().setInt("HaoPing", 1);  // the prompt was shown meanwhile
  start({.date = "2026-03-02", .seed = 8});  // another launch draws other numbers
  enterMenu();
  EXPECT_NE(placed(), first);
  EXPECT_TRUE(SetGameButton::isPermutation(gm().randombutton, 60));
  EXPECT_EQ(engine().settings().getString("Lastday"), "2026-03-02");
  EXPECT_EQ(engine().settings().getInt("HaoPing"), -1);
}

// --- broken stored orders -----------------------------------------------------

struct BrokenOrder {
  const char* name;
  // A plain function pointer is enough because the lambdas below capture nothing. It is handed
  // settings that already hold a valid order of sixty.
  void (*spoil)(engine::Settings&);
};

// GoogleTest finds this overload by the parameter's type and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const BrokenOrder& b, std::ostream* os) {
  *os << b.name;
}

class BrokenOrderTest : public MenuTest, public ::testing::WithParamInterface<BrokenOrder> {};

TEST_P(BrokenOrderTest, IsLoggedAndReplacedByAFreshShuffleWithoutANewDay) {
  start();
  enterMenu();
  auto& s = engine().settings();
  // The first launch has stored a good order, so the single change made here is all that is wrong
  // with it.
  GetParam().spoil(s);
  // A new day would write -1, so a value of 1 that survives to the end proves that the repair did
  // not go through the new-day path.
  s.setInt("HaoPing", 1);
  // Saved before the next launch, which has to find the damage in the store.
  s.save();
  start();  // same day: the order is read back from the store
  enterMenu();
  EXPECT_TRUE(logged("stored order of the buttons is broken"));
  ASSERT_TRUE(SetGameButton::isPermutation(gm().randombutton, 60));
  EXPECT_EQ(stored(), gm().randombutton);
  auto names = placed();
  EXPECT_EQ(names.size(), 60u);
  // A set drops repeats, so sixty entries here mean that no game was placed twice.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 60u);
  EXPECT_EQ(gm().randomlevels, names);
  EXPECT_EQ(engine().settings().getInt("HaoPing"), 1) << "a mended order is no new day";
}

// Valid entries are 0 to 59, so 60 is the first value out of range. MissingKey leaves a hole in
// the middle and TooFew drops the last key. Repeated copies slot 6 into slot 5, so one index
// occurs twice and another is lost. TooMany adds a 61st key after a complete order, and WrongType
// puts text where a number belongs.
INSTANTIATE_TEST_SUITE_P(
    Menu, BrokenOrderTest,
    ::testing::Values(
        BrokenOrder{"MissingKey", [](engine::Settings& s) { s.deleteKey("Slot_30"); }},
        BrokenOrder{"TooFew", [](engine::Settings& s) { s.deleteKey("Slot_59"); }},
        BrokenOrder{"NoneStored",
                    [](engine::Settings& s) {
                      for (int k = 0; k < 60; ++k) s.deleteKey(GameManager::slotKey(k));
                    }},
        BrokenOrder{"OutOfRange", [](engine::Settings& s) { s.setInt("Slot_5", 60); }},
        BrokenOrder{"Negative", [](engine::Settings& s) { s.setInt("Slot_5", -7); }},
        BrokenOrder{"Repeated",
                    [](engine::Settings& s) { s.setInt("Slot_5", s.getInt("Slot_6")); }},
        BrokenOrder{"TooMany", [](engine::Settings& s) { s.setInt("Slot_60", 3); }},
        BrokenOrder{"WrongType", [](engine::Settings& s) { s.setString("Slot_12", "x"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- catalogues of other sizes ------------------------------------------------

struct Catalogue {
  const char* name;
  std::vector<std::string> levels;
  // Can be smaller than levels.size(): empty names get no button, and there are only sixty slots,
  // so seventy games give 60.
  size_t buttons;  // games that get a button
};

void PrintTo(const Catalogue& c, std::ostream* os) {
  *os << c.name;
}

std::vector<std::string> firstGames(int n) {
  auto all = sixtyGames();
  std::vector<std::string> v;
  // The check on i keeps the read inside the sixty known names. Later entries get made-up names
  // that differ from one another, such as extra60.
  for (int i = 0; i < n; ++i) v.push_back(i < 60 ? all[i] : "extra" + std::to_string(i));
  return v;
}

std::vector<std::string> withGaps() {
  auto v = sixtyGames();
  // The gaps touch all three pages (3 and 17 on the first, 33 on the second, 48 and 59 on the
  // third) and include the very last slot. Sixty less five leaves the 55 buttons expected below.
  for (int i : {3, 17, 33, 48, 59}) v[i] = "";
  return v;
}

class CatalogueTest : public MenuTest, public ::testing::WithParamInterface<Catalogue> {};

TEST_P(CatalogueTest, PlacesWhatItHasAndHidesTheRest) {
  start();
  enterMenu();  // yesterday's menu had all sixty
  // The same data is used again with another catalogue, so the store still holds an order of sixty
  // when the menu starts. For a smaller catalogue that order no longer fits and has to be
  // replaced.
  start();
  enterMenu(GetParam().levels);
  const size_t n = GetParam().buttons;
  EXPECT_TRUE(SetGameButton::isPermutation(gm().randombutton, n));
  // stored() reads on to the first missing key, so with 45 games a surviving Slot_45 would make
  // the count too large.
  EXPECT_EQ(stored().size(), n) << "the old tail of the stored order is gone";
  auto names = placed();
  EXPECT_EQ(names.size(), n);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), n);
  // Pages fill in order and hold at most 20; no slot without a game shows.
  size_t shown = 0, p = 0;
  for (auto& page : strip()->children()) {
    size_t onPage = 0;
    for (auto& slot : page->children())
      if (slot->activeSelf()) {
        ++onPage;
        EXPECT_NE(slot->getComponent<GameButton>(), nullptr) << slot->path();
      }
    // The inner min stops the unsigned subtraction from wrapping below zero. With n = 45, page 2
    // gives 45 - min(45, 40) = 5 buttons. With n = 0, page 1 gives 0 - min(0, 20) = 0, where a
    // plain 0 - 20 would become a huge number.
    EXPECT_EQ(onPage, std::min<size_t>(20, n - std::min(n, p * 20))) << "page " << p;
    shown += onPage;
    ++p;
  }
  EXPECT_EQ(shown, n);
}

INSTANTIATE_TEST_SUITE_P(Menu, CatalogueTest,
                         ::testing::Values(Catalogue{"FortyFive", firstGames(45), 45},
                                           Catalogue{"WithEmptySlots", withGaps(), 55},
                                           Catalogue{"Seventy", firstGames(70), 60},
                                           Catalogue{"Empty", {}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the swipe ----------------------------------------------------------------

struct Swipe {
  const char* name;
  int fromPage;
  float dx;    // reference units; negative drags toward later pages
  // Together with dx this sets the speed. At sixty frames a second, -600 over 60 frames is 600
  // units a second, under kFlickSpeed, while -150 over 6 frames is 1500 and counts as a flick.
  int frames;  // length of the drag
  int toPage;
};

void PrintTo(const Swipe& s, std::ostream* os) {
  *os << s.name;
}

class SwipeTest : public MenuTest,
                  public ::testing::WithParamInterface<std::tuple<Swipe, engine::DeviceType>> {};

TEST_P(SwipeTest, SnapsToThePageTheDragOrFlickChose) {
  auto [swipe, device] = GetParam();
  start({.device = device});
  // The menu opens at the remembered place, so setting it beforehand starts the test on any page
  // without a swipe.
  gm().MenulayPos = {swipe.fromPage * -1080.f, 0, 0};
  enterMenu();
  ASSERT_FLOAT_EQ(stripX(), swipe.fromPage * -1080.f);
  // Centres the drag on x = 540 so that both ends stay within the 1080 units: a dx of -960 runs
  // from 1020 to 60.
  Vec2 from{540 - swipe.dx / 2, 960};
  dragScreen(from, {from.x + swipe.dx, 960}, swipe.frames);
  // Longer than kSnapTime (0.2 s), so the strip has come to rest when it is measured.
  runFor(0.3f);
  EXPECT_FLOAT_EQ(stripX(), swipe.toPage * -1080.f);
  EXPECT_EQ(litLight(), swipe.toPage);
  EXPECT_FLOAT_EQ(gm().MenulayPos.x, swipe.toPage * -1080.f);
  EXPECT_TRUE(gm().cangogame);
}

// Ten swipes on two devices make twenty tests. Slow drags of 500 and 600 lie on either side of
// half a page, 540. The cases at the first and last page check the clamp: a left flick on page 2
// asks for page 3 and must stay on 2.
INSTANTIATE_TEST_SUITE_P(
    Menu, SwipeTest,
    ::testing::Combine(::testing::Values(Swipe{"SlowShortDragSnapsBack", 0, -500, 60, 0},
                                         Swipe{"SlowDragPastHalfTurns", 0, -600, 60, 1},
                                         Swipe{"SlowDragBackPastHalfTurnsBack", 1, 600, 60, 0},
                                         Swipe{"LeftFlickTurnsOnePage", 0, -150, 6, 1},
                                         Swipe{"RightFlickTurnsBack", 2, 150, 6, 1},
                                         Swipe{"LongSlowDragGoesToTheNearest", 0, -960, 96, 1},
                                         Swipe{"RightOfTheFirstPageSnapsBack", 0, 600, 60, 0},
                                         Swipe{"LeftOfTheLastPageSnapsBack", 2, -600, 60, 2},
                                         Swipe{"FlickOffTheLastPageStays", 2, -150, 6, 2},
                                         Swipe{"FlickOffTheFirstPageStays", 0, 150, 6, 0}),
                       ::testing::Values(engine::DeviceType::Desktop,
                                         engine::DeviceType::Handheld)),
    [](const auto& info) {
      // Each swipe runs once per device, so the suffix is needed to keep the test names unique.
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == engine::DeviceType::Desktop ? "Mouse" : "Touch");
    });

TEST(MenuPageMath, TheLitPageAndTheNearestPageFollowTheStrip) {
  struct Case {
    float x;
    int nearest;
  };
  // Half a page is 540 units, and the boundary itself already belongs to the later page: -539
  // stays on 0 and -540 gives 1, just as -1620 gives 2. A strip pulled far to the right, at 2000,
  // yields -1, because the result is not clamped yet.
  for (Case c : {Case{0, 0}, Case{-539, 0}, Case{-540, 1}, Case{-1080, 1}, Case{-1619, 1},
                 Case{-1620, 2}, Case{-2160, 2}, Case{300, 0}, Case{2000, -1}})
    EXPECT_EQ(MenuGame::releaseTarget(0, 0, c.x), c.nearest) << c.x;
  // The strip lies exactly on page 1, so only the speed can change the answer. Positive speed
  // moves the strip right and leads to the earlier page.
  EXPECT_EQ(MenuGame::releaseTarget(1001, 1, -1080), 0);
  EXPECT_EQ(MenuGame::releaseTarget(-1001, 1, -1080), 2);
  EXPECT_EQ(MenuGame::releaseTarget(1000, 1, -1080), 1) << "exactly 1000 is no flick";
}

// The band is measured in screen pixels from the bottom: above
// width / 2 - 365 and below height / 2 + 670.
class SwipeBandTest : public MenuTest, public ::testing::WithParamInterface<Launch> {};

TEST_P(SwipeBandTest, OnlyAPressInsideTheBandDragsTheStrip) {
  start(GetParam());
  enterMenu();
  const int w = GetParam().width, h = GetParam().height;
  // On 1080x1920 the band runs from 540 - 365 = 175 to 960 + 670 = 1630. On 1440x1920 the lower
  // limit rises to 355, since it depends on the width.
  const float low = w / 2 - 365, high = h / 2 + 670;
  struct Press {
    float y;
    bool drags;
  };
  // Both limits are exclusive, so a press exactly on one must not drag, while one two pixels
  // further in must.
  for (Press p : {Press{low, false}, Press{low + 2, true}, Press{high - 2, true},
                  Press{high, false}, Press{40, false}, Press{static_cast<float>(h - 40), false}}) {
    press({w / 2.f, p.y});
    frame();
    for (int i = 1; i <= 30; ++i) {  // slowly, so the release is no flick
      moveTo({w / 2.f - 10 * i, p.y});
      frame();
    }
    // Measured before the release, because the snap afterwards would hide whether the strip had
    // followed the pointer.
    EXPECT_EQ(stripX() < -100, p.drags) << "press at y " << p.y;
    release({w / 2.f - 300, p.y});
    // The next press uses the same menu, so the strip must be back on page 0 before the loop goes
    // on.
    runFor(0.3f);
    EXPECT_FLOAT_EQ(stripX(), 0) << "a short drag snaps back";
  }
}

// Every button of the page shown lies on the screen and inside the band,
// so any button can start a swipe, and none overlaps another.
TEST_P(SwipeBandTest, TheButtonsOfEachPageFitTheScreenAndTheBand) {
  start(GetParam());
  enterMenu();
  const int w = GetParam().width, h = GetParam().height;
  for (int page = 0; page < 3; ++page) {
    // Moves the strip directly, without a swipe. The frame that follows lets lateUpdate show the
    // page now in the window.
    strip()->setLocalPosition({page * -1080.f, 0, 0});
    frame();
    std::vector<engine::Rect> rects;
    for (auto& slot : strip()->child(page)->children()) {
      engine::Rect r = engine::screenRectOf(engine(), *slot);
      EXPECT_GE(r.x, 0);
      EXPECT_LE(r.x + r.w, w);
      // Checks the bottom and the top edge, so the whole height of the button lies in the band.
      EXPECT_TRUE(MenuGame::inSwipeBand(r.y, w, h) && MenuGame::inSwipeBand(r.y + r.h, w, h))
          << slot->path() << " spans " << r.y << ".." << r.y + r.h;
      // Each button is compared with those collected before it, which covers every pair once. The
      // strict comparisons allow buttons that merely touch.
      for (auto& o : rects)
        EXPECT_FALSE(r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h);
      rects.push_back(r);
    }
    EXPECT_EQ(rects.size(), 20u);
  }
  for (const char* path : {"Canvas/back", "Canvas/lights/0", "Canvas/lights/2", "Canvas/en"}) {
    engine::Rect r = engine::screenRectOf(engine(), *at(path));
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h) << path;
  }
}

// On every screen shape the menu shows whole pages only: at rest, after a
// swipe and on reopening, every button drawn on the screen belongs to the
// page shown, and all twenty of that page are there. (A 3:4 screen is wider
// than a page and showed half-cut columns of the pages beside it.)
TEST_P(SwipeBandTest, OnlyThePageShownHasButtonsOnTheScreen) {
  start(GetParam());
  enterMenu();
  const int w = GetParam().width, h = GetParam().height;
  auto expectOnlyPage = [&](int page, const char* when) {
    int shown = 0;
    for (int p = 0; p < 3; ++p)
      for (auto& slot : strip()->child(p)->children()) {
        engine::Rect r = engine::screenRectOf(engine(), *slot);
        // True as soon as any part of the button is on the screen, so a column cut by the edge
        // counts as well.
        bool onScreen = r.x < w && r.x + r.w > 0 && r.y < h && r.y + r.h > 0;
        if (!slot->activeInHierarchy() || !onScreen) continue;
        EXPECT_EQ(p, page) << when << ": " << slot->path() << " at x " << r.x;
        // Only buttons that lie fully between the left and right edges are counted, so a cut
        // column on the page shown would make the total fall short of twenty.
        if (p == page && r.x >= 0 && r.x + r.w <= w) ++shown;
      }
    EXPECT_EQ(shown, 20) << when;
  };
  expectOnlyPage(0, "at rest");
  const Vec2 from{w * 0.8f, h / 2.f};
  dragScreen(from, {w * 0.2f, h / 2.f}, 10);  // a flick to the next page
  // Mid-snap the next page comes in.
  frame();
  // The page must be switched on while the strip is still moving, otherwise the child would see it
  // appear only at the end of the swipe.
  EXPECT_TRUE(strip()->child(1)->activeInHierarchy());
  runFor(0.4f);
  ASSERT_FLOAT_EQ(stripX(), -1080);
  expectOnlyPage(1, "after a swipe");
  dragScreen(from, {w * 0.2f, h / 2.f}, 10);
  runFor(0.4f);
  expectOnlyPage(2, "on the last page");

  // The scene is built anew but the run goes on, so the page can only come from the place kept in
  // the game state.
  enter("MenuGame");
  expectOnlyPage(2, "reopened on the page shown last");
}

// The last two screens are 3:4. At 1440x1920 the scale is 1, so 1440 units are visible and 180
// units on either side of a page could show its neighbours.
INSTANTIATE_TEST_SUITE_P(Menu, SwipeBandTest,
                         ::testing::Values(Launch{1080, 1920}, Launch{1080, 2400},
                                           Launch{1440, 1920}, Launch{1536, 2048}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

// --- taps, the remembered page, cancelled touches -------------------------------

using MenuTapTest = MenuTest;

TEST_F(MenuTapTest, ADragThatMovedBlocksTheTapUntilTheRelease) {
  start();
  auto levels = sixtyGames();
  // The tap at the end has to lead somewhere, so one game gets the name of a scene that can be
  // loaded.
  levels[0] = "Start";  // a game scene that exists
  enterMenu(levels);
  Object* b = buttonFor("Start");
  // The shuffle decides where the button ends up, so its page is looked up and brought into view
  // before its centre is taken.
  int page = b->parent()->siblingIndex();
  strip()->setLocalPosition({page * -1080.f, 0, 0});
  frame();
  Vec2 c = centreOf(b);
  press(c);
  frame();
  moveTo({c.x + 30, c.y});
  frame();
  EXPECT_FALSE(gm().cangogame);
  release({c.x + 30, c.y});  // still over the button: a click, blocked by the drag
  // Enough frames for a scene change to show if the click had got through.
  frames(3);
  EXPECT_EQ(engine().scenes().activeName(), "MenuGame");
  EXPECT_TRUE(gm().cangogame);
  runFor(0.3f);
  // The centre is taken again after the snap. This tap without a drag shows that the block was
  // lifted and that the button itself works.
  tapScreen(centreOf(b));
  frames(2);
  EXPECT_EQ(engine().scenes().activeName(), "Start");
}

TEST_F(MenuTapTest, AGameWithoutASceneIsLoggedAndTheMenuStays) {
  start();
  enterMenu();
  tapScreen(centreOf(buttonFor(placed()[0])));
  frames(3);
  EXPECT_EQ(engine().scenes().activeName(), "MenuGame");
  EXPECT_TRUE(logged("has no scene yet"));
}

TEST_F(MenuTapTest, TheMenuReopensOnThePageShownLast) {
  start();
  enterMenu();
  // 150 units are far less than half a page, so only the speed of the flick can turn it.
  dragScreen({700, 960}, {550, 960}, 6);  // a flick to page 1
  runFor(0.3f);
  ASSERT_FLOAT_EQ(stripX(), -1080);
  enter("Start");
  enterMenu();
  EXPECT_FLOAT_EQ(stripX(), -1080);
  EXPECT_EQ(litLight(), 1);
}

// A tap below the band (on the lights) must not turn the page with the
// speed of an older drag.
TEST_F(MenuTapTest, TheLightOfTheNewPagePopsAndSettles) {
  start();
  enterMenu();
  Object* light = at("Canvas/lights/1");
  dragScreen({700, 960}, {550, 960}, 6);
  float biggest = 0;
  // Thirty frames cover the 0.2 s snap and the pop after it. The largest scale is recorded because
  // the pop is over by the time the loop ends.
  for (int i = 0; i < 30; ++i) {  // the snap, then the pop
    frame();
    biggest = std::max(biggest, light->localScale().x);
    EXPECT_FLOAT_EQ(at("Canvas/lights/0")->localScale().x, 1);
  }
  EXPECT_GT(biggest, 1.2f);
  EXPECT_FLOAT_EQ(light->localScale().x, 1);
  EXPECT_EQ(litLight(), 1);
}

TEST_F(MenuTapTest, ATapOutsideTheBandLeavesThePageWhereItIs) {
  start();
  gm().MenulayPos = {-2160, 0, 0};
  enterMenu();
  // At y = 60 the press is below the band, which starts at 175 on this screen.
  tapScreen({900, 60});
  runFor(0.3f);
  EXPECT_FLOAT_EQ(stripX(), -2160);
  // From -2160 the strip goes 600 to the right, to -1560. That is closer to page 1 at -1080 than
  // to page 2.
  dragScreen({300, 960}, {900, 960}, 60);  // a slow drag back to page 1
  runFor(0.3f);
  ASSERT_FLOAT_EQ(stripX(), -1080);
  // This tap follows a real drag, so what the drag left behind, such as movetime, must not turn
  // the page.
  tapScreen({1000, 60});
  runFor(0.3f);
  EXPECT_FLOAT_EQ(stripX(), -1080);
}

TEST_F(MenuTapTest, ACancelledTouchSettlesOnTheNearestPage) {
  start({.device = engine::DeviceType::Handheld});
  enterMenu();
  press({800, 960});
  frame();
  moveTo({100, 960});
  frame();
  // The touch ends without a normal release, yet the strip must settle and the tap block must be
  // lifted. The pointer is 700 units left of the press, more than half a page, so page 1 is
  // nearest.
  engine().input().touchCancel(0, {100, 960});
  frames(2);
  runFor(0.3f);
  EXPECT_FLOAT_EQ(stripX(), -1080);
  EXPECT_TRUE(gm().cangogame);
  EXPECT_FALSE(menu()->move);
}

TEST_F(MenuTapTest, AButtonSquashesWhileHeldAndSpringsBack) {
  start();
  enterMenu();
  Object* b = buttonFor(placed()[5]);
  press(centreOf(b));
  runFor(0.2f);
  EXPECT_LT(b->localScale().x, 0.9f);
  release(centreOf(b));
  runFor(0.5f);
  EXPECT_NEAR(b->localScale().x, 1, 1e-3);
}

TEST_F(MenuTapTest, TheBackButtonOpensTheTitle) {
  start();
  enterMenu();
  tapScreen(centreOf(at("Canvas/back")));
  frames(2);
  EXPECT_EQ(engine().scenes().activeName(), "Start");
}

TEST_F(MenuTapTest, TheArtFollowsTheLanguage) {
  // The menu must recognise Chinese by the start of the language code, so a regional form is used
  // instead of a bare zh.
  for (const char* lang : {"zh-TW", "en"}) {
    start({.language = lang});
    enterMenu();
    bool chinese = std::string(lang).starts_with("zh");
    EXPECT_EQ(at("Canvas/cn")->activeSelf(), chinese) << lang;
    EXPECT_EQ(at("Canvas/en")->activeSelf(), !chinese) << lang;
  }
}

// --- music ----------------------------------------------------------------------

using MenuMusicTest = MenuTest;

TEST_F(MenuMusicTest, MusicFromTheTitleGoesOnWithoutARestart) {
  start();
  enter("Start");
  // Lets the music get well past its beginning, so that a restart can be told from playing on.
  runFor(1.5f);
  AudioManager* audio = AudioManager::Main();
  ASSERT_NE(audio, nullptr);
  tapScreen(centreOf(at("Canvas/title/start")));
  frames(3);
  ASSERT_EQ(engine().scenes().activeName(), "MenuGame");
  EXPECT_EQ(audio->Audio()->path(), "Audio/Start/bgm");
  EXPECT_TRUE(audio->audio->isPlaying());
  // A restart on entering the menu would leave the time near zero after three frames.
  EXPECT_GT(audio->audio->time(), 1.4f);
}

TEST_F(MenuMusicTest, AGameClipStopsEverySoundAndTheMusicStartsOver) {
  start();
  enter("Start");
  AudioManager* audio = AudioManager::Main();
  ASSERT_NE(audio, nullptr);
  auto& res = engine().resources();
  audio->Play(res.audio("Audio/Fx/cheer"), AudioMode::now, 0);
  audio->AddPlay(res.audio("Audio/Fx/win"), 0);
  frame();
  // Makes sure that there is at least one source beyond index 0; without it the loop at the end
  // would check nothing.
  ASSERT_GE(audio->audios.size(), 2u);
  enterMenu();
  EXPECT_EQ(audio->Audio()->path(), "Audio/Start/bgm");
  // The other half of the rule in the test above: after a game clip the music begins anew, so its
  // time is close to zero.
  EXPECT_LT(audio->audio->time(), 0.1f);
  for (size_t i = 1; i < audio->audios.size(); ++i)
    EXPECT_FALSE(audio->audios[i]->isPlaying()) << "pool source " << i;
}

TEST_F(MenuMusicTest, TheMusicKeepsPlayingPastTheEndOfItsFile) {
  start();
  enter("Start");
  enterMenu();
  AudioManager* audio = AudioManager::Main();
  float length = audio->Audio()->length();
  // Guards against an empty or very short clip, which would make the wait below prove little.
  ASSERT_GT(length, 5);
  // One second more than the whole file, so the music can only still be playing if it has looped.
  runFor(length + 1);
  EXPECT_TRUE(audio->audio->isPlaying());
  EXPECT_EQ(audio->Audio()->path(), "Audio/Start/bgm");
}

}  // namespace
