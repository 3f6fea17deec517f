// The engine context and the frame's outer steps.
#include "engine/engine.h"

#include <SDL_cpuinfo.h>

#include <cassert>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace engine {

namespace {
Engine* gCurrent = nullptr;
}

Engine* Engine::tryGet() {
  return gCurrent;
}

Engine& Engine::get() {
  assert(gCurrent && "no Engine exists");
  return *gCurrent;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      resources_(config_.assetsDir),
      screenW_(config_.screenWidth),
      screenH_(config_.screenHeight) {
  assert(!gCurrent && "only one Engine at a time");
  gCurrent = this;
  // SDL works out the processor's features once, at the first question, and
  // without a lock: a thread that asks while another is still filling them in
  // sees them half done. Pictures decode on several threads while the first
  // sound is converted here, and a conversion that saw no SSE2 then found no
  // converter at all ("No conversion from source format to float"), so every
  // Ogg clip of that launch failed as "Unrecognized audio format". Asked here,
  // before any thread of ours runs, they are complete for everyone.
  SDL_HasSSE2();
  rng_.seed(config_.seed ? *config_.seed : std::random_device{}());
  events_.setClock([this] {
    return std::pair<double, long long>{world_ ? world_->time().time : 0.0,
                                        world_ ? world_->time().frameCount : 0};
  });
  if (!config_.eventsFile.empty()) events_.open(config_.eventsFile);
  resources_.setPictureCacheDir(config_.pictureCacheDir);
  resources_.setScreenSize(screenW_, screenH_);
  logSink_ = addLogSink([this](LogLevel level, std::string_view text) {
    events_.write("log", {{"level", logLevelName(level)}, {"text", std::string(text)}});
  });
  if (!config_.dataDir.empty()) {
    dataLock_ = std::make_unique<DataFolderLock>(config_.dataDir);
    if (dataLock_->heldElsewhere()) {
      dataFolderNotOwned_ = dataLock_->problem();
      logWarning("{}; this copy keeps its settings in memory and saves nothing",
                 dataFolderNotOwned_);
    } else if (!dataLock_->held()) {
      logWarning("{}; going on without knowing whether another copy of the app runs",
                 dataLock_->problem());
    }
  }
  settings_ = config_.dataDir.empty()
                  ? std::make_unique<Settings>()
                  : std::make_unique<Settings>(config_.dataDir / "settings.json");
  if (!dataFolderNotOwned_.empty()) settings_->keepInMemory(dataFolderNotOwned_);
  world_ = std::make_unique<World>();
  scenes_ = std::make_unique<SceneManager>(*world_, config_.assetsDir);
  scenes_->preparePictures = [this](const Json& objects) {
    resources_.beginSet();
    return resources_.startPrefetch(objects);
  };
  scenes_->onLoaded = [this](const std::string& name) {
    resources_.trim();
    events_.write("scene", {{"name", name}});
  };
  input_.setMouseFollowsTouch(config_.device == DeviceType::Handheld);
}

Engine::~Engine() {
  // Objects go first, while the world, the scene manager and every service
  // can still be reached from their onDisable and onDestroy; then the
  // scene manager (waiting for a background load) and the services, newest first.
  world_->releaseAll();
  scenes_.reset();
  while (!services_.empty()) services_.pop_back();
  world_.reset();
  removeLogSink(logSink_);
  events_.close();
  gCurrent = nullptr;
}

void Engine::setLoadMode(LoadMode mode) {
  resources_.setLoadMode(mode);
  scenes_->setLoadMode(mode);
}

void Engine::setScreenSize(int w, int h) {
  screenW_ = std::max(w, 1);
  screenH_ = std::max(h, 1);
  resources_.setScreenSize(screenW_, screenH_);
}

std::string Engine::localDate() const {
  return config_.dateText.empty() ? localDateText(std::time(nullptr)) : config_.dateText;
}

int Engine::randomInt(int low, int high) {
  if (high <= low) return low;
  return std::uniform_int_distribution<int>(low, high - 1)(rng_);
}

float Engine::randomFloat(float low, float high) {
  if (high <= low) return low;
  // Closed range: the upper end itself can be drawn.
  double u = static_cast<double>(rng_() >> 11) / static_cast<double>((1ull << 53) - 1);
  return static_cast<float>(low + (high - low) * u);
}

void Engine::quit() {
  if (!quit_) events_.write("quit");
  quit_ = true;
}

LinkVerdict Engine::openLink(const std::string& url) {
  LinkVerdict v = engine::openLink(url, linkOpener_);
  const char* what = v == LinkVerdict::Opened    ? "opened"
                     : v == LinkVerdict::Refused ? "refused"
                                                 : "failed";
  events_.write("url", {{"url", url}, {"result", what}});
  return v;
}

void Engine::frame(float dt) {
  input_.beginFrame();
  World& w = *world_;
  w.advanceClock(dt);
  scenes_->applyPending();
  resources_.releaseDropped();
  w.runPhase(Phase::Layout);
  w.runStarts();
  w.runUpdates();
  w.runScheduler();
  w.runPhase(Phase::Tweens);
  w.runPhase(Phase::Animation);
  w.runPhase(Phase::Physics);
  w.runLateUpdates();
  w.endFrame();
}

}  // namespace engine
