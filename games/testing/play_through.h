// Test support for playing a game scene: in-process, a fixture that opens
// the scene with its services and finds its controller, with taps in screen
// pixels; through the executable, a headless run of one scene with
// an input script that returns the events file it leaves and its dump.
// Header-only; tests only. A play-through needs PLAYROOM_BINARY (see
// games/03/CMakeLists.txt).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/testing/run_playroom.h"
#include "engine/render.h"
#include "engine/testing/temp_dir.h"
#include "framework/testing/scene_fixture.h"

namespace games_testing {

using app_testing::Events;

// A game scene as the menu opens it, in a fresh engine per open().
class GameFixture : public framework_testing::SceneFixture {
 protected:
  // Opens the scene (SceneFixture::openGameScene) and returns its first
  // component of type T, failing the test when there is none.
  template <typename T>
  T* open(const std::string& scene, const GameScene& how) {
    if (!openGameScene(scene, how)) return nullptr;
    T* controller = world().template findFirst<T>();
    EXPECT_NE(controller, nullptr) << "scene " << scene << " has no controller";
    return controller;
  }
  template <typename T>
  T* open(const std::string& scene, framework_testing::Screen s = {}) {
    return open<T>(scene, GameScene{.screen = s});
  }
  // A press and its release at a screen pixel, a frame each.
  void tap(engine::Vec2 p) {
    press(p);
    frame();
    release(p);
    frame();
  }
  // A press on the bar's home button, and a frame, never let go: its
  // release would leave the game, on a worker's time, after which nothing
  // of the game may be read. A test's last touch.
  void pressTheBarsHome() {
    engine::Object* bar = world().find("LevelMenu");
    engine::Object* home = bar ? bar->findChild("home") : nullptr;
    ASSERT_NE(home, nullptr) << "the scene has no bar with a home button";
    press(engine::screenRectOf(engine(), *home).center());
    frame();
  }
};

// One headless run of the executable in a folder of its own.
class PlayThrough {
 public:
  // A file in the run's folder.
  std::string file(const std::string& name) const { return (dir_.path() / name).string(); }

  // Runs `playroom --headless` in `scene` for `seconds` with `script` as its
  // input (lines of `<seconds> down|move|up|cancel|tap <x> <y>`), an events
  // file, a dump and a settings folder of its own, and the `extra` arguments
  // (a seed, a device, screenshots named with file()). Fails the test when
  // the run does not end well; returns its events.
  Events run(const std::string& scene, double seconds, const std::string& script,
             const std::vector<std::string>& extra = {}) {
    dir_.write("input.txt", script);
    std::vector<std::string> args{"--headless",
                                  "--scene",
                                  scene,
                                  "--seconds",
                                  std::to_string(seconds),
                                  "--input",
                                  file("input.txt"),
                                  "--events",
                                  file("ev.jsonl"),
                                  "--dump",
                                  file("dump.json"),
                                  "--data",
                                  file("data")};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string out;
    int code = app_testing::runPlayroom(args, &out);
    EXPECT_EQ(code, 0) << out;
    return Events::read(file("ev.jsonl"));
  }
  // The dump the last run left (objects at the end of the run).
  nlohmann::json dump() const {
    std::ifstream in(file("dump.json"));
    nlohmann::json d = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    EXPECT_FALSE(d.is_discarded()) << "no dump at " << file("dump.json");
    return d;
  }
  // The anchored position of the object at `path` in the last run's dump;
  // fails the test when the dump has no such object.
  engine::Vec2 dumpedPosition(const std::string& path) const {
    nlohmann::json d = dump();
    std::vector<const nlohmann::json*> todo;
    if (d.contains("objects"))
      for (const nlohmann::json& o : d["objects"]) todo.push_back(&o);
    while (!todo.empty()) {
      const nlohmann::json& o = *todo.back();
      todo.pop_back();
      if (o.value("path", "") == path && o.contains("anchoredPosition"))
        return {o["anchoredPosition"][0].get<float>(), o["anchoredPosition"][1].get<float>()};
      if (o.contains("children"))
        for (const nlohmann::json& c : o["children"]) todo.push_back(&c);
    }
    ADD_FAILURE() << path << " is not in the dump";
    return {};
  }

 private:
  engine::testing::TempDir dir_;
};

}  // namespace games_testing
