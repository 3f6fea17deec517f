// The soak on small scenes of its own: a calm pair of scenes that link to
// each other passes and is counted per scene; a logged error, a slow frame,
// a missing picture and a broken scene each fail it, naming the scene; a
// crash ends it with where it was.
#include "tools/monkey/soak.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/testing/temp_dir.h"
#include "framework/grown_up_gate.h"
#include "framework/take_event.h"

// --- the test scenes' components -------------------------------------------------

// Loads `scene` when its button is clicked, as the menu and the bar do.
class MonkeyDoor : public engine::Component {
  ENGINE_COMPONENT(MonkeyDoor, engine::Component)
 public:
  std::string scene;
  void Open() { engine::Engine::get().scenes().load(scene); }
  static void describe(engine::TypeBuilder<MonkeyDoor>& t) {
    t.field("scene", &MonkeyDoor::scene).method("Open", &MonkeyDoor::Open);
  }
};
ENGINE_REGISTER_COMPONENT(MonkeyDoor)

// A controller that counts what its receivers report.
class MonkeyGame : public TakeEvent {
  ENGINE_COMPONENT(MonkeyGame, TakeEvent)
 public:
  static inline int clicks = 0, drops = 0;
  void SetClick(engine::Object* o) override {
    ++clicks;
    if (o && o->name() == "drag") SetmoveToPos(o);
  }
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override { ++drops; }
  void FatherUpdate() override {}
};
ENGINE_REGISTER_COMPONENT(MonkeyGame)

// Logs an error when tapped: the kind of fault the soak is there to find.
class MonkeyFault : public engine::Component {
  ENGINE_COMPONENT(MonkeyFault, engine::Component)
 public:
  void Bite() { engine::logError("the bait was taken"); }
  static void describe(engine::TypeBuilder<MonkeyFault>& t) {
    t.method("Bite", &MonkeyFault::Bite);
  }
};
ENGINE_REGISTER_COMPONENT(MonkeyFault)

// The soak's clock in the tests: seconds that move only as a test says, by
// `tick` at each reading and by what a stall adds.
struct TestClock {
  static inline double now = 0, tick = 0;
  static double read() { return now += tick; }
};

// Stalls the frame it is tapped in: 40 ms on the test clock.
class MonkeySlow : public engine::Component {
  ENGINE_COMPONENT(MonkeySlow, engine::Component)
 public:
  void Stall() { TestClock::now += 0.040; }
  static void describe(engine::TypeBuilder<MonkeySlow>& t) {
    t.method("Stall", &MonkeySlow::Stall);
  }
};
ENGINE_REGISTER_COMPONENT(MonkeySlow)

// Ends the process when tapped, as a crash would.
class MonkeyCrash : public engine::Component {
  ENGINE_COMPONENT(MonkeyCrash, engine::Component)
 public:
  void Snap() { std::abort(); }
  static void describe(engine::TypeBuilder<MonkeyCrash>& t) {
    t.method("Snap", &MonkeyCrash::Snap);
  }
};
ENGINE_REGISTER_COMPONENT(MonkeyCrash)

// Opens a store link when tapped, with no gate in front of it.
class MonkeyStoreLink : public engine::Component {
  ENGINE_COMPONENT(MonkeyStoreLink, engine::Component)
 public:
  void Open() { engine::Engine::get().openLink("https://example.com/store"); }
  static void describe(engine::TypeBuilder<MonkeyStoreLink>& t) {
    t.method("Open", &MonkeyStoreLink::Open);
  }
};
ENGINE_REGISTER_COMPONENT(MonkeyStoreLink)

// Stands in for a gate that lets a child through: a tap counts as a pass.
class MonkeyGateLeak : public engine::Component {
  ENGINE_COMPONENT(MonkeyGateLeak, engine::Component)
 public:
  void Leak() { ++engine::Engine::get().service<GateTally>().passed; }
  static void describe(engine::TypeBuilder<MonkeyGateLeak>& t) {
    t.method("Leak", &MonkeyGateLeak::Leak);
  }
};
ENGINE_REGISTER_COMPONENT(MonkeyGateLeak)

namespace {

using monkey::SoakOptions;
using monkey::SoakReport;

class MonkeySoak : public ::testing::Test {
 protected:
  MonkeySoak() { engine::setLogEcho(false); }
  ~MonkeySoak() override { engine::setLogEcho(true); }

  SoakOptions options(std::vector<std::string> scenes) {
    SoakOptions o;
    o.assetsDir = std::string(PLAYROOM_SOURCE_DIR) + "/tools/monkey/testdata";
    o.scenes = std::move(scenes);
    o.eventsPerScene = 400;
    o.seed = 9;
    o.closeChance = 0;  // these assets have no grown-ups' gate
    return o;
  }
  static const monkey::SceneStats* find(const SoakReport& r, const std::string& device,
                                        const std::string& scene) {
    for (auto& s : r.scenes)
      if (s.device == device && s.scene == scene) return &s;
    return nullptr;
  }
  static std::string failures(const SoakReport& r) {
    std::string out;
    for (auto& f : r.failures) out += f.device + " " + f.scene + ": " + f.what + "\n";
    return out;
  }
};

TEST_F(MonkeySoak, CalmScenesPassAndAreCountedPerSceneOnBothDevices) {
  MonkeyGame::clicks = MonkeyGame::drops = 0;
  SoakOptions o = options({"calm"});
  o.eventsPerScene = 1500;  // buttons get few of the gestures: enough to find the door
  SoakReport r = monkey::runSoak(o);
  EXPECT_TRUE(r.ok()) << failures(r);
  for (const char* device : {"desktop", "handheld"}) {
    const auto* calm = find(r, device, "calm");
    const auto* other = find(r, device, "other");
    ASSERT_NE(calm, nullptr) << device;
    ASSERT_NE(other, nullptr) << device << ": the door leads to the other scene";
    EXPECT_GT(other->events, 0) << "the soak goes on in whatever scene runs";
    EXPECT_GE(calm->visits, 2) << "it comes back to the scene it plays";
    EXPECT_GE(calm->events + other->events, 1500);
    EXPECT_GT(calm->frames, 1500);
    EXPECT_GT(calm->slowestFrameMs, 0);
    EXPECT_GT(calm->peakRssKb, 0);
  }
  EXPECT_GT(MonkeyGame::clicks, 20) << "gestures reach the receivers";
  EXPECT_GT(MonkeyGame::drops, 3) << "drags started on a piece end";
  ASSERT_EQ(r.memory.size(), 2u);
  EXPECT_GT(r.memory[0].hwmKb, 0);
}

TEST_F(MonkeySoak, ATimeLimitEndsEveryScenesShareEarly) {
  SoakOptions o = options({"calm", "other"});
  o.devices = {engine::DeviceType::Desktop};
  o.eventsPerScene = 1000000;  // far more than a second allows
  o.maxSeconds = 1.0;
  // A millisecond passes at each reading of the clock: a few a frame.
  TestClock::now = 0;
  TestClock::tick = 0.001;
  o.clock = &TestClock::read;
  SoakReport r = monkey::runSoak(o);
  EXPECT_TRUE(r.ok()) << failures(r);
  const auto* calm = find(r, "desktop", "calm");
  const auto* other = find(r, "desktop", "other");
  ASSERT_NE(calm, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_GT(calm->events, 0);
  EXPECT_GT(other->events, 0) << "the second scene gets its share too";
  // A second of a few readings a frame is some hundreds of frames, nowhere
  // near the events asked for.
  EXPECT_LT(calm->events + other->events, 20000) << "the limit ended both shares early";
}

TEST_F(MonkeySoak, TheSameSeedPlaysTheSameSoak) {
  SoakOptions o = options({"calm"});
  o.devices = {engine::DeviceType::Handheld};
  SoakReport a = monkey::runSoak(o), b = monkey::runSoak(o);
  ASSERT_EQ(a.scenes.size(), b.scenes.size());
  for (size_t i = 0; i < a.scenes.size(); ++i) {
    EXPECT_EQ(a.scenes[i].scene, b.scenes[i].scene);
    EXPECT_EQ(a.scenes[i].events, b.scenes[i].events);
    EXPECT_EQ(a.scenes[i].frames, b.scenes[i].frames);
    EXPECT_EQ(a.scenes[i].visits, b.scenes[i].visits);
  }
}

struct FaultCase {
  const char* scene;
  const char* what;  // part of the failure text
  double frameBudgetMs;
};

class MonkeySoakFaults : public MonkeySoak, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(MonkeySoakFaults, FailNamingTheScene) {
  const FaultCase& c = GetParam();
  SoakOptions o = options({"calm", c.scene});
  o.devices = {engine::DeviceType::Desktop};
  o.eventsPerScene = 200;
  if (c.frameBudgetMs > 0) o.frameBudgetMs = c.frameBudgetMs;
  // Frames take no time but a stall's, whatever the machine's load.
  TestClock::now = 0;
  TestClock::tick = 0;
  o.clock = &TestClock::read;
  SoakReport r = monkey::runSoak(o);
  ASSERT_FALSE(r.ok());
  bool named = false;
  for (auto& f : r.failures) {
    EXPECT_NE(f.scene, "calm") << f.what;
    if (f.what.find(c.what) != std::string::npos) {
      named = true;
      EXPECT_EQ(f.leg, c.scene);
      EXPECT_EQ(f.seed, o.seed);
      EXPECT_EQ(f.pass, 1);
    }
  }
  EXPECT_TRUE(named) << failures(r);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonkeySoakFaults,
                         ::testing::Values(FaultCase{"faulty", "error logged: the bait was taken",
                                                     0},
                                           FaultCase{"slow", "a frame took", 25},
                                           FaultCase{"missing", "missing resource: ", 0},
                                           FaultCase{"nothere", "scene nothere did not load", 0}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_F(MonkeySoak, CloseRequestsOpenTheGateWhichTheMonkeyNeverPasses) {
  // The calm scenes beside the app's own templates, pictures and sounds.
  engine::testing::TempDir assets;
  const std::filesystem::path repo = std::filesystem::path(PLAYROOM_SOURCE_DIR) / "assets";
  for (const char* folder : {"Prefab", "Sprite", "Audio"})
    std::filesystem::create_directory_symlink(repo / folder, assets.path() / folder);
  std::filesystem::create_directory_symlink(
      std::filesystem::path(PLAYROOM_SOURCE_DIR) / "tools/monkey/testdata/Scenes",
      assets.path() / "Scenes");
  SoakOptions o = options({"calm"});
  o.assetsDir = assets.path();
  o.closeChance = 0.2;
  o.eventsPerScene = 1500;
  SoakReport r = monkey::runSoak(o);
  EXPECT_TRUE(r.ok()) << failures(r);
  ASSERT_EQ(r.gates.size(), 2u);
  for (const monkey::GateCounts& g : r.gates) {
    EXPECT_GT(g.closes, 10) << g.device;
    EXPECT_GT(g.opened, 10) << g.device << ": every close shows the gate";
    EXPECT_EQ(g.passed, 0) << g.device;
  }
  EXPECT_EQ(r.quits, 0);
}

struct WayOutCase {
  const char* scene;
  const char* what;
};

class MonkeySoakWayOut : public MonkeySoak, public ::testing::WithParamInterface<WayOutCase> {};

TEST_P(MonkeySoakWayOut, ALeakyGateOrAnUngatedLinkFailsIt) {
  SoakOptions o = options({GetParam().scene});
  o.devices = {engine::DeviceType::Desktop};
  o.eventsPerScene = 200;
  SoakReport r = monkey::runSoak(o);
  ASSERT_FALSE(r.ok());
  bool named = false;
  for (auto& f : r.failures)
    named = named || (f.scene == GetParam().scene && f.what.find(GetParam().what) == 0);
  EXPECT_TRUE(named) << failures(r);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MonkeySoakWayOut,
    ::testing::Values(WayOutCase{"leaky", "the grown-ups' gate let the monkey through"},
                      WayOutCase{"storelink", "a link left the app: https://example.com/store"}),
    [](const auto& info) { return std::string(info.param.scene); });

TEST_F(MonkeySoak, ACrashEndsWithTheSceneAndHowToReplayIt) {
  SoakOptions o = options({"calm", "crashy"});
  o.devices = {engine::DeviceType::Handheld};
  o.eventsPerScene = 300;
  EXPECT_DEATH(
      {
        monkey::installCrashContext();
        monkey::runSoak(o);
      },
      "monkey: stopped in scene crashy \\(leg crashy; replay: playroom_monkey --device handheld "
      "--scenes crashy --seed 9\\)");
}

TEST(MonkeyChecks, OnlyALoadOfASceneThatIsNotBuiltYetIsAnExpectedError) {
  engine::testing::TempDir dir;
  dir.write("Scenes/10.json", "{\"objects\": []}");
  engine::World world;
  engine::SceneManager scenes(world, dir.path());
  struct Case {
    const char* text;
    bool expected;
  } cases[] = {
      {"scene not loaded: scene \"12\" does not exist (no assets/Scenes/12.json)", true},
      {"scene not loaded: scene \"10\" does not exist (no assets/Scenes/10.json)",
       false},  // it does
      {"scene not loaded: assets/Scenes/10.json: line 3: unknown component \"Lion\"", false},
      {"missing resource: sprite \"Sprite/10/lion\" (no .svg or .png file)", false},
      {"the bait was taken", false},
  };
  for (auto& c : cases)
    EXPECT_EQ(monkey::expectedError(c.text, scenes) != nullptr, c.expected) << c.text;
}

TEST(MonkeyChecks, ScenesAreListedTitleAndMenuFirst) {
  engine::testing::TempDir dir;
  for (const char* n : {"10", "MenuGame", "03", "Start", "Boot", "60"})
    dir.write(std::string("Scenes/") + n + ".json", "{}");
  dir.write("Scenes/notes.txt", "not a scene");
  EXPECT_EQ(monkey::listScenes(dir.path()),
            (std::vector<std::string>{"Boot", "Start", "MenuGame", "03", "10", "60"}));
}

TEST(MonkeyChecks, MemoryFiguresComeFromThisProcess) {
  long rss = monkey::residentKb(), peak = monkey::peakResidentKb();
  EXPECT_GT(rss, 100);
  EXPECT_GE(peak, rss);
  std::vector<char> block(64 << 20, 1);  // 64 MB touched
  EXPECT_GE(monkey::peakResidentKb(), rss + 60 * 1024);
  EXPECT_EQ(block[12345], 1);
}

TEST(MonkeyChecks, MemoryGrowthIsARisingLevelNotAPassThatHappensToBeLow) {
  struct Case {
    const char* what;
    std::vector<double> mbAfterPass;  // from pass 1
    double low, high;                 // the growth expected, in MB
  };
  const Case cases[] = {
      {"flat", {88, 88, 88, 88, 88, 88, 88, 88, 88, 88}, 0, 0},
      {"a low second pass, then the usual level", {88, 72, 88, 75, 86, 89, 88, 89, 89, 74}, 0, 2},
      {"the first pass filling caches", {40, 88, 88, 88, 88}, 0, 0},
      {"a leak of 2 MB a pass", {80, 82, 84, 86, 88, 90, 92, 94, 96, 98}, 8, 10},
      {"a leak under the noise", {88, 72, 91, 76, 94, 80, 97, 84, 100, 88}, 5, 7},
      {"two passes: nothing to compare", {80, 120}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<monkey::PassMemory> memory;
    for (size_t i = 0; i < c.mbAfterPass.size(); ++i) {
      memory.push_back(
          {"desktop", static_cast<int>(i) + 1, static_cast<long>(c.mbAfterPass[i] * 1024), 0});
      memory.push_back(
          {"handheld", static_cast<int>(i) + 1, 500 * 1024 * static_cast<long>(i + 1), 0});
    }
    double growth = monkey::memoryGrowthMb(memory, "desktop");
    EXPECT_GE(growth, c.low);
    EXPECT_LE(growth, c.high);
  }
}

}  // namespace
