// Frame costs of the UI and render layer on a busy screen: 300 UI images
// and 40 labels on a canvas over 200 world sprites. Targets: building the
// draw list under 1 ms, a pointer hit test under 0.1 ms, a headless
// 1080x1920 frame (software rasterizer, screenshots only) under 60 ms.
// Depends on the engine and Google Benchmark.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/engine.h"
#include "engine/render.h"
#include "engine/text.h"
#include "engine/ui.h"

namespace {

using namespace engine;

struct BusyScene {
  BusyScene() : engine(config()) {
    World& world = engine.world();
    auto tex = std::make_shared<Texture>(64, 64, Color32{200, 100, 50, 255});
    auto sprite = Sprite::whole(tex, "bench");
    for (int i = 0; i < 200; ++i) {
      Object* o = world.createObject("sprite");
      o->setLocalPosition(
          {static_cast<float>(i % 20 * 50 - 500), static_cast<float>(i / 20 * 150 - 700), 0});
      o->addComponent<SpriteRenderer>()->sprite = sprite;
    }
    Object* canvas = world.createObject("Canvas");
    canvas->setRectLayout(RectLayout{});
    canvas->addComponent<Canvas>();
    canvas->addComponent<CanvasScaler>();
    canvas->addComponent<GraphicRaycaster>();
    for (int i = 0; i < 300; ++i) {
      Object* o = world.createObject("image", canvas);
      RectLayout r;
      r.anchoredPosition = {static_cast<float>(i % 15 * 70 - 490),
                            static_cast<float>(i / 15 * 90 - 900)};
      r.sizeDelta = {60, 80};
      o->setRectLayout(r);
      o->addComponent<Image>()->sprite = i % 2 ? sprite : nullptr;
    }
    for (int i = 0; i < 40; ++i) {
      Object* o = world.createObject("label", canvas);
      RectLayout r;
      r.anchoredPosition = {0, static_cast<float>(i * 45 - 900)};
      r.sizeDelta = {800, 40};
      o->setRectLayout(r);
      o->addComponent<Text>()->text = "第" + std::to_string(i) + "关 Level " + std::to_string(i);
    }
    engine.frame(1 / 60.f);
  }
  static EngineConfig config() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    return {};
  }
  Engine engine;
};

void BM_BuildDrawList(benchmark::State& state) {
  BusyScene scene;
  DrawList list;
  for (auto _ : state) {
    buildDrawList(scene.engine, list);
    benchmark::DoNotOptimize(list.size());
  }
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

void BM_RaycastAll(benchmark::State& state) {
  BusyScene scene;
  UiSystem& ui = scene.engine.service<UiSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(ui.raycastAll({540, 960}).size());
}
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrame(benchmark::State& state) {
  BusyScene scene;
  HeadlessRenderer headless(1080, 1920);
  for (auto _ : state) headless.render(scene.engine);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond);

}  // namespace
