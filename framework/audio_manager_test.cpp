// The audio service: the three modes of the main source, loop mode and its
// ends, the pool and its growth, clip stops, stop times across scene loads,
// and the service's template.
#include "framework/audio_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "framework/testing/scene_fixture.h"

namespace {

using engine::AudioSource;
using engine::Object;
using framework_testing::SceneFixture;

// Exercises the audio service in a world built afresh for each test. SetUp writes silent clips and
// two tiny scenes to a temporary folder, starts an engine on that folder and puts one source and
// one service on the same object. The tests call the play and stop methods, let frames or seconds
// pass, and then read the main source and the pool directly. The later tests leave this fixture
// and create the service from a template, because here the component is added by hand.
class AudioManagerTest : public SceneFixture {
 protected:
  void SetUp() override {
    // At 10 s these two clips outlast the time any test lets them run, so silence means they were
    // stopped. The 0.5 s clip is there to reach its own end.
    framework_testing::writeSilentWav(assets, "Audio/t/long.wav", 10);
    framework_testing::writeSilentWav(assets, "Audio/t/other.wav", 10);
    framework_testing::writeSilentWav(assets, "Audio/t/short.wav", 0.5f);
    assets.write("Scenes/a.json", R"({"objects": [{"name": "a"}]})");
    assets.write("Scenes/b.json", R"({"objects": [{"name": "b"}]})");
    makeEngine({}, assets.path());
    engine::installAudio(engine(), true);
    longClip = engine().resources().audio("Audio/t/long");
    other = engine().resources().audio("Audio/t/other");
    shortClip = engine().resources().audio("Audio/t/short");
    // A clip that failed to load must end the test here: playing a null clip does nothing, so
    // later checks would fail for a misleading reason.
    ASSERT_TRUE(longClip && other && shortClip);
    ASSERT_GT(longClip->length(), 9.f);
    Object* o = world().createObject("AudioManager");
    o->addComponent<AudioSource>();
    // The source is added first because the service takes the one on its own object as its main
    // source.
    service = o->addComponent<AudioManager>();
    frame();
  }
  // Valid only after SetUp and while the service lives, since neither pointer is checked.
  AudioSource& main() { return *service->audio; }
  // The pool's sources that play `clip` now.
  int playing(const AudioManager::Clip& clip) {
    int n = 0;
    // Adds 1 or 0 for each pool entry. The main source is entry 0 and so is counted too, and the
    // null test comes first because the clip is read through the entry.
    for (auto& s : service->audios) n += s && s->clip == clip && s->isPlaying();
    return n;
  }
  // Sources added by the pool sit on children named "Source", while the main one sits on the
  // service's own object. A pool of three entries therefore shows two children here.
  size_t sourceChildren() {
    size_t n = 0;
    for (auto& c : service->object()->children()) n += c->name() == "Source";
    return n;
  }

  engine::testing::TempDir assets;
  AudioManager::Clip longClip, other, shortClip;
  // Not owned here; the component belongs to the object made in SetUp.
  AudioManager* service = nullptr;
};

TEST_F(AudioManagerTest, ServiceIsReachableAndItsSourceIsTheMainOne) {
  EXPECT_EQ(AudioManager::Main(), service);
  // The main source is itself the pool's first entry, which is why AddPlay can use it before any
  // source is added.
  ASSERT_EQ(service->audios.size(), 1u);
  EXPECT_EQ(service->audios[0].get(), service->audio.get());
  EXPECT_EQ(service->audio->object(), service->object());
}

TEST_F(AudioManagerTest, AlwaysLeavesARunningClipAndNowRestartsIt) {
  // A stop time of 0 sets no cut, so the clip would run to its end.
  service->Play(longClip, AudioMode::now, 0);
  runFor(1);
  service->Play(longClip, AudioMode::always, 0);
  // A restart would read 0 here. The wide tolerance allows for time passing in whole frames, while
  // the check after the restart is tight because no frame lies between.
  EXPECT_NEAR(main().time(), 1, 0.05);
  service->Play(longClip, AudioMode::now, 0);
  EXPECT_NEAR(main().time(), 0, 1e-3);
  // Another clip on the main source is replaced even in mode always.
  service->Play(other, AudioMode::always, 0);
  EXPECT_EQ(service->Audio(), other);
  EXPECT_TRUE(main().isPlaying());
}

TEST_F(AudioManagerTest, LoopStartsNextFrameAndRestartsEachTimeItEnds) {
  service->Play(shortClip, AudioMode::loop, 0);
  // Loop mode only records the request; the service starts the clip during its next update.
  EXPECT_FALSE(main().isPlaying());
  frame();
  EXPECT_TRUE(main().isPlaying());
  EXPECT_EQ(service->Audio(), shortClip);
  // Three times its length later it is still (again) playing.
  for (int i = 0; i < 90; ++i) {
    frame();
    // While loop is on, no frame may end in silence, so the restart has to happen in the same
    // frame in which the clip ran out.
    ASSERT_TRUE(main().isPlaying() || !service->loop) << "frame " << i;
  }
  EXPECT_TRUE(main().isPlaying());
  // Another clip taking the main source is pushed out at the next frame.
  main().clip = other;
  // The source is driven directly, past the service, so loop mode stays on and the next update has
  // to notice the foreign clip.
  main().play();
  frame();
  EXPECT_EQ(service->Audio(), shortClip);
}

TEST_F(AudioManagerTest, LoopEndsWithEveryKindOfStop) {
  // Wraps each stop call in one signature so that all of them go through the same steps; those
  // that take no clip ignore the argument.
  struct Case {
    const char* label;
    std::function<void(AudioManager&, const AudioManager::Clip&)> stop;
  };
  std::vector<Case> cases = {
      {"Stop()", [](AudioManager& a, auto&) { a.Stop(); }},
      {"Stop(clip)", [](AudioManager& a, auto& c) { a.Stop(c); }},
      {"StopAll()", [](AudioManager& a, auto&) { a.StopAll(); }},
      {"StopAll(clip)", [](AudioManager& a, auto& c) { a.StopAll(c); }},
  };
  for (auto& c : cases) {
    service->Play(longClip, AudioMode::loop, 0);
    // One frame starts the loop, and the second shows that it keeps playing.
    frames(2);
    ASSERT_TRUE(main().isPlaying()) << c.label;
    c.stop(*service, longClip);
    // Checking right after the stop would prove little, since a loop still active restarts its
    // clip only at a later frame. These frames give it that chance.
    frames(2);
    EXPECT_FALSE(service->loop) << c.label;
    EXPECT_FALSE(main().isPlaying()) << c.label;
  }
}

TEST_F(AudioManagerTest, AddPlayUsesTheIdleMainSourceUntilAReplacingSoundCutsIn) {
  service->AddPlay(longClip, 0);
  EXPECT_EQ(service->Audio(), longClip);
  EXPECT_TRUE(main().isPlaying());
  service->Play(other, AudioMode::now, 0);
  // AddPlay had put its clip on the main source, and mode now replaces whatever plays there, so
  // the added sound is lost.
  EXPECT_EQ(playing(longClip), 0);
  EXPECT_EQ(playing(other), 1);
}

TEST_F(AudioManagerTest, BusyPoolGrowsByOneSourceAndSettles) {
  service->AddPlay(longClip, 0);
  // The first sound took the idle main source, so this one finds it busy and brings the first
  // child source.
  service->AddPlay(longClip, 0);
  EXPECT_EQ(sourceChildren(), 1u);
  service->AddPlay(other, 0);
  EXPECT_EQ(sourceChildren(), 2u);
  EXPECT_EQ(service->audios.size(), 3u);
  EXPECT_EQ(playing(longClip), 2);
  EXPECT_EQ(playing(other), 1);
  // Idle sources are reused: three sounds again need no new source.
  service->StopAll();
  for (int i = 0; i < 3; ++i) service->AddPlay(shortClip, 0);
  EXPECT_EQ(service->audios.size(), 3u);
  EXPECT_EQ(playing(shortClip), 3);
}

TEST_F(AudioManagerTest, StopTimeHoldsOnReusedAndNewSources) {
  service->AddPlay(longClip, 2);  // on the main source
  service->AddPlay(other, 3);     // on a new source
  // Both sounds still run at 1.9 s. At 2.1 s the 2 s limit has cut the first, and at 3.1 s the 3 s
  // limit has cut the second, long before either clip would end.
  runFor(1.9f);
  EXPECT_EQ(playing(longClip), 1);
  runFor(0.2f);
  EXPECT_EQ(playing(longClip), 0);
  EXPECT_EQ(playing(other), 1);
  runFor(1);
  EXPECT_EQ(playing(other), 0);
}

TEST_F(AudioManagerTest, ClipStopTakesTheFirstSourceAndStopAllTakesEvery) {
  service->AddPlay(other, 0);
  service->AddPlay(longClip, 0);
  service->AddPlay(longClip, 0);
  // The other clip holds entry 0, so the two copies of the long clip are in entries 1 and 2.
  // Stopping by clip must reach entry 1 and leave entry 2 alone.
  AudioSource* second = service->audios[1].get();
  AudioSource* third = service->audios[2].get();
  service->Stop(longClip);
  EXPECT_FALSE(second->isPlaying());
  EXPECT_TRUE(third->isPlaying());
  EXPECT_TRUE(main().isPlaying()) << "other clips play on";
  service->AddPlay(longClip, 0);  // back on the second source
  service->StopAll(longClip);
  EXPECT_EQ(playing(longClip), 0);
  EXPECT_EQ(playing(other), 1);
  // A clip no source plays: nothing happens.
  service->Stop(shortClip);
  EXPECT_EQ(playing(other), 1);
}

TEST_F(AudioManagerTest, StopTimeOutlivesASceneChange) {
  ASSERT_TRUE(engine().scenes().loadNow("a"));
  service->Play(longClip, AudioMode::now, 4.4f);
  runFor(1);
  engine().scenes().load("b");
  // The limit counts across the load: 1 + 3.2 = 4.2 s is still below 4.4 s, and the 0.4 s that
  // follow bring it to 4.6 s, past the cut.
  runFor(3.2f);
  ASSERT_EQ(AudioManager::Main(), service);
  EXPECT_EQ(engine().scenes().activeName(), "b");
  EXPECT_TRUE(main().isPlaying());
  runFor(0.4f);
  EXPECT_FALSE(main().isPlaying());
}

TEST_F(AudioManagerTest, MissingClipPlaysNothing) {
  // A running clip makes both null calls visible: Play could have cleared it, and AddPlay, finding
  // the main source busy, could have grown the pool to two.
  service->Play(longClip, AudioMode::now, 0);
  service->Play(nullptr, AudioMode::now, 0);
  service->AddPlay(nullptr, 0);
  EXPECT_EQ(service->Audio(), longClip);
  EXPECT_EQ(service->audios.size(), 1u);
}

TEST_F(AudioManagerTest, SecondServiceRemovesItself) {
  Object* again = world().createObject("AudioManager");
  again->addComponent<AudioSource>();
  again->addComponent<AudioManager>();
  // A Ref turns empty once its object is destroyed, whereas the raw pointer would dangle and could
  // not be tested.
  engine::Ref<Object> ref(again);
  frame();
  EXPECT_EQ(AudioManager::Main(), service);
  EXPECT_FALSE(ref);
}

TEST(AudioManagerTemplateTest, TemplateMakesAServiceThatSurvivesLoads) {
  engine::EngineConfig c;
  c.assetsDir = PLAYROOM_SOURCE_DIR "/assets";
  engine::Engine e(c);
  engine::installAudio(e, true);
  auto templ = e.resources().templ("Prefab/AudioManager");
  ASSERT_TRUE(templ);
  EXPECT_EQ(AudioManager::Main(), nullptr);
  Object* o = engine::instantiate(*templ, nullptr);
  ASSERT_NE(o, nullptr);
  // No frame runs after the instantiation, so the service must already be registered when that
  // call returns.
  AudioManager* a = AudioManager::Main();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->object(), o);
  // Being kept is what lets an object outlive a scene load, so no scene needs loading here.
  EXPECT_TRUE(e.world().isKept(o));
  a->AddPlay(e.resources().audio("Audio/Hit/1"), 0);
  EXPECT_TRUE(a->audio->isPlaying());
}

// The one way the service is made: from its template, once, kept, named.
class AudioManagerMakeTest : public SceneFixture {
 protected:
  void SetUp() override {
    // Messages logged once are remembered beyond a single test, so one already given would
    // otherwise be missing here.
    engine::resetLogOnce();
    assets.write("Scenes/a.json", R"({"objects": [{"name": "a"}]})");
  }
  // Kept apart from SetUp so that a test can first write its template, or leave it out.
  void start() {
    makeEngine({}, assets.path());
    engine::installAudio(engine(), true);
  }
  int keptNamed(const std::string& name) {
    int n = 0;
    // A destroyed root can still be in the list, so it is left out of the count.
    for (auto& root : world().keptRoots()) n += !root->destroyed() && root->name() == name;
    return n;
  }
  engine::testing::TempDir assets;
};

TEST_F(AudioManagerMakeTest, MadeOnceFromItsTemplateAndKeptAcrossLoads) {
  // The root is deliberately named "Sound": finding "AudioManager" later proves that making the
  // service renames it.
  assets.write("Prefab/AudioManager.json", R"({"object": {"name": "Sound",
      "components": [{"type": "AudioSource"}, {"type": "AudioManager"}]}})");
  start();
  EXPECT_EQ(AudioManager::Main(), nullptr) << "nothing makes it by itself";
  AudioManager* made = AudioManager::MainOrMake();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(AudioManager::Main(), made);
  EXPECT_EQ(made->object()->name(), "AudioManager");
  EXPECT_TRUE(world().isKept(made->object()));
  EXPECT_EQ(AudioManager::MainOrMake(), made) << "made once";
  ASSERT_TRUE(engine().scenes().loadNow("a"));
  frame();
  EXPECT_EQ(AudioManager::MainOrMake(), made) << "the same service after a load";
  EXPECT_EQ(keptNamed("AudioManager"), 1);
}

TEST_F(AudioManagerMakeTest, WithoutAUsableTemplateThereIsNoServiceAndNothingIsLeftBehind) {
  struct Case {
    const char* what;
    const char* templ;  // null: no file
    const char* logged;
  } cases[] = {
      {"no template", nullptr, "Prefab/AudioManager"},
      {"a template without the service",
       R"({"object": {"name": "AudioManager", "components": [{"type": "AudioSource"}]}})",
       "no AudioManager on its root"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::resetLogOnce();
    // Clears the template of the previous round; removing a file that does not exist is no error.
    std::filesystem::remove(assets.path() / "Prefab/AudioManager.json");
    if (c.templ) assets.write("Prefab/AudioManager.json", c.templ);
    std::vector<std::string> lines;
    // The sink writes into the vector declared before it, so it is destroyed first and never
    // outlives its target. It is set before the engine starts, to catch warnings from there too.
    engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
      if (level >= engine::LogLevel::Warning) lines.emplace_back(text);
    });
    start();
    EXPECT_EQ(AudioManager::MainOrMake(), nullptr);
    // The second call fails in the same way but must add no second line to the log.
    EXPECT_EQ(AudioManager::MainOrMake(), nullptr);
    frame();
    EXPECT_EQ(keptNamed("AudioManager"), 0) << "no half-made service stays";
    EXPECT_EQ(world().find("AudioManager"), nullptr);
    ASSERT_EQ(lines.size(), 1u) << "said once, not at every call";
    EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
  }
}

}  // namespace
