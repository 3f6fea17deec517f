// Texel storage and dirty-rectangle bookkeeping for editable textures.
#include "engine/texture.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {

Color32 Color32::from(Color c) {
  // Clamps before rounding to the nearest step: 0.5 gives 128, and 1.5 gives 255 rather than
  // wrapping round.
  auto q = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

IntRect IntRect::united(const IntRect& o) const {
  // An empty rectangle adds nothing; otherwise its position would stretch the result.
  if (empty()) return o;
  if (o.empty()) return *this;
  int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// For example {-2, 3, 5, 4} in a 10 by 5 texture becomes {0, 3, 3, 2}.
IntRect IntRect::clipped(int width, int height) const {
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Texture::Texture(int width, int height, Color32 fill)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      texels_(static_cast<size_t>(width_) * height_, fill) {
  assert(width > 0 && height > 0);
  // A new texture starts wholly dirty, so its fill is uploaded.
  apply();
}

Texture::~Texture() {
  if (gpuRelease && gpuHandle) gpuRelease(gpuHandle);
}

void Texture::dropTexels() {
  // Swapping with an empty vector frees the memory, which clear() need not do.
  std::vector<Color32>().swap(texels_);
  dirty_.reset();
}

Color32 Texture::getPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || texels_.empty()) return {};
  return texels_[index(x, y)];
}

void Texture::setPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || texels_.empty()) return;
  texels_[index(x, y)] = c;
}

std::vector<Color32> Texture::getPixels(IntRect r) const {
  IntRect c = texels_.empty() ? IntRect{} : r.clipped(width_, height_);
  // The result has the size asked for, even where the block leaves the texture; texels outside
  // stay transparent.
  std::vector<Color32> out(static_cast<size_t>(std::max(r.w, 0)) * std::max(r.h, 0));
  for (int y = c.y; y < c.y + c.h; ++y)
    for (int x = c.x; x < c.x + c.w; ++x)
      out[static_cast<size_t>(y - r.y) * r.w + (x - r.x)] = texels_[index(x, y)];
  return out;
}

void Texture::setPixels(IntRect r, const std::vector<Color32>& texels) {
  // The block must be complete even if part of it is clipped away. Its rows stay r.w apart, so
  // with r.x = -2 each copy starts two texels in.
  assert(texels.size() >= static_cast<size_t>(std::max(r.w, 0)) * std::max(r.h, 0));
  IntRect c = texels_.empty() ? IntRect{} : r.clipped(width_, height_);
  for (int y = c.y; y < c.y + c.h; ++y)
    std::copy_n(texels.begin() + static_cast<long>(y - r.y) * r.w + (c.x - r.x), c.w,
                texels_.begin() + static_cast<long>(index(c.x, y)));
}

void Texture::copyFrom(const Texture& other) {
  if (width_ != other.width_ || height_ != other.height_) {
    width_ = other.width_;
    height_ = other.height_;
    if (gpuRelease && gpuHandle) gpuRelease(gpuHandle);
    // Reset so the destructor does not release the same handle twice. When the size is unchanged,
    // the handle is kept and only the texels are uploaded again.
    gpuHandle = nullptr;
  }
  // A dropped picture copies as transparent texels of its size.
  if (other.texels_.empty())
    texels_.assign(static_cast<size_t>(width_) * height_, Color32{});
  else
    texels_ = other.texels_;
  apply();
}

void Texture::markDirty(IntRect r) {
  IntRect c = r.clipped(width_, height_);
  if (c.empty()) return;
  // Separate edits merge into one enclosing rectangle, which may include texels that did not
  // change.
  dirty_ = dirty_ ? dirty_->united(c) : c;
  // Counts requests, not uploads; one that lies wholly outside the texture is not counted.
  ++uploads_;
}

std::optional<IntRect> Texture::takeDirty() {
  return std::exchange(dirty_, std::nullopt);
}

std::shared_ptr<Sprite> Sprite::whole(std::shared_ptr<Texture> texture, std::string path) {
  // Read before the texture is moved below. The pointer must not be null.
  IntRect all{0, 0, texture->width(), texture->height()};
  Vec2 size{static_cast<float>(all.w), static_cast<float>(all.h)};
  return std::make_shared<Sprite>(std::move(texture), all, size, std::move(path));
}

}  // namespace engine
