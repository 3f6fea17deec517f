// Resolving resource paths to files under assets/, loading and caching.
#include "engine/resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "engine/log.h"

namespace engine {

namespace fs = std::filesystem;

Resources::Resources(fs::path assetsDir) : dir_(std::move(assetsDir)) {}

bool Resources::isSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
  if (path.size() > 1 && path[1] == ':') return false;  // a drive letter
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view seg = path.substr(start, end - start);
    if (seg == ".." || seg == ".") return false;
    start = end + 1;
  }
  return true;
}

fs::path Resources::resolve(std::string_view path, std::initializer_list<const char*> exts) const {
  if (!isSafePath(path)) return {};
  fs::path base = dir_ / fs::path(std::string(path));
  std::error_code ec;
  for (const char* ext : exts) {
    fs::path f = base;
    f += ext;
    if (fs::is_regular_file(f, ec)) return f;
  }
  return {};
}

void Resources::missing(std::string_view kind, std::string_view path, std::string_view what) {
  logErrorOnce(fmt::format("missing resource: {} \"{}\" ({})", kind, path, what));
}

namespace {

// The width and height an SVG declares (its native size), from the root
// element's width/height attributes or else its viewBox.
Vec2 svgNativeSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  auto open = head.find("<svg");
  if (open == std::string::npos) return {};
  auto close = head.find('>', open);
  std::string tag = head.substr(open, close == std::string::npos ? std::string::npos : close - open);
  auto attr = [&](const char* name) -> float {
    std::regex re(std::string("\\s") + name + "\\s*=\\s*[\"']\\s*([0-9.]+)\\s*(px)?[\"']");
    std::smatch m;
    return std::regex_search(tag, m, re) ? std::stof(m[1]) : 0.f;
  };
  float w = attr("width"), h = attr("height");
  if (w > 0 && h > 0) return {w, h};
  std::smatch m;
  std::regex vb("viewBox\\s*=\\s*[\"']\\s*[-0-9.]+[ ,]+[-0-9.]+[ ,]+([0-9.]+)[ ,]+([0-9.]+)");
  if (std::regex_search(tag, m, vb)) return {std::stof(m[1]), std::stof(m[2])};
  return {};
}

std::shared_ptr<Texture> textureFromSurface(SDL_Surface* s) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return nullptr;
  auto tex = std::make_shared<Texture>(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  auto* dst = reinterpret_cast<uint8_t*>(tex->data());
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(dst + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  tex->apply();
  return tex;
}

}  // namespace

std::shared_ptr<Texture> Resources::loadPicture(std::string_view path, fs::path& file, Vec2& nativeSize) {
  file = resolve(path, {".svg", ".png"});
  if (file.empty()) {
    missing("picture", path, isSafePath(path) ? "no .svg or .png file" : "not a path inside assets");
    return nullptr;
  }
  SDL_Surface* surface = nullptr;
  if (file.extension() == ".svg") {
    nativeSize = svgNativeSize(file);
    if (nativeSize.x <= 0 || nativeSize.y <= 0) {
      missing("picture", path, file.string() + ": the svg declares no width, height or viewBox");
      return nullptr;
    }
    float longer = std::max(nativeSize.x, nativeSize.y);
    float scale = std::clamp(static_cast<float>(kMinSvgRaster) / longer, 1.f, 2048.f / longer);
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (rw)
      surface = IMG_LoadSizedSVG_RW(rw, static_cast<int>(nativeSize.x * scale + 0.5f),
                                    static_cast<int>(nativeSize.y * scale + 0.5f));
    if (rw) SDL_RWclose(rw);
  } else {
    surface = IMG_Load(file.string().c_str());
    if (surface) nativeSize = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
  }
  if (!surface) {
    missing("picture", path, file.string() + ": " + IMG_GetError());
    return nullptr;
  }
  auto tex = textureFromSurface(surface);
  SDL_FreeSurface(surface);
  if (tex) tex->setPath(std::string(path));
  return tex;
}

std::shared_ptr<Sprite> Resources::sprite(std::string_view path) {
  if (auto it = sprites_.find(path); it != sprites_.end()) {
    it->second.lastUse = ++lookups_;
    return it->second.value;
  }
  fs::path file;
  Vec2 native;
  std::shared_ptr<Sprite> result;
  if (auto tex = loadPicture(path, file, native))
    result = std::make_shared<Sprite>(tex, IntRect{0, 0, tex->width(), tex->height()}, native,
                                      std::string(path));
  sprites_.emplace(std::string(path), Cached<Sprite>{result, ++lookups_});  // a miss too: logged once
  return result;
}

std::shared_ptr<Texture> Resources::texture(std::string_view path) {
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  fs::path file;
  Vec2 native;
  auto tex = loadPicture(path, file, native);
  textures_.emplace(std::string(path), tex);
  return tex;
}

std::shared_ptr<AudioClip> Resources::audio(std::string_view path) {
  if (auto it = clips_.find(path); it != clips_.end()) {
    it->second.lastUse = ++lookups_;
    return it->second.value;
  }
  std::shared_ptr<AudioClip> clip;
  fs::path file = resolve(path, {".ogg", ".wav"});
  if (file.empty()) {
    missing("sound", path, isSafePath(path) ? "no .ogg or .wav file" : "not a path inside assets");
  } else {
    clip = std::make_shared<AudioClip>(std::string(path), file, 0.f);
    std::string error;
    if (audioLoader_ && !audioLoader_(*clip, error)) {
      missing("sound", path, file.string() + ": " + error);
      clip.reset();
    }
  }
  clips_.emplace(std::string(path), Cached<AudioClip>{clip, ++lookups_});
  return clip;
}

std::shared_ptr<Template> Resources::templ(std::string_view path) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  std::shared_ptr<Template> t;
  fs::path file = resolve(path, {".json"});
  if (file.empty()) {
    missing("template", path, isSafePath(path) ? "no .json file" : "not a path inside assets");
  } else {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("object") || !j["object"].is_object())
      logError("bad template file {}: {}", file.string(),
               j.is_discarded() ? "not valid JSON" : "expected {\"object\": {...}}");
    else
      t = std::make_shared<Template>(std::string(path), file, std::move(j["object"]));
  }
  templates_.emplace(std::string(path), t);
  return t;
}

std::shared_ptr<Font> Resources::font(std::string_view path) {
  std::string key(path.empty() ? "default" : path);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  std::shared_ptr<Font> f;
  if (key == "default") {
    // Noto Sans CJK covers Latin and Chinese; WenQuanYi Micro Hei is the fallback.
    const char* candidates[] = {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
                                "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    std::error_code ec;
    for (const char* c : candidates)
      if (fs::is_regular_file(c, ec)) {
        f = std::make_shared<Font>(key, c, 0);
        break;
      }
    if (!f) missing("font", key, "no system font found; install fonts-noto-cjk");
  } else {
    fs::path file = resolve(path, {".ttf", ".otf", ".ttc"});
    if (file.empty())
      missing("font", path, "no .ttf, .otf or .ttc file");
    else
      f = std::make_shared<Font>(key, file, 0);
  }
  fonts_.emplace(key, f);
  return f;
}

void Resources::trim(size_t keepUnusedBytes) {
  auto drop = [](auto& cache) {
    for (auto it = cache.begin(); it != cache.end();)
      it = (it->second && it->second.use_count() == 1) ? cache.erase(it) : std::next(it);
  };
  drop(textures_);
  drop(templates_);

  // The unused pictures and sounds, most recently asked for first, kept
  // while they fit in the budget. A miss (null) stays, so it is logged once.
  struct Unused {
    unsigned long long lastUse;
    size_t bytes;
    std::function<void()> erase;
  };
  std::vector<Unused> unused;
  for (auto it = sprites_.begin(); it != sprites_.end(); ++it) {
    const auto& sprite = it->second.value;
    if (!sprite || sprite.use_count() != 1) continue;
    const auto& tex = sprite->texture();
    // A texture shared with a live sprite costs nothing more to keep.
    size_t bytes = tex && tex.use_count() == 1 ? size_t(tex->width()) * size_t(tex->height()) * 4 : 0;
    unused.push_back({it->second.lastUse, bytes, [this, it] { sprites_.erase(it); }});
  }
  for (auto it = clips_.begin(); it != clips_.end(); ++it) {
    const auto& clip = it->second.value;
    if (!clip || clip.use_count() != 1) continue;
    // Decoded as 16-bit stereo at 44.1 kHz.
    size_t bytes = static_cast<size_t>(std::max(0.f, clip->length()) * 44100.f * 4.f);
    unused.push_back({it->second.lastUse, bytes, [this, it] { clips_.erase(it); }});
  }
  std::sort(unused.begin(), unused.end(), [](const Unused& a, const Unused& b) { return a.lastUse > b.lastUse; });
  size_t kept = 0;
  bool full = false;
  for (Unused& u : unused) {
    full = full || kept + u.bytes > keepUnusedBytes;
    if (full)
      u.erase();
    else
      kept += u.bytes;
  }
}

}  // namespace engine
