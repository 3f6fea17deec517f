// Turning the scene into pixels: world sprites, the frame's draw list built
// from the scene tree, screen rectangles for the scene dump, and two back
// ends for the same list: the window's SDL_Renderer and a headless software
// one that writes screenshots. Depends on ui, camera, draw_list and SDL2
// (libpng for the screenshots).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/draw_list.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class Engine;

// A sprite in the world: centred on its object at its native size in world
// units, through the object's world matrix (position, rotation, scale).
class SpriteRenderer : public Component, public Drawable {
  ENGINE_COMPONENT(SpriteRenderer, Component)
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  static void describe(TypeBuilder<SpriteRenderer>& t);
  void draw(DrawContext& ctx) override;
};

// The frame's draw list: kept roots, then the scene's, in tree order,
// skipping inactive objects and disabled components. UI graphics draw at
// their canvas's depth in the canvas's view; other drawables get their own
// world z as ctx.depth (and are left out when behind the camera); under an
// overlay canvas everything gets the overlay's depth and view. Among equal
// depths a higher canvas sortingOrder is on top, then later in tree order.
// Batches wholly off screen are dropped; the list ends sorted back to front.
void buildDrawList(Engine& engine, DrawList& list);

// An object's screen rectangle in pixels (origin bottom left): for a UI
// object the bounding box of its rectangle's corners, else a point at its
// position.
Rect screenRectOf(Engine& engine, const Object& o);

// Draws draw lists onto an SDL_Renderer it does not own. Keeps one
// SDL_Texture per engine::Texture, made at first use; later frames upload
// only the texture's dirty rectangle. A texture that goes frees its copy
// here; this object must go before its SDL_Renderer, and drops every copy
// it made when it does.
class Renderer {
 public:
  explicit Renderer(SDL_Renderer* renderer);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to `background` and draws the list, whose coordinates span
  // screenWidth x screenHeight, stretched over the renderer's output (so a
  // high-density window or a new window size is only a matter of passing
  // the engine's current screen size). Does not present.
  void draw(const DrawList& list, Color background, int screenWidth, int screenHeight);
  // buildDrawList and draw for the engine's current screen and camera.
  void render(Engine& engine);

  // Brings a texture's GPU copy up to date now (uploading only its dirty
  // rectangle), as drawing it would; for measuring and warming up.
  SDL_Texture* sync(const std::shared_ptr<Texture>& texture) { return prepare(texture); }
  // Rows of a texture sent at a time ahead of a switch (see uploadAhead).
  static constexpr int kUploadBandRows = 128;
  // Makes the GPU copies of those textures that have none here yet, a band
  // of kUploadBandRows rows at least and then while `budget` lasts (a large
  // texture goes over several calls, its texels dropped only once all of
  // it is sent); true once every one has a copy (or was tried and cannot
  // have one). For a scene about to be shown, so that its switch frame
  // does not send them all. A copy that cannot be broken up (making one of
  // 1440 x 2560 takes SDL's software renderer 10 ms) is not begun when
  // what the last large one cost says it would not fit what is left of the
  // budget; one that fits no call's budget is begun after kMaxPutOffs calls
  // in a row have put it off, so that the pictures are all sent in the end.
  bool uploadAhead(const std::vector<std::shared_ptr<Texture>>& textures,
                   std::chrono::nanoseconds budget);
  static constexpr int kMaxPutOffs = 3;
  // What making a copy costs a texel, as the latest large one took (none
  // seen yet: 0); the estimate uploadAhead goes by. Settable for tests.
  double makingNsPerTexel() const { return makingNsPerTexel_; }
  void setMakingNsPerTexel(double ns) { makingNsPerTexel_ = ns; }
  static constexpr int kTimedMakingTexels = 512 * 512;

  // Draws, once, each kind of triangle the frames will: untextured, and
  // textured with every mix of power-of-two and other sides, then clears
  // the target. A GPU driver that builds a shader for each kind the first
  // time it is drawn (Mesa's software OpenGL takes 10 to 50 ms for each)
  // builds them all here, before the first frame, rather than in the
  // frame of whichever scene first shows such a picture. Leaves no GPU
  // copy and no state behind.
  void warmUp();

  // Drops the texels of pictures that may do without them (see
  // Texture::mayDropTexels) once this renderer holds their only copy. For
  // the window, whose pictures are then held once; a headless renderer
  // keeps them, as screenshots and tests read them.
  void setDropUploadedTexels(bool drop) { dropUploaded_ = drop; }

  SDL_Renderer* sdl() const { return renderer_; }
  size_t textureCount() const { return slots_.size(); }  // textures with a GPU copy here
  uint64_t uploads() const { return uploads_; }          // texture uploads so far
  // Upright pictures drawn as copies, and upright plain rectangles as
  // fills, instead of triangles so far (SDL's software renderer only).
  uint64_t copies() const { return copies_; }

 private:
  struct Slot;  // a texture's GPU copies, one per renderer; its gpuHandle
  // Brings this renderer's copy up to date, sending what is pending in
  // bands of rows until `until` (at least one band).
  SDL_Texture* prepare(
      const std::shared_ptr<Texture>& texture,
      std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());
  // Whether this renderer's copy of the texture is opaque throughout (known
  // by software renderers only).
  bool opaqueHere(const Texture& texture) const;
  // Copies texels `from` scaled to whole pixels `to` of an outW x outH
  // target, in pieces that each lie on it where the copy runs off it; or,
  // when `exact` (where the corners are) is within a pixel of the texels'
  // own size, unscaled at the whole pixels nearest to it.
  void copyOnScreen(SDL_Texture* texture, const SDL_Rect& from, const SDL_FRect& to,
                    const SDL_FRect& exact, int outW, int outH);
  void forget(Slot* slot);
  // Adds a textured triangle, split where SDL's software rasterizer would
  // map the texture wrongly.
  void addSoftwareTriangle(std::vector<SDL_Vertex>& verts, std::vector<int>& indices, int a, int b,
                           int c);

  SDL_Renderer* renderer_;
  bool software_ = false;  // SDL's software renderer (headless, or a window without a GPU)
  // The layout of this renderer's copies: our texels' own (RGBA32), or, for
  // a software renderer drawing into a window whose pixels are 0x00RRGGBB,
  // ARGB8888, which SDL blends into it with its fast blitters (copies in
  // another channel order go through slower, general ones).
  uint32_t copyFormat_ = 0;
  std::vector<uint32_t> converted_;  // a band of texels in copyFormat_, being sent
  bool dropUploaded_ = false;
  std::unordered_set<Slot*> slots_;
  uint64_t uploads_ = 0;
  double makingNsPerTexel_ = 0;
  int putOffs_ = 0;  // uploadAhead calls in a row that sent nothing, for lack of time
  uint64_t copies_ = 0;
  DrawList scratch_;
};

// Renders into a memory surface (RGBA, the screen's size) through SDL's
// software renderer: no display needed. Draws only when asked.
class HeadlessRenderer {
 public:
  HeadlessRenderer(int width, int height);
  ~HeadlessRenderer();
  HeadlessRenderer(const HeadlessRenderer&) = delete;
  HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

  // As Renderer::draw; the surface takes the list's size first.
  void draw(const DrawList& list, Color background, int screenWidth, int screenHeight);
  void render(Engine& engine);
  // Writes the last frame as a PNG; false (and a log line) on failure.
  bool savePng(const std::filesystem::path& path) const;

  int width() const;
  int height() const;
  // A pixel of the last frame, (0, 0) the bottom-left corner; transparent
  // outside the surface.
  Color32 pixel(int x, int y) const;
  SDL_Surface* surface() const { return surface_; }
  Renderer* renderer() const { return renderer_.get(); }

 private:
  void resize(int width, int height);
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  DrawList scratch_;
};

}  // namespace engine
