// Tween runner cost: one frame's step of 500 running tweens (the busiest
// screens animate a few dozen; 500 leaves room). Target: under 0.2 ms.
// Depends on the engine and Google Benchmark.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/tween.h"

namespace {

using namespace engine;

constexpr int kTweens = 500;

// Endless yoyo tweens never complete, so every iteration steps all of them.
// The mix: moves, scales, turns, shakes and plain values, as a game has them.
void BM_TweenStep500(benchmark::State& state) {
  EngineConfig config;
  config.seed = 1;
  Engine engine(config);
  World& world = engine.world();
  TweenRunner& runner = engine.service<TweenRunner>();
  float sink = 0;
  for (int i = 0; i < kTweens; ++i) {
    Object* o = world.createObject("piece" + std::to_string(i));
    float f = static_cast<float>(i);
    TweenHandle h;
    switch (i % 5) {
      case 0:
        h = tweenLocalMove(o, {f, 100, 0}, 1.f);
        break;
      case 1:
        h = tweenScale(o, 1.5f, 0.7f);
        break;
      case 2:
        h = tweenRotate(o, {0, 0, f}, 1.3f);
        break;
      case 3:
        h = shakePosition(o, 2.f, 10.f);
        break;
      default:
        h = tweenFloat(0, f, 0.9f, [&sink](float v) { sink += v; }).setTarget(o);
        break;
    }
    h.setLoops(-1, LoopKind::Yoyo).setEase(i % 2 ? Ease::OutBack : Ease::InOutSine);
  }
  runner.step(1 / 60.f);  // every start value read
  for (auto _ : state) {
    runner.step(1 / 60.f);
    benchmark::DoNotOptimize(sink);
  }
  state.counters["tweens"] = runner.activeCount();
}
BENCHMARK(BM_TweenStep500)->Unit(benchmark::kMicrosecond);

}  // namespace
