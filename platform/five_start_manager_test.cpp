// The rating prompt, the rate-us button and the store's review links: only
// Android asks, in the device's language; the rating button opens the app's
// reviews once a grown-up has passed the gate; a bad link or package
// identifier in the settings is not used.
#include "platform/five_start_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "framework/game_manager.h"
#include "framework/testing/gate_steps.h"
#include "platform/plugin_stand_in.h"
#include "platform/rate_us.h"
#include "platform/store_review.h"

namespace {

using engine::Object;
using engine::PlatformKind;

// The links expected for the fallback package identifier: the market form on Android, the web form
// on the desktop.
const std::string kMarket = "market://details?id=com.playroom.toddlergames&showAllReviews=true";
const std::string kWeb =
    "https://play.google.com/store/apps/details?id=com.playroom.toddlergames&showAllReviews=true";

// Shared ground for the tests here. A test calls run() first, because engine() and the other
// helpers use the engine it makes; links are recorded in `opened` instead of reaching a store.
// `logs` and `opened` are not cleared by a second run() in the same test.
class StoreTest : public ::testing::Test {
 protected:
  std::vector<std::string> logs;
  std::vector<std::string> opened;
  std::vector<std::thread::id> openedOn;  // the thread each link was opened on
  // Declared after `logs`, so it is destroyed before the list it writes to.
  engine::ScopedLogSink sink{
      [this](engine::LogLevel, std::string_view t) { logs.emplace_back(t); }};

  ~StoreTest() override {
    // The engine goes while the lists its link opener refers to are still alive.
    engine_.reset();
    engine::resetLogOnce();
  }
  engine::Engine& run(PlatformKind platform, const std::string& language = "en") {
    // The old engine is destroyed before the new one is built, so that two never exist at once;
    // the code under test reaches its engine through Engine::get().
    engine_.reset();
    engine::EngineConfig c;
    c.assetsDir = PLAYROOM_SOURCE_DIR "/assets";
    c.platform = platform;
    c.languageCode = language;
    engine_ = std::make_unique<engine::Engine>(c);
    // Keeps the calling thread beside each link, so a test can tell that the plugin's thread did
    // not open it.
    engine_->setLinkOpener([this](const std::string& url) {
      opened.push_back(url);
      openedOn.push_back(std::this_thread::get_id());
      return true;
    });
    return *engine_;
  }
  engine::Engine& engine() { return *engine_; }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine_->frame(1 / 60.f);
  }
  bool logged(std::string_view part) const {
    for (auto& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // The prompt as the title makes it: from its template, kept across loads.
  FiveStartManager* makePrompt() {
    auto templ = engine_->resources().templ("Prefab/FiveStartManager");
    // A non-fatal check with an explicit return, since GoogleTest's ASSERT macros cannot be used
    // in a function that returns a value.
    EXPECT_NE(templ, nullptr);
    if (!templ) return nullptr;
    Object* o = engine::instantiate(*templ, nullptr);
    engine_->world().keepAcrossLoads(o);
    frames();
    // Taken from Main() and not from the new object, so the tests also see that awake() registered
    // the prompt.
    return FiveStartManager::Main();
  }
  // Null while no alert is on screen. It is looked up afresh at each call, as the alert goes away
  // once a button is tapped.
  Object* alert() { return engine_->service<plugin::StandIn>().screen("alert"); }
  // Clicks "positive" or "negative" in the alert's panel. The tap is only queued by the callback;
  // the frame that follows lets update() take it and act on it.
  void tapAlert(const char* button) {
    Object* b = alert() ? alert()->findPath(std::string("panel/") + button) : nullptr;
    ASSERT_NE(b, nullptr) << button;
    b->getComponent<engine::Button>()->click();
    frames();
  }
  // The store link waits behind the grown-ups' gate until a grown-up passes it.
  void passGate() {
    // The message is built only when the check fails, that is when `opened` has an entry, so
    // front() is not called on an empty list.
    EXPECT_TRUE(opened.empty()) << "opened before the gate: " << opened.front();
    // A failed ASSERT leaves only this helper; the test that called it goes on to its own checks.
    ASSERT_NE(GrownUpGate::Showing(), nullptr) << "no grown-ups' gate";
    EXPECT_TRUE(framework_testing::GateSteps(*engine_).pass());
  }

 private:
  std::unique_ptr<engine::Engine> engine_;
};

// --- the prompt ---------------------------------------------------------------------

struct PromptCase {
  PlatformKind platform;
  const char* language;
  // Whether an alert is expected; the title is checked in either case, as awake() picks the texts
  // on all platforms.
  bool asks;
  const char* title;
};

class Prompt : public StoreTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(Prompt, AsksOnlyOnAndroidInTheDevicesLanguage) {
  run(GetParam().platform, GetParam().language);
  FiveStartManager* prompt = makePrompt();
  ASSERT_NE(prompt, nullptr);
  ASSERT_EQ(prompt->strs.size(), 4u);
  EXPECT_EQ(prompt->strs[0], GetParam().title);
  prompt->ShowHaoPing();
  frames();
  // Fatal on a mismatch, because the `text` lambda below uses alert() without a null check.
  ASSERT_EQ(alert() != nullptr, GetParam().asks);
  EXPECT_TRUE(opened.empty());
  if (!GetParam().asks) return;
  auto text = [&](const char* path) {
    return alert()->findPath(path)->getComponent<engine::Text>()->text;
  };
  // Ties the order of `strs` to the alert's parts: 0 title, 1 message, 2 the later button, 3 the
  // rating button. Swapping two entries would put a label on the wrong button.
  EXPECT_EQ(text("panel/title"), prompt->strs[0]);
  EXPECT_EQ(text("panel/message"), prompt->strs[1]);
  EXPECT_EQ(text("panel/negative/label"), prompt->strs[2]);
  EXPECT_EQ(text("panel/positive/label"), prompt->strs[3]);
  EXPECT_FALSE(logged("missing resource"));
}

// The Chinese desktop case shows that language and platform are judged apart: Chinese texts, yet
// no alert. "zh-TW" shows that a code with a region counts as Chinese too.
INSTANTIATE_TEST_SUITE_P(
    Platforms, Prompt,
    ::testing::Values(PromptCase{PlatformKind::Desktop, "en", false, "Rate this game"},
                      PromptCase{PlatformKind::Ios, "en", false, "Rate this game"},
                      PromptCase{PlatformKind::Desktop, "zh", false, "请给个好评吧"},
                      PromptCase{PlatformKind::Android, "en", true, "Rate this game"},
                      PromptCase{PlatformKind::Android, "zh", true, "请给个好评吧"},
                      PromptCase{PlatformKind::Android, "zh-TW", true, "请给个好评吧"}));

TEST_F(StoreTest, TheTextsMatchTheStoresWordsInBothLanguages) {
  run(PlatformKind::Android, "en");
  EXPECT_EQ(makePrompt()->strs,
            (std::vector<std::string>{
                "Rate this game",
                "Rate this game please! We appreciate your comments as they means a lot to us!",
                "Remind Me Later", "Rate it Now"}));
  // A second engine in the same test: the texts are chosen once in awake(), so another language
  // needs a new prompt.
  run(PlatformKind::Android, "zh");
  EXPECT_EQ(makePrompt()->strs,
            (std::vector<std::string>{
                "请给个好评吧",
                "有了大家的支持我们会更加努力的做出更多的精品游戏,动动小手给个好评吧,谢谢!",
                "稍后提醒", "前往评价"}));
}

// Follows the whole path: the tap is queued, update() passes it to buttonTapped(), the gate is
// asked, and the link opens only after the gate is passed.
TEST_F(StoreTest, TheRatingButtonOpensTheAppsReviewsInTheStore) {
  run(PlatformKind::Android);
  FiveStartManager* prompt = makePrompt();
  prompt->ShowHaoPing();
  frames();
  tapAlert("positive");
  passGate();
  EXPECT_EQ(opened, std::vector<std::string>{kMarket});
  // The plugin reports the tap on its own thread; the store opens from the main one.
  EXPECT_EQ(openedOn, std::vector<std::thread::id>{std::this_thread::get_id()});
  // The rating button reports -1 and the later button -2; both are logged before the index is
  // compared.
  EXPECT_TRUE(logged("alert btn++ -1"));
  EXPECT_EQ(alert(), nullptr);
}

TEST_F(StoreTest, TheRatingButtonsGateClosedOnItsBackdropOpensNothing) {
  run(PlatformKind::Android);
  makePrompt()->ShowHaoPing();
  frames();
  tapAlert("positive");
  ASSERT_NE(GrownUpGate::Showing(), nullptr);
  framework_testing::GateSteps steps(engine());
  // A tap outside the gate's panel closes it without an answer, so the action handed to
  // GrownUpGate::Ask must not run.
  steps.tap(steps.backdropPoint());
  EXPECT_EQ(GrownUpGate::Showing(), nullptr);
  // Several frames pass so that a link opened late would still be caught.
  frames(5);
  EXPECT_TRUE(opened.empty());
}

TEST_F(StoreTest, TheLaterButtonOpensNothing) {
  run(PlatformKind::Android);
  makePrompt()->ShowHaoPing();
  frames();
  tapAlert("negative");
  frames(5);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(GrownUpGate::Showing(), nullptr) << "no gate for staying";
  EXPECT_TRUE(logged("alert btn++ -2"));
}

// PluginClass() and PluginInstance() look up their handles once and keep them, so the second
// prompt must show through the same pointer and its rating button must still work.
TEST_F(StoreTest, ALaterPromptReusesThePluginsHandles) {
  run(PlatformKind::Android);
  FiveStartManager* prompt = makePrompt();
  prompt->ShowHaoPing();
  frames();
  plugin::AlertPlugin* first = prompt->PluginInstance();
  ASSERT_NE(first, nullptr);
  // The activity is set on the class only when the class is first found.
  EXPECT_EQ(prompt->PluginClass()->mainActivity, plugin::currentActivity());
  tapAlert("negative");
  prompt->ShowHaoPing();
  frames();
  EXPECT_EQ(prompt->PluginInstance(), first);
  tapAlert("positive");
  passGate();
  EXPECT_EQ(opened, std::vector<std::string>{kMarket});
}

TEST_F(StoreTest, MainIsThePromptWhileItLives) {
  run(PlatformKind::Android);
  // `main` is static and outlives an engine, so null here also needs any earlier prompt to have
  // cleared it in onDestroy().
  EXPECT_EQ(FiveStartManager::Main(), nullptr) << "before the title has made it";
  FiveStartManager* prompt = makePrompt();
  ASSERT_NE(prompt, nullptr);
  prompt->object()->destroy();
  frames();
  EXPECT_EQ(FiveStartManager::Main(), nullptr);
}

// The handler is static and needs no prompt object. Answer 0 opens nothing; answer 1 goes through
// the same gate as on Android.
TEST_F(StoreTest, TheAppleAlertsRatingAnswerOpensTheAppStoreReviewPage) {
  run(PlatformKind::Ios);
  FiveStartManager::nativeAlertHandler(0);
  EXPECT_TRUE(opened.empty());
  FiveStartManager::nativeAlertHandler(1);
  frames();
  passGate();
  ASSERT_EQ(opened, std::vector<std::string>{store::kAppStoreReviewDefault});
  EXPECT_NE(opened[0].find("mt=8&action=write-review"), std::string::npos);
}

// --- the links from the settings ------------------------------------------------------

struct PackageCase {
  const char* stored;
  const char* used;
  // Whether turning the stored value down is logged; valid identifiers must pass without the
  // warning.
  bool warned;
};

class PackageSetting : public StoreTest, public ::testing::WithParamInterface<PackageCase> {};

TEST_P(PackageSetting, BuildsTheLinkOnlyFromAValidIdentifier) {
  run(PlatformKind::Android);
  // Set after run(), since the settings belong to the engine; the links are built from the setting
  // when asked for.
  engine().settings().setString(store::kPackageIdKey, GetParam().stored);
  std::string id = GetParam().used;
  EXPECT_EQ(store::androidReviewLink(), "market://details?id=" + id + "&showAllReviews=true");
  EXPECT_EQ(store::webReviewLink(),
            "https://play.google.com/store/apps/details?id=" + id + "&showAllReviews=true");
  EXPECT_EQ(logged("not a package identifier"), GetParam().warned);
}

// Refused values fall back to the default identifier. "com.example&id=other.app" would otherwise
// put a second id into the link's query; the others break the form of an identifier: a space, no
// dot, an empty part in the middle or at the end, a digit in front.
INSTANTIATE_TEST_SUITE_P(
    Values, PackageSetting,
    ::testing::Values(PackageCase{"", "com.playroom.toddlergames", false},
                      PackageCase{"com.example.kids", "com.example.kids", false},
                      PackageCase{"org.play_room.app2", "org.play_room.app2", false},
                      PackageCase{"com.example&id=other.app", "com.playroom.toddlergames", true},
                      PackageCase{"com.example kids", "com.playroom.toddlergames", true},
                      PackageCase{"nodots", "com.playroom.toddlergames", true},
                      PackageCase{"com..kids", "com.playroom.toddlergames", true},
                      PackageCase{"com.example.", "com.playroom.toddlergames", true},
                      PackageCase{"1com.example", "com.playroom.toddlergames", true}));

struct AppStoreCase {
  const char* stored;
  const char* used;
};

class AppStoreSetting : public StoreTest, public ::testing::WithParamInterface<AppStoreCase> {};

TEST_P(AppStoreSetting, TakesOnlyAnHttpsLink) {
  run(PlatformKind::Ios);
  engine().settings().setString(store::kAppStoreReviewKey, GetParam().stored);
  EXPECT_EQ(store::appStoreReviewLink(), GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(
    Values, AppStoreSetting,
    ::testing::Values(
        AppStoreCase{"", store::kAppStoreReviewDefault},
        AppStoreCase{"https://apps.apple.com/app/id42?mt=8&action=write-review",
                     "https://apps.apple.com/app/id42?mt=8&action=write-review"},
        AppStoreCase{"HTTPS://apps.apple.com/app/id42", "HTTPS://apps.apple.com/app/id42"},
        AppStoreCase{"http://apps.apple.com/app/id42", store::kAppStoreReviewDefault},
        AppStoreCase{"javascript:alert(1)", store::kAppStoreReviewDefault},
        AppStoreCase{"https://apps.apple.com/app/id42 --evil", store::kAppStoreReviewDefault}));

// --- the rate-us button ----------------------------------------------------------------

struct RateCase {
  PlatformKind platform;
  const char* language;
  // `shown` and `hidden` name children of "lang": the label for the language is active and the
  // other is not.
  const char* shown;
  const char* hidden;
  std::string link;
};

class RateUsButton : public StoreTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateUsButton, ShowsItsLabelInTheSystemsLanguageAndOpensTheReviews) {
  engine::Engine& e = run(GetParam().platform, GetParam().language);
  Object* button = e.world().createObject("rate");
  button->setRectLayout(engine::RectLayout{});
  button->addComponent<engine::Image>();
  auto* b = button->addComponent<engine::Button>();
  // Both labels are in place before RateUs is added, so the component finds its parts when it
  // starts.
  Object* lang = e.world().createObject("lang", button);
  e.world().createObject("en", lang);
  e.world().createObject("zh", lang);
  button->addComponent<RateUs>();
  frames();
  EXPECT_TRUE(button->findPath(std::string("lang/") + GetParam().shown)->activeSelf());
  EXPECT_FALSE(button->findPath(std::string("lang/") + GetParam().hidden)->activeSelf());
  // Clicked directly on the Button, without a pointer; the link still has to wait for the gate.
  b->click();
  frames();
  passGate();
  EXPECT_EQ(opened, std::vector<std::string>{GetParam().link});
}

// One button, three kinds of link: the market link on Android, the App Store page on iOS and the
// web page on the desktop. Language changes the label but not the link.
INSTANTIATE_TEST_SUITE_P(
    Platforms, RateUsButton,
    ::testing::Values(RateCase{PlatformKind::Android, "en", "en", "zh", kMarket},
                      RateCase{PlatformKind::Android, "zh", "zh", "en", kMarket},
                      RateCase{PlatformKind::Android, "zh-TW", "zh", "en", kMarket},
                      RateCase{PlatformKind::Ios, "en", "en", "zh", store::kAppStoreReviewDefault},
                      RateCase{PlatformKind::Desktop, "en", "en", "zh", kWeb}));

// An object with neither labels nor a Button: both lacks are logged, not just the first one met,
// and the frame runs on without opening a link.
TEST_F(StoreTest, RateUsWithoutItsPartsSaysSoAndStaysQuiet) {
  engine::Engine& e = run(PlatformKind::Android);
  Object* o = e.world().createObject("rate");
  o->addComponent<RateUs>();
  frames();
  EXPECT_TRUE(logged("no child \"lang/zh\""));
  EXPECT_TRUE(logged("no Button"));
  EXPECT_TRUE(opened.empty());
}

}  // namespace
