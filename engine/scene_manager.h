// Loading scenes by name: "NAME" is assets/Scenes/NAME.json. A load asked
// for during a frame starts at the next frame's scene-switch step; a
// background load reads and parses the file on a worker thread while the
// running scene goes on. Once parsed, the scene's pictures are decoded ahead
// (on worker threads, or on the main thread a little each frame) while the
// running scene keeps updating and drawing, and the switch comes at the
// first scene-switch step that finds them ready. Depends on scene_io,
// resources and world.
//
// A background load, or one whose pictures are decoded over frames (a
// window's), finishes by the wall clock, so the frame it switches in
// depends on the machine. A run that must repeat (headless) puts loads on
// the game clock: the first scene-switch step after the request waits for
// the file and the pictures, so the same input switches in the same frame.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/registry.h"
#include "engine/resources.h"

namespace engine {

class World;

class SceneManager {
 public:
  SceneManager(World& world, std::filesystem::path assetsDir);
  ~SceneManager();

  bool exists(const std::string& name) const;
  std::filesystem::path fileOf(const std::string& name) const;
  // Of all requests (load, loadAsync, loadNow) the latest wins: a load still
  // under way when a later one is asked for is dropped.
  // Loads from the next scene-switch step (the last request of a frame wins).
  void load(const std::string& name);
  // Parses in the background (with LoadMode::MainThread, at the next
  // scene-switch step, as load does). The running scene goes on meanwhile.
  void loadAsync(const std::string& name);
  // On the game clock (see the banner); off by default, on in headless runs.
  void setBackgroundLoadsOnGameClock(bool on) { onGameClock_ = on; }
  // Off the game clock, decodes the next scene's pictures over as many
  // frames as they take, the running scene going on (a window does this);
  // off, the default, the scene-switch step that finds the file read waits
  // for them.
  void setPicturesDecodedOverFrames(bool on) { overFrames_ = on; }
  // Threads, or a step at a time on the main thread (see LoadMode).
  void setLoadMode(LoadMode mode);
  // What a scene-switch step may spend decoding pictures on the main thread
  // (one picture at least), when they are decoded over frames with
  // LoadMode::MainThread.
  void setLoadStepBudget(std::chrono::nanoseconds budget) { stepBudget_ = budget; }
  static constexpr std::chrono::milliseconds kLoadStepBudget{8};
  bool loading() const {
    return pending_.has_value() || (async_.valid() && !asyncDropped_) || staged_ != nullptr;
  }
  // A background read is under way or its result not yet taken by a
  // scene-switch step (one a later request dropped included).
  bool backgroundBusy() const { return async_.valid(); }
  // Scene files parsed so far. The parses of the latest few scenes are
  // kept, and a file whose text is the same as at its last parse is not
  // parsed again: a child keeps coming back to the title and the menu,
  // whose file is the largest.
  size_t filesParsed() const { return filesParsed_.load(); }
  static constexpr size_t kKeptParses = 4;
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

  // Starts decoding a parsed scene's pictures ahead of its build (the
  // engine's resources do); without it a scene is built as soon as parsed.
  std::function<std::unique_ptr<PictureLoad>(const Json& objects)> preparePictures;
  // Decoded over frames, once a load's pictures are all decoded and before
  // the switch: hands their textures, each step, to whoever draws, to send
  // them to the GPU within `budget` (at least one step a call) rather than
  // all in the switch frame (a large one in parts over several). The switch
  // waits while it returns false, for kUploadStepsPerTexture steps a
  // texture at most (so a texture that cannot be sent holds nothing up).
  std::function<bool(const std::vector<std::shared_ptr<Texture>>& textures,
                     std::chrono::nanoseconds budget)>
      uploadAhead;
  static constexpr size_t kUploadStepsPerTexture = 4;
  // A step's budget within a frame.
  static constexpr std::chrono::milliseconds kUploadBudget{6};
  // The spare time of a window whose frames come before the display's
  // period is over: after a present, before the next frame is due. A load's
  // pictures are then sent in it (uploadAhead with `budget`), and the frames
  // send nothing themselves. A frame with no spare time before it (none
  // given since the last frame) sends its step as before, so a load always
  // moves on. Once the last is sent in spare time, one more frame of the
  // running scene comes before the switch.
  void useSpareTime(std::chrono::nanoseconds budget);
  // Whether the next scene-switch step switches: a staged load's pictures
  // are decoded and sent. The switch frame builds the scene and draws it
  // for the first time, so a window starts it without waiting.
  bool switchDue() const;

 private:
  struct Parsed {
    std::string name;
    std::shared_ptr<const Json> doc;  // by pointer: the header needs no JSON library
    std::vector<std::string> errors;
  };
  struct Staged;  // a parsed scene whose pictures are being decoded
  // On the worker of a background load, or on the main thread.
  Parsed readAndParse(const std::string& name, const std::filesystem::path& file);
  // Logs a broken file and leaves nothing staged, or stages the scene.
  void stage(Parsed parsed);
  bool switchTo(Parsed parsed);
  // One uploadAhead step of the staged load; whether all is sent.
  bool sendStep(std::chrono::nanoseconds budget);

  World& world_;
  std::filesystem::path dir_;
  std::string active_;
  std::optional<std::string> pending_;
  std::future<Parsed> async_;
  bool asyncDropped_ = false;  // a later request came; the result is thrown away
  std::unique_ptr<Staged> staged_;
  bool onGameClock_ = false;
  bool overFrames_ = false;
  LoadMode loadMode_ = kDefaultLoadMode;
  std::chrono::nanoseconds stepBudget_ = kLoadStepBudget;
  struct SwitchHook {
    int id;
    std::function<void(const std::string&, const std::string&)> run;
  };
  std::vector<SwitchHook> switchHooks_;
  struct KeptParse {
    std::filesystem::path file;
    std::string text;  // what was parsed
    std::shared_ptr<const Json> doc;
  };
  std::mutex keptMutex_;       // the worker and the main thread both read files
  std::list<KeptParse> kept_;  // the latest first
  std::atomic<size_t> filesParsed_{0};
  int nextHookId_ = 0;
};

}  // namespace engine
