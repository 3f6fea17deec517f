// Test support for navigation: linked assets, stand-ins, log recorder.
// Depends on the engine, its audio and render modules. Tests only.
#include "navigation/testing/nav_fixture.h"

#include "platform/get_net_app.h"

#include <fmt/format.h>

#include "engine/audio.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "framework/testing/scene_fixture.h"

namespace fs = std::filesystem;

namespace nav_testing {

// Builds a temporary assets folder for each test, runs engines on it and turns screen positions
// into input. The constructor must lay out the folder before start() points an engine at it, and
// start() must come before the helpers that load scenes, find objects or send input, since they
// all use the current engine. Log lines and opened links gather in the fixture, outside the
// engine, so they carry on across several start() calls in one test.
ENGINE_REGISTER_COMPONENT(RatingPromptProbe)
ENGINE_REGISTER_COMPONENT(AboutPageProbe)

int RatingPromptProbe::shown = 0;
int AboutPageProbe::aboutShown = 0;

std::vector<std::string> sixtyGames() {
  std::vector<std::string> v;
  for (int i = 1; i <= 60; ++i) v.push_back(fmt::format("{:02d}", i));
  return v;
}

// The sink writes into logLines, which is declared before it and so is built earlier and destroyed
// later.
NavFixture::NavFixture()
    : sink_([this](engine::LogLevel, std::string_view t) { logLines.emplace_back(t); }) {
  const fs::path repo = fs::path(PLAYROOM_SOURCE_DIR) / "assets";
  for (const char* dir : {"Sprite", "Audio", "Anim"})
    fs::create_directory_symlink(repo / dir, assets.path() / dir);
  // Scenes and Prefab are real folders with links file by file, so a test can add its own files
  // without writing into the repository.
  fs::create_directories(assets.path() / "Scenes");
  fs::create_directories(assets.path() / "Prefab");
  for (const char* scene : {"Start", "MenuGame"})
    fs::create_symlink(repo / "Scenes" / (std::string(scene) + ".json"),
                       assets.path() / "Scenes" / (std::string(scene) + ".json"));
  for (const char* prefab : {"AudioManager", "GrownUpGate", "LevelMenu", "MoreApps", "StartMenu"})
    fs::create_symlink(repo / "Prefab" / (std::string(prefab) + ".json"),
                       assets.path() / "Prefab" / (std::string(prefab) + ".json"));
  fs::create_directory_symlink(repo / "Prefab" / "lizi", assets.path() / "Prefab" / "lizi");
  assets.write(
      "Prefab/FiveStartManager.json",
      R"({"object": {"name": "FiveStartManager", "components": [{"type": "RatingPromptProbe"}]}})");
  // The counters are static and outlive a fixture, so each test starts them again from zero.
  RatingPromptProbe::shown = 0;
  AboutPageProbe::aboutShown = 0;
  engine::resetLogOnce();
}

NavFixture::~NavFixture() {
  engine_.reset();
}

engine::Engine& NavFixture::start(Launch run) {
  // The previous engine goes before the next is built; assigning over it would keep both alive
  // during construction.
  engine_.reset();
  engine::EngineConfig c;
  c.assetsDir = assets.path();
  c.dataDir = data.path();
  c.screenWidth = run.width;
  c.screenHeight = run.height;
  c.device = run.device;
  c.platform = run.platform;
  c.languageCode = run.language;
  c.dateText = run.date;
  c.seed = run.seed;
  engine_ = std::make_unique<engine::Engine>(c);
  engine::installAudio(*engine_, true);
  // The panel of our other apps asks nothing beyond this machine: a port
  // where nobody listens.
  engine_->settings().setString(kCatalogueAddressKey, "https://127.0.0.1:9/appinfo/none.php");
  engine_->setLinkOpener([this](const std::string& url) {
    links.push_back(url);
    return true;
  });
  return *engine_;
}

void NavFixture::press(engine::Vec2 p) {
  // The device type picks mouse or finger 0; moveTo and release choose the same way, so one
  // gesture stays on one input.
  if (engine_->deviceType() == engine::DeviceType::Desktop)
    engine_->input().mousePress(p);
  else
    engine_->input().touchDown(0, p);
}

void NavFixture::moveTo(engine::Vec2 p) {
  if (engine_->deviceType() == engine::DeviceType::Desktop)
    engine_->input().mouseMove(p);
  else
    engine_->input().touchMove(0, p);
}

void NavFixture::release(engine::Vec2 p) {
  if (engine_->deviceType() == engine::DeviceType::Desktop)
    engine_->input().mouseRelease(p);
  else
    engine_->input().touchUp(0, p);
}

void NavFixture::enter(const std::string& scene, int frameCount) {
  // A failed load returns from this helper only: no frames run, but the calling test goes on.
  ASSERT_TRUE(engine().scenes().loadNow(scene)) << scene;
  frames(frameCount);
}

void NavFixture::enterGame(const std::string& scene, int frameCount) {
  ASSERT_TRUE(framework_testing::openGameScene(engine(), scene)) << scene;
  frames(frameCount - 1);
}

engine::Object* NavFixture::at(std::string_view path) {
  engine::Object* o = world().find(path);
  EXPECT_NE(o, nullptr) << "no object at " << path;
  return o;
}

engine::Vec2 NavFixture::centreOf(engine::Object* o) {
  engine::Rect r = engine::screenRectOf(engine(), *o);
  return {r.x + r.w / 2, r.y + r.h / 2};
}

void NavFixture::dragScreen(engine::Vec2 from, engine::Vec2 to, int steps) {
  press(from);
  frame();
  for (int i = 1; i <= steps; ++i) {
    // With 4 steps from x 100 to 300 the moves land on 150, 200, 250 and 300; with 0 steps only
    // the release reaches the target.
    moveTo(from + (to - from) * (static_cast<float>(i) / steps));
    frame();
  }
  release(to);
  frame();
}

void NavFixture::tapScreen(engine::Vec2 p) {
  press(p);
  frame();
  release(p);
  frame();
}

bool NavFixture::logged(std::string_view part) const {
  return countLogged(part) > 0;
}

int NavFixture::countLogged(std::string_view part) const {
  int n = 0;
  // Counts lines, not occurrences: a line holding the text twice adds one.
  for (auto& l : logLines) n += l.find(part) != std::string::npos;
  return n;
}

}  // namespace nav_testing
