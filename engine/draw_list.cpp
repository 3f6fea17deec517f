// The frame's draw list: quads and triangle lists with a depth, culled
// against the screen and sorted back to front. Depends on math and texture.
#include "engine/draw_list.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

void DrawList::clear() {
  // The textures go now, so a list kept between frames holds no picture alive.
  for (size_t i = 0; i < count_; ++i) batches_[i].texture.reset();
  count_ = 0;
  next_ = 0;
  culled_ = 0;
}

bool DrawList::outside(std::span<const Vertex> v) const {
  if (cull_.w <= 0 || cull_.h <= 0 || v.empty()) return false;
  Vec2 lo = v[0].position, hi = v[0].position;
  for (const Vertex& p : v) {
    lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
    hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
  }
  return hi.x < cull_.x || hi.y < cull_.y || lo.x > cull_.x + cull_.w || lo.y > cull_.y + cull_.h;
}

DrawBatch& DrawList::open(const std::shared_ptr<Texture>& texture, float depth) {
  if (count_ == batches_.size()) batches_.emplace_back();
  DrawBatch& b = batches_[count_];
  b.texture = texture;
  b.vertices.clear();
  b.indices.clear();
  b.depth = depth;
  return b;
}

void DrawList::commit() {
  assert(count_ < batches_.size() && "commit() follows open()");
  DrawBatch& b = batches_[count_];
  assert(b.indices.size() % 3 == 0 && "triangles take three indices each");
  if (b.vertices.empty() || b.indices.empty()) {
    b.texture.reset();
    return;
  }
  // A NaN depth (an object sent to NaN by bad maths) has no place in the
  // order and would break the sort; it cannot be seen anyway.
  if (std::isnan(b.depth) || outside(b.vertices)) {
    b.texture.reset();
    ++culled_;
    return;
  }
  b.order = next_++;
  ++count_;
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
  DrawBatch& b = open(texture, depth);
  b.vertices.insert(b.vertices.end(), {{corners[0], color, {u0, vBottom}},
                                       {corners[1], color, {u1, vBottom}},
                                       {corners[2], color, {u1, vTop}},
                                       {corners[3], color, {u0, vTop}}});
  b.indices.insert(b.indices.end(), {0, 1, 2, 0, 2, 3});
  commit();
}

void DrawList::addTriangles(const std::shared_ptr<Texture>& texture,
                            std::span<const Vertex> vertices, std::span<const int> indices,
                            float depth) {
  DrawBatch& b = open(texture, depth);
  b.vertices.assign(vertices.begin(), vertices.end());
  b.indices.assign(indices.begin(), indices.end());
  commit();
}

void DrawList::sortBackToFront() {
  // Larger depth first; the submission counter keeps equal depths in order.
  std::sort(batches_.begin(), batches_.begin() + static_cast<std::ptrdiff_t>(count_),
            [](const DrawBatch& a, const DrawBatch& b) {
              if (a.depth != b.depth) return a.depth > b.depth;
              return a.order < b.order;
            });
}

}  // namespace engine
