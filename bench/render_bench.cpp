// Frame costs of the UI and render layer on a busy screen: 300 UI images
// and 40 labels on a canvas over 200 world sprites. Targets: building the
// draw list under 1 ms, a pointer hit test under 0.1 ms, a headless
// 1080x1920 frame (software rasterizer, screenshots only) under 60 ms and
// its screenshot, drawn and written as a PNG, under 50 ms. Also a frame of
// 10,000 objects (logic and draw list) and the screenshots of real scenes.
// Depends on the engine, the app's scenes and Google Benchmark.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/testing/temp_dir.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "platform/native_plugin.h"
#include "tools/monkey/soak.h"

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

// The frame drawn and written as a PNG file, as `--screenshot` does.
void BM_HeadlessScreenshot(benchmark::State& state) {
  BusyScene scene;
  HeadlessRenderer headless(1080, 1920);
  engine::testing::TempDir dir;
  for (auto _ : state) {
    headless.render(scene.engine);
    headless.savePng(dir.path() / "shot.png");
  }
}
BENCHMARK(BM_HeadlessScreenshot)->Unit(benchmark::kMillisecond);

// A screenshot of a scene of the app two seconds in: its background,
// pictures and texts, drawn and written.
void BM_SceneScreenshot(benchmark::State& state, const std::string& name) {
  static monkey::MediaLibraries media;
  setLogEcho(false);
  monkey::EngineSetup setup;
  setup.assetsDir = PLAYROOM_SOURCE_DIR "/assets";
  auto engine = monkey::makeHeadlessEngine(setup);
  plugin::answerConsentScreen(*engine, true);
  if (name != "Start") {
    engine->scenes().loadNow("Start");
    for (int i = 0; i < 10; ++i) engine->frame(1 / 60.f);
  }
  if (!engine->scenes().loadNow(name)) {
    state.SkipWithError("the scene does not load");
    return;
  }
  for (int i = 0; i < 120; ++i) engine->frame(1 / 60.f);
  HeadlessRenderer headless(engine->screenWidth(), engine->screenHeight());
  engine::testing::TempDir dir;
  for (auto _ : state) {
    headless.render(*engine);
    headless.savePng(dir.path() / "shot.png");
  }
}
BENCHMARK_CAPTURE(BM_SceneScreenshot, Start, std::string("Start"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneScreenshot, MenuGame, std::string("MenuGame"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneScreenshot, 03, std::string("03"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneScreenshot, 19, std::string("19"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneScreenshot, 43, std::string("43"))->Unit(benchmark::kMillisecond);

// Turns its object a little every frame: the update of a busy scene's pieces.
class Spin : public Component {
  ENGINE_COMPONENT(Spin, Component)
 public:
  static void describe(TypeBuilder<Spin>&) {}

 protected:
  void update() override {
    Vec3 e = object()->localEuler();
    object()->setLocalEuler({e.x, e.y, e.z + 0.5f});
  }
};
ENGINE_REGISTER_COMPONENT(Spin)

// 10,000 objects: 100 groups of 99 sprites under a group object, every
// tenth sprite turning. One frame is the engine's logic steps and the draw
// list built from the tree.
void BM_Frame10000Objects(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Engine engine{EngineConfig{}};
  World& world = engine.world();
  auto tex = std::make_shared<Texture>(16, 16, Color32{90, 160, 220, 255});
  auto sprite = Sprite::whole(tex, "bench");
  for (int g = 0; g < 100; ++g) {
    Object* group = world.createObject("group");
    group->setLocalPosition(
        {static_cast<float>(g % 10 * 100 - 450), static_cast<float>(g / 10 * 180 - 800), 0});
    for (int i = 0; i < 99; ++i) {
      Object* o = world.createObject("piece", group);
      o->setLocalPosition({static_cast<float>(i % 9 * 10), static_cast<float>(i / 9 * 15), 0});
      o->addComponent<SpriteRenderer>()->sprite = sprite;
      if (i % 10 == 0) o->addComponent<Spin>();
    }
  }
  DrawList list;
  engine.frame(1 / 60.f);
  for (auto _ : state) {
    engine.frame(1 / 60.f);
    buildDrawList(engine, list);
    benchmark::DoNotOptimize(list.size());
  }
}
BENCHMARK(BM_Frame10000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
