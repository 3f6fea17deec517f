// The menu's cost: the "MenuGame" scene, sixty game buttons with their
// pictures on three pages, loaded and started on a warm start (its pictures
// already decoded once in this run, as on every return from a game); and
// the return to it from a game, as a child makes it, with the pictures the
// resource cache still holds then, and with all of its pictures held.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "framework/game_manager.h"
#include "platform/native_plugin.h"
#include "tools/monkey/soak.h"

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

// Every picture the scene's images and sprites show, held so that the
// resource cache cannot let them go.
std::vector<std::shared_ptr<engine::Sprite>> picturesOf(engine::Engine& e) {
  std::vector<std::shared_ptr<engine::Sprite>> held;
  for (auto* image : e.world().findAll<engine::Image>(true))
    if (image->sprite) held.push_back(image->sprite);
  for (auto* sprite : e.world().findAll<engine::SpriteRenderer>(true))
    if (sprite->sprite) held.push_back(sprite->sprite);
  return held;
}

// From a game (24, the mower) back to the menu by its home button: timed
// from the load request to the end of the frame that shows the menu.
// Argument 1: the menu's pictures are held, so only the scene is built.
void BM_MenuReturnFromGame(benchmark::State& state) {
  static monkey::MediaLibraries media;
  engine::setLogEcho(false);
  monkey::EngineSetup setup;
  setup.assetsDir = PLAYROOM_SOURCE_DIR "/assets";
  auto e = monkey::makeHeadlessEngine(setup);
  plugin::answerConsentScreen(*e, true);
  engine::SceneManager& scenes = e->scenes();
  scenes.loadNow("Start");
  for (int i = 0; i < 10; ++i) e->frame(1 / 60.f);
  scenes.loadNow("MenuGame");
  e->frame(1 / 60.f);
  std::vector<std::shared_ptr<engine::Sprite>> held;
  if (state.range(0)) held = picturesOf(*e);
  for (auto _ : state) {
    state.PauseTiming();
    scenes.loadNow("24");
    for (int i = 0; i < 3; ++i) e->frame(1 / 60.f);
    state.ResumeTiming();
    scenes.load("MenuGame");
    e->frame(1 / 60.f);
  }
  if (scenes.activeName() != "MenuGame") state.SkipWithError("the menu does not load");
  state.counters["pictures_held"] = static_cast<double>(held.size());
}
BENCHMARK(BM_MenuReturnFromGame)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
