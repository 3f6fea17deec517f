// PNG files of textures: the write through a synced temporary file and a
// rename, the read through SDL2_image. Depends on SDL2 and SDL2_image.
#include "painting/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <system_error>

#include "engine/browser_storage.h"

namespace fs = std::filesystem;

namespace {

// Callers may pass null for `error`, the default in the header; the reason is then dropped and
// only the return value tells of the failure.
void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Pushes a written file's bytes to the disk, so the rename that follows
// never makes an empty or partial file the picture.
bool syncFile(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) return false;
  // The result is taken before close, so the descriptor is released whether or not the sync
  // worked.
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

bool savePicturePng(const engine::Texture& texture, const fs::path& file, std::string* error) {
  std::error_code ec;
  // A bare file name has no parent, so nothing is made and `ec` stays clear; a folder that already
  // exists is no error either.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    setError(error, "cannot make the folder " + file.parent_path().string() + ": " + ec.message());
    return false;
  }
  const int w = texture.width(), h = texture.height();
  // RGBA32 means the bytes lie as red, green, blue, alpha in memory on any byte order, so whole
  // rows can be copied without touching single texels.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    setError(error, std::string("cannot make a picture to write: ") + SDL_GetError());
    return false;
  }
  // The texture's memory rows run top-down, as a surface's do.
  const auto* src = reinterpret_cast<const uint8_t*>(texture.data());
  // Copied row by row because the surface's pitch may be wider than a row of texels: at w = 13 a
  // row holds 52 bytes, and the next one starts at `pitch`.
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                src + static_cast<size_t>(y) * w * 4, static_cast<size_t>(w) * 4);
  // The suffix goes on the whole name, cat.png to cat.png.tmp, which keeps the temporary file in
  // the same folder and so lets the rename replace the old picture in one step.
  fs::path temp = file;
  temp += ".tmp";
  bool written = IMG_SavePNG(surface, temp.c_str()) == 0;
  // The reason is copied at once, since later library calls may overwrite it. When only the sync
  // fails it stays empty, and the message ends at the path.
  std::string why = written ? std::string() : std::string(IMG_GetError());
  SDL_FreeSurface(surface);
  if (!written || !syncFile(temp)) {
    fs::remove(temp, ec);
    setError(error, "cannot write " + temp.string() + (why.empty() ? "" : ": " + why));
    return false;
  }
  fs::rename(temp, file, ec);
  if (ec) {
    fs::remove(temp, ec);
    setError(error, "cannot put " + temp.string() + " in place of " + file.string());
    return false;
  }
  engine::keepSavedFiles();
  return true;
}

std::shared_ptr<engine::Texture> loadPicturePng(const fs::path& file, std::string* error) {
  std::error_code ec;
  // With `ec` passed, a failed look-up gives false instead of throwing; a folder of that name is
  // turned away here too.
  if (!fs::is_regular_file(file, ec)) {
    setError(error, file.string() + ": no such file");
    return nullptr;
  }
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) {
    setError(error, file.string() + ": " + IMG_GetError());
    return nullptr;
  }
  // Pictures come in many layouts, such as palette or 24-bit, so they are brought to four bytes a
  // texel before the copy.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // Freed before the check below, so neither outcome leaks it.
  SDL_FreeSurface(loaded);
  if (!rgba) {
    setError(error, file.string() + ": " + SDL_GetError());
    return nullptr;
  }
  auto tex = std::make_shared<engine::Texture>(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  auto* dst = reinterpret_cast<uint8_t*>(tex->data());
  // The reverse of the copy in savePicturePng: rows leave at the surface's pitch and land packed
  // at w * 4 bytes.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(dst + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  tex->apply();
  return tex;
}
