// Scene loads by name, at once or in the background.
#include "engine/scene_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/json_file.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene_io.h"
#include "engine/world.h"

namespace engine {

namespace fs = std::filesystem;

struct SceneManager::Staged {
  Parsed parsed;
  std::unique_ptr<PictureLoad> pictures;  // null: nothing to decode ahead
  size_t uploadSteps = 0;                 // steps spent in uploadAhead
  bool sent = false;                      // uploadAhead has said all is sent
  bool spareTime = false;                 // spare time was given since the last frame
  bool sentInSpareTime = false;           // the last was sent there, no frame since
};

SceneManager::SceneManager(World& world, fs::path assetsDir)
    : world_(world), dir_(std::move(assetsDir)) {}

SceneManager::~SceneManager() {
  if (async_.valid()) async_.wait();
}

void SceneManager::setLoadMode(LoadMode mode) {
#ifdef PLAYROOM_NO_THREADS
  mode = LoadMode::MainThread;  // there are no others here
#endif
  loadMode_ = mode;
}

fs::path SceneManager::fileOf(const std::string& name) const {
  if (!Resources::isSafePath(name)) return {};
  return dir_ / "Scenes" / (name + ".json");
}

bool SceneManager::exists(const std::string& name) const {
  std::error_code ec;
  fs::path f = fileOf(name);
  return !f.empty() && fs::is_regular_file(f, ec);
}

void SceneManager::load(const std::string& name) {
  pending_ = name;
  if (async_.valid()) asyncDropped_ = true;
}

void SceneManager::loadAsync(const std::string& name) {
  if (loadMode_ == LoadMode::MainThread) {
    load(name);  // parsed at the scene-switch step, on this thread
    return;
  }
  if (async_.valid()) {
    // The worker cannot be stopped; its scene is dropped and this one loads
    // at the first scene-switch step after the worker is done.
    logWarning("a scene is still loading in the background; \"{}\" replaces it", name);
    load(name);
    return;
  }
  pending_.reset();
  staged_.reset();
  fs::path file = fileOf(name);
#ifndef PLAYROOM_NO_THREADS
  async_ = std::async(std::launch::async, [this, name, file] { return readAndParse(name, file); });
#endif
}

SceneManager::Parsed SceneManager::readAndParse(const std::string& name, const fs::path& file) {
  Parsed p{name, nullptr, {}};
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(file, ec)) {
    p.errors.push_back("scene \"" + name + "\" does not exist (no " +
                       (file.empty() ? std::string("valid scene name") : file.string()) + ")");
    return p;
  }
  std::string text;
  if (JsonRead read = readTextFile(file, kMaxJsonFileBytes, text); !read) {
    p.errors.push_back(file.string() + ": " + read.problem);
    return p;
  }
  // The same text as at its last parse: the kept parse, which nothing edits
  // (reading the file is cheap beside parsing it).
  {
    std::lock_guard lock(keptMutex_);
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
      if (it->file == file && it->text == text) {
        kept_.splice(kept_.begin(), kept_, it);
        p.doc = it->doc;
        return p;
      }
  }
  auto doc = std::make_shared<Json>();
  p.doc = doc;
  ++filesParsed_;
  if (parseSceneText(text, file.string(), *doc, p.errors)) {
    std::lock_guard lock(keptMutex_);
    std::erase_if(kept_, [&](const KeptParse& k) { return k.file == file; });
    kept_.push_front({file, std::move(text), doc});
    if (kept_.size() > kKeptParses) kept_.pop_back();
  }
  return p;
}

bool SceneManager::switchTo(Parsed parsed) {
  if (!parsed.errors.empty()) {
    for (auto& e : parsed.errors) logError("scene not loaded: {}", e);
    return false;
  }
  // Build the new scene aside first, so a broken file leaves the old one.
  Object* staging = world_.createObject("__next_scene");
  staging->setActive(false);
  std::vector<Object*> roots;
  std::vector<std::string> errors;
  std::string file = fileOf(parsed.name).string();
  const Json& objects = parsed.doc->at("objects");
  if (!buildObjects(world_, objects, file, staging, roots, errors)) {
    for (auto& e : errors) logError("scene not loaded: {}", e);
    world_.releaseStaging(*staging);
    return false;
  }
  // The old scene's last frame is over: whatever must end with it ends now,
  // before any of the new scene's starts. A hook may remove itself or
  // another one; a removed hook is not called.
  std::vector<int> ids;
  for (const SwitchHook& h : switchHooks_) ids.push_back(h.id);
  for (int id : ids) {
    auto it = std::find_if(switchHooks_.begin(), switchHooks_.end(),
                           [id](const SwitchHook& h) { return h.id == id; });
    if (it == switchHooks_.end()) continue;
    auto run = it->run;  // the hook may remove itself while it runs
    run(active_, parsed.name);
  }
  // Move the built roots out before clearing, then wake them as a scene.
  world_.suspendAwake();
  std::vector<Object*> moved;
  for (Object* r : roots) moved.push_back(r);
  world_.clearSceneExcept(staging);
  for (Object* r : moved) r->setParent(nullptr);
  world_.releaseStaging(*staging);
  active_ = parsed.name;
  world_.resumeAwake(moved);
  if (onLoaded) onLoaded(active_);
  return true;
}

void SceneManager::stage(Parsed parsed) {
  staged_.reset();
  if (!parsed.errors.empty()) {
    for (auto& e : parsed.errors) logError("scene not loaded: {}", e);
    return;
  }
  staged_ = std::make_unique<Staged>();
  if (preparePictures) staged_->pictures = preparePictures(parsed.doc->at("objects"));
  staged_->parsed = std::move(parsed);
}

bool SceneManager::loadNow(const std::string& name) {
  pending_.reset();
  if (async_.valid()) asyncDropped_ = true;
  stage(readAndParse(name, fileOf(name)));
  if (!staged_) return false;
  std::unique_ptr<Staged> s = std::move(staged_);
  if (s->pictures) s->pictures->finish();
  return switchTo(std::move(s->parsed));
}

int SceneManager::addSwitchHook(std::function<void(const std::string&, const std::string&)> hook) {
  switchHooks_.push_back({++nextHookId_, std::move(hook)});
  return nextHookId_;
}

void SceneManager::removeSwitchHook(int id) {
  std::erase_if(switchHooks_, [id](const SwitchHook& h) { return h.id == id; });
}

bool SceneManager::applyPending() {
  if (async_.valid() && onGameClock_) async_.wait();
  if (async_.valid() && async_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    Parsed p = async_.get();
    if (!std::exchange(asyncDropped_, false)) stage(std::move(p));
  }
  if (pending_ && !async_.valid()) {
    std::string name = *pending_;
    pending_.reset();
    stage(readAndParse(name, fileOf(name)));
  }
  if (!staged_) return false;
  // The running scene goes on until the pictures are ready.
  if (PictureLoad* pictures = staged_->pictures.get()) {
    const bool spareTime = std::exchange(staged_->spareTime, false);
    if (onGameClock_ || !overFrames_)
      pictures->finish();
    else if (!pictures->advance(stepBudget_))
      return false;
    if (!onGameClock_ && overFrames_ && uploadAhead) {
      if (!staged_->sent && (spareTime || !sendStep(kUploadBudget))) return false;
      // Sent just before this frame: the switch frame, the longest of all,
      // comes after it, with nothing before it between two presents.
      if (std::exchange(staged_->sentInSpareTime, false)) return false;
    }
  }
  std::unique_ptr<Staged> s = std::move(staged_);
  return switchTo(std::move(s->parsed));
}

bool SceneManager::sendStep(std::chrono::nanoseconds budget) {
  std::vector<std::shared_ptr<Texture>> textures = staged_->pictures->textures();
  staged_->sent = staged_->uploadSteps++ >= kUploadStepsPerTexture * textures.size() ||
                  uploadAhead(textures, budget);
  return staged_->sent;
}

bool SceneManager::switchDue() const {
  return staged_ && staged_->sent && !staged_->sentInSpareTime;
}

void SceneManager::useSpareTime(std::chrono::nanoseconds budget) {
  if (!staged_ || !staged_->pictures || onGameClock_ || !overFrames_ || !uploadAhead) return;
  // Given, whether or not there is anything to send yet: the pictures
  // decoded in the frame go out in the spare time after it.
  staged_->spareTime = true;
  if (!staged_->sent && staged_->pictures->ready()) staged_->sentInSpareTime = sendStep(budget);
}

}  // namespace engine
