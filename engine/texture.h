// Readable and writable 32-bit RGBA textures, and sprites (a picture cut
// from a texture with its native size). Depends on math only; the renderer
// turns a texture into a GPU texture and uploads only what changed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color32&) const = default;
  static Color32 from(Color c);
  Color toColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const IntRect&) const = default;
  IntRect united(const IntRect& o) const;
  IntRect clipped(int width, int height) const;
};

// Texel (0, 0) is the bottom-left corner, as in the rest of the engine;
// in memory (data()) rows run top-down, as SDL surfaces do. Writes mark a dirty rectangle that the
// renderer uploads (and clears) before the texture is next drawn.
class Texture {
 public:
  Texture(int width, int height, Color32 fill = {});
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& path() const { return path_; }
  void setPath(std::string p) { path_ = std::move(p); }

  // Out-of-range reads return a transparent texel; writes are ignored.
  Color32 getPixel(int x, int y) const;
  void setPixel(int x, int y, Color32 c);
  // Reads or writes a block of w*h texels, rows bottom-up, clipped to the texture.
  std::vector<Color32> getPixels(IntRect r) const;
  void setPixels(IntRect r, const std::vector<Color32>& texels);
  // Copies size and texels of another texture.
  void copyFrom(const Texture& other);
  // Null once the texels have been dropped (see mayDropTexels).
  Color32* data() { return texels_.empty() ? nullptr : texels_.data(); }
  const Color32* data() const { return texels_.empty() ? nullptr : texels_.data(); }

  // A picture that nothing reads or edits once it is drawn (a sprite
  // loaded from a file): a renderer that holds the only GPU copy of it may
  // drop its texels after uploading them, so a window keeps each picture
  // once. Reads of a dropped texture give transparent texels and writes are
  // ignored.
  void setMayDropTexels(bool may) { mayDrop_ = may; }
  bool mayDropTexels() const { return mayDrop_; }
  bool texelsDropped() const { return texels_.empty(); }
  void dropTexels();

  // Asks for the whole texture, or only a rectangle, to be uploaded.
  // setPixel/setPixels do not upload by themselves, so a stroke can write
  // many stamps and upload once.
  void apply() { markDirty({0, 0, width_, height_}); }
  void applyRect(IntRect r) { markDirty(r); }
  // For the renderer: the pending upload rectangle, cleared by the call.
  std::optional<IntRect> takeDirty();
  uint64_t uploadsRequested() const { return uploads_; }

  // Called by the renderer to drop its GPU copy when the texture goes.
  void* gpuHandle = nullptr;
  void (*gpuRelease)(void*) = nullptr;
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

 private:
  void markDirty(IntRect r);
  size_t index(int x, int y) const { return static_cast<size_t>(height_ - 1 - y) * width_ + x; }
  int width_, height_;
  std::vector<Color32> texels_;
  std::optional<IntRect> dirty_;
  uint64_t uploads_ = 0;
  std::string path_;
  bool mayDrop_ = false;
};

// A picture: a rectangle of a texture plus its native size in reference
// units (what "set native size" gives an image).
class Sprite {
 public:
  Sprite(std::shared_ptr<Texture> texture, IntRect texels, Vec2 nativeSize, std::string path)
      : texture_(std::move(texture)),
        texels_(texels),
        nativeSize_(nativeSize),
        path_(std::move(path)) {}
  static std::shared_ptr<Sprite> whole(std::shared_ptr<Texture> texture, std::string path);
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  IntRect texels() const { return texels_; }
  Vec2 nativeSize() const { return nativeSize_; }
  const std::string& path() const { return path_; }

 private:
  std::shared_ptr<Texture> texture_;
  IntRect texels_;
  Vec2 nativeSize_;
  std::string path_;
};

}  // namespace engine
