// Bursts (placement, scale, sound and its stop time, missing parts), the
// shipped burst templates removing themselves, and canvas fitting after a
// change of the screen size.
#include "framework/effects.h"

#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/testing/scene_fixture.h"

namespace {

using engine::Object;
using engine::Vec3;
using framework_testing::SceneFixture;

// --- bursts with stand-in parts --------------------------------------------------

struct KindCase {
  Lizi kind;
  const char* name;   // template file and root name
  // Not always the template's name: yanwu plays "yan".
  const char* sound;  // below Audio/Lizi/
  bool stopsEarly;    // the sound is cut at 4.4 s
};

// GoogleTest finds this function by its name and signature and uses it to print the parameter, so
// a failing case shows its kind instead of raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

// Gives each test the four burst templates as bare named objects, their sounds, a running audio
// service and a parent to hang bursts on. Tests may delete single files afterwards, because
// templates and sounds are looked up only when a burst asks for them.
class BurstFixture : public SceneFixture {
 protected:
  void SetUp() override {
    // Plain stand-in templates and sounds longer than any stop time, so the
    // test sees what the burst does rather than what its content does.
    for (const char* n : {"xiao", "da", "yanwu", "buling"})
      assets.write(std::string("Prefab/lizi/") + n + ".json",
                   std::string(R"({"object": {"name": ")") + n + R"("}})");
    // Six seconds is beyond both the 4.4 s cut and the 4.5 s that the sound test runs, so silence
    // there can only come from the cut.
    for (const char* s : {"xiao", "da", "yan", "buling"})
      framework_testing::writeSilentWav(assets, std::string("Audio/Lizi/") + s + ".wav", 6);
    std::filesystem::create_directories(assets.path() / "Prefab");
    std::filesystem::create_symlink(PLAYROOM_SOURCE_DIR "/assets/Prefab/AudioManager.json",
                                    assets.path() / "Prefab/AudioManager.json");
    makeEngine({}, assets.path());
    audio = makeServices();
    ASSERT_NE(audio, nullptr);
    parent = world().createObject("stage");
    // The offset tells world from local placement: a burst put at (100, 200) in the parent's space
    // would land at (150, 260) in the world.
    parent->setLocalPosition({50, 60, 0});
    frame();
  }
  // Searches the whole pool, since a burst's sound may land on any source. It relies on the
  // resources giving an equal clip for the path the burst asked for.
  bool soundPlaying(const char* sound) {
    auto clip = engine().resources().audio(std::string("Audio/Lizi/") + sound);
    for (auto& s : audio->audios)
      if (s && s->clip == clip && s->isPlaying()) return true;
    return false;
  }

  engine::testing::TempDir assets;
  AudioManager* audio = nullptr;
  Object* parent = nullptr;
};

// Runs each test below once for every kind listed in the instantiation.
class BurstTest : public BurstFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(BurstTest, SitsTenUnitsTowardTheCameraAtItsScale) {
  const KindCase& c = GetParam();
  Object* small = gm().Lizi(c.kind, parent, {100, 200, 0}, 1);
  Object* big = gm().Lizi(c.kind, parent, {100, 200, 5}, 2);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(small->name(), c.name);
  EXPECT_EQ(small->parent(), parent);
  EXPECT_EQ(small->worldPosition(), Vec3(100, 200, -10));
  // The 10 units are taken off the given depth, not set as a fixed one: 0 becomes -10 above and 5
  // becomes -5 here.
  EXPECT_EQ(big->worldPosition(), Vec3(100, 200, -5));
  EXPECT_EQ(small->localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(big->localScale(), Vec3(2, 2, 2));
}

TEST_P(BurstTest, SoundRunsOutUnlessTheKindCutsItAtFourPointFourSeconds) {
  const KindCase& c = GetParam();
  gm().Lizi(c.kind, parent, {}, 1);
  EXPECT_TRUE(soundPlaying(c.sound));
  runFor(4.3f);
  EXPECT_TRUE(soundPlaying(c.sound));
  // Now at 4.5 s, just past the 4.4 s cut but short of the clip's 6 s, so only the kind with a
  // stop time has gone quiet.
  runFor(0.2f);
  EXPECT_EQ(soundPlaying(c.sound), !c.stopsEarly);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BurstTest,
                         ::testing::Values(KindCase{Lizi::xiao, "xiao", "xiao", false},
                                           KindCase{Lizi::da, "da", "da", false},
                                           KindCase{Lizi::yanwu, "yanwu", "yan", false},
                                           KindCase{Lizi::buling, "buling", "buling", true}));

class BurstFaultTest : public BurstFixture {};

TEST_F(BurstFaultTest, UnknownKindDoesNothing) {
  // The valid kinds run from 0 to 3, so 4 and -1 are the nearest values outside each end.
  EXPECT_EQ(gm().Lizi(static_cast<Lizi>(4), parent, {}, 1), nullptr);
  EXPECT_EQ(gm().Lizi(static_cast<Lizi>(-1), parent, {}, 1), nullptr);
  EXPECT_EQ(parent->childCount(), 0u);
  // The kind is checked before anything else, so an unknown one starts no sound either.
  EXPECT_FALSE(audio->audio->isPlaying());
}

TEST_F(BurstFaultTest, MissingTemplateIsNamedOnceAndTheSoundStillPlays) {
  std::filesystem::remove(assets.path() / "Prefab/lizi/da.json");
  std::vector<std::string> lines;
  // An earlier test may have logged the same message, which would then be held back here.
  engine::resetLogOnce();
  engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
  EXPECT_EQ(gm().Lizi(Lizi::da, parent, {}, 1), nullptr);
  EXPECT_EQ(gm().Lizi(Lizi::da, parent, {}, 1), nullptr);
  // The sink takes every level, so this also shows that the two calls log nothing else.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Prefab/lizi/da"), std::string::npos) << lines[0];
  // Template and sound are fetched independently, so losing one does not hold back the other.
  EXPECT_TRUE(soundPlaying("da"));
}

TEST_F(BurstFaultTest, MissingSoundLeavesTheBurst) {
  std::filesystem::remove(assets.path() / "Audio/Lizi/yan.wav");
  EXPECT_NE(gm().Lizi(Lizi::yanwu, parent, {}, 1), nullptr);
  // The main source was idle and would have been the first choice, so its silence shows that no
  // sound was started.
  EXPECT_FALSE(audio->audio->isPlaying());
}

TEST_F(BurstFaultTest, BurstWithoutAudioServiceStillShows) {
  audio->object()->destroy();
  frame();
  ASSERT_EQ(AudioManager::Main(), nullptr);
  // The burst asks only for an existing service and does not make one, so it appears without
  // sound.
  EXPECT_NE(gm().Lizi(Lizi::xiao, parent, {}, 1), nullptr);
}

// --- the shipped burst templates ---------------------------------------------------

class ShippedBurstTest : public SceneFixture, public ::testing::WithParamInterface<KindCase> {
 protected:
  void SetUp() override {
    makeEngine();
    ASSERT_NE(makeServices(), nullptr);
    frame();
  }
};

TEST_P(ShippedBurstTest, ShowsParticlesThenRemovesItself) {
  const KindCase& c = GetParam();
  std::vector<std::string> problems;
  engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view t) {
    if (level >= engine::LogLevel::Warning) problems.emplace_back(t);
  });
  // The burst is expected to destroy itself during the test, so it is held by a Ref that turns
  // empty rather than by a pointer that would dangle.
  engine::Ref<Object> burst(gm().Lizi(c.kind, nullptr, {}, 1));
  ASSERT_TRUE(burst);
  // Some frames must pass before there are particles to count, yet few enough that the burst is
  // still there.
  frames(10);
  ASSERT_TRUE(burst);
  auto systems = burst->getComponentsInChildren<engine::ParticleSystem>();
  ASSERT_FALSE(systems.empty());
  size_t alive = 0;
  for (auto* ps : systems) {
    EXPECT_NE(ps->sprite, nullptr) << "every burst uses one of the shared pictures";
    alive += ps->particles().size();
  }
  EXPECT_GT(alive, 0u);
  runFor(4);
  EXPECT_FALSE(burst) << "a burst must not outlive its particles";
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShippedBurstTest,
                         ::testing::Values(KindCase{Lizi::xiao, "xiao", "xiao", false},
                                           KindCase{Lizi::da, "da", "da", false},
                                           KindCase{Lizi::yanwu, "yanwu", "yan", false},
                                           KindCase{Lizi::buling, "buling", "buling", true}));

class FireWorkTest : public SceneFixture {
 protected:
  void SetUp() override { makeEngine(); }
};

TEST_F(FireWorkTest, RemovesTheObjectOnceItsParticlesHaveDied) {
  Object* o = world().createObject("pop");
  auto* ps = o->addComponent<engine::ParticleSystem>();
  // With no steady emission, the five particles born at time 0 are the only ones. Emission ends at
  // 0.1 s but they live 0.5 s, so the object must still exist at 0.4 s and be gone at 0.7 s.
  // Removal tied to the end of emission would fail the first check.
  ps->emissionRate = 0;
  ps->duration = 0.1f;
  ps->burstTimes = {0};
  ps->burstCounts = {5};
  ps->startLifetime = {0.5f, 0.5f};
  o->addComponent<FireWork>();
  engine::Ref<Object> ref(o);
  runFor(0.4f);
  EXPECT_TRUE(ref);
  runFor(0.3f);
  EXPECT_FALSE(ref);
}

TEST_F(FireWorkTest, WithoutParticlesTheObjectGoesAndSaysWhy) {
  Object* o = world().createObject("empty");
  o->addComponent<FireWork>();
  engine::Ref<Object> ref(o);
  std::vector<std::string> lines;
  engine::resetLogOnce();
  engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view t) { lines.emplace_back(t); });
  frames(2);
  EXPECT_FALSE(ref);
  ASSERT_EQ(lines.size(), 1u);
  // The warning quotes the object's path, which contains its name.
  EXPECT_NE(lines[0].find("empty"), std::string::npos) << lines[0];
}

// --- canvas fitting --------------------------------------------------------------

struct FitCase {
  int width, height;
  float match;        // 0 fits the width, 1 the height
  float scaleFactor;  // screen pixels per reference unit
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height;
}

class ScreenFitTest : public SceneFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ScreenFitTest, RefitsAfterTheScreenSizeChanges) {
  const FitCase& c = GetParam();
  // Starts in the reference shape, where the match is 0, so a later 1 can only come from the new
  // fit.
  makeEngine({1080, 1920});
  Object* canvasObject = makeCanvas();
  auto* scaler = canvasObject->getComponent<engine::CanvasScaler>();
  // The fit owns the scaler's mode: any other mode would ignore the match.
  scaler->screenMatchMode = engine::ScreenMatchMode::Shrink;
  canvasObject->addComponent<ScreenAudoChange>();
  frames(2);
  EXPECT_EQ(scaler->matchWidthOrHeight, 0);
  engine().setScreenSize(c.width, c.height);
  frame();
  EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
  // The match is written during the first frame; this one gives the canvas time to turn it into
  // its scale factor.
  frame();
  EXPECT_NEAR(canvasObject->getComponent<engine::Canvas>()->scaleFactor(), c.scaleFactor, 1e-4);
}

// The expected factor is screen size over reference size along the fitted side. Landscape fits the
// height, 1080 / 1920; the narrower screen fits the width, 1080 / 1080 = 1; the smaller screen of
// equal shape also fits the width, 720 / 1080.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest,
                         ::testing::Values(FitCase{1920, 1080, 1,
                                                   1080 / 1920.f},     // turned to landscape
                                           FitCase{1440, 1920, 1, 1},  // wider than 9:16
                                           FitCase{1080, 2400, 0, 1},  // narrower
                                           FitCase{720, 1280, 0, 720 / 1080.f}));  // same shape

}  // namespace
