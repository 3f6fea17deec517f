// The monkey soak: every scene of the app, one after the other in one
// engine per device, under a seeded stream of gestures; it fails on an
// error-level log line outside the allow-list or a frame over its budget,
// and counts events, frames, the slowest frame and memory per scene.
// Crashes and sanitizer reports end the process; the crash context says
// where. Depends on the whole engine, the framework and the monkey's hands.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system.h"

namespace engine {
class Engine;
class SceneManager;
}  // namespace engine

namespace monkey {

// --- an engine as the app's headless run makes it --------------------------------

// Opens SDL_image and SDL_ttf for the process (as the app does before its
// engine); keep one alive while engines render pictures and text.
class MediaLibraries {
 public:
  MediaLibraries();
  ~MediaLibraries();
  MediaLibraries(const MediaLibraries&) = delete;
  MediaLibraries& operator=(const MediaLibraries&) = delete;
};

struct EngineSetup {
  std::filesystem::path assetsDir;
  std::filesystem::path dataDir;  // empty: settings in memory
  int width = 1080, height = 1920;
  engine::DeviceType device = engine::DeviceType::Desktop;
  std::string language = "en";
  std::string date = "1/15/27";
  uint64_t seed = 1;
};

// An engine as `playroom --headless` sets it up: SDL's dummy drivers, muted
// audio, links recorded and never opened. No scene is loaded yet.
std::unique_ptr<engine::Engine> makeHeadlessEngine(const EngineSetup& setup);

// Every scene file's name: Boot, Start and MenuGame first (those that
// exist), then the rest in name order, so game scenes follow the title
// and menu that a real run passes through.
std::vector<std::string> listScenes(const std::filesystem::path& assetsDir);

// --- what fails the soak ----------------------------------------------------------

// Why an error-level log line is expected, or null when it fails the soak.
// The one expected error: a scene that does not exist yet was asked for (a
// menu button or the random game for a game not built yet). A missing
// resource ("missing resource: ...") is never expected: a scene that
// exists must find everything it uses.
const char* expectedError(std::string_view text, const engine::SceneManager& scenes);

// Frame budgets in milliseconds for this build: generous, to catch hangs
// and runaway work, not to measure speed (bench/ does that). Unoptimised
// builds get twice the time, sanitizer builds four times more.
double buildSlowdown();
double defaultFrameBudgetMs();  // an ordinary frame
double defaultLoadBudgetMs();   // a frame that switches scenes (parses, builds, starts it)

// --- the soak -----------------------------------------------------------------------

struct SoakOptions {
  std::filesystem::path assetsDir = "assets";
  std::vector<std::string> scenes;  // empty: listScenes(assetsDir)
  uint64_t seed = 1;
  long eventsPerScene = 2000;  // raw pointer events per scene, per pass and device
  std::vector<engine::DeviceType> devices{engine::DeviceType::Desktop,
                                          engine::DeviceType::Handheld};
  int passes = 1;  // tours of every scene in one engine
  double frameBudgetMs = defaultFrameBudgetMs();
  double loadBudgetMs = defaultLoadBudgetMs();
  int width = 1080, height = 1920;
  long renderEvery = 0;           // rasterise one frame in this many (0: never)
  double maxGrowthMb = -1;        // >= 0: fail when memory grows more (memoryGrowthMb)
  std::FILE* progress = nullptr;  // a line per scene visit, when set
  // > 0: a wall-clock limit for each device's run. Each scene gets an equal
  // share of what is left and ends early when its share is used, so a short
  // pass stays short however many scenes there are (the events sent then
  // depend on the machine's speed; the table says how many).
  double maxSeconds = 0;
  // Seconds from any fixed start, read for the time limit and the frame
  // times; empty: the steady clock. Tests give one that moves as they say.
  std::function<double()> clock;
  // The share of gestures before which the hands also ask to close the
  // window (Alt+F4 mashed, the quit event), as in kiosk mode: every one of
  // them opens the grown-ups' gate over the scene. 0: never.
  double closeChance = 0.02;
};

struct SceneStats {
  std::string device;
  std::string scene;
  long events = 0;
  long frames = 0;
  long visits = 0;            // times the scene was loaded
  double slowestFrameMs = 0;  // frames that switch scenes not counted
  long slowestFrameAt = 0;    // the soak's frame number of it
  double slowestLoadMs = 0;   // the slowest frame that switched to it
  long peakRssKb = 0;         // the largest resident size seen while it ran
};

struct Failure {
  std::string device;
  std::string scene;  // the scene running when it happened
  std::string leg;    // the scene this part of the soak set out to play
  uint64_t seed = 0;  // the soak's seed: --device D --scenes LEG --seed N replays the leg
  int pass = 0;
  long frame = 0;
  std::string what;
  int count = 1;  // the same failure again in the same scene
};

// What the grown-ups' gate saw on a device: how often it was shown (the
// soak's attempts on it), how often its ring was held full, how often it
// let the soak through (a failure).
struct GateCounts {
  std::string device;
  long closes = 0;  // close requests the hands made
  long opened = 0;
  long filled = 0;
  long passed = 0;
};

struct PassMemory {
  std::string device;
  int pass = 0;    // 1-based
  long rssKb = 0;  // resident size after the pass (after giving freed memory back)
  long hwmKb = 0;  // peak resident size of the process so far
};

struct SoakReport {
  std::vector<SceneStats> scenes;  // in the order they were first seen
  std::vector<Failure> failures;
  std::vector<PassMemory> memory;
  std::vector<GateCounts> gates;  // one a device
  long quits = 0;  // device runs in which a scene asked the app to quit (ignored, the soak goes on)
  double frameSeconds = 0;  // spent in ordinary frames
  double loadSeconds = 0;   // spent in frames that switch scenes
  long loadFrames = 0;
  bool ok() const { return failures.empty(); }
};

// How much a device's resident size grew over its passes, in MB: the
// highest after the later half of the passes less the highest after the
// earlier half, from pass 2 on (the first pass fills caches). A leak raises
// every later pass; the level a scene happens to leave the allocator at
// moves single passes up and down and is not counted. Negative when no
// growth; 0 with fewer than 3 passes.
double memoryGrowthMb(const std::vector<PassMemory>& memory, const std::string& device);

SoakReport runSoak(const SoakOptions& options);
void printReport(const SoakReport& report, const SoakOptions& options, std::FILE* out);

// The seed of a scene's gestures and randomness in a pass on a device. It
// does not depend on the other scenes, so --scenes S --seed N replays S.
uint64_t legSeed(uint64_t seed, engine::DeviceType device, int pass, const std::string& scene);

// Resident and peak resident size of this process in kB (0 when unknown).
long residentKb();
long peakResidentKb();

// --- where a crash happened -------------------------------------------------------

// Makes crashes and sanitizer reports end with one line naming the device,
// scene, leg, seed and frame the soak was at.
void installCrashContext();

}  // namespace monkey
