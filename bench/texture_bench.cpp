// Editable textures: writing a 100 x 100 texel rectangle of a 1024 x 1024
// texture and uploading it, against uploading the whole texture each time.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "engine/render.h"
#include "engine/texture.h"

namespace {

using namespace engine;

void writeRect(Texture& t, int step) {
  IntRect r{(step * 37) % 900, (step * 53) % 900, 100, 100};
  std::vector<Color32> block(100 * 100, Color32{static_cast<uint8_t>(step), 40, 200, 255});
  t.setPixels(r, block);
}

void BM_TextureRectWriteAndUpload(benchmark::State& state) {
  HeadlessRenderer headless(64, 64);
  auto tex = std::make_shared<Texture>(1024, 1024, Color32{255, 255, 255, 255});
  headless.renderer()->sync(tex);
  int step = 0;
  for (auto _ : state) {
    writeRect(*tex, ++step);
    tex->applyRect({(step * 37) % 900, (step * 53) % 900, 100, 100});
    benchmark::DoNotOptimize(headless.renderer()->sync(tex));
  }
}
BENCHMARK(BM_TextureRectWriteAndUpload)->Unit(benchmark::kMicrosecond);

void BM_TextureRectWriteAndWholeUpload(benchmark::State& state) {
  HeadlessRenderer headless(64, 64);
  auto tex = std::make_shared<Texture>(1024, 1024, Color32{255, 255, 255, 255});
  headless.renderer()->sync(tex);
  int step = 0;
  for (auto _ : state) {
    writeRect(*tex, ++step);
    tex->apply();  // the plain way: the whole texture goes up every time
    benchmark::DoNotOptimize(headless.renderer()->sync(tex));
  }
}
BENCHMARK(BM_TextureRectWriteAndWholeUpload)->Unit(benchmark::kMicrosecond);

}  // namespace
