// Loading scenes by name: "NAME" is assets/Scenes/NAME.json. A load asked
// for during a frame happens at the next frame's scene-switch step; a
// background load reads and parses the file on a worker thread while the
// running scene goes on. Depends on scene_io and world.
//
// A background load finishes by the wall clock, so the frame it switches in
// depends on the machine. A run that must repeat (headless) puts background
// loads on the game clock: the first scene-switch step after the request
// waits for the worker, so the same input switches in the same frame.
#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/registry.h"

namespace engine {

class World;

class SceneManager {
 public:
  SceneManager(World& world, std::filesystem::path assetsDir);
  ~SceneManager();

  bool exists(const std::string& name) const;
  std::filesystem::path fileOf(const std::string& name) const;
  // Of all requests (load, loadAsync, loadNow) the latest wins: a background
  // load still under way when a later one is asked for is dropped when ready.
  // Loads at the next scene-switch step (the last request of a frame wins).
  void load(const std::string& name);
  // Parses in the background; switches at the first scene-switch step after
  // the file is ready. The running scene goes on meanwhile.
  void loadAsync(const std::string& name);
  // On the game clock (see the banner); off by default, on in headless runs.
  void setBackgroundLoadsOnGameClock(bool on) { onGameClock_ = on; }
  bool loading() const { return pending_.has_value() || (async_.valid() && !asyncDropped_); }
  // A background read is under way or its result not yet taken by a
  // scene-switch step (one a later request dropped included).
  bool backgroundBusy() const { return async_.valid(); }
  const std::string& activeName() const { return active_; }

  // Replaces the running scene now. A missing or broken file is logged
  // (file, object path, field) and the running scene stays. Returns success.
  bool loadNow(const std::string& name);
  // The frame's scene-switch step: applies a pending or finished load.
  bool applyPending();

  // Called after each successful switch with the new scene's name.
  std::function<void(const std::string&)> onLoaded;
  // Called at every switch, after the old scene's last frame and before its
  // objects go, once the new scene is built (not yet awake): the old scene's
  // name and the new one's. What runs here still sees the old scene. Returns
  // an id for removeSwitchHook.
  int addSwitchHook(std::function<void(const std::string& from, const std::string& to)> hook);
  void removeSwitchHook(int id);

  // Called with a parsed scene's objects just before they are built (the
  // engine decodes the scene's pictures ahead, on all cores).
  std::function<void(const Json& objects)> beforeBuild;

 private:
  struct Parsed {
    std::string name;
    std::shared_ptr<Json> doc;  // by pointer: the header needs no JSON library
    std::vector<std::string> errors;
  };
  static Parsed readAndParse(const std::string& name, const std::filesystem::path& file);
  bool switchTo(Parsed parsed);

  World& world_;
  std::filesystem::path dir_;
  std::string active_;
  std::optional<std::string> pending_;
  std::future<Parsed> async_;
  bool asyncDropped_ = false;  // a later request came; the result is thrown away
  bool onGameClock_ = false;
  struct SwitchHook {
    int id;
    std::function<void(const std::string&, const std::string&)> run;
  };
  std::vector<SwitchHook> switchHooks_;
  int nextHookId_ = 0;
};

}  // namespace engine
