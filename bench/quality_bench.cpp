// The frame budget of every scene: the CPU time of a frame (every logic step
// plus building the draw list, not the software rasterizer) over a minute of
// monkey play at 1080 x 1920. Target: p99 under 2 ms in every scene. One
// benchmark per scene file present at run time, with p50, p99 and the
// slowest frame as counters; and what a visit's scene load costs, coming
// from the title screen (parse, build, start, pictures decoded). Depends on
// the whole app, the plugin stand-in and the monkey.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/testing/temp_dir.h"
#include "framework/game_manager.h"
#include "platform/native_plugin.h"
#include "tools/monkey/hands.h"
#include "tools/monkey/soak.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWarmupFrames = 120;  // the opening: tweens, first resources
constexpr int kPlayFrames = 3600;   // one minute at 60 frames a second

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  size_t k = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k];
}

void playScene(benchmark::State& state, const std::string& scene) {
  static monkey::MediaLibraries media;
  engine::setLogEcho(false);
  for (auto _ : state) {
    monkey::EngineSetup setup;
    setup.assetsDir = PLAYROOM_SOURCE_DIR "/assets";
    auto engine = monkey::makeHeadlessEngine(setup);
    plugin::answerConsentScreen(*engine, true);  // the boot plays on past its consent screen
    engine::SceneManager& scenes = engine->scenes();
    // The title screen first, as in a run: it starts the services and hands
    // the menu its catalogue.
    if (scene != "Boot" && scene != "Start" && scenes.exists("Start")) {
      scenes.loadNow("Start");
      for (int i = 0; i < 10; ++i) engine->frame(1 / 60.f);
    }
    if (!scenes.loadNow(scene)) {
      state.SkipWithError("the scene does not load");
      break;
    }
    int loads = 0, reloads = 0;
    auto engineOnLoaded = scenes.onLoaded;
    scenes.onLoaded = [&](const std::string& name) {
      engineOnLoaded(name);
      ++loads;
      ++reloads;
    };
    monkey::Hands hands(monkey::mixSeed(1, scene), engine::DeviceType::Handheld, setup.width,
                        setup.height);
    engine::DrawList list;
    std::vector<double> ms;
    ms.reserve(kPlayFrames);
    for (int f = 0; f < kWarmupFrames + kPlayFrames; ++f) {
      if (scenes.activeName() != scene && !hands.busy())
        scenes.load(scene);  // the play stays in it
      if (!hands.busy()) {
        // Buttons would leave the scene; everything else is played.
        auto targets = monkey::findTargets(*engine);
        std::erase_if(targets, [](auto& t) { return t.kind == monkey::TargetKind::Button; });
        hands.plan(targets);
      }
      hands.feed(engine->input());
      loads = 0;
      auto t0 = Clock::now();
      engine->frame(1 / 60.f);
      engine::buildDrawList(*engine, list);
      double took = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      if (f >= kWarmupFrames && loads == 0)
        ms.push_back(took);  // a frame that switches scenes is a load
    }
    // In microseconds, which the table reads best in; the target is 2000.
    state.counters["p50_us"] = 1000 * percentile(ms, 0.5);
    state.counters["p99_us"] = 1000 * percentile(ms, 0.99);
    state.counters["max_us"] = ms.empty() ? 0 : 1000 * *std::max_element(ms.begin(), ms.end());
    state.counters["frames"] = static_cast<double>(ms.size());
    state.counters["reloads"] = reloads;  // the scene's own restarts and the play's returns
    engine.reset();
  }
}

// A visit: from the title screen (the menu, for the title itself) into the
// scene, timed from the load request to the end of the frame that switched.
// Cold: the scene's pictures and sounds are decoded anew, as on its first
// visit of a run. Warm: they are still in the cache from the visit before,
// as when a child comes back to a scene seen a moment ago.
// Cached: cold, on a later launch, with the rasters an earlier one kept on
// disk (the first visit, untimed, keeps them).
// Window: cached, off the game clock as in a window: the pictures are read
// on worker threads while the title goes on, frames paced at 60 a second,
// and the frames until the switch are timed one by one ("slowest_ms", the
// longest of them, the switch frame included; "frames", how many the load
// took). First window: the same on a first launch, with nothing on disk.
enum class Visit { cold, cached, warm, window, firstWindow };

void visitScene(benchmark::State& state, const std::string& scene, Visit visit) {
  static monkey::MediaLibraries media;
  engine::setLogEcho(false);
  monkey::EngineSetup setup;
  setup.assetsDir = PLAYROOM_SOURCE_DIR "/assets";
  auto engine = monkey::makeHeadlessEngine(setup);
  plugin::answerConsentScreen(*engine, true);
  engine::SceneManager& scenes = engine->scenes();
  const std::string from = scene == "Start" ? "MenuGame" : "Start";
  std::unique_ptr<engine::testing::TempDir> cacheDir;
  if (visit == Visit::cached || visit == Visit::window) {
    cacheDir = std::make_unique<engine::testing::TempDir>();
    engine->resources().setPictureCacheDir(cacheDir->path());
  }
  // A visit before the timed ones, untimed: it keeps the rasters on disk
  // (cached, window), or leaves the pictures in the cache (warm; else the
  // first "warm" visit would be a cold one).
  if (visit == Visit::cached || visit == Visit::window || visit == Visit::warm) {
    scenes.loadNow(scene);
    engine->frame(1 / 60.f);
  }
  const bool window = visit == Visit::window || visit == Visit::firstWindow;
  scenes.setBackgroundLoadsOnGameClock(!window);
  scenes.setPicturesDecodedOverFrames(window);
  double slowest = 0, frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scenes.loadNow(from);
    for (int i = 0; i < 3; ++i) engine->frame(1 / 60.f);
    if (visit != Visit::warm) engine->resources().trim(0);
    state.ResumeTiming();
    scenes.load(scene);
    for (int n = 0; n < 10000 && (n == 0 || scenes.activeName() != scene); ++n) {
      const auto start = std::chrono::steady_clock::now();
      engine->frame(1 / 60.f);
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      slowest = std::max(slowest, took.count());
      ++frames;
      if (window) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
  }
  if (window) {
    state.counters["slowest_ms"] = slowest;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
  }
  if (scenes.activeName() != scene) state.SkipWithError("the scene does not load");
  engine.reset();
}

// Scenes appear as the games are built: register whatever exists now.
const bool registered = [] {
  for (const std::string& scene : monkey::listScenes(PLAYROOM_SOURCE_DIR "/assets")) {
    benchmark::RegisterBenchmark(("BM_SceneFrame/" + scene).c_str(), playScene, scene)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    for (auto [visit, name] : {std::pair{Visit::cold, "BM_SceneVisitCold/"},
                               std::pair{Visit::cached, "BM_SceneVisitCached/"},
                               std::pair{Visit::warm, "BM_SceneVisitWarm/"},
                               std::pair{Visit::window, "BM_SceneVisitWindow/"},
                               std::pair{Visit::firstWindow, "BM_SceneVisitFirstWindow/"}})
      benchmark::RegisterBenchmark((name + scene).c_str(), visitScene, scene, visit)
          ->Iterations(10)
          ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
