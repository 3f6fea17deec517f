// World sprites, building the frame's draw list from the scene tree, and
// the SDL back ends (window renderer and headless software renderer).
// Depends on render.h, ui, camera, engine, the log, SDL2 and SDL2_image.
#include "engine/render.h"

#include <SDL.h>
#include <fcntl.h>
#ifdef PLAYROOM_NO_LIBPNG
#include <SDL_image.h>
#else
#include <png.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer)

// --- sprites -----------------------------------------------------------------

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
  t.field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("flipX", &SpriteRenderer::flipX)
      .field("flipY", &SpriteRenderer::flipY);
}

void SpriteRenderer::draw(DrawContext& ctx) {
  if (!sprite || color.a <= 0) return;
  Vec2 half = sprite->nativeSize() * 0.5f;
  // Flipping mirrors the quad's corners, so the texture runs the other way.
  float x = flipX ? -half.x : half.x, y = flipY ? -half.y : half.y;
  Mat4 world = object()->worldMatrix();
  ctx.list.addQuad(sprite->texture(),
                   {ctx.project(world, {-x, -y, 0}), ctx.project(world, {x, -y, 0}),
                    ctx.project(world, {x, y, 0}), ctx.project(world, {-x, y, 0})},
                   sprite->texels(), color, ctx.depth);
}

// --- the draw list -----------------------------------------------------------

namespace {

// What the walk knows about the canvas it is inside.
struct CanvasState {
  Canvas* canvas;
  bool drawsGraphics;  // the canvas component is enabled
  bool overlay;
  float depth;
  int sortingOrder;
};

// The drawables of the tree in tree order, each with the canvas it is
// under, kept while the tree's shape stays the same
// (World::structureVersion): a steady frame draws from this list instead of
// walking every object and asking each of its components what it is.
class DrawOrder {
 public:
  explicit DrawOrder(Engine&) {}

  struct Entry {
    const Object* object;
    Drawable* drawable;
    int canvas;  // index into canvases, or -1 outside every canvas
    bool graphic;
  };
  std::vector<Canvas*> canvases;
  std::vector<Entry> entries;
  std::vector<CanvasState> states;  // the canvases as they are this frame

  void update(const World& world) {
    if (version_ == world.structureVersion()) return;
    canvases.clear();
    entries.clear();
    for (Object* root : world.allRoots()) visit(*root, -1);
    version_ = world.structureVersion();
  }

 private:
  // Skips inactive objects, destroyed and disabled components, and
  // graphics outside any canvas.
  void visit(const Object& o, int canvas) {
    if (!o.activeSelf() || o.destroyed()) return;
    if (canvas < 0)
      if (Canvas* c = o.getComponent<Canvas>()) {
        canvas = static_cast<int>(canvases.size());
        canvases.push_back(c);
      }
    for (auto& comp : o.components()) {
      if (comp->destroyed() || !comp->enabled()) continue;
      auto* drawable = dynamic_cast<Drawable*>(comp.get());
      if (!drawable) continue;
      bool graphic = dynamic_cast<Graphic*>(comp.get()) != nullptr;
      if (graphic && canvas < 0) continue;
      entries.push_back({&o, drawable, canvas, graphic});
    }
    for (auto& child : o.children()) visit(*child, canvas);
  }

  uint64_t version_ = ~uint64_t{0};
};

class ListBuilder {
 public:
  ListBuilder(Engine& engine, DrawList& out)
      : out_(out),
        main_(mainView(engine)),
        screen_(screenView(engine.screenWidth(), engine.screenHeight())),
        // Sorting orders other than 0 need their own lists, joined in order
        // before the depth sort; the common case writes straight to `out`.
        grouped_(engine.service<UiSystem>().anySortingOrder()) {}

  void draw(DrawOrder& order) {
    order.states.clear();
    for (Canvas* c : order.canvases)
      order.states.push_back({c, c->enabled(), c->overlay(), c->drawDepth(), c->sortingOrder});
    for (const DrawOrder::Entry& e : order.entries) {
      const CanvasState* inside = e.canvas >= 0 ? &order.states[e.canvas] : nullptr;
      int sorting = inside ? inside->sortingOrder : 0;
      if (e.graphic) {
        if (!inside->drawsGraphics) continue;  // a graphic needs a live canvas
        DrawContext ctx{listFor(sorting), inside->overlay ? screen_ : main_, inside->depth};
        e.drawable->draw(ctx);
      } else if (inside && inside->overlay) {
        DrawContext ctx{listFor(sorting), screen_, kOverlayDepth};
        e.drawable->draw(ctx);
      } else {
        float z = e.object->worldPosition().z;
        if (z < main_.cameraPosition.z) continue;  // behind the camera
        DrawContext ctx{listFor(sorting), main_, z};
        e.drawable->draw(ctx);
      }
    }
  }

  void finish() {
    // Joined lowest sortingOrder first, so at equal depths higher ones
    // land later and the stable depth order puts them on top.
    for (auto& [order, list] : groups_)
      for (const DrawBatch& b : list.batches())
        out_.addTriangles(b.texture, b.vertices, b.indices, b.depth);
    out_.sortBackToFront();
  }

 private:
  DrawList& listFor(int order) { return grouped_ ? groups_[order] : out_; }

  DrawList& out_;
  View main_, screen_;
  bool grouped_;
  std::map<int, DrawList> groups_;  // not culled; `out` culls as they are joined
};

}  // namespace

void buildDrawList(Engine& engine, DrawList& list) {
  list.clear();
  list.setCullRect(
      {0, 0, static_cast<float>(engine.screenWidth()), static_cast<float>(engine.screenHeight())});
  DrawOrder& order = engine.service<DrawOrder>();
  order.update(engine.world());
  ListBuilder builder(engine, list);
  builder.draw(order);
  builder.finish();
}

Rect screenRectOf(Engine& engine, const Object& o) {
  View view = viewOf(engine, o);
  if (!o.isRect()) {
    Vec2 p = view.worldToScreen(o.worldPosition());
    return {p.x, p.y, 0, 0};
  }
  Rect r = o.localRect();
  Mat4 m = o.worldMatrix();
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vec2 c : {r.min(), Vec2{r.x + r.w, r.y}, r.max(), Vec2{r.x, r.y + r.h}}) {
    Vec2 s = view.worldToScreen(m.transformPoint({c.x, c.y, 0}));
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// --- the SDL back end ------------------------------------------------------------

// A texture's copies on the renderers that drew it; the texture's gpuHandle
// points here. A dirty rectangle taken from the texture is handed to every
// copy, so each renderer uploads it once, whenever it next draws.
struct Renderer::Slot {
  struct Copy {
    Renderer* owner;
    SDL_Texture* texture;
    std::optional<IntRect> pending;
    bool opaque = false;  // every texel sent so far opaque (kept by software renderers only)
  };
  Texture* source;
  std::vector<Copy> copies;

  // The copy `owner` made, or null.
  Copy* copyOf(const Renderer* owner) {
    auto it =
        std::find_if(copies.begin(), copies.end(), [&](const Copy& c) { return c.owner == owner; });
    return it == copies.end() ? nullptr : &*it;
  }

  // Texture::gpuRelease: the texture is going (or changing size).
  static void release(void* handle) {
    auto* slot = static_cast<Slot*>(handle);
    for (auto& c : slot->copies) {
      SDL_DestroyTexture(c.texture);
      c.owner->slots_.erase(slot);
    }
    delete slot;
  }
};

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  software_ =
      renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  copyFormat_ = SDL_PIXELFORMAT_RGBA32;
  SDL_Window* window = renderer ? SDL_RenderGetWindow(renderer) : nullptr;
  if (software_ && window) {
    const Uint32 target = SDL_GetWindowPixelFormat(window);
    if (target == SDL_PIXELFORMAT_RGB888 || target == SDL_PIXELFORMAT_ARGB8888)
      copyFormat_ = SDL_PIXELFORMAT_ARGB8888;
  }
}

Renderer::~Renderer() {
  auto slots = slots_;
  for (Slot* s : slots) forget(s);
}

void Renderer::forget(Slot* slot) {
  auto& copies = slot->copies;
  for (auto it = copies.begin(); it != copies.end(); ++it)
    if (it->owner == this) {
      SDL_DestroyTexture(it->texture);
      copies.erase(it);
      break;
    }
  slots_.erase(slot);
  if (copies.empty()) {
    slot->source->gpuHandle = nullptr;
    slot->source->gpuRelease = nullptr;
    delete slot;
  }
}

namespace {

// Whether every texel of the rectangle is opaque: a software renderer
// copies such a picture without blending it, with the same result.
bool opaqueTexels(const Texture& t, IntRect r) {
  const Color32* texels = t.data();
  if (!texels) return false;
  r = r.clipped(t.width(), t.height());
  for (int y = 0; y < r.h; ++y) {
    // Texel rows count bottom-up, memory rows top-down.
    const Color32* row = texels + static_cast<size_t>(t.height() - 1 - (r.y + y)) * t.width() + r.x;
    for (int x = 0; x < r.w; ++x)
      if (row[x].a != 255) return false;
  }
  return true;
}

}  // namespace

bool Renderer::opaqueHere(const Texture& t) const {
  auto* slot = static_cast<Slot*>(t.gpuHandle);
  const Slot::Copy* mine = slot ? slot->copyOf(this) : nullptr;
  return mine && mine->opaque;
}

SDL_Texture* Renderer::prepare(const std::shared_ptr<Texture>& t,
                               std::chrono::steady_clock::time_point until) {
  auto* slot = static_cast<Slot*>(t->gpuHandle);
  if (!slot) {
    slot = new Slot{t.get(), {}};
    t->gpuHandle = slot;
    t->gpuRelease = &Slot::release;
  }
  if (auto dirty = t->takeDirty())
    for (auto& c : slot->copies) c.pending = c.pending ? c.pending->united(*dirty) : *dirty;
  int w = t->width(), h = t->height();
  Slot::Copy* mine = slot->copyOf(this);
  if (!mine) {
    const auto making = std::chrono::steady_clock::now();
    SDL_Texture* tex = SDL_CreateTexture(renderer_, copyFormat_, SDL_TEXTUREACCESS_STATIC, w, h);
    if (tex && w * h >= kTimedMakingTexels)
      makingNsPerTexel_ =
          std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - making)
              .count() /
          (double(w) * h);
    if (!tex) {
      logErrorOnce("cannot make a GPU texture for {} ({}x{}): {}",
                   t->path().empty() ? "a texture" : logQuoted(t->path()), w, h, SDL_GetError());
      if (slot->copies.empty()) {
        t->gpuHandle = nullptr;
        t->gpuRelease = nullptr;
        delete slot;
      }
      return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // SDL's software renderer fills triangles with the nearest texel; its
    // copies of upright pictures (see uprightCopy) take the same.
    SDL_SetTextureScaleMode(tex, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (t->texelsDropped())
      logErrorOnce("{} was dropped after its upload and cannot be drawn by a second renderer",
                   t->path().empty() ? "a texture" : logQuoted(t->path()));
    // The whole texture is sent below, as a pending rectangle: opaque until
    // a translucent texel is sent.
    slot->copies.push_back({this, tex, IntRect{0, 0, w, h}, software_});
    slots_.insert(slot);
    mine = &slot->copies.back();
  }
  if (mine->pending && t->texelsDropped()) mine->pending.reset();
  if (mine->pending) {
    IntRect r = mine->pending->clipped(w, h);
    mine->pending.reset();
    // A band of rows at a time while there is time: a large picture sent
    // ahead of its scene is spread over frames (what is left stays pending,
    // and goes before the texture is drawn).
    const bool banded = until != std::chrono::steady_clock::time_point::max();
    while (!r.empty()) {
      IntRect band = r;
      if (banded)
        band = {r.x, r.y + std::max(0, r.h - kUploadBandRows), r.w, std::min(r.h, kUploadBandRows)};
      // Texel rows count bottom-up, memory rows (and SDL's) top-down.
      SDL_Rect area{band.x, h - (band.y + band.h), band.w, band.h};
      const Color32* rows = t->data() + static_cast<size_t>(area.y) * w + area.x;
      if (copyFormat_ == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(mine->texture, &area, rows, w * 4);
      } else {
        converted_.resize(static_cast<size_t>(area.w) * area.h);
        SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_RGBA32, rows, w * 4, copyFormat_,
                          converted_.data(), area.w * 4);
        SDL_UpdateTexture(mine->texture, &area, converted_.data(), area.w * 4);
      }
      mine->opaque = mine->opaque && opaqueTexels(*t, band);
      r.h -= band.h;
      if (!r.empty() && std::chrono::steady_clock::now() >= until) {
        mine->pending = r;
        return mine->texture;
      }
    }
    ++uploads_;
    // The GPU copy is now the picture: ours would only be a second one.
    if (dropUploaded_ && t->mayDropTexels() && slot->copies.size() == 1) t->dropTexels();
  }
  return mine->texture;
}

bool Renderer::uploadAhead(const std::vector<std::shared_ptr<Texture>>& textures,
                           std::chrono::nanoseconds budget) {
  const auto start = std::chrono::steady_clock::now();
  bool sent = false;
  for (const auto& t : textures) {
    if (!t) continue;
    auto mine = [&]() -> const Slot::Copy* {
      auto* slot = static_cast<Slot*>(t->gpuHandle);
      return slot ? slot->copyOf(this) : nullptr;
    };
    const Slot::Copy* copy = mine();
    if (copy && !copy->pending) continue;  // sent already
    const auto making = std::chrono::nanoseconds(
        copy ? 0 : static_cast<long long>(makingNsPerTexel_ * t->width() * t->height()));
    if (std::chrono::steady_clock::now() - start + making >= budget) {
      if (sent) return false;
      // A copy to make that fits no time left: a later call may have more,
      // but the copy waits for it a few calls at most.
      if (making.count() > 0 && putOffs_ < kMaxPutOffs) {
        ++putOffs_;
        return false;
      }
    }
    putOffs_ = 0;
    // One that cannot have a copy is logged, and tried at its draw again.
    prepare(t, start + budget);
    sent = true;
    if (const Slot::Copy* c = mine(); c && c->pending) return false;  // the rest next time
  }
  return true;
}

void Renderer::warmUp() {
  // Sides of 2 and 3 texels: each power of two or not, as a driver tells
  // textures apart when it builds their shaders.
  std::vector<std::shared_ptr<Texture>> textures;
  DrawList list;
  float x = 0;
  for (int w : {2, 3})
    for (int h : {2, 3}) {
      textures.push_back(std::make_shared<Texture>(w, h, Color32{255, 255, 255, 128}));
      list.addQuad(textures.back(), {Vec2{x, 0}, Vec2{x + 2, 0}, Vec2{x + 2, 2}, Vec2{x, 2}}, {},
                   Color{1, 1, 1, 0.5f}, 0);
      x += 2;
    }
  list.addQuad(nullptr, {Vec2{0, 4}, Vec2{2, 4}, Vec2{2, 6}, Vec2{0, 6}}, {}, Color{1, 1, 1, 0.5f},
               0);
  draw(list, Color{0, 0, 0, 0}, 8, 8);
  SDL_RenderFlush(renderer_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_RenderFlush(renderer_);
}

namespace {

bool near(float a, float b) {
  return std::fabs(a - b) < 1e-3f;
}

struct UprightCopy {
  SDL_Rect from;
  SDL_FRect to;     // on whole pixels, as the rasterizer would fill it
  SDL_FRect exact;  // where the corners are
};

// A stretch of a copy along one axis: texels [texel, texel + texels) shown
// on pixels [pixel, pixel + pixels).
struct Span {
  int texel, texels, pixel, pixels;
};

// The spans of a copy of texels [a, a + n) onto pixels [p, p + m) that lie
// on pixels [0, size): the whole texels that do, stretched as in the whole
// copy, and at each end the texel cut by the edge, on the pixels it keeps.
// A pixel lands within one of where the whole copy puts it.
std::vector<Span> spansOnScreen(int a, int n, int p, int m, int size) {
  const int v0 = std::max(p, 0), v1 = std::min(p + m, size);
  if (v1 <= v0 || n <= 0) return {};
  if (p >= 0 && p + m <= size) return {{a, n, p, m}};
  const double perTexel = static_cast<double>(m) / n;
  // Where texel t starts, as the whole copy would put it.
  auto start = [&](int t) { return p + static_cast<int>(std::lround((t - a) * perTexel)); };
  // The first texel that starts on screen.
  int s0 = std::clamp(a + static_cast<int>(std::ceil((v0 - p) / perTexel)), a, a + n);
  while (s0 > a && start(s0 - 1) >= v0) --s0;
  while (s0 < a + n && start(s0) < v0) ++s0;
  if (s0 >= a + n || start(s0) >= v1) {  // one texel under all the pixels on screen
    return {{std::clamp(s0 - 1, a, a + n - 1), 1, v0, v1 - v0}};
  }
  // The last texel edge on screen (the copy's end counts as one).
  int s1 = s0;
  while (s1 < a + n && start(s1 + 1) <= v1) ++s1;
  std::vector<Span> spans;
  if (start(s0) > v0) spans.push_back({s0 - 1, 1, v0, start(s0) - v0});  // cut by the edge
  if (s1 > s0) spans.push_back({s0, s1 - s0, start(s0), start(s1) - start(s0)});
  if (start(s1) < v1 && s1 < a + n) spans.push_back({s1, 1, start(s1), v1 - start(s1)});
  return spans;
}

// A quad of DrawList::addQuad that stands upright, unflipped and evenly
// tinted: the texel rectangle it shows and the pixels it covers (for a
// quad of plain colour, only those). SDL's software renderer copies such a
// picture row by row, several times faster than it fills the quad's two
// triangles, and takes the same texel for each pixel.
std::optional<UprightCopy> uprightCopy(const DrawBatch& b, float sx, float sy, int screenHeight) {
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  if (b.vertices.size() != 4 || !std::equal(b.indices.begin(), b.indices.end(), kQuad, kQuad + 6))
    return std::nullopt;
  const Vertex &bl = b.vertices[0], &br = b.vertices[1], &tr = b.vertices[2], &tl = b.vertices[3];
  Color32 c = Color32::from(bl.color);
  for (const Vertex* v : {&br, &tr, &tl}) {
    Color32 o = Color32::from(v->color);
    if (o.r != c.r || o.g != c.g || o.b != c.b || o.a != c.a) return std::nullopt;
  }
  // Corners bottom-left, bottom-right, top-right, top-left, y up.
  if (!near(bl.position.y, br.position.y) || !near(tl.position.y, tr.position.y) ||
      !near(bl.position.x, tl.position.x) || !near(br.position.x, tr.position.x) ||
      br.position.x <= bl.position.x || tl.position.y <= bl.position.y)
    return std::nullopt;
  // The rasterizer takes the corners to whole pixels, towards zero, and
  // fills the pixels between them; the copy covers the same.
  float x0 = std::trunc(bl.position.x * sx), x1 = std::trunc(br.position.x * sx);
  float y0 = std::trunc((screenHeight - tl.position.y) * sy);
  float y1 = std::trunc((screenHeight - bl.position.y) * sy);
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  UprightCopy copy;
  copy.to = {x0, y0, x1 - x0, y1 - y0};
  copy.exact = {bl.position.x * sx, (screenHeight - tl.position.y) * sy,
                (br.position.x - bl.position.x) * sx, (tl.position.y - bl.position.y) * sy};
  if (!b.texture) return copy;  // a plain colour: a rectangle to fill
  // The texture runs left to right and top to bottom, from whole texels.
  float tw = static_cast<float>(b.texture->width()), th = static_cast<float>(b.texture->height());
  float u0 = bl.uv.x * tw, u1 = br.uv.x * tw, v0 = tl.uv.y * th, v1 = bl.uv.y * th;
  if (!near(bl.uv.x, tl.uv.x) || !near(br.uv.x, tr.uv.x) || !near(bl.uv.y, br.uv.y) ||
      !near(tl.uv.y, tr.uv.y) || u1 <= u0 || v1 <= v0)
    return std::nullopt;
  for (float t : {u0, u1, v0, v1})
    if (!near(t, std::round(t))) return std::nullopt;
  copy.from = {static_cast<int>(std::round(u0)), static_cast<int>(std::round(v0)),
               static_cast<int>(std::round(u1 - u0)), static_cast<int>(std::round(v1 - v0))};
  return copy;
}

}  // namespace

void Renderer::copyOnScreen(SDL_Texture* texture, const SDL_Rect& from, const SDL_FRect& to,
                            const SDL_FRect& exact, int outW, int outH) {
  // Within a pixel of the picture's own size (a picture rasterized at the
  // size it is shown at, its position or size a fraction off), it is
  // copied at its own size, on whole pixels: SDL's software renderer copies
  // a picture unscaled several times faster than a scaled one.
  if (std::fabs(exact.w - static_cast<float>(from.w)) <= 1 &&
      std::fabs(exact.h - static_cast<float>(from.h)) <= 1) {
    const SDL_FRect own{std::round(exact.x + (exact.w - static_cast<float>(from.w)) / 2),
                        std::round(exact.y + (exact.h - static_cast<float>(from.h)) / 2),
                        static_cast<float>(from.w), static_cast<float>(from.h)};
    SDL_RenderCopyF(renderer_, texture, &from, &own);
    return;
  }
  const SDL_Rect px{static_cast<int>(to.x), static_cast<int>(to.y), static_cast<int>(to.w),
                    static_cast<int>(to.h)};
  // A copy that runs off the target and is scaled would be stretched whole
  // into a scratch surface first by SDL's software renderer (a background
  // larger than the screen, every frame); its pieces on the target are not.
  if (px.w == from.w && px.h == from.h) {
    SDL_RenderCopyF(renderer_, texture, &from, &to);
    return;
  }
  for (const Span& x : spansOnScreen(from.x, from.w, px.x, px.w, outW))
    for (const Span& y : spansOnScreen(from.y, from.h, px.y, px.h, outH)) {
      if (x.pixels <= 0 || y.pixels <= 0) continue;
      const SDL_Rect part{x.texel, y.texel, x.texels, y.texels};
      const SDL_FRect onto{static_cast<float>(x.pixel), static_cast<float>(y.pixel),
                           static_cast<float>(x.pixels), static_cast<float>(y.pixels)};
      SDL_RenderCopyF(renderer_, texture, &part, &onto);
    }
}

void Renderer::draw(const DrawList& list, Color background, int screenWidth, int screenHeight) {
  if (!renderer_) return;
  Color32 bg = Color32::from(background);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  int outW = screenWidth, outH = screenHeight;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  float sx = outW / static_cast<float>(std::max(screenWidth, 1));
  float sy = outH / static_cast<float>(std::max(screenHeight, 1));

  // Uploads first, so no upload lands between two queued draws.
  const auto& batches = list.batches();
  std::vector<SDL_Texture*> gpu(batches.size(), nullptr);
  for (size_t i = 0; i < batches.size(); ++i)
    if (batches[i].texture)
      gpu[i] = i > 0 && batches[i].texture == batches[i - 1].texture ? gpu[i - 1]
                                                                     : prepare(batches[i].texture);

  // Neighbouring batches on the same texture go out as one call.
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  SDL_Texture* current = nullptr;
  auto flush = [&] {
    if (!indices.empty())
      SDL_RenderGeometry(renderer_, current, verts.data(), static_cast<int>(verts.size()),
                         indices.data(), static_cast<int>(indices.size()));
    verts.clear();
    indices.clear();
  };
  for (size_t i = 0; i < batches.size(); ++i) {
    const DrawBatch& b = batches[i];
    if (b.texture && !gpu[i]) continue;  // could not be uploaded (logged)
    if (gpu[i] != current) {
      flush();
      current = gpu[i];
    }
    if (software_) {
      if (auto copy = uprightCopy(b, sx, sy, screenHeight)) {
        flush();
        Color32 c = Color32::from(b.vertices[0].color);
        if (b.texture) {
          // An opaque picture at full strength covers what is under it.
          const bool cover = c.a == 255 && opaqueHere(*b.texture);
          if (cover) SDL_SetTextureBlendMode(gpu[i], SDL_BLENDMODE_NONE);
          SDL_SetTextureColorMod(gpu[i], c.r, c.g, c.b);
          SDL_SetTextureAlphaMod(gpu[i], c.a);
          copyOnScreen(gpu[i], copy->from, copy->to, copy->exact, outW, outH);
          SDL_SetTextureColorMod(gpu[i], 255, 255, 255);
          SDL_SetTextureAlphaMod(gpu[i], 255);
          if (cover) SDL_SetTextureBlendMode(gpu[i], SDL_BLENDMODE_BLEND);
        } else {
          // Blended straight into the target: a translucent triangle goes
          // through a scratch surface the size of its bounds, allocated and
          // cleared for each triangle (a whole-screen veil, every frame).
          SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
          SDL_RenderFillRectF(renderer_, &copy->to);
        }
        ++copies_;
        continue;
      }
    }
    int base = static_cast<int>(verts.size());
    for (const Vertex& v : b.vertices) {
      Color32 c = Color32::from(v.color);
      verts.push_back({{v.position.x * sx, (screenHeight - v.position.y) * sy},
                       {c.r, c.g, c.b, c.a},
                       {v.uv.x, v.uv.y}});
    }
    if (software_ && b.texture)
      for (size_t k = 0; k + 2 < b.indices.size(); k += 3)
        addSoftwareTriangle(verts, indices, base + b.indices[k], base + b.indices[k + 1],
                            base + b.indices[k + 2]);
    else
      for (int k : b.indices) indices.push_back(base + k);
  }
  flush();
}

namespace {

// SDL's software rasterizer maps textures wrongly on some triangles more
// than about 1000 pixels long (whole texture widths off); below 512 it is
// exact to a texel. The texture is affine across a triangle, so halving the
// edges loses nothing.
constexpr float kSoftwareMaxEdge = 512;

SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
  auto avg = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
  return {{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
          {avg(a.color.r, b.color.r), avg(a.color.g, b.color.g), avg(a.color.b, b.color.b),
           avg(a.color.a, b.color.a)},
          {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

float edge(const SDL_Vertex& a, const SDL_Vertex& b) {
  return std::max(std::fabs(a.position.x - b.position.x), std::fabs(a.position.y - b.position.y));
}

}  // namespace

void Renderer::addSoftwareTriangle(std::vector<SDL_Vertex>& verts, std::vector<int>& indices, int a,
                                   int b, int c) {
  if (std::max({edge(verts[a], verts[b]), edge(verts[b], verts[c]), edge(verts[c], verts[a])}) <=
      kSoftwareMaxEdge) {
    indices.insert(indices.end(), {a, b, c});
    return;
  }
  int ab = static_cast<int>(verts.size());
  SDL_Vertex mab = midpoint(verts[a], verts[b]), mbc = midpoint(verts[b], verts[c]),
             mca = midpoint(verts[c], verts[a]);
  verts.push_back(mab);
  verts.push_back(mbc);
  verts.push_back(mca);
  int bc = ab + 1, ca = ab + 2;
  addSoftwareTriangle(verts, indices, a, ab, ca);
  addSoftwareTriangle(verts, indices, ab, b, bc);
  addSoftwareTriangle(verts, indices, ca, bc, c);
  addSoftwareTriangle(verts, indices, ab, bc, ca);
}

void Renderer::render(Engine& engine) {
  buildDrawList(engine, scratch_);
  draw(scratch_, backgroundColor(engine), engine.screenWidth(), engine.screenHeight());
}

// --- headless ----------------------------------------------------------------------

HeadlessRenderer::HeadlessRenderer(int width, int height) {
  resize(width, height);
}

HeadlessRenderer::~HeadlessRenderer() {
  renderer_.reset();  // its textures belong to sdl_
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessRenderer::resize(int width, int height) {
  renderer_.reset();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (surface_) SDL_FreeSurface(surface_);
  sdl_ = nullptr;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                            SDL_PIXELFORMAT_RGBA32);
  if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdl_)
    logError("headless rendering is off: cannot make a {}x{} software renderer: {}", width, height,
             SDL_GetError());
  renderer_ = std::make_unique<Renderer>(sdl_);
}

int HeadlessRenderer::width() const {
  return surface_ ? surface_->w : 0;
}
int HeadlessRenderer::height() const {
  return surface_ ? surface_->h : 0;
}

void HeadlessRenderer::draw(const DrawList& list, Color background, int screenWidth,
                            int screenHeight) {
  if (screenWidth != width() || screenHeight != height()) resize(screenWidth, screenHeight);
  if (!sdl_) return;
  renderer_->draw(list, background, screenWidth, screenHeight);
  SDL_RenderFlush(sdl_);
}

void HeadlessRenderer::render(Engine& engine) {
  buildDrawList(engine, scratch_);
  draw(scratch_, backgroundColor(engine), engine.screenWidth(), engine.screenHeight());
}

namespace {

#ifndef PLAYROOM_NO_LIBPNG
// The PNG of an RGBA surface, built in memory so that it is whole before any
// byte reaches the file. zlib's fastest level with the "sub" filter: a
// screenshot of a busy 1080 x 1920 frame takes a few milliseconds instead of
// the default level's tens, for a file about a third larger.
struct PngOut {
  std::string bytes;
  std::string error;
};

void pngWrite(png_structp png, png_bytep data, png_size_t size) {
  static_cast<PngOut*>(png_get_io_ptr(png))
      ->bytes.append(reinterpret_cast<const char*>(data), size);
}
void pngFlush(png_structp) {}
[[noreturn]] void pngError(png_structp png, png_const_charp message) {
  static_cast<PngOut*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

// Only plain locals here: libpng reports a failure by a long jump back into it.
bool encodePng(const SDL_Surface* surface, PngOut& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, pngError, pngWarning);
  if (!png) {
    out.error = "libpng could not start";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    if (out.error.empty()) out.error = "libpng could not start";
    return false;
  }
  png_set_write_fn(png, &out, pngWrite, pngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(surface->w),
               static_cast<png_uint_32>(surface->h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  // RGBA32 is R, G, B, A in memory order, as PNG wants it.
  const auto* pixels = static_cast<const png_byte*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y)
    png_write_row(png, pixels + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Writes the whole of `bytes` to `path`; on failure says why (from errno)
// and leaves no partial file behind.
bool writeWholeFile(const std::filesystem::path& path, const std::string& bytes, std::string& why) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  const char* data = bytes.data();
  size_t left = bytes.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  bool closed = false;
  if (ok) {
    closed = true;
    ok = ::close(fd) == 0;
  }
  if (!ok) {
    why = std::strerror(errno);
    if (!closed) ::close(fd);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(path.c_str());
  }
  return ok;
}

#endif

}  // namespace

bool HeadlessRenderer::savePng(const std::filesystem::path& path) const {
  if (!surface_) {
    logError("cannot write the screenshot {}: no surface", path.string());
    return false;
  }
#ifdef PLAYROOM_NO_LIBPNG
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    logError("cannot write the screenshot {}: {}", path.string(), IMG_GetError());
    return false;
  }
  return true;
#else
  PngOut png;
  if (!encodePng(surface_, png) || png.bytes.empty()) {
    logError("cannot write the screenshot {}: {}", path.string(), png.error);
    return false;
  }
  std::string why;
  if (!writeWholeFile(path, png.bytes, why)) {
    logError("cannot write the screenshot {}: {}", path.string(), why);
    return false;
  }
  return true;
#endif
}

Color32 HeadlessRenderer::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) +
                    static_cast<size_t>(surface_->h - 1 - y) * surface_->pitch;
  const uint8_t* p = row + static_cast<size_t>(x) * 4;  // RGBA32 is R, G, B, A in memory order
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine
