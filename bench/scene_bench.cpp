// Scene core costs: loading and starting a 500-object scene, and an idle
// frame of it with 100 components that poll the pointer every frame.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/scene_io.h"
#include "engine/testing/temp_dir.h"

namespace {

using namespace engine;

// Stands in for a touch receiver: checks the pointer every frame and does
// the work of a hit test only on a press.
class PollingReceiver : public Component {
  ENGINE_COMPONENT(PollingReceiver, Component)
 public:
  int presses = 0;
  static void describe(TypeBuilder<PollingReceiver>& t) {
    t.field("presses", &PollingReceiver::presses);
  }

 protected:
  void update() override {
    auto& in = Engine::get().input();
    if (in.mouseButtonDown() || (in.touchCount() > 0 && in.touch(0).phase == TouchPhase::Began))
      ++presses;
  }
};
ENGINE_REGISTER_COMPONENT(PollingReceiver)

// 500 objects: 5 panels of 10 rows of 10 pieces, every fifth a receiver.
std::string bigScene() {
  Json panels = Json::array();
  int made = 0;
  for (int p = 0; p < 5; ++p) {
    Json rows = Json::array();
    for (int r = 0; r < 9; ++r) {
      Json pieces = Json::array();
      for (int c = 0; c < 10; ++c) {
        Json piece = {
            {"name", "piece" + std::to_string(made)},
            {"rect", {{"anchoredPosition", {c * 100, r * 100}}, {"sizeDelta", {90, 90}}}}};
        if (made % 5 == 0) piece["components"] = Json::array({{{"type", "PollingReceiver"}}});
        pieces.push_back(piece);
        ++made;
      }
      rows.push_back(
          {{"name", "row" + std::to_string(r)}, {"rect", Json::object()}, {"children", pieces}});
    }
    panels.push_back(
        {{"name", "panel" + std::to_string(p)}, {"rect", Json::object()}, {"children", rows}});
  }
  // 450 pieces + 45 rows + 5 panels = 500 objects.
  return Json{{"objects", panels}}.dump();
}

struct Fixture {
  engine::testing::TempDir dir;
  std::unique_ptr<Engine> engine;
  Fixture() {
    dir.write("Scenes/big.json", bigScene());
    EngineConfig c;
    c.assetsDir = dir.path();
    engine = std::make_unique<Engine>(c);
  }
};

void BM_LoadAndStart500Objects(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.engine->scenes().loadNow("big");
    f.engine->frame(1 / 60.f);  // the first frame runs every start
  }
}
BENCHMARK(BM_LoadAndStart500Objects)->Unit(benchmark::kMillisecond);

void BM_IdleFrame500ObjectsWith100Receivers(benchmark::State& state) {
  Fixture f;
  f.engine->scenes().loadNow("big");
  f.engine->frame(1 / 60.f);
  for (auto _ : state) f.engine->frame(1 / 60.f);
}
BENCHMARK(BM_IdleFrame500ObjectsWith100Receivers)->Unit(benchmark::kMicrosecond);

}  // namespace
