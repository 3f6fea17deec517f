// The engine context: one per process (tests make their own). It owns the
// world, input, resources, settings, the scene manager and the events file,
// and knows the platform facts (screen, device, language, date). Game code
// reaches it with Engine::get(). Depends on every core module.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/events.h"
#include "engine/input.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/system.h"
#include "engine/world.h"

namespace engine {

struct EngineConfig {
  std::filesystem::path assetsDir = "assets";
  // The settings file lives here; empty keeps settings in memory only. One
  // copy of the app owns the folder at a time; a later one saves nothing.
  std::filesystem::path dataDir;
  int screenWidth = 1080;
  int screenHeight = 1920;
  DeviceType device = DeviceType::Desktop;
  PlatformKind platform = PlatformKind::Desktop;
  std::string languageCode = "en";
  std::string dateText;  // empty: the real local date
  std::optional<uint64_t> seed;
  std::filesystem::path eventsFile;  // empty: no events file
  // Rasterized vector pictures are kept here between launches; empty: not kept.
  std::filesystem::path pictureCacheDir;
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine; asserts that there is one.
  static Engine& get();
  static Engine* tryGet();

  World& world() { return *world_; }
  Input& input() { return input_; }
  Resources& resources() { return resources_; }
  Settings& settings() { return *settings_; }
  // Empty while this copy of the app owns the data folder; else why it keeps
  // its settings in memory only (another copy started first and owns it).
  // Whatever else saves into the data folder must then not save either.
  const std::string& dataFolderNotOwned() const { return dataFolderNotOwned_; }
  SceneManager& scenes() { return *scenes_; }
  // How scene files and pictures load ahead, for the scenes and the
  // resources both (see LoadMode).
  void setLoadMode(LoadMode mode);
  EventLog& events() { return events_; }
  const EngineConfig& config() const { return config_; }

  // --- platform facts ---------------------------------------------------
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  // A resize takes effect for the next frame's layout.
  void setScreenSize(int w, int h);
  bool portrait() const { return screenH_ >= screenW_; }
  DeviceType deviceType() const { return config_.device; }
  PlatformKind platform() const { return config_.platform; }
  // The system language's name; every Chinese variant's contains "Chinese".
  std::string systemLanguage() const { return systemLanguageName(config_.languageCode); }
  // Today's date as the platform's short date text.
  std::string localDate() const;

  // --- randomness (one seed for all of it) -------------------------------
  std::mt19937_64& random() { return rng_; }
  int randomInt(int low, int high);          // [low, high); low when the range is empty
  float randomFloat(float low, float high);  // [low, high]

  // --- app services ------------------------------------------------------
  void quit();
  bool quitRequested() const { return quit_; }
  // Opens a web or store link; other schemes are refused. Both go to the
  // events file. Without an opener set here the system's opener is used;
  // headless runs and tests set one that only records.
  LinkVerdict openLink(const std::string& url);
  void setLinkOpener(LinkOpener opener) { linkOpener_ = std::move(opener); }

  // One frame of logic: input, clock, scene switch, then the world's steps.
  void frame(float dt);

  // A module's per-engine state (the tween runner, the physics world, the
  // UI event system...), made on first use with T(Engine&) and kept until
  // the engine goes, after every object, so components may reach it while
  // they are destroyed. A module adds its frame steps with world().addSystem
  // from its constructor.
  template <typename T>
  T& service();

 private:
  EngineConfig config_;
  EventLog events_;
  int logSink_ = 0;
  Resources resources_;
  std::unique_ptr<DataFolderLock> dataLock_;
  std::string dataFolderNotOwned_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManager> scenes_;
  Input input_;
  int screenW_, screenH_;
  std::mt19937_64 rng_;
  bool quit_ = false;
  LinkOpener linkOpener_;
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;
};

template <typename T>
T& Engine::service() {
  for (auto& [type, ptr] : services_)
    if (type == std::type_index(typeid(T))) return *static_cast<T*>(ptr.get());
  auto made = std::make_shared<T>(*this);
  T& ref = *made;
  services_.emplace_back(std::type_index(typeid(T)), std::move(made));
  return ref;
}

}  // namespace engine
