// The menu's cost: the "MenuGame" scene, sixty game buttons with their
// pictures on three pages, loaded and started on a warm start (its pictures
// already decoded once in this run, as on every return from a game).
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "engine/engine.h"
#include "framework/game_manager.h"

namespace {

void BM_MenuSceneWarmLoad(benchmark::State& state) {
  engine::EngineConfig c;
  c.assetsDir = PLAYROOM_SOURCE_DIR "/assets";
  c.dateText = "2026-03-01";
  c.seed = 1;
  {
    engine::Engine e(c);
    GameManager& gm = GameManager::Main();
    for (int i = 1; i <= 60; ++i) gm.levels.push_back(fmt::format("{:02d}", i));
    gm.today = e.localDate();
    if (!e.scenes().loadNow("MenuGame")) {
      state.SkipWithError("MenuGame does not load");
      return;
    }
    e.frame(1 / 60.f);  // the cold load: every picture decoded once
    for (auto _ : state) {
      e.scenes().loadNow("MenuGame");
      e.frame(1 / 60.f);  // wake, start: buttons built, ordered and laid out
    }
  }
}
BENCHMARK(BM_MenuSceneWarmLoad)->Unit(benchmark::kMillisecond);

}  // namespace
