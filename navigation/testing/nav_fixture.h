// Test support for the title, the menu and the bars: an assets folder that
// holds the app's own pictures, sounds, scenes and templates (linked, not
// copied) beside test scenes, stand-ins for the rating prompt and the
// privacy page, a log recorder and helpers for the catalogue and the strip.
// Depends on the engine, the game state and GoogleTest. Tests only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include "engine/log.h"
#include "engine/object.h"

#include <cstdint>
#include <memory>

#include "engine/engine.h"
#include "engine/testing/temp_dir.h"
#include "framework/game_manager.h"

namespace nav_testing {

// Stands in for the rating prompt of the platform layer (the title finds it
// on the object "FiveStartManager" by its operation) and counts the prompts.
class RatingPromptProbe : public engine::Component {
  ENGINE_COMPONENT(RatingPromptProbe, engine::Component)
 public:
  static int shown;  // ShowHaoPing calls since the last reset
  void ShowHaoPing() { ++shown; }
  static void describe(engine::TypeBuilder<RatingPromptProbe>& t) {
    t.method("ShowHaoPing", &RatingPromptProbe::ShowHaoPing);
  }
};

// Stands in for the privacy service and its native about page.
class AboutPageProbe : public engine::Component {
  ENGINE_COMPONENT(AboutPageProbe, engine::Component)
 public:
  static int aboutShown;
  void ShowAbout() { ++aboutShown; }
  static void describe(engine::TypeBuilder<AboutPageProbe>& t) {
    t.method("ShowAbout", &AboutPageProbe::ShowAbout);
  }
};

// "01" .. "60", the catalogue the title hands over.
std::vector<std::string> sixtyGames();

struct Launch {
  int width = 1080;
  int height = 1920;
  engine::DeviceType device = engine::DeviceType::Desktop;
  std::string language = "en";
  engine::PlatformKind platform = engine::PlatformKind::Desktop;
  std::string date = "2026-03-01";
  uint64_t seed = 7;
};

// Each start() is one run of the app: a new engine and a fresh game state,
// with the settings kept in `data` from one run to the next.
class NavFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1 / 60.f;
  NavFixture();
  ~NavFixture() override;

  // An engine on the linked assets with audio (muted) and a link recorder.
  engine::Engine& start(Launch run = {});
  engine::Engine& engine() { return *engine_; }
  engine::World& world() { return engine_->world(); }
  GameManager& gm() { return GameManager::Main(); }
  void frame() { engine_->frame(kFrame); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void runFor(float seconds) {
    float end = world().time().time + seconds;
    while (world().time().time < end - 1e-4f) frame();
  }
  // Loads a scene now and runs its first frames (wake and start).
  void enter(const std::string& scene, int frameCount = 2);
  // Opens a game scene as the menu does, with the services the title makes
  // (framework_testing::openGameScene), and runs its first frames.
  void enterGame(const std::string& scene, int frameCount = 2);
  // Lets the pending load happen and the new scene start.
  void settle(int frameCount = 3) { frames(frameCount); }

  // The object at a scene path, or a failed assertion.
  engine::Object* at(std::string_view path);
  // The screen pixel at the centre of a UI object.
  engine::Vec2 centreOf(engine::Object* o);
  void press(engine::Vec2 p);
  void moveTo(engine::Vec2 p);
  void release(engine::Vec2 p);
  // Presses at `from`, moves in `steps` frames to `to`, releases there.
  void dragScreen(engine::Vec2 from, engine::Vec2 to, int steps);
  void tapScreen(engine::Vec2 p);

  bool logged(std::string_view part) const;
  int countLogged(std::string_view part) const;

  engine::testing::TempDir assets;
  engine::testing::TempDir data;
  std::vector<std::string> logLines;
  std::vector<std::string> links;  // links handed to the opener

 private:
  engine::ScopedLogSink sink_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace nav_testing
