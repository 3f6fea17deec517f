// The title screen on the real "Start" scene: the run's services made once,
// the daily rating prompt across runs, the catalogue hand-over, the logo for
// the language, the pulsing start button, the mascot, and the store and
// about buttons behind the grown-ups' gate.
#include "navigation/start_game.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio.h"
#include "engine/text.h"
#include "framework/audio_manager.h"
#include "framework/testing/gate_steps.h"
#include "games/testing/layout_check.h"
#include "navigation/store_links.h"
#include "navigation/testing/nav_fixture.h"
#include "platform/get_net_app.h"
#include "platform/plugin_stand_in.h"
#include "platform/privacy_manager.h"

namespace {

using engine::Object;
using nav_testing::Launch;
using nav_testing::NavFixture;
using nav_testing::RatingPromptProbe;

class TitleTest : public NavFixture {
 protected:
  StartGame* title() { return at("Canvas/title")->getComponent<StartGame>(); }
  // Counts instead of answering yes or no, so a service made twice shows up as 2, which
  // keptObjectNamed could not tell from one. Destroyed roots still in the list add nothing.
  int keptNamed(const std::string& name) {
    int n = 0;
    for (auto& r : world().keptRoots()) n += r->name() == name && !r->destroyed();
    return n;
  }
  // The count is static and runs on over the launches of one test, which is why the daily cycle
  // below compares it with a running total.
  int prompts() { return RatingPromptProbe::shown; }
  void tap(const char* child) { tapScreen(centreOf(at(std::string("Canvas/title/") + child))); }
};

// --- services and the daily prompt ----------------------------------------------

using TitleServiceTest = TitleTest;

TEST_F(TitleServiceTest, TheFirstStartMakesEachServiceOnceAndReturnsMakeNoMore) {
  start();
  enter("Start");
  AudioManager* audio = AudioManager::Main();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(keptNamed("AudioManager"), 1);
  EXPECT_EQ(keptNamed("FiveStartManager"), 1);
  // A second of play puts the music past the 0.9 s checked below. Had a return to the title
  // restarted it, the position would have fallen back towards zero.
  runFor(1);
  enter("MenuGame");
  enter("Start");
  enter("Start");
  EXPECT_EQ(AudioManager::Main(), audio);
  EXPECT_EQ(keptNamed("AudioManager"), 1);
  EXPECT_EQ(keptNamed("FiveStartManager"), 1);
  EXPECT_TRUE(audio->audio->isPlaying());
  EXPECT_GT(audio->audio->time(), 0.9f) << "the music was not restarted";
  // On a first run ishaopingteday() already holds, so makeServices leaves before it looks for the
  // prompt. On the later visits it leaves even earlier, because the audio service exists.
  EXPECT_EQ(prompts(), 0);
}

// One --data folder across launches: the first run asks nothing, a day on
// which the menu was opened makes the next launch ask once, at the title.
TEST_F(TitleServiceTest, TheRatingPromptFollowsTheDailyCycleAcrossRuns) {
  struct Day {
    const char* date;
    bool openMenu;
    int promptsAfter;  // in total
    int haoPingAfter;  // the stored value at the end of the run
  };
  // In the stored value -1 means a prompt is due and 1 that it is not. Row 1 ends at -1 through
  // the menu, so row 2 asks at the title and stores 1, and row 3 stays quiet. Row 4 reaches the
  // title with 1 and gets -1 only at the menu; going back to the title asks nothing, since
  // makeServices runs in full once per run. Row 5 finds the -1 and asks, which brings the total to
  // 2.
  const Day launches[] = {
      {"2026-03-01", true, 0, -1},  // first run ever: no prompt, the menu marks a new day
      {"2026-03-01", true, 1, 1},   // next launch asks once; the same day's menu keeps it
      {"2026-03-01", false, 1, 1},  // already asked
      {"2026-03-02", true, 1, -1},  // a new day at the menu
      {"2026-03-02", false, 2, 1},  // ... asked at the next launch
  };
  for (const Day& l : launches) {
    SCOPED_TRACE(l.date);
    // The log is emptied for each launch, so the count at the end of the loop covers this launch
    // alone.
    logLines.clear();
    start({.date = l.date});
    enter("Start");
    if (l.openMenu) {
      enter("MenuGame");
      enter("Start");  // back at the title in the same run: no second prompt
    }
    EXPECT_EQ(prompts(), l.promptsAfter);
    EXPECT_EQ(engine().settings().getInt("HaoPing"), l.haoPingAfter);
    // The loop variable is a reference into the array, so (&l)[-1] is the row before; the first
    // row has none and counts from 0. The last row gives 2 - 1 = 1 prompt, and makeServices logs
    // its line before and after the call, hence 2 lines.
    int shownNow = l.promptsAfter - (&l == launches ? 0 : (&l)[-1].promptsAfter);
    EXPECT_EQ(countLogged("显示求好评1"), 2 * shownNow);
  }
}

TEST_F(TitleServiceTest, WithoutThePromptServiceThePromptStaysDue) {
  std::filesystem::remove(assets.path() / "Prefab/FiveStartManager.json");
  start();
  // Makes the prompt due, so makeServices gets past ishaopingteday() and fails only at the search
  // for the service. The value must still be -1 afterwards, because it is changed only once a
  // prompt was shown.
  engine().settings().setInt("HaoPing", -1);
  enter("Start");
  EXPECT_NE(AudioManager::Main(), nullptr);
  // Only the warning about the template has the "Prefab/" path in it. The later one, that a due
  // prompt has no service, names the manager without it and is not counted.
  EXPECT_EQ(countLogged("Prefab/FiveStartManager"), 1);
  EXPECT_EQ(engine().settings().getInt("HaoPing"), -1);
  EXPECT_FALSE(logged("missing resource")) << "the title checks before it asks";
}

TEST_F(TitleServiceTest, EveryStartHandsOverTheCatalogueOnceAndToday) {
  start({.date = "2026-07-04"});
  enter("Start");
  // The second visit would show a hand-over that appends: the list would hold 120 names instead of
  // sixty.
  enter("Start");
  EXPECT_EQ(gm().levels, nav_testing::sixtyGames());
  EXPECT_EQ(gm().levels, title()->levels);
  EXPECT_EQ(gm().today, engine().localDate());
  EXPECT_FALSE(gm().today.empty());
}

// --- what the title shows ----------------------------------------------------------

struct Language {
  // The language the launch is given, and below it the path of the sprite the logo must then show.
  const char* code;
  const char* logo;
};

class TitleLogoTest : public TitleTest, public ::testing::WithParamInterface<Language> {};

TEST_P(TitleLogoTest, TheLogoFollowsTheLanguage) {
  start({.language = GetParam().code});
  enter("Start");
  auto* image = at("Canvas/title/logo")->getComponent<engine::Image>();
  ASSERT_NE(image->sprite, nullptr);
  EXPECT_EQ(image->sprite->path(), GetParam().logo);
  // Swapping the sprite does not resize the object by itself; this fails if start() leaves out
  // setNativeSize() for a logo of another size.
  EXPECT_EQ(at("Canvas/title/logo")->size(), image->sprite->nativeSize());
}

INSTANTIATE_TEST_SUITE_P(Title, TitleLogoTest,
                         ::testing::Values(Language{"zh", "Sprite/Start/logo_zh"},
                                           Language{"zh-TW", "Sprite/Start/logo_zh"},
                                           Language{"en", "Sprite/Start/logo"},
                                           Language{"fr", "Sprite/Start/logo"}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in a
                           // parameter's name, so "zh-TW" becomes "zhTW".
                           std::string s = info.param.code;
                           std::erase(s, '-');
                           return s;
                         });

using TitleLookTest = TitleTest;

TEST_F(TitleLookTest, TheStartButtonPulsesBetweenOneAndOnePointTwoEachHalfSecond) {
  start();
  enter("Start", 1);
  Object* button = at("Canvas/title/start");
  // The samples count from here, just after the title has started its tween.
  float t0 = world().time().time;
  struct Sample {
    float at;
    float scale;
  };
  // The scale goes from 1 to 1.2 in 0.5 s and back in the next 0.5 s, so a full cycle takes 1 s.
  // At 0.25 s it is halfway up, 1.1; at 0.75 s halfway down, 1.1 again; at 10 s ten cycles are
  // complete and it is 1.0.
  for (Sample s : {Sample{0.25f, 1.1f}, Sample{0.5f, 1.2f}, Sample{0.75f, 1.1f}, Sample{1.0f, 1.0f},
                   Sample{1.5f, 1.2f}, Sample{10.0f, 1.0f}}) {
    // Runs only the time still missing to the sample, so frames that overshoot one sample do not
    // add up over the later ones.
    runFor(t0 + s.at - world().time().time);
    // The scale changes by 0.4 a second, so 0.02 allows a timing error of 0.05 s, three frames at
    // 60 a second.
    EXPECT_NEAR(button->localScale().x, s.scale, 0.02f) << "at " << s.at << " s";
  }
}

TEST_F(TitleLookTest, TheMascotGreetsOnceThenBreathesForEver) {
  start();
  enter("Start");
  auto* mascot = at("Canvas/title/tuzi")->getComponent<engine::Armature>();
  ASSERT_NE(mascot->data(), nullptr);
  EXPECT_TRUE(mascot->isPlaying("dakai"));
  // The extra 0.1 s leaves frames in which StartGame::update sees that the greeting has ended and
  // plays "hd".
  runFor(mascot->clipDuration("dakai") + 0.1f);
  EXPECT_TRUE(mascot->isPlaying("hd"));
  runFor(10);
  EXPECT_TRUE(mascot->isPlaying("hd"));
  EXPECT_FALSE(logged("missing resource"));
}

TEST_F(TitleLookTest, StartPlaysItsSoundAndOpensTheMenu) {
  start();
  enter("Start");
  tap("start");
  AudioManager* audio = AudioManager::Main();
  // Looked for before more frames run, while the sound has just begun. Whichever source of the
  // service took it will do, so the test does not depend on the choice.
  bool startSound = false;
  for (auto& s : audio->audios)
    startSound =
        startSound || (s->isPlaying() && s->clip && s->clip->path() == "Audio/Start/start");
  EXPECT_TRUE(startSound);
  // The load asked for by the tap has these frames to take effect before the active scene is read.
  frames(2);
  EXPECT_EQ(engine().scenes().activeName(), "MenuGame");
}

// --- the store and about buttons ----------------------------------------------------

struct Store {
  const char* name;
  engine::PlatformKind platform;
  const char* setting;  // the stored address; "" leaves the default
  const char* opened;   // the link handed on; "" for none
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Store. Without it
// a failing case would print the struct as raw bytes.
void PrintTo(const Store& s, std::ostream* os) {
  *os << s.name;
}

class MoreAppTest : public TitleTest, public ::testing::WithParamInterface<Store> {};

TEST_P(MoreAppTest, ShowsOurOtherAppsBehindTheGateAndItsStoreButtonOpensTheDeveloperPage) {
  const Store& s = GetParam();
  start({.platform = s.platform});
  // Stored under both keys, so a row need not say which one its platform reads. An empty setting
  // writes nothing, and storeSetting then falls back to the default.
  if (*s.setting) {
    engine().settings().setString(kDeveloperPageAppStoreKey, s.setting);
    engine().settings().setString(kDeveloperPageGooglePlayKey, s.setting);
  }
  enter("Start");
  tap("moreapp");
  // The panel is behind the grown-ups' gate; a desktop has no store and no panel.
  if (s.platform == engine::PlatformKind::Desktop) {
    // On a desktop MoreApp returns before it asks the gate, so not even the gate may appear.
    EXPECT_EQ(GrownUpGate::Showing(), nullptr);
    frames(3);
    EXPECT_EQ(world().find(StartGame::kMoreAppsName), nullptr);
    // The message after << is evaluated only when the check fails, that is when links has an
    // entry, so front() is not called on an empty list.
    EXPECT_TRUE(links.empty()) << links.front();
    return;
  }
  ASSERT_NE(GrownUpGate::Showing(), nullptr);
  EXPECT_EQ(world().find(StartGame::kMoreAppsName), nullptr) << "not before the gate";
  EXPECT_TRUE(framework_testing::GateSteps(engine()).pass());
  frame();
  Object* panel = world().find(StartGame::kMoreAppsName);
  ASSERT_NE(panel, nullptr);
  auto* catalogue = panel->getComponent<GetNetApp>();
  ASSERT_NE(catalogue, nullptr);
  // Three slots here; the layout test below expects a fourth on a tablet.
  EXPECT_EQ(catalogue->apps.size(), 3u);
  for (auto& slot : catalogue->apps) EXPECT_NE(slot.get(), nullptr);
  EXPECT_TRUE(links.empty()) << "the panel opens nothing by itself: " << links.front();
  EXPECT_EQ(panel->findPath("panel/title")->getComponent<engine::Text>()->text, "More apps");

  // DeveloperPage returns a stored address as it stands, whatever its scheme. The two refused rows
  // therefore test that openLink hands nothing on for "javascript:" and "file:".
  tapScreen(centreOf(at("MoreApps/panel/store")));
  if (*s.opened)
    EXPECT_EQ(links, std::vector<std::string>{s.opened});
  else
    EXPECT_TRUE(links.empty()) << links.front();
  // The backdrop closes the panel; the title goes on.
  tapScreen({20, 20});
  frame();
  EXPECT_EQ(world().find(StartGame::kMoreAppsName), nullptr);
  // Still the count from the store button: 1 where a link was expected, else 0.
  EXPECT_EQ(links.size(), *s.opened ? 1u : 0u) << "the backdrop opens nothing";
  EXPECT_EQ(engine().scenes().activeName(), "Start");
}

// The first two rows use each store's default, the fourth a stored address in its place, and the
// last two addresses that must not be opened.
INSTANTIATE_TEST_SUITE_P(
    Title, MoreAppTest,
    ::testing::Values(
        Store{"Ios", engine::PlatformKind::Ios, "", kDeveloperPageAppStoreDefault},
        Store{"Android", engine::PlatformKind::Android, "", kDeveloperPageGooglePlayDefault},
        Store{"Desktop", engine::PlatformKind::Desktop, "", ""},
        Store{"AndroidFromSetting", engine::PlatformKind::Android, "market://search?q=pub:Playroom",
              "market://search?q=pub:Playroom"},
        Store{"ScriptLinkRefused", engine::PlatformKind::Android, "javascript:alert(1)", ""},
        Store{"FileLinkRefused", engine::PlatformKind::Ios, "file:///etc/passwd", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// On a phone, a tall phone and a tablet: the panel's parts on the screen,
// its buttons big enough for a finger and apart, backdrop left around it;
// only the tablet shows the fourth slot.
TEST_F(TitleTest, TheMoreAppsPanelFitsPhonesAndTablets) {
  struct Screen {
    int width, height;
    bool tabletSlot;
  };
  for (const Screen& sc :
       {Screen{1080, 1920, false}, Screen{1080, 2400, false}, Screen{1536, 2048, true}}) {
    SCOPED_TRACE(std::to_string(sc.width) + "x" + std::to_string(sc.height));
    start({.width = sc.width, .height = sc.height, .platform = engine::PlatformKind::Ios});
    enter("Start");
    // Called directly, without the gate, because only the layout matters here. The call two lines
    // on must find the open panel by its name and return it instead of making another.
    Object* panel = StartGame::ShowMoreApps();
    ASSERT_NE(panel, nullptr);
    frame();
    EXPECT_EQ(StartGame::ShowMoreApps(), panel) << "one panel at a time";
    std::vector<Object*> buttons = {at("MoreApps/panel/close"), at("MoreApps/panel/store")};
    for (auto& slot : panel->getComponent<GetNetApp>()->apps) buttons.push_back(slot->object());
    // The close and store buttons plus three slots make 5, plus four on the tablet 6.
    ASSERT_EQ(buttons.size(), sc.tabletSlot ? 6u : 5u);
    games_testing::expectOnScreen(engine(), buttons);
    games_testing::expectOnScreen(engine(), {at("MoreApps/panel")});
    // The smaller of the two ratios to a 1080 x 1920 screen. The tall phone gives min(1, 1.25) = 1
    // and the tablet min(1.42, 1.07) = 1.07, so the 200 asked of a button's shorter side becomes
    // about 213 pixels there.
    const float scale = std::min(sc.width / 1080.f, sc.height / 1920.f);
    for (size_t i = 0; i < buttons.size(); ++i) {
      engine::Rect r = engine::screenRectOf(engine(), *buttons[i]);
      // The close button is exempt from the minimum size, but not from the checks for overlap and
      // for being on the screen.
      if (buttons[i]->name() != "close") {
        EXPECT_GE(std::min(r.w, r.h), 200 * scale - 0.5f) << buttons[i]->path();
      }
      // Comparing only with earlier buttons takes each pair once and never a button with itself:
      // 10 pairs for five buttons, 15 for six.
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(games_testing::overlap(r, engine::screenRectOf(engine(), *buttons[j])))
            << buttons[i]->path() << " over " << buttons[j]->path();
    }
    engine::Rect p = engine::screenRectOf(engine(), *at("MoreApps/panel"));
    EXPECT_GT(p.y, 40 * scale) << "backdrop below the panel to close it by";
  }
}

TEST(StoreLinkDefaults, TheGooglePlayPageIsADeveloperPageWithAnId) {
  std::string page = kDeveloperPageGooglePlayDefault;
  EXPECT_TRUE(page.starts_with("https://play.google.com/store/apps/dev?id="));
  // The prefix alone would pass the check above, so the page must also be longer than it, which
  // means some id follows.
  EXPECT_GT(page.size(), std::string("https://play.google.com/store/apps/dev?id=").size());
  EXPECT_TRUE(std::string(kDeveloperPageAppStoreDefault).starts_with("https://apps.apple.com/"));
}

using AboutTest = TitleTest;

TEST_F(AboutTest, OpensTheAboutPageWhenThePrivacyServiceRuns) {
  start();
  Object* privacy = world().createObject("PrivacyObject");
  privacy->addComponent<nav_testing::AboutPageProbe>();
  // Kept, so that it outlives the load of "Start". About() finds the probe by its ShowAbout
  // method, not by the object's name, and so does not go on to PrivacyManager::Instance().
  world().keepAcrossLoads(privacy);
  enter("Start");
  tap("about");
  EXPECT_EQ(nav_testing::AboutPageProbe::aboutShown, 0) << "not before the grown-ups' gate";
  EXPECT_TRUE(framework_testing::GateSteps(engine()).pass());
  // The page opens from the callback given to the gate, so the count moves only once the gate is
  // passed.
  EXPECT_EQ(nav_testing::AboutPageProbe::aboutShown, 1);
}

TEST_F(AboutTest, ItsGateClosedOnTheBackdropShowsNothing) {
  start();
  Object* privacy = world().createObject("PrivacyObject");
  privacy->addComponent<nav_testing::AboutPageProbe>();
  world().keepAcrossLoads(privacy);
  enter("Start");
  tap("about");
  framework_testing::GateSteps steps(engine());
  // Makes sure the gate did open; otherwise a tap on "about" that did nothing would pass the
  // checks below.
  ASSERT_NE(steps.gate(), nullptr);
  steps.tap(steps.backdropPoint());
  frames(3);
  EXPECT_EQ(steps.gate(), nullptr);
  EXPECT_EQ(nav_testing::AboutPageProbe::aboutShown, 0);
  EXPECT_EQ(engine().scenes().activeName(), "Start") << "the tap did not reach the title";
}

TEST_F(AboutTest, MoreAppsGateClosedOnTheBackdropOpensNoStore) {
  // A platform with a store is needed, since on a desktop MoreApp returns before the gate and
  // there would be nothing to close.
  start({.platform = engine::PlatformKind::Android});
  enter("Start");
  tap("moreapp");
  framework_testing::GateSteps steps(engine());
  ASSERT_NE(steps.gate(), nullptr);
  steps.tap(steps.backdropPoint());
  frames(3);
  EXPECT_EQ(steps.gate(), nullptr);
  EXPECT_TRUE(links.empty());
}

// No probe is made here, so findServiceWith returns null unless something else offers ShowAbout,
// and About() falls back to PrivacyManager::Instance(), which makes the service.
TEST_F(AboutTest, StartedAtTheTitleItMakesThePrivacyServiceAndOpensThePage) {
  start();
  enter("Start");
  tap("about");
  EXPECT_TRUE(framework_testing::GateSteps(engine()).pass());
  // Three frames of 1/60 s give the page time to come up before it is looked for.
  for (int i = 0; i < 3; ++i) engine().frame(1 / 60.f);
  EXPECT_NE(engine().service<plugin::StandIn>().screen("page"), nullptr) << "the about page shows";
  EXPECT_NE(world().find(PrivacyManager::kObjectName), nullptr);
  EXPECT_EQ(engine().scenes().activeName(), "Start");
}

}  // namespace
