// Rendering: the draw list's mapping, culling and order; headless frames of
// small scenes read back pixel by pixel (images, sprites, depth, overlay,
// sorting order, flips, text); texture uploads and GPU copies; the camera.
#include "engine/render.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "engine/engine.h"
#include "engine/testing/shipped_font.h"
#include "engine/testing/temp_dir.h"
#include "engine/text.h"
#include "engine/ui.h"

namespace engine {
namespace {

constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kYellow{255, 255, 0, 255}, kGrey{40, 40, 40, 255};

std::string name(Color32 c) {
  return fmt::format("({}, {}, {}, {})", c.r, c.g, c.b, c.a);
}

// --- the draw list -------------------------------------------------------------

TEST(RenderDrawListTest, QuadTexelsMapToTopDownUv) {
  DrawList list;
  auto tex = std::make_shared<Texture>(100, 50);
  // Texels 10..30 across and 0..20 up from the bottom.
  list.addQuad(tex, {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}, {10, 0, 20, 20},
               Color::white(), 0);
  ASSERT_EQ(list.size(), 1u);
  const auto& v = list.batches()[0].vertices;
  EXPECT_EQ(v[0].uv, (Vec2{0.1f, 1.f}));   // bottom left: the texture's last row
  EXPECT_EQ(v[2].uv, (Vec2{0.3f, 0.6f}));  // top right
}

TEST(RenderDrawListTest, CullingDropsOnlyWhollyOffscreenBatches) {
  DrawList list;
  list.setCullRect({0, 0, 100, 100});
  auto quadAt = [&](float x, float y) {
    list.addQuad(nullptr, {Vec2{x, y}, Vec2{x + 10, y}, Vec2{x + 10, y + 10}, Vec2{x, y + 10}}, {},
                 Color::white(), 0);
  };
  quadAt(50, 50);   // inside
  quadAt(95, 95);   // straddles the corner
  quadAt(120, 50);  // right of the screen
  quadAt(-30, 50);  // left of it
  quadAt(50, -11);  // below
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list.culled(), 3u);
}

TEST(RenderDrawListTest, SortPutsFartherFirstAndKeepsTiesInOrder) {
  DrawList list;
  std::vector<std::pair<float, float>> added{{10, 0}, {90, 1}, {10, 2}, {200, 3}, {90, 4}, {-5, 5}};
  for (auto [depth, tag] : added)
    list.addQuad(nullptr, {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}, {}, Color{tag, 0, 0, 1},
                 depth);
  list.sortBackToFront();
  std::vector<float> tags;
  for (auto& b : list.batches()) tags.push_back(b.vertices[0].color.r);
  EXPECT_EQ(tags, (std::vector<float>{3, 1, 4, 0, 2, 5}));
}

// A list kept from frame to frame, as the renderers keep theirs: what a
// frame adds is all it shows, a culled or empty batch leaves no trace, and
// a cleared list holds no picture alive.
TEST(RenderDrawListTest, AKeptListShowsOnlyThisFramesBatches) {
  DrawList list;
  list.setCullRect({0, 0, 100, 100});
  auto tex = std::make_shared<Texture>(4, 4);
  std::weak_ptr<Texture> watch = tex;
  auto quad = [&](float x, float tag) {
    list.addQuad(tex, {Vec2{x, 0}, Vec2{x + 1, 0}, Vec2{x + 1, 1}, Vec2{x, 1}}, {},
                 Color{tag, 0, 0, 1}, 0);
  };
  for (int k = 0; k < 5; ++k) quad(10, static_cast<float>(k));
  list.clear();
  quad(500, 9);  // culled into the slot the first frame used
  DrawBatch& open = list.open(tex, 0);
  open.vertices.push_back({{20, 20}, Color::white(), {}});
  list.commit();  // no triangles: dropped
  list.addTriangles(nullptr,
                    std::vector<Vertex>{{{1, 1}, Color{7, 0, 0, 1}, {}},
                                        {{2, 1}, Color{7, 0, 0, 1}, {}},
                                        {{2, 2}, Color{7, 0, 0, 1}, {}}},
                    std::vector<int>{0, 1, 2}, 3);
  quad(30, 8);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.culled(), 1u);
  EXPECT_EQ(list.batches()[0].vertices.size(), 3u);
  EXPECT_EQ(list.batches()[0].vertices[0].color.r, 7);
  EXPECT_EQ(list.batches()[1].vertices.size(), 4u) << "a reused slot starts empty";
  EXPECT_EQ(list.batches()[1].vertices[0].color.r, 8);
  list.sortBackToFront();
  EXPECT_EQ(list.batches()[0].depth, 3) << "only this frame's batches are sorted";
  list.clear();
  tex.reset();
  EXPECT_TRUE(watch.expired()) << "the cleared list still holds the texture";
  EXPECT_TRUE(list.batches().empty());
}

// --- upright pictures in the software renderer ----------------------------------

// A picture that stands upright is copied, not filled as two triangles; the
// copy must show the texels the triangles would (and an upright rectangle
// of plain colour, filled as one, the pixels they would). The same quad is drawn
// both ways (as free triangles, split along the other diagonal, it is not
// taken for a copy) over a grey screen and the frames compared: the two
// rasterizers round corners and texel positions each their own way, so a
// pixel may come one over, never farther.
TEST(RenderUprightCopyTest, ACopyShowsWhatItsTrianglesWould) {
  constexpr int kW = 37, kH = 23, kSide = 400;
  auto tex = std::make_shared<Texture>(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      tex->setPixel(x, y,
                    {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11),
                     static_cast<uint8_t>((x * 13 + y * 5) % 256), static_cast<uint8_t>(255 - x)});
  tex->apply();
  auto opaqueTex = std::make_shared<Texture>(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      opaqueTex->setPixel(x, y,
                          {static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 9), 90, 255});
  opaqueTex->apply();
  struct Case {
    const char* what;
    Rect at;  // screen pixels, origin bottom left
    IntRect texels;
    Color tint;
    bool plain = false;   // no texture: a rectangle of the tint
    bool opaque = false;  // a picture with no translucent texel, which covers what is under it
  } cases[] = {
      {"one texel a pixel, at whole pixels", {100, 100, kW, kH}, {}, Color::white()},
      {"scaled up at a fraction of a pixel", {200.3f, 300.7f, 92.5f, 57.5f}, {}, Color::white()},
      {"scaled down", {50.6f, 40.2f, 20, 12}, {}, Color::white()},
      {"partly off the bottom left", {-30.5f, -10.25f, 111, 69}, {}, Color::white()},
      {"a texel rectangle, tinted", {300, 20, 60, 40}, {5, 3, 20, 10}, Color{1, 0.5f, 0.25f, 0.5f}},
      {"partly off the top right", {360.5f, 370.5f, 74, 46}, {}, Color::white()},
      {"a plain rectangle", {120.4f, 80.6f, 150.2f, 90.7f}, {}, Color{0.9f, 0.3f, 0.1f, 1}, true},
      {"an opaque picture, scaled, partly off the top",
       {40.5f, 350.2f, 150, 90},
       {},
       Color::white(),
       false,
       true},
      {"an opaque picture, faded", {40, 40, 74, 46}, {}, Color{1, 1, 1, 0.5f}, false, true},
      {"a translucent veil over the whole screen",
       {-20, -20, kSide + 40.f, kSide + 40.f},
       {},
       Color{0.1f, 0.6f, 0.9f, 0.4f},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::shared_ptr<Texture> picture = c.plain ? nullptr : c.opaque ? opaqueTex : tex;
    std::array<Vec2, 4> corners{Vec2{c.at.x, c.at.y}, Vec2{c.at.x + c.at.w, c.at.y},
                                Vec2{c.at.x + c.at.w, c.at.y + c.at.h},
                                Vec2{c.at.x, c.at.y + c.at.h}};
    DrawList copied, filled;
    copied.setCullRect({0, 0, kSide, kSide});
    filled.setCullRect({0, 0, kSide, kSide});
    copied.addQuad(picture, corners, c.texels, c.tint, 0);
    const DrawBatch& quad = copied.batches()[0];
    filled.addTriangles(picture, quad.vertices, std::vector<int>{0, 1, 3, 1, 2, 3}, 0);
    HeadlessRenderer a(kSide, kSide), b(kSide, kSide);
    a.draw(copied, Color{0.2f, 0.2f, 0.2f, 1}, kSide, kSide);
    b.draw(filled, Color{0.2f, 0.2f, 0.2f, 1}, kSide, kSide);
    EXPECT_EQ(a.renderer()->copies(), 1u);
    EXPECT_EQ(b.renderer()->copies(), 0u);
    // Every pixel of the copy is in the triangles' frame within a pixel of
    // where it is: at most a texel's shift, at the same colour (SDL blends a
    // triangle through a scratch surface, and rounds a unit or two apart
    // from a copy blended straight onto the target).
    auto alike = [](Color32 p, Color32 q) {
      return std::abs(p.r - q.r) <= 3 && std::abs(p.g - q.g) <= 3 && std::abs(p.b - q.b) <= 3 &&
             std::abs(p.a - q.a) <= 3;
    };
    int astray = 0, inside = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        Color32 p = a.pixel(x, y);
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
          for (int dx = -1; dx <= 1 && !found; ++dx) found = alike(b.pixel(x + dx, y + dy), p);
        if (!found) ++astray;
        if (x + 0.5f > c.at.x && x + 0.5f < c.at.x + c.at.w && y + 0.5f > c.at.y &&
            y + 0.5f < c.at.y + c.at.h)
          ++inside;
      }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(astray, 0) << "of the " << inside << " pixels of the picture";
  }
}

// A picture's texels `texels` (all of it: empty) over the upright rectangle
// `r`, in screen pixels from the bottom left.
void addUpright(DrawList& list, const std::shared_ptr<Texture>& t, Rect r, IntRect texels = {},
                float depth = 0) {
  list.addQuad(
      t, {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x + r.w, r.y + r.h}, Vec2{r.x, r.y + r.h}},
      texels, Color::white(), depth);
}

// A scaled copy that runs off the screen is drawn in pieces that each lie
// on it. Each pixel must show the texel the whole copy puts under it, or
// a neighbour's: an opaque picture of distinct texels, placed at scales
// and overhangs where the pieces' ends fall between texels.
TEST(RenderUprightCopyTest, ACopyRunningOffTheScreenShowsTheTexelUnderEachPixel) {
  constexpr int kW = 16, kH = 12, kSide = 300;
  auto tex = std::make_shared<Texture>(kW, kH);
  auto texelColor = [](int x, int y) {  // y counted from the top
    return Color32{static_cast<uint8_t>(x * 15), static_cast<uint8_t>(y * 20), 200, 255};
  };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) tex->setPixel(x, kH - 1 - y, texelColor(x, y));
  tex->apply();
  struct Case {
    const char* what;
    IntRect at;  // whole screen pixels, origin bottom left
    IntRect texels;
  } cases[] = {
      {"off the left and the bottom, three pixels a texel", {-31, -17, 48, 36}, {}},
      {"off every side, a texel wider than the screen", {-200, -250, 800, 900}, {6, 4, 2, 2}},
      {"one texel over the whole screen and beyond", {-1000, -1000, 2400, 2400}, {3, 3, 1, 1}},
      {"off the left, at a scale of 7.3 pixels a texel", {-50, 20, 117, 88}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const IntRect t = c.texels.empty() ? IntRect{0, 0, kW, kH} : c.texels;
    const Rect r{static_cast<float>(c.at.x), static_cast<float>(c.at.y), static_cast<float>(c.at.w),
                 static_cast<float>(c.at.h)};
    DrawList list;
    addUpright(list, tex, r, c.texels);
    HeadlessRenderer out(kSide, kSide);
    out.draw(list, Color{0, 0, 0, 1}, kSide, kSide);
    ASSERT_EQ(out.renderer()->copies(), 1u);
    // The texel under a pixel, counted in the texel rectangle from its top
    // left (texel rectangles count their rows from the bottom).
    auto texelOf = [&](int px, int py, int& tx, int& ty) {
      tx = t.x + static_cast<int>(std::floor((px + 0.5 - c.at.x) * t.w / c.at.w));
      const int fromTop = (c.at.y + c.at.h) - 1 - py;
      ty = (kH - (t.y + t.h)) + static_cast<int>(std::floor((fromTop + 0.5) * t.h / c.at.h));
    };
    int wrong = 0, shown = 0;
    for (int py = std::max(0, c.at.y); py < std::min(kSide, c.at.y + c.at.h); ++py)
      for (int px = std::max(0, c.at.x); px < std::min(kSide, c.at.x + c.at.w); ++px) {
        ++shown;
        const Color32 got = out.pixel(px, py);
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
          for (int dx = -1; dx <= 1 && !near; ++dx) {
            int tx = 0, ty = 0;
            texelOf(px + dx, py + dy, tx, ty);
            near = got == texelColor(std::clamp(tx, 0, kW - 1), std::clamp(ty, 0, kH - 1));
          }
        if (!near) ++wrong;
      }
    EXPECT_GT(shown, 0);
    EXPECT_EQ(wrong, 0) << "of the " << shown << " pixels on screen";
  }
}

// A copy within a pixel of its picture's own size (a picture rasterized at
// the size it is shown at, its place a fraction of a pixel off) shows every
// texel once, one to a pixel, with no row or column dropped or doubled.
TEST(RenderUprightCopyTest, ACopyWithinAPixelOfItsOwnSizeShowsEveryTexelOnce) {
  constexpr int kW = 37, kH = 23, kSide = 80;
  auto tex = std::make_shared<Texture>(kW, kH);
  auto texelColor = [](int x, int y) {  // y counted from the bottom
    return Color32{static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 10), 90, 255};
  };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) tex->setPixel(x, y, texelColor(x, y));
  tex->apply();
  const Rect cases[] = {
      {10, 10, kW, kH},                      // exactly
      {10.4f, 9.6f, kW - 0.8f, kH + 0.9f},   // a fraction off each way
      {-5.3f, 70.2f, kW + 0.6f, kH - 0.5f},  // running off two sides
  };
  for (const Rect& r : cases) {
    SCOPED_TRACE(::testing::Message() << r.x << "," << r.y << " " << r.w << "x" << r.h);
    DrawList list;
    addUpright(list, tex, r);
    HeadlessRenderer out(kSide, kSide);
    out.draw(list, Color{0, 0, 0, 1}, kSide, kSide);
    // Placed on whole pixels within a pixel of where the rectangle says,
    // every texel on screen shows once.
    auto wrongAt = [&](int x0, int y0, int& shown) {
      int wrong = 0;
      shown = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          if (x0 + x < 0 || y0 + y < 0 || x0 + x >= kSide || y0 + y >= kSide) continue;
          ++shown;
          wrong += out.pixel(x0 + x, y0 + y) != texelColor(x, y);
        }
      return wrong;
    };
    bool found = false;
    int shown = 0;
    for (int dy = -1; dy <= 1 && !found; ++dy)
      for (int dx = -1; dx <= 1 && !found; ++dx) {
        const int x0 = static_cast<int>(std::round(r.x)) + dx;
        const int y0 = static_cast<int>(std::round(r.y)) + dy;
        found = wrongAt(x0, y0, shown) == 0;
        if (found) {
          EXPECT_GT(shown, kW * kH / 4);
          // And nothing of it just outside.
          for (int x = std::max(0, x0 - 1); x <= std::min(kSide - 1, x0 + kW); ++x)
            for (int y : {y0 - 1, y0 + kH}) {
              if (y >= 0 && y < kSide) {
                EXPECT_EQ(out.pixel(x, y), (Color32{0, 0, 0, 255})) << x << "," << y;
              }
            }
        }
      }
    EXPECT_TRUE(found) << "no place within a pixel shows the picture texel for texel";
  }
}

// A software renderer drawing into a window keeps its copies in the
// window's channel order (SDL blends them faster so); what the window
// shows is what a headless frame of the same list shows, channel for
// channel. SDL's dummy video driver gives a window with 0x00RRGGBB pixels
// and no display.
TEST(RenderWindowTest, ASoftwareWindowShowsWhatAHeadlessFrameOfTheSameListShows) {
  constexpr int kW = 64, kH = 48;
  const char* before = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = before ? before : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_NE(sdl, nullptr) << SDL_GetError();
  {
    // Distinct red, green and blue in every texel, opaque and translucent.
    auto picture = [](uint8_t alpha) {
      auto t = std::make_shared<Texture>(8, 6);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
          t->setPixel(x, y,
                      {static_cast<uint8_t>(30 * x), static_cast<uint8_t>(40 * y), 200, alpha});
      t->apply();
      return t;
    };
    auto opaque = picture(255), translucent = picture(128);
    DrawList list;
    addUpright(list, opaque, {4, 4, 8, 6});           // at its own size
    addUpright(list, opaque, {20, 4, 24, 18});        // scaled
    addUpright(list, translucent, {8, 20, 8, 6});     // blended, at its own size
    addUpright(list, translucent, {30, 16, 30, 28});  // blended and scaled, over the opaque one
    Renderer window(sdl);
    window.draw(list, Color{0.1f, 0.5f, 0.9f, 1}, kW, kH);
    std::vector<Color32> shown(kW * kH);
    ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, shown.data(), kW * 4), 0)
        << SDL_GetError();
    HeadlessRenderer headless(kW, kH);
    headless.draw(list, Color{0.1f, 0.5f, 0.9f, 1}, kW, kH);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Color32 a = shown[static_cast<size_t>(kH - 1 - y) * kW + x], b = headless.pixel(x, y);
        const bool near =
            std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
        if (!near && ++wrong <= 5)
          ADD_FAILURE() << "at " << x << "," << y << ": window " << int(a.r) << " " << int(a.g)
                        << " " << int(a.b) << ", headless " << int(b.r) << " " << int(b.g) << " "
                        << int(b.b);
      }
    EXPECT_EQ(wrong, 0);
  }
  SDL_DestroyRenderer(sdl);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (before)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
}

// --- headless frames ------------------------------------------------------------

const char* kSolidSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
<rect width="100" height="100" fill="{}"/></svg>)";

// Red top left, green top right, blue bottom left, white bottom right.
const char* kQuartersSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
<rect x="0" y="0" width="50" height="50" fill="#ff0000"/><rect x="50" y="0" width="50" height="50" fill="#00ff00"/>
<rect x="0" y="50" width="50" height="50" fill="#0000ff"/><rect x="50" y="50" width="50" height="50" fill="#ffffff"/></svg>)";

class RenderSceneTest : public ::testing::Test {
 protected:
  RenderSceneTest() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    dir.write("Sprite/green.svg", fmt::format(fmt::runtime(kSolidSvg), "#00ff00"));
    dir.write("Sprite/quarters.svg", kQuartersSvg);
    testing::copyShippedFont(dir);  // the default font where no system font is looked for
    EngineConfig c;
    c.assetsDir = dir.path();
    engine = std::make_unique<Engine>(c);
    Object* cam = world().createObject("Main Camera");
    cam->setLocalPosition({0, 0, -10});
    cam->addComponent<Camera>()->backgroundColor = Color32{40, 40, 40, 255}.toColor();
  }
  World& world() { return engine->world(); }

  Object* makeCanvas(const std::string& n, CanvasRenderMode mode = CanvasRenderMode::Camera) {
    Object* o = world().createObject(n);
    o->setRectLayout(RectLayout{});
    o->addComponent<Canvas>()->renderMode = mode;
    o->addComponent<CanvasScaler>();
    return o;
  }
  Image* image(Object* parent, Vec2 pos, Vec2 size, Color32 color) {
    Object* o = world().createObject("image", parent);
    o->setRectLayout(RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size});
    auto* img = o->addComponent<Image>();
    img->color = color.toColor();
    return img;
  }
  SpriteRenderer* sprite(Vec3 pos, const char* path = "Sprite/green", Object* parent = nullptr) {
    Object* o = world().createObject("sprite", parent);
    o->setLocalPosition(pos);
    auto* s = o->addComponent<SpriteRenderer>();
    s->sprite = engine->resources().sprite(path);
    EXPECT_NE(s->sprite, nullptr);
    return s;
  }
  // Runs a frame of logic and draws it; screen (0, 0) is the bottom left.
  void render() {
    engine->frame(1 / 60.f);
    headless.render(*engine);
  }
  // A pixel relative to the screen centre.
  Color32 at(int dx, int dy) const { return headless.pixel(540 + dx, 960 + dy); }
  void expectAt(int dx, int dy, Color32 want) const {
    Color32 got = at(dx, dy);
    EXPECT_EQ(got, want) << "at " << dx << ", " << dy << " from the centre: " << name(got)
                         << " instead of " << name(want);
  }

  testing::TempDir dir;
  std::unique_ptr<Engine> engine;
  HeadlessRenderer headless{1080, 1920};
};

// The frame's list of drawables is kept while the tree keeps its shape.
// Each change to the shape, made between two frames, must show in the next
// frame's draw list: the list built then is compared with one built after
// the kept list was thrown away. A change the kept list missed would show
// the frame before it.
TEST_F(RenderSceneTest, EveryChangeToTheTreeShowsInTheNextDrawList) {
  struct Scene {
    Object *canvas, *panel, *left, *right;
    Image* red;
    SpriteRenderer *green, *blue;  // two sprites at the same depth
  };
  using Change = std::function<void(Scene&)>;
  struct Case {
    const char* what;
    Change change;
    Change first = nullptr;  // made a frame before the change
  } cases[] = {
      {"an object deactivated", [](Scene& s) { s.panel->setActive(false); }},
      {"an object activated", [](Scene& s) { s.left->setActive(true); },
       [](Scene& s) { s.left->setActive(false); }},
      {"a component disabled", [](Scene& s) { s.red->setEnabled(false); }},
      {"a component enabled", [](Scene& s) { s.green->setEnabled(true); },
       [](Scene& s) { s.green->setEnabled(false); }},
      {"a canvas disabled", [](Scene& s) { s.canvas->getComponent<Canvas>()->setEnabled(false); }},
      {"a sprite added",
       [this](Scene&) {
         sprite({-200, 200, 0}, "Sprite/quarters");
       }},
      {"a sprite added under an object",
       [this](Scene& s) {
         sprite({0, -100, 0}, "Sprite/quarters", s.right);
       }},
      {"a component added to an object",
       [](Scene& s) { s.left->addComponent<Image>()->color = Color::white(); }},
      {"an object destroyed", [](Scene& s) { s.left->destroy(); }},
      {"a component destroyed", [](Scene& s) { s.green->destroy(); }},
      {"siblings reordered", [](Scene& s) { s.left->setAsLastSibling(); }},
      {"an object moved to another parent", [](Scene& s) { s.left->setParent(s.right); }},
      {"a graphic moved out of its canvas", [](Scene& s) { s.red->object()->setParent(nullptr); }},
      {"roots reordered", [](Scene& s) { s.blue->object()->setAsFirstSibling(); }},
      {"a root kept across loads", [this](Scene& s) { world().keepAcrossLoads(s.blue->object()); }},
  };
  // One batch a line: texture, first corner and colour, depth.
  auto describe = [](const DrawList& list) {
    std::string out;
    for (const DrawBatch& b : list.batches())
      out += fmt::format("{} {} {} {} {}\n", static_cast<const void*>(b.texture.get()),
                         b.vertices[0].position.x, b.vertices[0].position.y, b.vertices[0].color.r,
                         b.depth);
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world().clearScene();
    Scene s;
    s.canvas = makeCanvas("Canvas");
    s.panel = world().createObject("panel", s.canvas);
    s.panel->setRectLayout(RectLayout{});
    s.left = image(s.panel, {-100, 0}, {50, 50}, kBlue)->object();
    s.right = image(s.panel, {100, 0}, {50, 50}, kYellow)->object();
    s.red = image(s.canvas, {0, 300}, {80, 80}, kRed);
    s.green = sprite({0, -300, 0}, "Sprite/green");
    s.blue = sprite({40, -300, 0}, "Sprite/quarters");
    if (c.first) c.first(s);
    render();
    DrawList before;
    buildDrawList(*engine, before);
    c.change(s);
    engine->frame(1 / 60.f);
    DrawList kept, fresh;
    buildDrawList(*engine, kept);
    world().structureChanged();
    buildDrawList(*engine, fresh);
    EXPECT_NE(describe(before), describe(fresh)) << "the change changes nothing drawn";
    EXPECT_EQ(describe(kept), describe(fresh));
  }
}

TEST_F(RenderSceneTest, FrameShowsAnImageAndASprite) {
  Object* canvas = makeCanvas("Canvas");
  image(canvas, {-200, 300}, {200, 200}, kRed);
  sprite({200, -300, 0});
  render();
  expectAt(-200, 300, kRed);
  expectAt(-290, 390, kRed);
  expectAt(-310, 300, kGrey);   // just beside the image
  expectAt(-200, -300, kGrey);  // where it would be upside down
  expectAt(200, -300, kGreen);
  expectAt(245, -345, kGreen);
  expectAt(200, -240, kGrey);  // above the 100x100 sprite
  expectAt(-530, -950, kGrey);

  // The screenshot file holds the same picture (PNG rows run top-down).
  auto png = dir.path() / "shot.png";
  ASSERT_TRUE(headless.savePng(png));
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_EQ(rgba->w, 1080);
  ASSERT_EQ(rgba->h, 1920);
  auto read = [&](int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + (1919 - y) * rgba->pitch + x * 4;
    return Color32{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(read(540 - 200, 960 + 300), kRed);
  EXPECT_EQ(read(540 + 200, 960 - 300), kGreen);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
}

TEST_F(RenderSceneTest, NearerThanTheCanvasIsOverItFartherIsHidden) {
  Object* canvas = makeCanvas("Canvas");  // at z 90
  image(canvas, {0, 0}, {1080, 1920}, kBlue);
  sprite({-300, 0, 0});   // nearer
  sprite({0, 0, 200});    // farther
  sprite({300, 0, -20});  // behind the camera: not drawn at all
  // Below the canvas in the tree, 50 in front of it (world z 40).
  Object* inside = world().createObject("inside", canvas);
  inside->setRectLayout(RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 500}, {10, 10}});
  inside->setLocalPosition({0, 500, -50});
  inside->addComponent<SpriteRenderer>()->sprite = engine->resources().sprite("Sprite/green");
  // An overlay canvas covers even the nearest sprite.
  Object* overlay = makeCanvas("Overlay", CanvasRenderMode::Overlay);
  image(overlay, {-300, -30}, {40, 40}, kYellow);
  render();
  expectAt(-300, 30, kGreen);
  expectAt(0, 0, kBlue);
  expectAt(300, 0, kBlue);
  expectAt(0, 500, kGreen);
  expectAt(-300, -30, kYellow);
}

TEST_F(RenderSceneTest, HigherSortingOrderIsOnTopAtEqualDepth) {
  // The kept canvas comes first in tree order but sorts above the scene's.
  Object* kept = makeCanvas("Kept");
  kept->getComponent<Canvas>()->sortingOrder = 1;
  image(kept, {0, 0}, {200, 200}, kRed);
  world().keepAcrossLoads(kept);
  Object* scene = makeCanvas("Scene");
  image(scene, {0, 0}, {400, 400}, kBlue);
  Object* later = makeCanvas("Later");  // same order as Scene, later in the tree
  image(later, {150, 0}, {100, 100}, kWhite);
  render();
  expectAt(0, 0, kRed);
  expectAt(-150, 0, kBlue);
  expectAt(150, 0, kWhite);
}

TEST_F(RenderSceneTest, SpriteFlipsAndTurnsWithItsObject) {
  struct Case {
    const char* name;
    bool flipX, flipY;
    float turn;
    Color32 topLeft;  // what lands in the top-left quarter on screen
  };
  const Case cases[] = {
      {"plain", false, false, 0, kRed},
      {"flipped across", true, false, 0, kGreen},
      {"flipped upside down", false, true, 0, kBlue},
      {"turned half round", false, false, 180, kWhite},
      {"turned a quarter anticlockwise", false, false, 90, kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteRenderer* s = sprite({0, 0, 0}, "Sprite/quarters");
    s->flipX = c.flipX;
    s->flipY = c.flipY;
    s->object()->setLocalEuler({0, 0, c.turn});
    s->object()->setLocalScale({2, 2, 1});  // 200x200 on screen
    render();
    expectAt(-50, 50, c.topLeft);
    s->object()->destroy();
  }
}

TEST_F(RenderSceneTest, LargeQuadsKeepTheirTextureInPlace) {
  // A big picture drawn big: past the size where SDL's software rasterizer
  // slides the texture across some triangles.
  constexpr int kSide = 1200;
  auto tex = std::make_shared<Texture>(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      tex->setPixel(
          x, y,
          y >= kSide / 2 ? (x < kSide / 2 ? kRed : kGreen) : (x < kSide / 2 ? kBlue : kWhite));
  tex->apply();
  Object* canvas = makeCanvas("Canvas");
  Object* o = world().createObject("picture", canvas);
  o->setRectLayout(RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {kSide, kSide}});
  o->addComponent<RawImage>()->texture = tex;
  render();
  struct Spot {
    int dx, dy;
    Color32 want;
  } spots[] = {{-300, 300, kRed},  {300, 300, kGreen},  {-300, -300, kBlue}, {300, -300, kWhite},
               {500, 100, kGreen}, {100, -500, kWhite}, {-100, -500, kBlue}, {500, -100, kWhite}};
  for (const Spot& p : spots) expectAt(p.dx, p.dy, p.want);
}

TEST_F(RenderSceneTest, TextShowsInTheFrame) {
  Object* canvas = makeCanvas("Canvas");
  Object* o = world().createObject("label", canvas);
  o->setRectLayout(RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 100}});
  auto* t = o->addComponent<Text>();
  t->text = "你好";
  t->fontSize = 80;
  t->color = kYellow.toColor();
  render();
  int yellow = 0, other = 0;
  for (int y = -50; y < 50; ++y)
    for (int x = -200; x < 200; ++x) {
      Color32 p = at(x, y);
      if (p == kYellow)
        ++yellow;
      else if (std::abs(p.r - p.g) > 1 || p.b > 40 || p.r < 40)  // edges blend yellow into grey
        ++other;
    }
  EXPECT_GT(yellow, 1000);
  EXPECT_EQ(other, 0);
  expectAt(-170, 0, kGrey);  // two 80-wide characters leave the sides empty
}

// --- textures on the GPU -----------------------------------------------------------

TEST_F(RenderSceneTest, LiveTextureUploadsWhatWasApplied) {
  Object* canvas = makeCanvas("Canvas");
  auto tex = std::make_shared<Texture>(100, 100, kRed);
  Object* o = world().createObject("paint", canvas);
  o->setRectLayout(RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100}});
  o->addComponent<RawImage>()->texture = tex;
  render();
  expectAt(-25, 25, kRed);
  uint64_t before = headless.renderer()->uploads();

  // Texels 0..50 across, 50..100 up: the top-left quarter.
  tex->setPixels({0, 50, 50, 50}, std::vector<Color32>(2500, kBlue));
  render();
  expectAt(-25, 25, kRed);  // written but not applied: not uploaded
  tex->applyRect({0, 50, 50, 50});
  render();
  expectAt(-25, 25, kBlue);
  expectAt(25, 25, kRed);
  expectAt(-25, -25, kRed);
  EXPECT_EQ(headless.renderer()->uploads(), before + 1);
  render();
  EXPECT_EQ(headless.renderer()->uploads(), before + 1);  // nothing new, nothing sent
}

TEST_F(RenderSceneTest, RawImageShowsItsUvRect) {
  Object* canvas = makeCanvas("Canvas");
  auto tex = std::make_shared<Texture>(2, 2);
  tex->setPixel(0, 0, kRed);    // bottom left
  tex->setPixel(1, 0, kGreen);  // bottom right
  tex->setPixel(0, 1, kBlue);
  tex->setPixel(1, 1, kWhite);
  tex->apply();
  Object* o = world().createObject("paint", canvas);
  o->setRectLayout(RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100}});
  auto* raw = o->addComponent<RawImage>();
  raw->texture = tex;
  raw->uvPosition = {0.5f, 0};
  raw->uvSize = {0.5f, 0.5f};
  render();
  expectAt(0, 0, kGreen);
  expectAt(40, -40, kGreen);
}

TEST_F(RenderSceneTest, EveryRendererSeesEveryUpdate) {
  Object* canvas = makeCanvas("Canvas");
  auto tex = std::make_shared<Texture>(10, 10, kRed);
  Object* o = world().createObject("paint", canvas);
  o->setRectLayout(RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100}});
  o->addComponent<RawImage>()->texture = tex;
  HeadlessRenderer second{1080, 1920};
  render();
  second.render(*engine);
  tex->setPixels({0, 0, 10, 10}, std::vector<Color32>(100, kGreen));
  tex->apply();
  render();  // takes the dirty rectangle first
  second.render(*engine);
  EXPECT_EQ(second.pixel(540, 960), kGreen);
  EXPECT_EQ(headless.pixel(540, 960), kGreen);
}

TEST_F(RenderSceneTest, GpuCopiesGoWithTheirTextureOrRenderer) {
  Object* canvas = makeCanvas("Canvas");
  auto tex = std::make_shared<Texture>(10, 10, kRed);
  Object* o = world().createObject("paint", canvas);
  o->setRectLayout(RectLayout{});
  auto* raw = o->addComponent<RawImage>();
  raw->texture = tex;
  render();
  {
    HeadlessRenderer other{1080, 1920};
    other.render(*engine);
    EXPECT_EQ(other.renderer()->textureCount(), 1u);
  }
  // The renderer that went took only its own copy.
  render();
  expectAt(0, 0, kRed);
  EXPECT_EQ(headless.renderer()->textureCount(), 1u);

  // A texture that goes frees its copy.
  raw->texture.reset();
  render();
  std::weak_ptr<Texture> watch = tex;
  tex.reset();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(headless.renderer()->textureCount(), 0u);

  // A renderer that goes first leaves the texture without a handle.
  auto last = std::make_shared<Texture>(4, 4);
  raw->texture = last;
  engine->frame(1 / 60.f);
  {
    HeadlessRenderer brief{1080, 1920};
    brief.render(*engine);
    EXPECT_NE(last->gpuHandle, nullptr);
  }
  EXPECT_EQ(last->gpuHandle, nullptr);
}

// The window keeps a picture once: a sprite's texels go once its only GPU
// copy is made, and it still draws; editable textures keep theirs, and so
// does a renderer that does not ask for it.
TEST_F(RenderSceneTest, AWindowKeepsASpritesPictureOnlyOnTheGpu) {
  Object* canvas = makeCanvas("Canvas");
  SpriteRenderer* s = sprite({0, 0, 0});
  auto editable = engine->resources().texture("Sprite/quarters");
  ASSERT_NE(editable, nullptr);
  Object* o = world().createObject("paint", canvas);
  o->setRectLayout(RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 0}, {100, 100}});
  o->addComponent<RawImage>()->texture = editable;

  render();  // this renderer keeps texels, as headless ones do
  EXPECT_FALSE(s->sprite->texture()->texelsDropped());

  HeadlessRenderer window{1080, 1920};
  window.renderer()->setDropUploadedTexels(true);
  engine->frame(1 / 60.f);
  window.render(*engine);
  EXPECT_FALSE(s->sprite->texture()->texelsDropped()) << "another renderer holds a copy too";

  headless.renderer()->setDropUploadedTexels(true);
  const std::shared_ptr<Texture> green = engine->resources().sprite("Sprite/green")->texture();
  SpriteRenderer* fresh = sprite({-300, 0, 0}, "Sprite/quarters");
  (void)fresh;
  render();
  const std::shared_ptr<Texture> quarters =
      engine->resources().sprite("Sprite/quarters")->texture();
  EXPECT_TRUE(quarters->texelsDropped()) << "a sprite first uploaded by a renderer that drops";
  EXPECT_EQ(quarters->data(), nullptr);
  EXPECT_EQ(quarters->getPixel(1, 1), Color32{}) << "reads of a dropped picture are transparent";
  EXPECT_FALSE(editable->texelsDropped()) << "an editable texture is read and written";
  EXPECT_NE(at(-300, 0), kGrey) << "the dropped picture still draws from its GPU copy";

  // Writes to a dropped picture change nothing and upload nothing.
  const uint64_t uploads = headless.renderer()->uploads();
  quarters->setPixel(1, 1, kRed);
  quarters->apply();
  render();
  EXPECT_EQ(headless.renderer()->uploads(), uploads);
  EXPECT_EQ(quarters->getPixel(1, 1), Color32{});
  (void)green;
}

// Ahead of a switch, a scene's textures are sent a band of rows at least a
// call, so a large one goes over several; those with a copy here already
// are not sent again, and a picture's texels go only once all of it is
// sent. Whatever is still pending when the texture is drawn goes first.
TEST_F(RenderSceneTest, UploadAheadSendsWhatHasNoCopyYetAFewRowsAtATime) {
  SpriteRenderer* drawn = sprite({0, 0, 0});
  render();
  const auto green = drawn->sprite->texture();
  const auto quarters = engine->resources().sprite("Sprite/quarters")->texture();
  ASSERT_GT(quarters->height(), 2 * Renderer::kUploadBandRows) << "a picture of several bands";
  const int bands =
      (quarters->height() + Renderer::kUploadBandRows - 1) / Renderer::kUploadBandRows;
  const auto blank = std::make_shared<Texture>(64, 64);
  Renderer& r = *headless.renderer();
  r.setDropUploadedTexels(true);
  const std::vector<std::shared_ptr<Texture>> textures{green, quarters, nullptr, blank};
  const uint64_t before = r.uploads();

  int calls = 0;
  while (!r.uploadAhead(textures, std::chrono::nanoseconds(0)) && calls < 100) {
    ++calls;
    if (calls < bands) {
      EXPECT_FALSE(quarters->texelsDropped()) << "part of it is not sent yet, at call " << calls;
      EXPECT_EQ(r.uploads(), before) << "the drawn one is skipped";
    }
  }
  ++calls;
  EXPECT_EQ(calls, bands + 1) << "a band a call, then the small one";
  EXPECT_EQ(r.uploads(), before + 2);
  EXPECT_TRUE(quarters->texelsDropped()) << "sent as a draw would send it";
  EXPECT_TRUE(r.uploadAhead(textures, std::chrono::nanoseconds(0)));
  EXPECT_EQ(r.uploads(), before + 2) << "all have their copy";

  const auto late = std::make_shared<Texture>(32, 32);
  const auto later = std::make_shared<Texture>(32, 32);
  EXPECT_TRUE(r.uploadAhead({late, later}, std::chrono::seconds(10))) << "both fit the budget";
  EXPECT_EQ(r.uploads(), before + 4);

  // Half sent, then drawn: the draw sends the rest first.
  const auto half = std::make_shared<Texture>(8, 3 * Renderer::kUploadBandRows, kRed);
  EXPECT_FALSE(r.uploadAhead({half}, std::chrono::nanoseconds(0)));
  DrawList list;
  list.addQuad(half, {Vec2{0, 0}, Vec2{1080, 0}, Vec2{1080, 1920}, Vec2{0, 1920}}, {},
               Color::white(), 0);
  headless.draw(list, Color{0, 0, 0, 1}, 1080, 1920);
  for (int y : {5, 960, 1915}) EXPECT_EQ(headless.pixel(540, y), kRed) << "at height " << y;
}

// A copy is made in one piece, so one that would not fit what is left of
// the budget waits for a later call, by what the last large one cost; one
// that fits no budget is begun once a few calls in a row have put it off,
// so a load moves on. Making a large copy measures the cost anew.
TEST_F(RenderSceneTest, UploadAheadBeginsNoCopyThatWouldNotFitTheRestOfItsBudget) {
  Renderer& r = *headless.renderer();
  const auto small = std::make_shared<Texture>(16, 16, kRed);
  const auto large = std::make_shared<Texture>(1024, 512, kRed);
  r.setMakingNsPerTexel(1e4);  // 5 s for the large one
  const uint64_t before = r.uploads();
  EXPECT_FALSE(r.uploadAhead({small, large}, std::chrono::seconds(1)));
  EXPECT_EQ(r.uploads(), before + 1) << "the small one only";
  for (int call = 1; call <= Renderer::kMaxPutOffs; ++call) {
    EXPECT_FALSE(r.uploadAhead({small, large}, std::chrono::seconds(1))) << "call " << call;
    EXPECT_EQ(r.uploads(), before + 1) << "put off, call " << call;
  }
  EXPECT_TRUE(r.uploadAhead({small, large}, std::chrono::seconds(1))) << "put off long enough";
  EXPECT_EQ(r.uploads(), before + 2);
  EXPECT_GT(r.makingNsPerTexel(), 0);
  EXPECT_LT(r.makingNsPerTexel(), 1e4) << "measured, not the guess";

  // With what a large copy really costs, both fit a generous budget.
  const auto small2 = std::make_shared<Texture>(16, 16, kRed);
  const auto large2 = std::make_shared<Texture>(1024, 512, kRed);
  EXPECT_TRUE(r.uploadAhead({small2, large2}, std::chrono::seconds(10)));
  EXPECT_EQ(r.uploads(), before + 4);
}

// The warm-up draws before the first frame and leaves nothing of it: the
// target cleared, no GPU copy kept, and the next frame the same as a
// renderer's that never warmed up.
TEST_F(RenderSceneTest, AWarmUpLeavesNoTrace) {
  sprite({0, 0, 0});
  sprite({-300, 0, 0}, "Sprite/quarters");
  engine->frame(1 / 60.f);
  HeadlessRenderer warmed{1080, 1920};
  warmed.renderer()->warmUp();
  EXPECT_EQ(warmed.renderer()->uploads(), 4u) << "it drew one picture of each kind";
  EXPECT_EQ(warmed.renderer()->textureCount(), 0u);
  for (int y = 0; y < 1920; y += 97)
    for (int x = 0; x < 1080; x += 89) ASSERT_EQ(warmed.pixel(x, y), Color32{}) << x << ", " << y;

  headless.render(*engine);
  warmed.render(*engine);
  SDL_Surface* a = headless.surface();
  SDL_Surface* b = warmed.surface();
  ASSERT_EQ(a->h, b->h);
  ASSERT_EQ(a->pitch, b->pitch);
  EXPECT_EQ(std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->pitch) * a->h), 0);
  EXPECT_NE(at(0, 0), kGrey) << "the frame shows the sprite";
}

// --- the camera -------------------------------------------------------------------

TEST_F(RenderSceneTest, CameraMovesAndZoomsTheWorld) {
  Camera* cam = world().find("Main Camera")->getComponent<Camera>();
  cam->object()->setLocalPosition({1000, 500, -10});
  cam->orthographicSize = 480;  // two pixels per unit
  View v = mainView(*engine);
  EXPECT_EQ(worldToScreen(*engine, {1000, 500, 0}), (Vec2{540, 960}));
  EXPECT_EQ(worldToScreen(*engine, {1010, 495, 0}), (Vec2{560, 950}));
  EXPECT_EQ(screenToWorld(*engine, {560, 950}, 3), (Vec3{1010, 495, 3}));
  EXPECT_FLOAT_EQ(v.pixelsPerUnit(), 2);

  sprite({1000, 500, 0});  // 100 units: 200 pixels
  render();
  expectAt(90, 90, kGreen);
  expectAt(110, 0, kGrey);

  cam->setEnabled(false);  // back to the default view
  EXPECT_EQ(worldToScreen(*engine, {0, 0, 0}), (Vec2{540, 960}));
  EXPECT_EQ(backgroundColor(*engine), (Color{0, 0, 0, 1}));
}

TEST_F(RenderSceneTest, ScreenRectOfAPlainObjectIsAPoint) {
  Object* o = world().createObject("plain");
  o->setLocalPosition({100, -50, 0});
  EXPECT_EQ(screenRectOf(*engine, *o), (Rect{640, 910, 0, 0}));
}

}  // namespace
}  // namespace engine
