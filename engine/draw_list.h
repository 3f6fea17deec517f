// The frame's draw list: textured, tinted triangles in screen pixels, each
// batch with a depth, drawn back to front. Built from the scene without any
// rasterizer (so it can be measured alone); a render back end (window or
// headless) turns it into pixels. Depends on math and texture.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/texture.h"

namespace engine {

class Object;

struct Vertex {
  Vec2 position;  // screen pixels, origin at the bottom left
  Color color;
  Vec2 uv;  // texture coordinates, (0, 0) top left of the texture, as SDL has them
};

struct DrawBatch {
  std::shared_ptr<Texture> texture;  // null: plain colour
  std::vector<Vertex> vertices;
  std::vector<int> indices;  // triangles
  float depth = 0;           // distance along +z; larger is farther, drawn first
  uint64_t order = 0;        // ties keep the order of submission
};

// The mapping from world units to screen pixels of an orthographic camera
// looking along +z.
struct View {
  Vec3 cameraPosition{0, 0, -1000};
  float orthographicSize = 960;  // half the view height in world units
  int screenWidth = 1080;
  int screenHeight = 1920;

  float pixelsPerUnit() const { return screenHeight / (2 * orthographicSize); }
  Vec2 worldToScreen(Vec3 p) const {
    float k = pixelsPerUnit();
    return {(p.x - cameraPosition.x) * k + screenWidth * 0.5f,
            (p.y - cameraPosition.y) * k + screenHeight * 0.5f};
  }
  // The world point under a screen point at the given distance from the camera.
  Vec3 screenToWorld(Vec2 s, float distance = 0) const {
    float k = pixelsPerUnit();
    return {(s.x - screenWidth * 0.5f) / k + cameraPosition.x,
            (s.y - screenHeight * 0.5f) / k + cameraPosition.y, cameraPosition.z + distance};
  }
};

// Its batches and their buffers are kept from frame to frame: clear() only
// forgets them, so a steady scene builds its list without allocating.
class DrawList {
 public:
  void clear();
  std::span<const DrawBatch> batches() const { return {batches_.data(), count_}; }
  size_t size() const { return count_; }

  // A quad with corners in screen pixels (bottom-left, bottom-right,
  // top-right, top-left) showing the texel rectangle `texels` of the
  // texture (whole texture when empty), tinted by `color`.
  void addQuad(const std::shared_ptr<Texture>& texture, const std::array<Vec2, 4>& corners,
               IntRect texels, Color color, float depth);
  // Free-form triangles; uv in texture coordinates.
  void addTriangles(const std::shared_ptr<Texture>& texture, std::span<const Vertex> vertices,
                    std::span<const int> indices, float depth);
  // A batch to fill in place, for drawables with many vertices: its buffers
  // come empty, with the room of earlier frames. commit() adds it to the
  // list (or culls it); until then it is not part of the list, and the
  // reference holds only until the next open(), add or clear().
  DrawBatch& open(const std::shared_ptr<Texture>& texture, float depth);
  void commit();
  // Back to front by depth; equal depths keep their submission order.
  void sortBackToFront();

  // The screen rectangle, for culling: batches wholly outside are dropped.
  void setCullRect(Rect r) { cull_ = r; }
  size_t culled() const { return culled_; }

 private:
  bool outside(std::span<const Vertex> v) const;
  std::vector<DrawBatch> batches_;  // the first count_ are this frame's
  size_t count_ = 0;
  uint64_t next_ = 0;
  Rect cull_{0, 0, 0, 0};
  size_t culled_ = 0;
};

// Draw context handed to drawable components.
struct DrawContext {
  DrawList& list;
  const View& view;
  // For UI elements: the depth of their canvas. World objects use their z.
  float depth = 0;
  // Projects an object-local point of `o` to the screen.
  Vec2 project(const Mat4& world, Vec3 local) const {
    return view.worldToScreen(world.transformPoint(local));
  }
};

// A component that puts something into the draw list (sprites, images,
// texts, particles, armatures, lines). UI graphics are drawn by their canvas
// in tree order; world drawables at their own depth.
class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual void draw(DrawContext& ctx) = 0;
};

}  // namespace engine
