// Sound costs: a frame with 64 sources playing at once through the (dummy)
// mixer, looping, and with one-shots that end and are started again.
// Depends on the engine's audio module and Google Benchmark.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/wav_file.h"

namespace {

using namespace engine;

constexpr int kSources = 64;

struct AudioFixture {
  engine::testing::TempDir dir;
  std::unique_ptr<Engine> engine;
  std::vector<AudioSource*> sources;

  // Sources of a `seconds` long clip, heard (not muted).
  AudioFixture(float seconds, bool loop, bool withEvents) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::testing::writeWav(dir.path() / "Audio/bench/tone.wav", seconds);
    EngineConfig c;
    c.assetsDir = dir.path();
    if (withEvents) c.eventsFile = dir.path() / "events.jsonl";
    engine = std::make_unique<Engine>(c);
    installAudio(*engine, /*muted=*/false);
    engine->world().createObject("listener")->addComponent<AudioListener>();
    for (int i = 0; i < kSources; ++i) {
      auto* s =
          engine->world().createObject("source" + std::to_string(i))->addComponent<AudioSource>();
      s->clip = engine->resources().audio("Audio/bench/tone");
      s->loop = loop;
      s->volume = 0.5f + 0.5f * i / kSources;
      s->play();
      sources.push_back(s);
    }
    engine->frame(1 / 60.f);
  }
};

// The steady case: music-like loops, the step only checks their volumes.
void BM_AudioFrame64Looping(benchmark::State& state) {
  AudioFixture f(1.f, /*loop=*/true, /*withEvents=*/true);
  if (!f.engine->service<AudioSystem>().deviceOpen()) state.SkipWithError("no audio device");
  for (auto _ : state) f.engine->frame(1 / 60.f);
}
BENCHMARK(BM_AudioFrame64Looping)->Unit(benchmark::kMicrosecond);

// Taps: 0.1 s clips, so every few frames each source ends and is played
// again on another channel: about 21 starts and ends a frame. Argument 1
// writes them to an events file (as headless runs do), 0 does not.
void BM_AudioFrame64OneShotsReplayed(benchmark::State& state) {
  AudioFixture f(0.1f, /*loop=*/false, /*withEvents=*/state.range(0) != 0);
  if (!f.engine->service<AudioSystem>().deviceOpen()) state.SkipWithError("no audio device");
  for (auto _ : state) {
    f.engine->frame(1 / 60.f);
    for (AudioSource* s : f.sources)
      if (!s->isPlaying()) s->play();
  }
}
BENCHMARK(BM_AudioFrame64OneShotsReplayed)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
