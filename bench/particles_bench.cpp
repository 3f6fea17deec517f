// Particle cost: one frame of a 500-particle burst, simulated and put into
// a draw list (the biggest celebration bursts use a few hundred). Target:
// under 2 ms a frame. Depends on the engine and Google Benchmark.
#include <benchmark/benchmark.h>

#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/particles.h"

namespace {

using namespace engine;

constexpr int kBurst = 500;

ParticleSystem* makeBurst(Engine& engine) {
  auto* fx = engine.world().createObject("confetti")->addComponent<ParticleSystem>();
  fx->emissionRate = 0;
  fx->burstTimes = {0};
  fx->burstCounts = {kBurst};
  fx->maxParticles = kBurst;
  fx->shape = ParticleShape::Circle;
  fx->radius = 40;
  fx->startSpeed = {300, 900};
  fx->startSize = {20, 50};
  fx->startRotation = {0, 360};
  fx->angularVelocity = 180;
  fx->gravity = {0, -1200};
  fx->sizeOverLife = {1, 0.3f};
  fx->colorOverLife = {Color{1, 1, 1, 1}, Color{1, 0.8f, 0.2f, 1}, Color{1, 1, 1, 0}};
  return fx;
}

// Live particles that never die, so every iteration steps and draws 500.
void BM_ParticleFrame500(benchmark::State& state) {
  EngineConfig config;
  config.seed = 1;
  Engine engine(config);
  ParticleSystem* fx = makeBurst(engine);
  fx->startLifetime = {1e6f, 1e6f};
  fx->play();
  fx->advance(1 / 60.f);
  DrawList list;
  View view;
  for (auto _ : state) {
    fx->advance(1 / 60.f);
    list.clear();
    DrawContext ctx{list, view};
    fx->draw(ctx);
    benchmark::DoNotOptimize(list.batches().data());
  }
  state.counters["particles"] = static_cast<double>(fx->particles().size());
}
BENCHMARK(BM_ParticleFrame500)->Unit(benchmark::kMicrosecond);

// The burst's own frame: 500 particles born, stepped and drawn.
void BM_ParticleBurstBirth500(benchmark::State& state) {
  EngineConfig config;
  config.seed = 1;
  Engine engine(config);
  ParticleSystem* fx = makeBurst(engine);
  fx->startLifetime = {1, 2};
  DrawList list;
  View view;
  for (auto _ : state) {
    fx->stop();
    fx->clear();
    fx->play();
    fx->advance(1 / 60.f);
    list.clear();
    DrawContext ctx{list, view};
    fx->draw(ctx);
    benchmark::DoNotOptimize(list.batches().data());
  }
}
BENCHMARK(BM_ParticleBurstBirth500)->Unit(benchmark::kMicrosecond);

}  // namespace
