// The boot sequence headless, as the app runs it: consent answered ahead of
// time, the plugin's 1 s splash, the three logo animations (5.6 s of game
// time), then the title "Start" loaded and started. Measures the CPU time of
// the whole way and of the part after the splash, and of one boot frame.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/testing/temp_dir.h"
#include "framework/game_manager.h"
#include "platform/native_plugin.h"
#include "platform/plugin_stand_in.h"

namespace {

constexpr float kFrame = 1 / 60.f;
constexpr int kFrameLimit = 60 * 30;

std::unique_ptr<engine::Engine> bootEngine(const engine::testing::TempDir& data) {
  engine::EngineConfig c;
  c.assetsDir = PLAYROOM_SOURCE_DIR "/assets";
  c.dataDir = data.path();
  c.seed = 1;
  auto e = std::make_unique<engine::Engine>(c);
  engine::installAudio(*e, /*muted=*/true);
  plugin::answerConsentScreen(*e, true);
  e->scenes().loadNow("Boot");
  return e;
}

bool onTitle(engine::Engine& e) {
  return e.scenes().activeName() == "Start";
}

// Frames until the title has loaded; the count.
int runToTitle(engine::Engine& e) {
  int n = 0;
  while (!onTitle(e) && n < kFrameLimit) {
    e.frame(kFrame);
    ++n;
  }
  return n;
}

// From the first frame of "Boot" to the first frame of the title.
void BM_BootToTitle(benchmark::State& state) {
  double frames = 0, gameSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::testing::TempDir data;
    auto e = bootEngine(data);
    state.ResumeTiming();
    frames = runToTitle(*e);
    state.PauseTiming();
    if (!onTitle(*e)) state.SkipWithError("the title never loaded");
    gameSeconds = e->world().time().time;
    e.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["game_s"] = gameSeconds;
}
BENCHMARK(BM_BootToTitle)->Unit(benchmark::kMillisecond)->Iterations(10);

// From the frame the splash has gone (the logos start) to the title: what
// the app costs between the splash and the title. Also the CPU time of an
// average frame of the logo sequence.
void BM_LogosToTitle(benchmark::State& state) {
  double frames = 0, gameSeconds = 0, cpuPerFrame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::testing::TempDir data;
    auto e = bootEngine(data);
    plugin::StandIn& plugin = e->service<plugin::StandIn>();
    bool splashSeen = false;
    for (int n = 0; n < kFrameLimit; ++n) {
      e->frame(kFrame);
      bool splash = plugin.screen("splash") != nullptr;
      if (splashSeen && !splash) break;
      splashSeen |= splash;
    }
    const float from = e->world().time().time;
    state.ResumeTiming();
    std::clock_t c0 = std::clock();
    frames = runToTitle(*e);
    std::clock_t c1 = std::clock();
    state.PauseTiming();
    if (!onTitle(*e)) state.SkipWithError("the title never loaded");
    gameSeconds = e->world().time().time - from;
    cpuPerFrame = 1e6 * static_cast<double>(c1 - c0) / CLOCKS_PER_SEC / frames;
    e.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["game_s"] = gameSeconds;
  state.counters["us_per_frame"] = cpuPerFrame;
}
BENCHMARK(BM_LogosToTitle)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
