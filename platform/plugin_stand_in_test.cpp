// The plugin's desktop stand-in: the consent screen and its memory across
// runs, the pages, the splash and alerts, each answer delivered on the
// plugin's own thread.
#include "platform/plugin_stand_in.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/testing/temp_dir.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "framework/game_manager.h"
#include "platform/plugin_texts.h"

namespace {

using engine::Object;

// Records every callback with the thread it came on.
struct Recorder : plugin::PrivacyListener,
                  plugin::AdsListener,
                  plugin::AlertPlugin::AlertViewCallback {
  // Callbacks arrive on the plugin thread, so note() locks. The tests read the lists without the
  // lock, counting on deliver() to return only after the callback has run.
  std::mutex mutex;
  std::vector<std::string> calls;
  // Filled under the same lock as `calls`, so entry i here is the thread on which call i came.
  std::vector<std::thread::id> threads;
  void note(std::string what) {
    std::lock_guard lock(mutex);
    calls.push_back(std::move(what));
    threads.push_back(std::this_thread::get_id());
  }
  void onPrivacyClosed(bool traceable) override { note(traceable ? "agreed" : "declined"); }
  // Callbacks no test expects are recorded as well: the tests compare the whole list, so a stray
  // one makes them fail.
  void OnSplashComplete() override { note("splash"); }
  void OnInterstitialClosed() override { note("interstitial"); }
  void OnRewardedClosed() override { note("rewarded closed"); }
  void OnPrivacyClosed() override { note("privacy closed"); }
  void OnInterstitialShow() override { note("interstitial show"); }
  void OnError(const std::string& m) override { note("error " + m); }
  void OnRewardedShow() override { note("rewarded show"); }
  void OnRewarded() override { note("rewarded"); }
  void OnAdLoaded(const std::string& t) override { note("loaded " + t); }
  void onButtonTapped(int index) override { note("button " + std::to_string(index)); }
};

class StandInTest : public ::testing::Test {
 protected:
  engine::testing::TempDir dir;
  std::vector<std::string> logs;
  // Declared after `logs`, which it writes to, so it is removed before that list is destroyed.
  engine::ScopedLogSink sink{
      [this](engine::LogLevel, std::string_view t) { logs.emplace_back(t); }};
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

  ~StandInTest() override {
    // The engine goes first, while the log sink and the temporary folder still exist. Clearing the
    // once-only marks afterwards lets the next test see messages that are logged just once.
    engine_.reset();
    engine::resetLogOnce();
  }

  // A fresh engine, as a new run of the app on the same data folder.
  engine::Engine& run(const std::string& language = "en") {
    // The old engine must be gone before the next one starts. The new run then knows only what the
    // file on disk holds, which is what the tests of the memory depend on.
    engine_.reset();
    engine::EngineConfig c;
    // The real assets are used, so the checks for "missing resource" cover the actual pictures and
    // sounds.
    c.assetsDir = PLAYROOM_SOURCE_DIR "/assets";
    c.dataDir = dir.path() / "data";
    c.languageCode = language;
    engine_ = std::make_unique<engine::Engine>(c);
    return *engine_;
  }
  plugin::StandIn& plugin() { return engine_->service<plugin::StandIn>(); }
  void frames(int n = 1) {
    // A fixed step of a sixtieth of a second makes 60 frames one game second, however fast the
    // test runs.
    for (int i = 0; i < n; ++i) engine_->frame(1 / 60.f);
  }
  // Passes the recorder of the moment; a test that wants a fresh one must replace it before
  // asking.
  void askConsent() { plugin().askConsent(recorder, "privacy_huawei.html", "protocol.html"); }
  // The path starts below the screen object, as in "panel/accept/label". Null stands for a missing
  // screen as well as a missing part.
  Object* find(const char* screen, const std::string& path) {
    Object* s = plugin().screen(screen);
    return s ? s->findPath(path) : nullptr;
  }
  // Taps a button of a screen, as the parent's finger would.
  void tap(const char* screen, const std::string& path) {
    Object* o = find(screen, path);
    // A failed ASSERT leaves only this helper; the test that called it goes on with its next line.
    ASSERT_NE(o, nullptr) << screen << "/" << path;
    // Calls the button directly, without looking for what lies under a finger, so a covered button
    // can be tapped too. The frame afterwards lets the engine act on what the tap changed.
    o->getComponent<engine::Button>()->click();
    frames();
  }
  std::string textOf(const char* screen, const std::string& path) {
    Object* o = find(screen, path);
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    // The marker keeps a missing text apart from one that is there but empty.
    return t ? t->text : "<none>";
  }
  bool logged(std::string_view part) const {
    for (auto& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // Every callback so far came on the plugin's thread.
  void expectOnPluginThread() {
    // Passes when nothing was recorded, so the tests also compare `calls`. It asks the present
    // engine for its thread, so the recorder must hold only callbacks from the present run.
    for (auto id : recorder->threads) EXPECT_EQ(id, plugin().thread().id());
  }
  using Json = nlohmann::json;
  // The plugin's own file, as the next run will read it.
  Json memory() {
    std::ifstream in(dir.path() / "data" / plugin::StandIn::kMemoryFile);
    // A file that does not exist reads as an empty object, so tests can ask for a key after a
    // refusal that wrote nothing. Broken JSON would throw and fail the test.
    return in ? Json::parse(in) : Json::object();
  }

 private:
  std::unique_ptr<engine::Engine> engine_;
};

// --- consent ----------------------------------------------------------------------

class ConsentLanguage : public StandInTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ConsentLanguage, TheFirstRunAsksTheParentsInTheSystemsLanguage) {
  run(GetParam());
  askConsent();
  frames();
  // rfind with start 0 can match only at the beginning, so this means "starts with zh" and covers
  // both "zh" and "zh-TW".
  bool chinese = std::string(GetParam()).rfind("zh", 0) == 0;
  const plugin::ConsentTexts& t = plugin::consentTexts(chinese);
  ASSERT_NE(plugin().screen("consent"), nullptr);
  EXPECT_EQ(textOf("consent", "panel/title"), t.title);
  EXPECT_EQ(textOf("consent", "panel/body"), t.body);
  EXPECT_EQ(textOf("consent", "panel/accept/label"), t.accept);
  EXPECT_EQ(textOf("consent", "panel/decline/label"), t.decline);
  EXPECT_EQ(textOf("consent", "panel/privacy/label"), t.privacyLink);
  EXPECT_EQ(textOf("consent", "panel/protocol/label"), t.protocolLink);
  // Showing the screen alone must not call the listener.
  EXPECT_TRUE(recorder->calls.empty()) << "waiting for a tap";
  EXPECT_FALSE(logged("missing resource"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ConsentLanguage, ::testing::Values("en", "zh", "zh-TW"));

// Where no font draws the labels, the two answers still differ: a tick on
// the agreeing one and a cross on the declining one, beside their words.
TEST_F(StandInTest, TheTwoAnswersCarryATickAndACrossBesideTheirWords) {
  engine::Engine& e = run();
  askConsent();
  frames(2);
  // Pairs each answer button with the picture its mark must show.
  struct Case {
    const char* button;
    const char* picture;
  } cases[] = {{"panel/accept", "Sprite/Plugin/tick"}, {"panel/decline", "Sprite/Plugin/cross"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Object* mark = find("consent", std::string(c.button) + "/mark");
    ASSERT_NE(mark, nullptr);
    auto* image = mark->getComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite, nullptr) << "the picture is in the assets";
    // Compares pointers: the button must hold the very sprite that the resources return for this
    // name.
    EXPECT_EQ(image->sprite, e.resources().sprite(c.picture));
    engine::Rect m = engine::screenRectOf(e, *mark);
    engine::Rect b = engine::screenRectOf(e, *find("consent", c.button));
    engine::Rect l = engine::screenRectOf(e, *find("consent", std::string(c.button) + "/label"));
    EXPECT_GT(m.w, 20) << "large enough to see";
    EXPECT_GE(m.x, b.x);
    // For the decline button, 480 by 130, the mark's right edge is at -240 + 20 + 52 + 32.5 =
    // -135.5 and the label starts at 52 - 168 = -116, both from the button's middle, so a gap
    // remains.
    EXPECT_LE(m.x + m.w, l.x) << "the mark and the words do not overlap";
    EXPECT_LE(l.x + l.w, b.x + b.w);
  }
  EXPECT_FALSE(logged("missing resource"));
}

TEST_F(StandInTest, AgreeingIsDeliveredOnThePluginThreadAndRememberedForTheNextRun) {
  run();
  askConsent();
  frames();
  tap("consent", "panel/accept");
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"agreed"});
  expectOnPluginThread();
  EXPECT_EQ(plugin().screen("consent"), nullptr);
  // Read while the engine still runs, which shows that the answer is saved when it is given and
  // not at shutdown.
  EXPECT_EQ(memory()[plugin::StandIn::kConsentKey], 1);

  // A new recorder, so the single "agreed" below can only come from the second run.
  recorder = std::make_shared<Recorder>();
  run();
  askConsent();
  // No frame has run since the ask: the remembered answer is delivered inside askConsent() itself.
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"agreed"}) << "answered at once";
  expectOnPluginThread();
  frames();
  EXPECT_EQ(plugin().screen("consent"), nullptr);
  // The log list belongs to the test and spans both runs, so a count of 1 means the second run
  // showed no screen.
  EXPECT_EQ(
      std::count_if(logs.begin(), logs.end(),
                    [](auto& l) { return l.find("consent screen shown") != std::string::npos; }),
      1)
      << "shown in the first run only";
}

TEST_F(StandInTest, DecliningIsDeliveredAndForgottenSoTheNextRunAsksAgain) {
  run();
  askConsent();
  frames();
  tap("consent", "panel/decline");
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"declined"});
  expectOnPluginThread();
  EXPECT_EQ(plugin().screen("consent"), nullptr);
  // The key must be absent, not 0, because a refusal is never written.
  EXPECT_FALSE(memory().contains(plugin::StandIn::kConsentKey));

  recorder = std::make_shared<Recorder>();
  run();
  askConsent();
  frames();
  EXPECT_NE(plugin().screen("consent"), nullptr);
  EXPECT_TRUE(recorder->calls.empty());
}

// A second ask while the screen shows (a boot scene started again) is
// answered instead of the first: one screen, one answer, to the latest asker.
TEST_F(StandInTest, ASecondAskReplacesTheFirstAndGetsTheOnlyAnswer) {
  run();
  // Two recorders tell the askers apart; the shared one is the later asker.
  auto first = std::make_shared<Recorder>();
  plugin().askConsent(first, "privacy_huawei.html", "protocol.html");
  frames();
  askConsent();
  frames();
  int screens = 0;
  // Counts by hand, since screen() stops at the first match and would hide a duplicate. Destroyed
  // children may still be listed and do not count.
  for (auto& child : plugin().root()->children())
    screens += !child->destroyed() && child->name() == "consent";
  EXPECT_EQ(screens, 1);
  tap("consent", "panel/accept");
  EXPECT_TRUE(first->calls.empty());
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"agreed"});
}

TEST_F(StandInTest, ABrokenMemoryFileIsReportedAndTheParentsAreAskedAgain) {
  // `text` goes into the file as it stands, and `mention` is the part of the log that shows this
  // particular fault was noticed. For instance, 1e400 is valid JSON but lies beyond the largest
  // double, about 1.8e308.
  struct Case {
    const char* name;
    std::string text;
    const char* mention;
  } cases[] = {
      {"cut short", "{\"consentAccepted\": [1", "not valid JSON"},
      {"number past double range", "{\"consentAccepted\": 1e400}", "1e400"},
      {"nested too deep", "{\"consentAccepted\": " + std::string(100000, '[') + "}", "deeper than"},
      {"a text for the answer", "{\"consentAccepted\": \"yes\"}", "holds a string, not an int"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.path() / "data");
    dir.write(std::string("data/") + plugin::StandIn::kMemoryFile, c.text);
    // Both the collected lines and the once-only marks are cleared, so a message from an earlier
    // case can neither satisfy this one nor suppress its own.
    logs.clear();
    engine::resetLogOnce();
    run();
    askConsent();
    frames();
    EXPECT_TRUE(logged(plugin::StandIn::kMemoryFile));
    EXPECT_TRUE(logged(c.mention));
    // A memory that cannot be read counts as no consent: the parents are asked, and nothing is
    // reported until they answer.
    EXPECT_NE(plugin().screen("consent"), nullptr);
    EXPECT_TRUE(recorder->calls.empty());
    tap("consent", "panel/accept");
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"agreed"});
    // Parsing succeeds only if the save has replaced the broken text with valid JSON.
    EXPECT_EQ(memory()["consentAccepted"], 1) << "the answer is kept for the next run";
    // The next case expects an empty list before its tap.
    recorder = std::make_shared<Recorder>();
  }
}

// `answer` is the word the Recorder notes for the callback, and `remembered` says whether the key
// must be in the file afterwards.
struct Preset {
  bool accept;
  const char* answer;
  bool remembered;
};

class ConsentPreset : public StandInTest, public ::testing::WithParamInterface<Preset> {};

TEST_P(ConsentPreset, AnAnswerGivenAheadOfTimeIsReportedAtOnceWithoutAScreen) {
  engine::Engine& e = run();
  // Set before the ask, since a preset does not answer a screen that is already open.
  plugin::answerConsentScreen(e, GetParam().accept);
  askConsent();
  EXPECT_EQ(recorder->calls, std::vector<std::string>{GetParam().answer});
  expectOnPluginThread();
  // The callback was checked before any frame ran; this frame shows that no screen turns up later
  // either.
  frames();
  EXPECT_EQ(plugin().screen("consent"), nullptr);
  // An agreement given ahead of time is saved just like a tapped one, while a refusal leaves no
  // key.
  EXPECT_EQ(memory().contains(plugin::StandIn::kConsentKey), GetParam().remembered);
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentPreset,
                         ::testing::Values(Preset{true, "agreed", true},
                                           Preset{false, "declined", false}));

TEST_F(StandInTest, TheConsentScreensLinksOpenTheirPagesAboveIt) {
  run();
  askConsent();
  frames();
  tap("consent", "panel/privacy");
  ASSERT_NE(plugin().screen("page"), nullptr);
  // Index 1 is the privacy page, and false picks the English texts, matching the default language
  // of run().
  EXPECT_EQ(textOf("page", "panel/title"), plugin::pageTexts(1, false).title);
  // Among siblings the later one is drawn above, and the page was made after the consent screen.
  EXPECT_GT(plugin().screen("page")->siblingIndex(), plugin().screen("consent")->siblingIndex())
      << "drawn on top";
  tap("page", "panel/x");
  EXPECT_EQ(plugin().screen("page"), nullptr);
  // Closing a page must neither answer the question nor take the consent screen with it.
  EXPECT_NE(plugin().screen("consent"), nullptr) << "still waiting for the answer";

  tap("consent", "panel/protocol");
  EXPECT_EQ(textOf("page", "panel/title"), plugin::pageTexts(2, false).title);
  // Only the consent screen's own buttons answer it; agreeing closes the page too.
  tap("consent", "panel/accept");
  EXPECT_EQ(plugin().screen("page"), nullptr);
  EXPECT_EQ(plugin().screen("consent"), nullptr);
  // One entry after two pages and three other taps: none of those counted as an answer.
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"agreed"});
}

// A tap anywhere on a plugin screen reaches nothing of the app below it.
TEST_F(StandInTest, TheScreensBackdropKeepsTapsFromTheSceneBelow) {
  engine::Engine& e = run();
  // A canvas as a scene of the app would have it, with the default sorting order, so the plugin's
  // overlay at 1000 lies above it.
  Object* canvas = e.world().createObject("Canvas");
  canvas->setRectLayout(engine::RectLayout{});
  canvas->addComponent<engine::Canvas>()->renderMode = engine::CanvasRenderMode::Overlay;
  canvas->addComponent<engine::CanvasScaler>();
  canvas->addComponent<engine::GraphicRaycaster>();
  Object* under = e.world().createObject("under", canvas);
  // The anchors span the whole canvas with no size taken off, so a tap that got through anywhere
  // would hit this button and be counted.
  under->setRectLayout(engine::RectLayout{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
  under->addComponent<engine::Image>();
  int clicks = 0;
  under->addComponent<engine::Button>()->addListener([&] { ++clicks; });
  frames();
  askConsent();
  frames();
  // The first point lies near the screen's edge, beside the panel, and the other two on the panel
  // where there is no answer button. All three must stop at the plugin's screen.
  for (engine::Vec2 p : {engine::Vec2{20, 1900}, engine::Vec2{540, 960}, engine::Vec2{540, 1500}}) {
    // Press and release go through the engine's input in separate frames, unlike tap(), so the
    // search for what lies under the pointer is tested as well.
    e.input().mousePress(p);
    frames();
    e.input().mouseRelease(p);
    frames();
  }
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(recorder->calls.empty());
  // The agree button itself, where it is drawn.
  engine::Rect r = engine::screenRectOf(e, *find("consent", "panel/accept"));
  // The counterpart to the taps above: a press on the drawn button does arrive, so the earlier
  // silence came from the backdrop and not from input that never worked.
  engine::Vec2 middle{r.x + r.w / 2, r.y + r.h / 2};
  e.input().mousePress(middle);
  frames();
  e.input().mouseRelease(middle);
  frames();
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"agreed"});
  EXPECT_EQ(clicks, 0);
}

// --- layout -------------------------------------------------------------------------

struct LayoutCase {
  int width, height;
  const char* language;
};

class ScreenLayout : public StandInTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  // Every part of the panel lies inside it, every text fits its box, and the
  // panel is on the screen.
  void expectFits(const char* screenName) {
    Object* panel = find(screenName, "panel");
    ASSERT_NE(panel, nullptr) << screenName;
    // Fetched from the engine library because engine_ is private to the base fixture.
    engine::Engine& e = *engine::Engine::tryGet();
    engine::Rect p = engine::screenRectOf(e, *panel);
    EXPECT_GE(p.x, 0);
    EXPECT_GE(p.y, 0);
    // Half a pixel of tolerance absorbs rounding when the layout is scaled to the screen.
    EXPECT_LE(p.x + p.w, GetParam().width + 0.5f);
    EXPECT_LE(p.y + p.h, GetParam().height + 0.5f);
    // Only direct children are measured against the panel; labels inside buttons are reached by
    // the text search below.
    for (auto& child : panel->children()) {
      SCOPED_TRACE(std::string(screenName) + "/" + child->name());
      engine::Rect r = engine::screenRectOf(e, *child);
      EXPECT_GE(r.x, p.x - 0.5f);
      EXPECT_GE(r.y, p.y - 0.5f);
      EXPECT_LE(r.x + r.w, p.x + p.w + 0.5f);
      EXPECT_LE(r.y + r.h, p.y + p.h + 0.5f);
      std::vector<engine::Text*> texts = child->getComponentsInChildren<engine::Text>();
      for (engine::Text* t : texts) {
        // The size the text would need is compared with the box it was given, so a longer
        // translation or a larger font that overflows is caught here.
        engine::Vec2 need = t->preferredSize(), box = t->object()->size();
        EXPECT_LE(need.x, box.x + 1) << t->text;
        EXPECT_LE(need.y, box.y + 1) << t->text;
      }
    }
  }
};

TEST_P(ScreenLayout, EveryScreenFitsItsPanelAndThePanelFitsTheScreen) {
  engine::Engine& e = run(GetParam().language);
  // Set before the first screen is made, so everything is laid out for this size from the start.
  e.setScreenSize(GetParam().width, GetParam().height);
  askConsent();
  frames(2);
  expectFits("consent");
  // The consent screen stays open below, and each page replaces the one before, so expectFits()
  // measures the newest.
  for (plugin::Page page : {plugin::Page::About, plugin::Page::Privacy, plugin::Page::Protocol}) {
    plugin().showPage(page);
    frames(2);
    expectFits("page");
  }
  // Without this the alert is refused and there would be nothing to measure.
  plugin().alertPluginClass().mainActivity = plugin::currentActivity();
  bool chinese = std::string(GetParam().language) == "zh";
  plugin().alertPlugin().showAlertView(
      chinese ? std::vector<std::string>{"请给个好评吧",
                                         "有了大家的支持我们会更加努力的做出更多的精品游戏,"
                                         "动动小手给个好评吧,谢谢!",
                                         "稍后提醒", "前往评价"}
              : std::vector<std::string>{"Rate this game",
                                         "Rate this game please! We appreciate your comments "
                                         "as they means a lot to us!",
                                         "Remind Me Later", "Rate it Now"},
      recorder);
  frames(2);
  expectFits("alert");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenLayout,
    ::testing::Values(LayoutCase{1080, 1920, "en"}, LayoutCase{1080, 1920, "zh"},
                      LayoutCase{720, 1280, "en"}, LayoutCase{1080, 2400, "zh"},
                      LayoutCase{1536, 2048, "en"}, LayoutCase{1200, 1920, "zh"}));

// --- pages ------------------------------------------------------------------------

struct PageCase {
  // `name` labels the case in the test's output, `show` is the call the app would make, `page` the
  // index of the expected texts, and `links` tells whether the page leads to the others.
  const char* name;
  void (plugin::PrivacyManager::*show)();
  int page;
  bool links;
};

class Pages : public StandInTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(Pages, OpenWithTheirTextAndCloseFromEitherButton) {
  for (const char* close : {"panel/x", "panel/close"}) {
    SCOPED_TRACE(close);
    // A new run for each of the two buttons, so the second round starts without a page left from
    // the first.
    run("zh");
    plugin::PrivacyManager* native = plugin::PrivacyManager::getInstance();
    ASSERT_NE(native, nullptr);
    (native->*GetParam().show)();
    frames();
    const plugin::PageTexts& t = plugin::pageTexts(GetParam().page, true);
    EXPECT_EQ(textOf("page", "panel/title"), t.title);
    EXPECT_EQ(textOf("page", "panel/body"), t.body);
    // The link to the privacy page stands for both links; the about page alone has them.
    EXPECT_EQ(find("page", "panel/privacy") != nullptr, GetParam().links);
    tap("page", close);
    EXPECT_EQ(plugin().screen("page"), nullptr);
    EXPECT_FALSE(logged("missing resource"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, Pages,
    ::testing::Values(PageCase{"about", &plugin::PrivacyManager::showAbout, 0, true},
                      PageCase{"privacy", &plugin::PrivacyManager::showPrivacy, 1, false},
                      PageCase{"protocol", &plugin::PrivacyManager::showProtocol, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StandInTest, TheAboutPageLeadsToThePrivacyPolicy) {
  run();
  plugin().showPage(plugin::Page::About);
  frames();
  tap("page", "panel/privacy");
  EXPECT_EQ(textOf("page", "panel/title"), plugin::pageTexts(1, false).title);
  // Counted by hand so that an about page left open under the new one would be noticed.
  int pages = 0;
  for (auto& child : plugin().root()->children())
    pages += !child->destroyed() && child->name() == "page";
  EXPECT_EQ(pages, 1) << "one page replaces the other";
}

// --- the start-up services' splash --------------------------------------------------

TEST_F(StandInTest, TheSplashShowsForItsTimeThenCompletesOnThePluginThread) {
  engine::Engine& e = run();
  plugin().startServices(recorder);
  frames();
  ASSERT_NE(plugin().screen("splash"), nullptr);
  // The same recorder is passed again, so a second splash would show up as a second "splash" in
  // its list.
  plugin().startServices(recorder);  // a second start is not a second splash
  // Steps to 0.95 s of the 1 s splash and checks each frame that nothing came early. The margin of
  // 0.05 s, about three frames, keeps rounding in the summed time from deciding the result.
  while (e.world().time().time < plugin::StandIn::kSplashSeconds - 0.05f) {
    frames();
    ASSERT_TRUE(recorder->calls.empty()) << "at " << e.world().time().time;
  }
  // Ten frames add about 0.17 s, which carries the time from roughly 0.95 s past the end at 1 s.
  frames(10);
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"splash"});
  expectOnPluginThread();
  EXPECT_EQ(plugin().screen("splash"), nullptr);
  // Two more game seconds, long enough for a splash that started again or finished twice to be
  // caught.
  frames(120);
  EXPECT_EQ(recorder->calls.size(), 1u);
  EXPECT_TRUE(logged("services started twice"));
}

// --- alerts -------------------------------------------------------------------------

struct AlertCase {
  std::vector<std::string> texts;
  // An empty list means the number of texts is wrong and no alert may appear.
  std::vector<const char*> buttons;  // shown, by name
};

class Alerts : public StandInTest, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(Alerts, ShowTheirTextsWithOneOrTwoButtonsOrNothingAtAll) {
  run();
  plugin().alertPluginClass().mainActivity = plugin::currentActivity();
  plugin().alertPlugin().showAlertView(GetParam().texts, recorder);
  frames();
  const auto& buttons = GetParam().buttons;
  if (buttons.empty()) {
    EXPECT_EQ(plugin().screen("alert"), nullptr);
    EXPECT_TRUE(logged("an alert needs"));
    // A refused alert has no panel, so the checks below do not apply.
    return;
  }
  EXPECT_EQ(textOf("alert", "panel/title"), GetParam().texts[0]);
  EXPECT_EQ(textOf("alert", "panel/message"), GetParam().texts[1]);
  for (const char* b : {"negative", "positive"}) {
    // The list holds character pointers; comparing with a std::string looks at the letters and not
    // at the addresses.
    bool wanted = std::find(buttons.begin(), buttons.end(), std::string(b)) != buttons.end();
    EXPECT_EQ(find("alert", std::string("panel/") + b) != nullptr, wanted) << b;
  }
  // The last text labels the positive button with one button as well as with two, so the same
  // check serves both.
  EXPECT_EQ(textOf("alert", "panel/positive/label"), GetParam().texts.back());
}

INSTANTIATE_TEST_SUITE_P(TextCounts, Alerts,
                         ::testing::Values(AlertCase{{"Title", "Message"}, {}},
                                           AlertCase{{"Title", "Message", "OK"}, {"positive"}},
                                           AlertCase{{"Title", "Message", "Later", "Now"},
                                                     {"negative", "positive"}},
                                           AlertCase{{"Title", "Message", "A", "B", "C"}, {}}));

// `reported` is the Recorder's wording for the index: the positive button gives -1 and the
// negative one -2.
struct Tapped {
  const char* button;
  const char* reported;
};

class AlertButtons : public StandInTest, public ::testing::WithParamInterface<Tapped> {};

TEST_P(AlertButtons, ReportTheirIndexOnThePluginThreadAndClose) {
  run();
  plugin().alertPluginClass().mainActivity = plugin::currentActivity();
  plugin().alertPlugin().showAlertView({"Title", "Message", "Later", "Now"}, recorder);
  frames();
  tap("alert", std::string("panel/") + GetParam().button);
  // A single entry shows that the tap reached only the listener of this button and was reported
  // once.
  EXPECT_EQ(recorder->calls, std::vector<std::string>{GetParam().reported});
  expectOnPluginThread();
  EXPECT_EQ(plugin().screen("alert"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Both, AlertButtons,
                         ::testing::Values(Tapped{"positive", "button -1"},
                                           Tapped{"negative", "button -2"}));

TEST_F(StandInTest, AnAlertNeedsTheActivitySetFirst) {
  run();
  plugin().alertPlugin().showAlertView({"Title", "Message", "Later", "Now"}, recorder);
  frames();
  EXPECT_EQ(plugin().screen("alert"), nullptr);
  EXPECT_TRUE(logged("mainActivity"));
}

}  // namespace
