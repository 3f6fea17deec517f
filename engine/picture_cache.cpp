// The on-disk raster cache: one file an entry, a small header then the
// texels as they are held in memory, LZ4-compressed: our flat-coloured
// pictures shrink about a hundredfold and come back at memory speed.
#include "engine/picture_cache.h"

#include <SDL_image.h>
#include <lz4.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "engine/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// "PRPX", the layout's version, width, height and the compressed size,
// little or big endian as the machine is (the folder belongs to one machine).
struct Header {
  std::array<char, 4> magic{'P', 'R', 'P', 'X'};
  uint32_t version = 2;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t packed = 0;
};

// FNV-1a, 64 bits: the bytes of a picture file to a name.
uint64_t hashOf(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

fs::path PictureCache::entryFor(std::string_view bytes, int width, int height) const {
  // The rasterizer's version is part of the name: another one may draw
  // the same file a little differently.
  const SDL_version* image = IMG_Linked_Version();
  return dir_ / fmt::format("{:016x}-{}x{}-{}.{}.{}.rgba", hashOf(bytes), width, height,
                            image->major, image->minor, image->patch);
}

std::shared_ptr<Texture> PictureCache::find(std::string_view bytes, int width, int height) const {
  if (dir_.empty() || width <= 0 || height <= 0) return nullptr;
  std::ifstream in(entryFor(bytes, width, height), std::ios::binary);
  if (!in) return nullptr;
  Header h, expected;
  in.read(reinterpret_cast<char*>(&h), sizeof h);
  auto near = [](uint32_t side, int asked) {
    return side + 1 >= static_cast<uint32_t>(asked) && side <= static_cast<uint32_t>(asked) + 1;
  };
  if (!in || h.magic != expected.magic || h.version != expected.version || !near(h.width, width) ||
      !near(h.height, height) || h.width == 0 || h.height == 0)
    return nullptr;
  width = static_cast<int>(h.width);
  height = static_cast<int>(h.height);
  const size_t size = static_cast<size_t>(width) * height * 4;
  if (size > static_cast<size_t>(LZ4_MAX_INPUT_SIZE) ||
      h.packed > static_cast<uint32_t>(LZ4_compressBound(static_cast<int>(size))))
    return nullptr;
  std::string packed(h.packed, '\0');
  in.read(packed.data(), static_cast<std::streamsize>(packed.size()));
  if (static_cast<size_t>(in.gcount()) != packed.size() ||
      in.peek() != std::char_traits<char>::eof())
    return nullptr;
  auto tex = std::make_shared<Texture>(width, height);
  // The safe decoder: a damaged entry can neither write past the texels
  // nor pass for a whole one.
  const int unpacked = LZ4_decompress_safe(packed.data(), reinterpret_cast<char*>(tex->data()),
                                           static_cast<int>(packed.size()), static_cast<int>(size));
  if (unpacked != static_cast<int>(size)) return nullptr;
  tex->apply();
  return tex;
}

void PictureCache::store(std::string_view bytes, const Texture& raster, int width,
                         int height) const {
  if (dir_.empty()) return;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  const fs::path entry =
      entryFor(bytes, width > 0 ? width : raster.width(), height > 0 ? height : raster.height());
  // A name of its own for every writer, so two never share a half-written file.
  static std::atomic<unsigned> counter{0};
  fs::path temp = entry;
  temp += fmt::format(".{}.{}.tmp", static_cast<long>(::getpid()), counter.fetch_add(1));
  const size_t size = static_cast<size_t>(raster.width()) * raster.height() * 4;
  if (size > static_cast<size_t>(LZ4_MAX_INPUT_SIZE)) return;
  std::string packed(static_cast<size_t>(LZ4_compressBound(static_cast<int>(size))), '\0');
  const int n = LZ4_compress_default(reinterpret_cast<const char*>(raster.data()), packed.data(),
                                     static_cast<int>(size), static_cast<int>(packed.size()));
  bool ok = n > 0;
  if (ok) {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    Header h;
    h.width = static_cast<uint32_t>(raster.width());
    h.height = static_cast<uint32_t>(raster.height());
    h.packed = static_cast<uint32_t>(n);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(packed.data(), n);
    out.close();
    ok = static_cast<bool>(out);
  }
  if (ok) fs::rename(temp, entry, ec);
  if (!ok || ec) {
    fs::remove(temp, ec);
    logWarningOnce("picture cache: cannot write in {}; pictures are rasterized on every launch",
                   dir_.string());
  }
}

}  // namespace engine
