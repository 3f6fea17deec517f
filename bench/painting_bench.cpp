// The painting surface: one round stamp of radius 50 on a 1024 x 1024
// cover with its upload through SDL's renderer, a stroke frame of ten such
// stamps, and the coverage check, each beside the plain way of doing it;
// the colouring book's colour stamp and stroke frame beside the clearing
// ones, and the keeping of a coloured page as a PNG file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "games/42/drow_color.h"
#include "painting/drow_line.h"
#include "painting/picture_file.h"

namespace {

using engine::Vec2;

// A drawing game with no rules of its own, so only the surface is measured.
class PaintBenchGame : public DrowLine {
  ENGINE_COMPONENT(PaintBenchGame, DrowLine)
 public:
  using DrowLine::SetTexture;

 protected:
  void update() override { DrowLine::update(); }
  void drag() override {}
  void dragin() override {}
  // Runs of cleared texels are taken whole, as a game with a hook that does
  // the same for every texel does; with `perTexel` the hook is called for
  // each texel, as for the games that keep it.
  void draginRun(int count) override {
    if (perTexel) DrowLine::draginRun(count);
  }
  void win() override {}

 public:
  bool perTexel = false;
};
ENGINE_REGISTER_COMPONENT(PaintBenchGame)

constexpr int kSide = 1024;

// A 1080 x 1920 screen with a 1024 x 1024 opaque cover at its centre, a
// tool to paint with, and a software renderer that holds the GPU copy.
struct Surface {
  Surface() {
    engine::setLogEcho(false);  // the step and coverage lines would go to the terminal
    engine::EngineConfig c;
    c.assetsDir = PLAYROOM_SOURCE_DIR "/assets";
    e = std::make_unique<engine::Engine>(c);
    auto& w = e->world();
    engine::Object* canvas = w.createObject("Canvas");
    canvas->setRectLayout(engine::RectLayout{});
    canvas->addComponent<engine::Canvas>()->renderMode = engine::CanvasRenderMode::Overlay;
    canvas->addComponent<engine::CanvasScaler>();
    engine::Object* cover = w.createObject("cover", canvas);
    engine::RectLayout r;
    r.sizeDelta = {kSide, kSide};
    cover->setRectLayout(r);
    auto* raw = cover->addComponent<engine::RawImage>();
    raw->texture =
        std::make_shared<engine::Texture>(kSide, kSide, engine::Color32{120, 200, 90, 255});
    pen = w.createObject("pen", canvas);
    pen->setRectLayout(engine::RectLayout{});
    game = w.createObject("game")->addComponent<PaintBenchGame>();
    game->uiTex.reset(raw);
    game->pen.reset(pen);
    game->rate = 101;  // never won: every stamp paints
    e->frame(1 / 60.f);
    headless = std::make_unique<engine::HeadlessRenderer>(64, 64);
    headless->renderer()->sync(game->MyTex);
  }
  ~Surface() { engine::setLogEcho(true); }

  // A fresh cover, outside the timed part.
  void reset(benchmark::State& state) {
    state.PauseTiming();
    game->uiTex->texture =
        std::make_shared<engine::Texture>(kSide, kSide, engine::Color32{120, 200, 90, 255});
    game->SetTexture();
    headless->renderer()->sync(game->MyTex);
    state.ResumeTiming();
  }
  // Screen pixel of a picture point (the picture sits at the screen centre).
  static Vec2 at(Vec2 p) { return {540 + p.x, 960 + p.y}; }

  std::unique_ptr<engine::Engine> e;
  std::unique_ptr<engine::HeadlessRenderer> headless;
  engine::Object* pen = nullptr;
  PaintBenchGame* game = nullptr;
};

// Stamp i of an 8 x 8 grid of discs that do not overlap, so every stamp
// clears a whole disc of fresh texels.
Vec2 gridPoint(int i) {
  return {-385.f + 110.f * (i % 8), -385.f + 110.f * ((i / 8) % 8)};
}

void BM_PaintStampAndUpload(benchmark::State& state) {
  Surface s;
  int i = 0;
  for (auto _ : state) {
    if (i > 0 && i % 64 == 0) s.reset(state);
    s.game->CheckPoint(Surface::at(gridPoint(i++)));
    benchmark::DoNotOptimize(s.headless->renderer()->sync(s.game->MyTex));
  }
  state.counters["texels"] = s.game->colorA;
}
BENCHMARK(BM_PaintStampAndUpload)->Unit(benchmark::kMicrosecond);

// The same with the hook called once for every texel cleared.
void BM_PaintStampAndUploadPerTexelHook(benchmark::State& state) {
  Surface s;
  s.game->perTexel = true;
  int i = 0;
  for (auto _ : state) {
    if (i > 0 && i % 64 == 0) s.reset(state);
    s.game->CheckPoint(Surface::at(gridPoint(i++)));
    benchmark::DoNotOptimize(s.headless->renderer()->sync(s.game->MyTex));
  }
}
BENCHMARK(BM_PaintStampAndUploadPerTexelHook)->Unit(benchmark::kMicrosecond);

// The plain way: the whole texture goes up after every stamp.
void BM_PaintStampAndWholeUpload(benchmark::State& state) {
  Surface s;
  int i = 0;
  for (auto _ : state) {
    if (i > 0 && i % 64 == 0) s.reset(state);
    s.game->CheckPoint(Surface::at(gridPoint(i++)));
    s.game->MyTex->apply();
    benchmark::DoNotOptimize(s.headless->renderer()->sync(s.game->MyTex));
  }
}
BENCHMARK(BM_PaintStampAndWholeUpload)->Unit(benchmark::kMicrosecond);

// One frame of a fast stroke: the tool moved 250 pixels, so ten stamps at
// the spacing of 25, the coverage check, and the renderer's one upload of
// what the frame touched. Each frame paints a fresh row.
void BM_PaintStrokeFrame10Stamps(benchmark::State& state) {
  Surface s;
  int row = 0;
  for (auto _ : state) {
    if (row > 0 && row % 9 == 0) s.reset(state);
    float y = -400.f + 100.f * (row++ % 9);
    s.pen->setAnchoredPosition({-300, y});
    s.game->lastPos = s.game->GetPos(s.game->screensetsize);
    s.pen->setAnchoredPosition({-50, y});
    s.game->Drag();
    s.game->getTransparentPercent();
    benchmark::DoNotOptimize(s.headless->renderer()->sync(s.game->MyTex));
  }
  state.counters["stamps"] = s.game->dis;
}
BENCHMARK(BM_PaintStrokeFrame10Stamps)->Unit(benchmark::kMicrosecond);

// The plain way: the same ten stamps, each followed by a whole upload.
void BM_PaintStrokeFrame10StampsWholeUploads(benchmark::State& state) {
  Surface s;
  int row = 0;
  for (auto _ : state) {
    if (row > 0 && row % 9 == 0) s.reset(state);
    float y = -400.f + 100.f * (row++ % 9);
    for (int k = 1; k <= 10; ++k) {
      s.game->CheckPoint(Surface::at({-300.f + 25.f * k, y}));
      s.game->MyTex->apply();
      benchmark::DoNotOptimize(s.headless->renderer()->sync(s.game->MyTex));
    }
    s.game->getTransparentPercent();
  }
}
BENCHMARK(BM_PaintStrokeFrame10StampsWholeUploads)->Unit(benchmark::kMicrosecond);

// The coverage check of a frame: the running count against a recount of
// the whole picture.
void BM_PaintCoverageCheck(benchmark::State& state) {
  Surface s;
  s.game->CheckPoint(Surface::at({0, 0}));
  for (auto _ : state) {
    s.game->getTransparentPercent();
    benchmark::DoNotOptimize(s.game->fate);
  }
}
BENCHMARK(BM_PaintCoverageCheck)->Unit(benchmark::kMicrosecond);

void BM_PaintCoverageRecount(benchmark::State& state) {
  Surface s;
  s.game->CheckPoint(Surface::at({0, 0}));
  for (auto _ : state) {
    const engine::Color32* t = s.game->MyTex->data();
    size_t clear = 0;
    for (size_t i = 0; i < static_cast<size_t>(kSide) * kSide; ++i) clear += t[i].a == 0;
    benchmark::DoNotOptimize(clear);
  }
}
BENCHMARK(BM_PaintCoverageRecount)->Unit(benchmark::kMicrosecond);

// --- the colouring book -------------------------------------------------------------

// The same screen and page for the colouring book: a 1024 x 1024 page of
// paper at the centre, painted red.
struct Book {
  Book() {
    engine::setLogEcho(false);
    engine::EngineConfig c;
    c.assetsDir = PLAYROOM_SOURCE_DIR "/assets";
    e = std::make_unique<engine::Engine>(c);
    auto& w = e->world();
    engine::Object* canvas = w.createObject("Canvas");
    canvas->setRectLayout(engine::RectLayout{});
    canvas->addComponent<engine::Canvas>()->renderMode = engine::CanvasRenderMode::Overlay;
    canvas->addComponent<engine::CanvasScaler>();
    engine::Object* page = w.createObject("page", canvas);
    engine::RectLayout r;
    r.sizeDelta = {kSide, kSide};
    page->setRectLayout(r);
    auto* raw = page->addComponent<engine::RawImage>();
    raw->texture =
        std::make_shared<engine::Texture>(kSide, kSide, engine::Color32{255, 255, 255, 255});
    book = w.createObject("book")->addComponent<DrowColor>();
    book->uiTex.reset(raw);
    e->frame(1 / 60.f);
    book->color = {1, 0.35f, 0.37f, 1};
    headless = std::make_unique<engine::HeadlessRenderer>(64, 64);
    headless->renderer()->sync(book->MyTex);
  }
  ~Book() { engine::setLogEcho(true); }

  std::unique_ptr<engine::Engine> e;
  std::unique_ptr<engine::HeadlessRenderer> headless;
  DrowColor* book = nullptr;
};

// Every stamp paints a whole disc (the colour changes a stamp, so every
// texel is written, as on a fresh page); as BM_PaintStampAndUpload.
void BM_ColourStampAndUpload(benchmark::State& state) {
  Book b;
  int i = 0;
  for (auto _ : state) {
    b.book->color = (i & 1) ? engine::Color{1, 0.35f, 0.37f, 1} : engine::Color{0.2f, 0.5f, 1, 1};
    b.book->CheckPoint(Surface::at(gridPoint(i++)));
    benchmark::DoNotOptimize(b.headless->renderer()->sync(b.book->MyTex));
  }
}
BENCHMARK(BM_ColourStampAndUpload)->Unit(benchmark::kMicrosecond);

// One frame of a fast stroke with a crayon: ten stamps 25 pixels apart and
// the renderer's one upload, as BM_PaintStrokeFrame10Stamps.
void BM_ColourStrokeFrame10Stamps(benchmark::State& state) {
  Book b;
  int row = 0;
  for (auto _ : state) {
    float y = -400.f + 100.f * (row % 9);
    b.book->color =
        (row++ & 1) ? engine::Color{1, 0.35f, 0.37f, 1} : engine::Color{0.2f, 0.5f, 1, 1};
    for (int k = 1; k <= 10; ++k) b.book->CheckPoint(Surface::at({-300.f + 25.f * k, y}));
    benchmark::DoNotOptimize(b.headless->renderer()->sync(b.book->MyTex));
  }
}
BENCHMARK(BM_ColourStrokeFrame10Stamps)->Unit(benchmark::kMicrosecond);

// Keeping a coloured 880 x 880 page (the book's size): the PNG written to a
// temporary file, synced and renamed over the old one.
void BM_ColourPageKept(benchmark::State& state) {
  auto page = std::make_shared<engine::Texture>(880, 880, engine::Color32{255, 255, 255, 255});
  for (int y = 0; y < 880; ++y)
    for (int x = 0; x < 880; ++x)
      if ((x / 40 + y / 60) % 3 == 0) page->setPixel(x, y, {255, 89, 94, 255});
  auto file = std::filesystem::temp_directory_path() / "playroom-bench-page.png";
  for (auto _ : state) benchmark::DoNotOptimize(savePicturePng(*page, file));
  std::filesystem::remove(file);
}
BENCHMARK(BM_ColourPageKept)->Unit(benchmark::kMillisecond);

}  // namespace
