// Rasterized pictures kept on disk between launches, so a vector picture is
// rasterized once per size and not on every first visit of a run. An entry
// is named by a hash of the picture file's bytes and the raster size, so a
// changed picture or another size never finds a stale entry. Entries are
// written whole to a temporary file and renamed into place, so threads and
// other copies of the app can share the folder. Depends on texture and log.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/texture.h"

namespace engine {

class PictureCache {
 public:
  explicit PictureCache(std::filesystem::path dir) : dir_(std::move(dir)) {}
  const std::filesystem::path& dir() const { return dir_; }

  // The raster of `bytes` asked for at width x height, or null when there
  // is none (or only a damaged one, which is then ignored and replaced
  // later). The rasterizer may make a side a pixel longer or shorter than
  // asked for; the raster comes back at the size it was made.
  std::shared_ptr<Texture> find(std::string_view bytes, int width, int height) const;
  // Keeps the raster of `bytes` asked for at width x height (by default
  // its own size); a folder that cannot be written is logged once and the
  // app goes on without the cache.
  void store(std::string_view bytes, const Texture& raster, int width = 0, int height = 0) const;

  // The entry's file for a picture's bytes and raster size.
  std::filesystem::path entryFor(std::string_view bytes, int width, int height) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace engine
