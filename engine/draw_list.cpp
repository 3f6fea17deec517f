// The frame's draw list: quads and triangle lists with a depth, culled
// against the screen and sorted back to front. Depends on math and texture.
#include "engine/draw_list.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

void DrawList::clear() {
  batches_.clear();
  next_ = 0;
  culled_ = 0;
}

bool DrawList::outside(const std::vector<Vertex>& v) const {
  if (cull_.w <= 0 || cull_.h <= 0 || v.empty()) return false;
  Vec2 lo = v[0].position, hi = v[0].position;
  for (const Vertex& p : v) {
    lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
    hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
  }
  return hi.x < cull_.x || hi.y < cull_.y || lo.x > cull_.x + cull_.w || lo.y > cull_.y + cull_.h;
}

void DrawList::addQuad(const std::shared_ptr<Texture>& texture, const std::array<Vec2, 4>& corners,
                       IntRect texels, Color color, float depth) {
  // Texel rows count bottom-up; uv rows top-down (as SDL samples them).
  float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
  if (texture && !texels.empty()) {
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    u0 = texels.x / w;
    u1 = (texels.x + texels.w) / w;
    vBottom = 1 - texels.y / h;
    vTop = 1 - (texels.y + texels.h) / h;
  }
  std::vector<Vertex> v{{corners[0], color, {u0, vBottom}},
                        {corners[1], color, {u1, vBottom}},
                        {corners[2], color, {u1, vTop}},
                        {corners[3], color, {u0, vTop}}};
  addTriangles(texture, std::move(v), {0, 1, 2, 0, 2, 3}, depth);
}

void DrawList::addTriangles(const std::shared_ptr<Texture>& texture, std::vector<Vertex> vertices,
                            std::vector<int> indices, float depth) {
  assert(indices.size() % 3 == 0 && "triangles take three indices each");
  if (vertices.empty() || indices.empty()) return;
  // A NaN depth (an object sent to NaN by bad maths) has no place in the
  // order and would break the sort; it cannot be seen anyway.
  if (std::isnan(depth) || outside(vertices)) {
    ++culled_;
    return;
  }
  DrawBatch b;
  b.texture = texture;
  b.vertices = std::move(vertices);
  b.indices = std::move(indices);
  b.depth = depth;
  b.order = next_++;
  batches_.push_back(std::move(b));
}

void DrawList::sortBackToFront() {
  // Larger depth first; the submission counter keeps equal depths in order.
  std::sort(batches_.begin(), batches_.end(), [](const DrawBatch& a, const DrawBatch& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
  });
}

}  // namespace engine
