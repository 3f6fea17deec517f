// The boot scene with the plugin's stand-in: consent, splash, the three logo
// animations in order, the title, the Chinese word logo, the side animation
// and a boot scene without its logos.
#include "navigation/game_start_anim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/testing/temp_dir.h"
#include "framework/game_manager.h"
#include "platform/plugin_stand_in.h"

namespace {

using engine::Engine;
using engine::Object;

// Counts the calls of its operation, as a scene's listener of animFinished.
class FinishCounter : public engine::Component {
  ENGINE_COMPONENT(FinishCounter, engine::Component)
 public:
  int calls = 0;
  void Count() { ++calls; }
  static void describe(engine::TypeBuilder<FinishCounter>& t) {
    // The registered name is what a listener's "method" is matched against; without it the scene's
    // listener could not reach Count.
    t.method("Count", &FinishCounter::Count);
  }
};
ENGINE_REGISTER_COMPONENT(FinishCounter)

struct Boot {
  // Defaults are a portrait screen, English and the project's own assets. Boot{720, 1280} changes
  // the size alone.
  int width = 1080, height = 1920;
  std::string language = "en";
  std::string assets = PLAYROOM_SOURCE_DIR "/assets";
};

// Builds an engine for each start() and steps it by hand, collecting the log texts so that tests
// can search them.
class BootSequence : public ::testing::Test {
 protected:
  // A fixed step makes the timings repeatable: 60 frames are one second of game time, however long
  // they take to run.
  static constexpr float kFrame = 1 / 60.f;
  engine::testing::TempDir dir;
  // Declared before the sink, which writes into it: members are destroyed in reverse order, so the
  // sink goes first.
  std::vector<std::string> logs;
  engine::ScopedLogSink sink{
      [this](engine::LogLevel, std::string_view text) { logs.emplace_back(text); }};

  ~BootSequence() override {
    // The engine goes while the sink and the folder still exist. The once-only log record is
    // cleared after it, so that a message logged in this test can appear again in the next.
    engine_.reset();
    engine::resetLogOnce();
  }

  // Without a value for `consent`, no answer is arranged for the consent screen.
  Engine& start(const Boot& b, std::optional<bool> consent, const char* scene = "Boot") {
    engine::EngineConfig c;
    c.assetsDir = b.assets;
    c.dataDir = dir.path() / "data";
    c.screenWidth = b.width;
    c.screenHeight = b.height;
    c.languageCode = b.language;
    c.seed = 3;
    // The old engine is destroyed first; assigning the new one directly would construct it while
    // the old one still lived, and Engine::get() serves one running engine.
    engine_.reset();
    engine_ = std::make_unique<Engine>(c);
    engine::installAudio(*engine_, /*muted=*/true);
    // Arranged before the scene loads, so the answer is waiting when the boot asks for consent
    // after its 0.1 s.
    if (consent) plugin::answerConsentScreen(*engine_, *consent);
    EXPECT_TRUE(engine_->scenes().loadNow(scene));
    return *engine_;
  }
  Engine& engine() { return *engine_; }
  void frame() { engine_->frame(kFrame); }
  // Game time, which moves only with frame().
  float now() const { return engine_->world().time().time; }
  bool logged(std::string_view part) const {
    for (auto& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // Includes inactive objects, since the boot object is switched off when the sequence ends.
  GameStartAnim* boot() { return engine_->world().findFirst<GameStartAnim>(true); }
  bool shows(const engine::Ref<engine::Armature>& a) {
    // A Ref whose scene has gone counts as not showing, so this can still be asked after the title
    // has loaded.
    return a && a->object()->activeInHierarchy();
  }

 private:
  std::unique_ptr<Engine> engine_;
};

TEST_F(BootSequence, RefusedConsentQuitsWithoutShowingALogo) {
  start({}, false);
  GameStartAnim* anim = boot();
  ASSERT_NE(anim, nullptr);
  auto logos = {anim->UAC_paopaoqiu, anim->UAC_qiu, anim->UAC_paopaotu, anim->UAC_lumoword};
  // The 3 s limit ends the loop if the app never quits; the check after it then fails instead of
  // the test hanging.
  while (!engine().quitRequested() && now() < 3) {
    frame();
    for (auto& logo : logos) ASSERT_FALSE(shows(logo)) << "at " << now() << " s";
  }
  EXPECT_TRUE(engine().quitRequested());
  // Consent is asked at about 0.1 s, which leaves 0.4 s for the answer and the quit.
  EXPECT_LT(now(), 0.5f);
  EXPECT_EQ(plugin::standIn()->screen("splash"), nullptr) << "no services without consent";
  // The scene keeps the source disabled and StartAnimation enables it, so a disabled source shows
  // that the sequence never began.
  EXPECT_FALSE(anim->getComponent<engine::AudioSource>()->enabled());
}

// Which logo shows in each frame, from the frame the splash has gone.
TEST_F(BootSequence, AfterTheSplashTheThreeLogosFollowEachOtherAndTheTitleLoads) {
  start({}, true);
  GameStartAnim* anim = boot();
  ASSERT_NE(anim, nullptr);
  // Held as a Ref because the last check asks after the scene has gone, when a plain pointer would
  // dangle.
  engine::Ref<engine::AudioSource> jingle(anim->getComponent<engine::AudioSource>());
  struct Span {
    const char* name;
    engine::Ref<engine::Armature> logo;
    // The first and the last frame time at which the logo was seen; -1 means not yet.
    float from = -1, to = -1;
  };
  std::vector<Span> spans{{"paopaoqiu", anim->UAC_paopaoqiu},
                          {"paopaotu", anim->UAC_paopaotu},
                          {"lumoword", anim->UAC_lumoword}};
  engine::Ref<engine::Armature> qiu = anim->UAC_qiu;
  bool splashSeen = false;
  float splashEnd = -1;
  // Leaves when the title takes over, or at 12 s if the sequence gets stuck.
  while (engine().scenes().activeName() == "Boot" && now() < 12) {
    frame();
    bool splash = plugin::standIn()->screen("splash") != nullptr;
    splashSeen |= splash;
    // Needs splashSeen, because before the splash opens there is no splash either; the test on
    // splashEnd keeps the first such frame.
    if (splashSeen && !splash && splashEnd < 0) splashEnd = now();
    int showing = 0;
    for (Span& s : spans) {
      if (!shows(s.logo)) continue;
      ++showing;
      ASSERT_GE(splashEnd, 0) << s.name << " shows before the splash has ended";
      if (s.from < 0) s.from = now();
      s.to = now();
    }
    // At most one, not exactly one: during the consent and the splash no logo shows.
    ASSERT_LE(showing, 1) << "one logo at a time, at " << now() << " s";
    ASSERT_FALSE(shows(qiu)) << "the side animation stays hidden";
  }
  ASSERT_TRUE(splashSeen);
  // The boot's 0.1 s wait, then the splash's own length; the tolerance covers the frames in which
  // the consent is answered.
  EXPECT_NEAR(splashEnd, 0.1f + plugin::StandIn::kSplashSeconds, 0.1f);
  ASSERT_EQ(engine().scenes().activeName(), "Start");

  // Seconds for the three clips in playing order. They add up to 5.6, the length the jingle is
  // checked against in the next test.
  const float clipLength[] = {2.0f, 1.6f, 2.0f};
  for (size_t i = 0; i < spans.size(); ++i) {
    SCOPED_TRACE(spans[i].name);
    ASSERT_GE(spans[i].from, 0) << "never shown";
    // Measured from first to last visible frame, so it can fall about a frame short of the clip;
    // three frames are 0.05 s.
    EXPECT_NEAR(spans[i].to - spans[i].from, clipLength[i], 3 * kFrame);
    if (i > 0) {
      // Neighbouring frames are 0.017 s apart and the limit is 0.025 s. One empty frame between
      // two logos would make 0.033 s and fail.
      EXPECT_LE(spans[i].from - spans[i - 1].to, 1.5f * kFrame) << "a gap between logos";
    }
  }
  EXPECT_LE(spans[0].from - splashEnd, 3 * kFrame) << "the first logo follows the splash";
  EXPECT_LE(now() - spans[2].to, 3 * kFrame) << "the title follows the last logo";
  EXPECT_FALSE(logged("missing resource"));
  EXPECT_FALSE(jingle) << "the boot's sound went with its scene";
}

TEST_F(BootSequence, TheJingleStartsWithTheFirstLogo) {
  start({}, true);
  GameStartAnim* anim = boot();
  auto* jingle = anim->getComponent<engine::AudioSource>();
  while (now() < 5) {
    frame();
    if (shows(anim->UAC_paopaoqiu)) break;
    // Comes after the break, so the frame in which the first logo appears is not held to silence.
    ASSERT_FALSE(jingle->isPlaying()) << "silent until the logos, at " << now() << " s";
  }
  ASSERT_TRUE(shows(anim->UAC_paopaoqiu));
  EXPECT_TRUE(jingle->enabled());
  EXPECT_TRUE(jingle->isPlaying());
  ASSERT_NE(jingle->clip, nullptr);
  EXPECT_NEAR(jingle->clip->length(), 5.6f, 0.05f) << "as long as the three logos";
}

struct WordCase {
  const char* language;
  const char* picture;
};

class BootWordLogo : public BootSequence, public ::testing::WithParamInterface<WordCase> {};

// Compares sprite pointers, so the word's slot must hold the very sprite that the resources return
// for that path.
TEST_P(BootWordLogo, TheWordLogoIsInTheSystemsLanguage) {
  Boot b;
  b.language = GetParam().language;
  start(b, true);
  GameStartAnim* anim = boot();
  while (!shows(anim->UAC_lumoword) && now() < 8) frame();
  ASSERT_TRUE(shows(anim->UAC_lumoword));
  EXPECT_EQ(anim->UAC_lumoword->slotSprite("word"),
            engine().resources().sprite(GetParam().picture).get());
  EXPECT_TRUE(anim->UAC_lumoword->isPlaying("hd"));
}

// A language code with a region, zh-TW, must give the same Chinese logo as plain zh.
INSTANTIATE_TEST_SUITE_P(Languages, BootWordLogo,
                         ::testing::Values(WordCase{"en", "Sprite/Start/logo"},
                                           WordCase{"zh", "Sprite/Start/logo_zh"},
                                           WordCase{"zh-TW", "Sprite/Start/logo_zh"}));

class BootLayout : public BootSequence, public ::testing::WithParamInterface<Boot> {};

// Each logo is inside the screen and the backdrop covers all of it, on
// portrait screens from tall phones to tablets.
TEST_P(BootLayout, TheLogosFitAndTheBackdropCoversTheScreen) {
  const Boot b = GetParam();
  start(b, true);
  // One frame is 0.017 s, well within the boot's 0.1 s wait, so no logo is playing while the
  // layout is measured.
  frame();
  Object* canvas = engine().world().find("Canvas");
  ASSERT_NE(canvas, nullptr);
  engine::Rect bg = engine::screenRectOf(engine(), *canvas->findChild("bg"));
  // The backdrop may reach past the screen on each side but may fall short by no more than half a
  // pixel, which allows for rounding.
  EXPECT_LE(bg.x, 0.5f);
  EXPECT_LE(bg.y, 0.5f);
  EXPECT_GE(bg.x + bg.w, b.width - 0.5f);
  EXPECT_GE(bg.y + bg.h, b.height - 0.5f);
  for (const char* name : {"paopaoqiu", "qiu", "paopaotu", "lumoword"}) {
    SCOPED_TRACE(name);
    Object* logo = canvas->findPath(std::string("boot/") + name);
    ASSERT_NE(logo, nullptr);
    logo->setActive(true);  // measured without playing
    engine::Rect r = engine::screenRectOf(engine(), *logo);
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.w, b.width + 0.5f);
    EXPECT_LE(r.y + r.h, b.height + 0.5f);
  }
}

// From a narrow 1080 by 2400 (9:20) to a wide 1536 by 2048 (3:4), so both a width limit and a
// height limit on the logos get tried.
INSTANTIATE_TEST_SUITE_P(Screens, BootLayout,
                         ::testing::Values(Boot{1080, 1920}, Boot{1080, 2400}, Boot{720, 1280},
                                           Boot{1536, 2048}, Boot{1200, 1920}));

TEST_F(BootSequence, PlayPaopaotuShowsTheSideAnimationOnceAfterItsWait) {
  start({}, true);
  GameStartAnim* anim = boot();
  frame();
  // Called directly, without waiting for the splash: the side animation has its own routine and
  // does not depend on the logo sequence.
  anim->PlayPaopaotu();
  const float asked = now();
  // The last frame in this loop ends at most one step past 1.1 s, about 1.117 s, so it still lies
  // before the 1.17 s at which the animation appears.
  while (now() < asked + 1.1f) {
    frame();
    ASSERT_FALSE(shows(anim->UAC_qiu)) << "not before 1.17 s, at " << now() - asked;
  }
  while (!shows(anim->UAC_qiu) && now() < asked + 1.3f) frame();
  ASSERT_TRUE(shows(anim->UAC_qiu));
  EXPECT_NEAR(now() - asked, 1.17f, 2 * kFrame);
  EXPECT_TRUE(anim->UAC_qiu->isPlaying("hd"));
  while (shows(anim->UAC_qiu) && now() < asked + 4) frame();
  EXPECT_FALSE(shows(anim->UAC_qiu)) << "hidden when its clip has played";
  // The wait plus the 1.2 s clip makes 2.37 s, when the complete event reaches qiuDone and hides
  // the animation.
  EXPECT_NEAR(now() - asked, 1.17f + 1.2f, 3 * kFrame);
}

// The boot scene loaded again while the plugin's splash still shows: the
// services' end-of-splash handlers still hold the first boot, which is gone
// by then and must not be woken; the new boot's logos play once, after that
// same splash, and the title follows.
TEST_F(BootSequence, ABootLoadedAgainDuringTheSplashPlaysItsLogosOnceAndGoesOnToTheTitle) {
  start({}, true);
  while (!plugin::standIn()->screen("splash") && now() < 3) frame();
  ASSERT_NE(plugin::standIn()->screen("splash"), nullptr);
  frame();
  // The load is only requested here; the frame that follows carries it out, so the new boot is
  // looked up after that frame.
  engine().scenes().load("Boot");
  frame();
  GameStartAnim* anim = boot();
  ASSERT_NE(anim, nullptr);
  engine::Ref<engine::Armature> first = anim->UAC_paopaoqiu;
  int appearances = 0;
  bool was = false;
  while (engine().scenes().activeName() == "Boot" && now() < 12) {
    frame();
    bool is = shows(first);
    // Counts changes from hidden to shown, not frames: a logo seen for 120 frames in a row adds 1,
    // and a second start would add another.
    appearances += is && !was;
    was = is;
    if (is) {
      ASSERT_EQ(plugin::standIn()->screen("splash"), nullptr) << "at " << now() << " s";
    }
  }
  EXPECT_EQ(appearances, 1);
  // The second boot gets consent as well and calls Init again. Its handler joins the same list, so
  // the splash already showing wakes it too.
  EXPECT_TRUE(logged("services started twice")) << "one splash for both boots";
  EXPECT_EQ(engine().scenes().activeName(), "Start");
}

// A boot scene of its own, in a folder of its own (no title there).
class BootSceneFile : public BootSequence {
 protected:
  // `boot` is the JSON of the one component on the object "boot". The scene is written under this
  // test's folder, and the returned settings point the engine's assets there.
  Boot inFolder(const std::string& boot) {
    dir.write("assets/Scenes/boot.json", R"({"objects": [
      {"name": "listener", "components": [{"type": "FinishCounter"}]},
      {"name": "boot", "components": [)" + boot +
                                             R"(]}]})");
    Boot b;
    b.assets = (dir.path() / "assets").string();
    return b;
  }
};

TEST_F(BootSceneFile, WithoutLogosTheBootStillEndsTellsItsListenersAndAsksForTheTitle) {
  // Both entries name the same object, so a count of 2 shows that each entry is called and equal
  // ones are not merged. No logo is set, so the sequence ends as soon as the splash does.
  start(inFolder(R"({"type": "GameStartAnim",
      "animFinished": [{"target": "listener", "method": "Count"},
                       {"target": "listener", "method": "Count"}]})"),
        true, "boot");
  auto* counter = engine().world().findFirst<FinishCounter>(true);
  ASSERT_NE(counter, nullptr);
  while (counter->calls == 0 && now() < 3) frame();
  EXPECT_EQ(counter->calls, 2) << "each listener once";
  EXPECT_TRUE(logged("UAC_paopaoqiu is not set"));
  // The listeners run before the title is asked for; one more frame lets the load be tried and its
  // failure logged.
  frame();
  EXPECT_TRUE(logged("\"Start\"")) << "the title was asked for; this folder has none";
  // The failed load leaves this scene active, which also keeps `counter` valid for the checks
  // below.
  EXPECT_EQ(engine().scenes().activeName(), "boot");
  // One more second of game time, in which a repeated sequence would call the listeners again.
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(counter->calls, 2) << "the sequence runs once";
}

// One entry of animFinished, as JSON text placed into the list unchanged.
struct BadListener {
  const char* listener;
};

class BootSceneBadListener : public BootSceneFile,
                             public ::testing::WithParamInterface<BadListener> {};

TEST_P(BootSceneBadListener, IsRefusedWithTheFieldNamed) {
  Boot b = inFolder(std::string(R"({"type": "GameStartAnim", "animFinished": [)") +
                    GetParam().listener + "]}");
  engine::EngineConfig c;
  c.assetsDir = b.assets;
  // Built here rather than by start(), which expects the scene to load.
  Engine e(c);
  EXPECT_FALSE(e.scenes().loadNow("boot"));
  EXPECT_TRUE(logged("animFinished"));
}

// One case for each check in readValue: no method, no target, a method that is not a string, and
// an entry that is not an object.
INSTANTIATE_TEST_SUITE_P(Listeners, BootSceneBadListener,
                         ::testing::Values(BadListener{R"({"target": "listener"})"},
                                           BadListener{R"({"method": "Count"})"},
                                           BadListener{R"({"target": "listener", "method": 3})"},
                                           BadListener{R"("listener.Count")"}));

// The entry has the right shape, so the refusal comes from its target, which names no object in
// the scene; the log must give that name.
TEST_F(BootSceneFile, AListenerPointingNowhereIsRefused) {
  Boot b = inFolder(
      R"({"type": "GameStartAnim", "animFinished": [{"target": "nobody", "method": "Count"}]})");
  engine::EngineConfig c;
  c.assetsDir = b.assets;
  Engine e(c);
  EXPECT_FALSE(e.scenes().loadNow("boot"));
  EXPECT_TRUE(logged("nobody"));
}

}  // namespace
