// Resolving resource paths to files under assets/, loading and caching.
#include "engine/resources.h"

#include <SDL.h>
#include <SDL_image.h>
#ifndef PLAYROOM_NO_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/canvas_fit.h"
#include "engine/json_file.h"
#include "engine/log.h"
#include "engine/picture_cache.h"
#include "engine/scene_io.h"

namespace engine {

namespace fs = std::filesystem;

Resources::Resources(fs::path assetsDir) : dir_(std::move(assetsDir)) {
#ifdef __GLIBC__
  // Pictures are large buffers, made on several threads and freed scenes
  // later. Left to the heap, each thread's arena keeps what it once held
  // (a tour of every scene peaked at 410 MB); mapped on their own, they go
  // back to the system when freed (250 MB).
  static const bool once = (mallopt(M_MMAP_THRESHOLD, 256 * 1024), true);
  (void)once;
#endif
}

bool Resources::isSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos)
    return false;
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

void Resources::setPictureCacheDir(const fs::path& dir) {
  cache_ = dir.empty() ? nullptr : std::make_shared<const PictureCache>(dir);
}

std::pair<int, int> Resources::svgRasterSize(Vec2 native, Vec2 shown) {
  const float longer = std::max(native.x, native.y);
  float scale = 1;
  if (shown.x > 0 && shown.y > 0) {
    // The longer side at which the raster covers the shown size both ways.
    const float need = std::max(shown.x / native.x, shown.y / native.y) * longer;
    scale = std::min(need, static_cast<float>(kMaxSvgRaster)) / longer;
  } else {
    scale = std::max(static_cast<float>(kMinSvgRaster) / longer, 1.f);
  }
  // A declared size past any screen (or past int) is not a raster to make.
  auto side = [&](float v) {
    return static_cast<int>(std::clamp(v * scale + 0.5f, 1.f, static_cast<float>(kMaxSvgSide)));
  };
  return {side(native.x), side(native.y)};
}

void Resources::missing(std::string_view kind, std::string_view path, std::string_view what) {
  logErrorOnce("missing resource: {} \"{}\" ({})", kind, path, what);
}

namespace {

// The width and height an SVG declares (its native size), from the root
// element's width/height attributes or else its viewBox.
Vec2 svgNativeSize(std::string_view bytes) {
  std::string head(bytes.substr(0, 4096));
  auto open = head.find("<svg");
  if (open == std::string::npos) return {};
  auto close = head.find('>', open);
  std::string tag =
      head.substr(open, close == std::string::npos ? std::string::npos : close - open);
  // Built once: constructing a std::regex touches the locale's shared
  // caches, which races when pictures are decoded on several threads.
  static const std::regex widthRe("\\swidth\\s*=\\s*[\"']\\s*([0-9.]+)\\s*(px)?[\"']");
  static const std::regex heightRe("\\sheight\\s*=\\s*[\"']\\s*([0-9.]+)\\s*(px)?[\"']");
  static const std::regex viewBoxRe(
      "viewBox\\s*=\\s*[\"']\\s*[-0-9.]+[ ,]+[-0-9.]+[ ,]+([0-9.]+)[ ,]+([0-9.]+)");
  // strtof, not stof: a number of dots alone ("..") reads as 0 instead of throwing.
  auto number = [](const std::ssub_match& s) { return std::strtof(s.str().c_str(), nullptr); };
  std::smatch m;
  float w = std::regex_search(tag, m, widthRe) ? number(m[1]) : 0.f;
  float h = std::regex_search(tag, m, heightRe) ? number(m[1]) : 0.f;
  if (w > 0 && h > 0) return {w, h};
  if (std::regex_search(tag, m, viewBoxRe)) return {number(m[1]), number(m[2])};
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

// A picture file read and rasterized, or what went wrong. Touches nothing
// shared, so the decoding of many pictures can be spread over threads.
struct Decoded {
  std::shared_ptr<Texture> texture;
  Vec2 nativeSize;
  std::string error;
};

bool readWhole(const fs::path& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

Decoded decodePicture(const fs::path& file, const PictureCache* cache, Vec2 shown = {}) {
  Decoded d;
  SDL_Surface* surface = nullptr;
  if (file.extension() == ".svg") {
    std::string bytes;
    if (!readWhole(file, bytes)) {
      d.error = file.string() + ": cannot be read";
      return d;
    }
    d.nativeSize = svgNativeSize(bytes);
    if (d.nativeSize.x <= 0 || d.nativeSize.y <= 0) {
      d.error = file.string() + ": the svg declares no width, height or viewBox";
      return d;
    }
    const auto [w, h] = Resources::svgRasterSize(d.nativeSize, shown);
    if (cache && (d.texture = cache->find(bytes, w, h))) return d;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw) surface = IMG_LoadSizedSVG_RW(rw, w, h);
    if (rw) SDL_RWclose(rw);
    if (surface && cache) {
      d.texture = textureFromSurface(surface);
      SDL_FreeSurface(surface);
      if (!d.texture) {
        d.error = file.string() + ": " + SDL_GetError();
        return d;
      }
      cache->store(bytes, *d.texture, w, h);  // found again by the size asked for
      return d;
    }
  } else {
    surface = IMG_Load(file.string().c_str());
    if (surface) d.nativeSize = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
  }
  if (!surface) {
    d.error = file.string() + ": " + IMG_GetError();  // SDL keeps its error per thread
    return d;
  }
  d.texture = textureFromSurface(surface);
  SDL_FreeSurface(surface);
  if (!d.texture) d.error = file.string() + ": " + SDL_GetError();
  return d;
}

std::shared_ptr<Sprite> spriteOf(const std::shared_ptr<Texture>& tex, Vec2 native,
                                 std::string_view path) {
  tex->setMayDropTexels(true);  // a sprite's picture is only drawn
  return std::make_shared<Sprite>(tex, IntRect{0, 0, tex->width(), tex->height()}, native,
                                  std::string(path));
}

}  // namespace

std::optional<std::pair<int, int>> pictureHeaderSize(std::string_view bytes) {
  auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
  auto big16 = [&](size_t i) { return static_cast<int>(byte(i) << 8 | byte(i + 1)); };
  // PNG: the signature, then the IHDR chunk with width and height (32 bits each).
  if (bytes.size() >= 24 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8) &&
      bytes.substr(12, 4) == "IHDR") {
    auto big32 = [&](size_t i) {
      return static_cast<uint32_t>(byte(i) << 24 | byte(i + 1) << 16 | byte(i + 2) << 8 |
                                   byte(i + 3));
    };
    const uint32_t w = big32(16), h = big32(20);
    if (w > INT32_MAX || h > INT32_MAX) return std::pair<int, int>{INT32_MAX, INT32_MAX};
    return std::pair<int, int>{static_cast<int>(w), static_cast<int>(h)};
  }
  // JPEG: segments after the start marker, up to a start-of-frame one.
  if (bytes.size() >= 4 && byte(0) == 0xFF && byte(1) == 0xD8) {
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
      if (byte(at) != 0xFF) return std::nullopt;
      const unsigned marker = byte(at + 1);
      if (marker == 0xFF) {  // fill byte
        ++at;
        continue;
      }
      const size_t length = static_cast<size_t>(big16(at + 2));
      const bool frame =
          marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frame) {
        if (at + 9 > bytes.size()) return std::nullopt;
        return std::pair<int, int>{big16(at + 7), big16(at + 5)};
      }
      if (length < 2) return std::nullopt;
      at += 2 + length;
    }
  }
  return std::nullopt;
}

std::shared_ptr<Texture> decodePictureBytes(std::string_view bytes, std::string& error,
                                            int maxSide) {
  std::optional<std::pair<int, int>> size = pictureHeaderSize(bytes);
  if (!size) {
    error = "is not a PNG or JPEG picture with a readable size";
    return nullptr;
  }
  if (size->first > maxSide || size->second > maxSide) {
    error = fmt::format("is {}x{} pixels, more than {} a side", size->first, size->second, maxSide);
    return nullptr;
  }
  SDL_RWops* rw = bytes.size() < static_cast<size_t>(std::numeric_limits<int>::max())
                      ? SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))
                      : nullptr;
  if (!rw) {
    error = "cannot be read";
    return nullptr;
  }
  if (!IMG_isPNG(rw) && !IMG_isJPG(rw)) {
    SDL_RWclose(rw);
    error = "not a PNG or JPEG picture";
    return nullptr;
  }
  SDL_Surface* surface = IMG_Load_RW(rw, /*freesrc=*/1);
  if (!surface) {
    error = IMG_GetError();
    return nullptr;
  }
  std::shared_ptr<Texture> tex = textureFromSurface(surface);
  SDL_FreeSurface(surface);
  if (!tex) error = SDL_GetError();
  return tex;
}

std::shared_ptr<Texture> Resources::loadPicture(std::string_view path, fs::path& file,
                                                Vec2& nativeSize) {
  file = resolve(path, {".svg", ".png"});
  if (file.empty()) {
    missing("picture", path,
            isSafePath(path) ? "no .svg or .png file" : "not a path inside assets");
    return nullptr;
  }
  Decoded d = decodePicture(file, cache_.get());
  if (!d.texture) {
    missing("picture", path, d.error);
    return nullptr;
  }
  nativeSize = d.nativeSize;
  d.texture->setPath(std::string(path));
  return d.texture;
}

// --- decoding ahead --------------------------------------------------------

struct PictureLoad::Shared {
  struct Job {
    std::string path;
    fs::path file;
    Vec2 shown;
    bool editable = false;
    Decoded result;
  };
  std::vector<Job> jobs;
  std::shared_ptr<const PictureCache> cache;
  std::atomic<size_t> next{0};      // the first job no one has taken
  std::atomic<size_t> finished{0};  // jobs decoded
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  bool dropped = false;  // ended before every job was done

  // Takes jobs until none are left (or the load is dropped, or the budget
  // is spent); false once there is nothing more to take.
  bool work(std::chrono::steady_clock::time_point until) {
    while (!stop.load()) {
      const size_t i = next.fetch_add(1);
      if (i >= jobs.size()) return false;
      jobs[i].result = decodePicture(jobs[i].file, cache.get(), jobs[i].shown);
      finished.fetch_add(1);
      if (std::chrono::steady_clock::now() >= until) return true;
    }
    return false;
  }
};

PictureLoad::PictureLoad(Resources& owner) : owner_(owner), shared_(std::make_unique<Shared>()) {}

PictureLoad::~PictureLoad() {
  shared_->stop = true;
  for (std::thread& t : shared_->workers) t.join();
  shared_->workers.clear();
  // Dropped before the end (a later load came): what was decoded is kept,
  // so asking for the same scene again does not decode it twice.
  if (!done_) {
    shared_->dropped = true;
    install();
  }
}

size_t PictureLoad::pictures() const {
  return shared_->jobs.size();
}

std::vector<std::shared_ptr<Texture>> PictureLoad::textures() const {
  std::vector<std::shared_ptr<Texture>> out;
  if (!done_) return out;
  for (const Shared::Job& j : shared_->jobs) {
    if (j.editable) continue;  // copied before it is shown, if it is
    auto it = owner_.sprites_.find(j.path);
    if (it == owner_.sprites_.end() || !it->second.value) continue;
    if (const auto& tex = it->second.value->texture()) out.push_back(tex);
  }
  return out;
}

void PictureLoad::decodeOnThisThread(std::chrono::nanoseconds budget) {
  const auto until = budget == std::chrono::nanoseconds::max()
                         ? std::chrono::steady_clock::time_point::max()
                         : std::chrono::steady_clock::now() + budget;
  shared_->work(until);
}

bool PictureLoad::advance(std::chrono::nanoseconds budget) {
  if (done_) return true;
  if (shared_->workers.empty()) decodeOnThisThread(budget);
  return ready();
}

bool PictureLoad::ready() {
  if (done_) return true;
  if (shared_->finished.load() < shared_->jobs.size()) return false;
  install();
  return true;
}

void PictureLoad::finish() {
  if (done_) return;
  decodeOnThisThread(std::chrono::nanoseconds::max());
  for (std::thread& t : shared_->workers) t.join();
  shared_->workers.clear();
  install();
}

void PictureLoad::install() {
  for (std::thread& t : shared_->workers) t.join();  // all done: they are ending
  shared_->workers.clear();
  size_t arriving = 0;  // bytes of the pictures decoded anew
  for (Shared::Job& j : shared_->jobs) {
    if (shared_->dropped && !j.result.texture) continue;  // not decoded, or to report later
    if (j.editable) {
      // A failure is reported when the scene asks for it; one asked for
      // meanwhile is the one its scene has.
      if (j.result.texture && !owner_.textures_.contains(j.path)) {
        j.result.texture->setPath(j.path);
        arriving += size_t(j.result.texture->width()) * size_t(j.result.texture->height()) * 4;
        owner_.textures_.emplace(j.path, std::move(j.result.texture));
      }
      continue;
    }
    auto& cached = owner_.sprites_;
    if (auto it = cached.find(j.path); it != cached.end()) {
      // Asked for meanwhile: a failure now or a raster as large leaves it.
      const auto& have = it->second.value;
      auto longer = [](const Texture& t) { return std::max(t.width(), t.height()); };
      if (!j.result.texture || (have && longer(*have->texture()) >= longer(*j.result.texture)))
        continue;
    }
    std::shared_ptr<Sprite> sprite;
    if (j.result.texture) {
      j.result.texture->setPath(j.path);
      sprite = spriteOf(j.result.texture, j.result.nativeSize, j.path);
      arriving += size_t(j.result.texture->width()) * size_t(j.result.texture->height()) * 4;
    } else {
      owner_.missing("picture", j.path, j.result.error);
    }
    cached.insert_or_assign(
        j.path, Resources::Cached<Sprite>{sprite, owner_.set_, j.file.extension() == ".svg"});
  }
  done_ = true;
  // The arriving scene's new pictures take the room of the unused ones kept
  // for warm returns, before they are sent to the renderer: a switch holds
  // no more than the budget beyond the two scenes themselves.
  if (arriving)
    owner_.trimSets(Resources::kKeepUnusedBytes - std::min(arriving, Resources::kKeepUnusedBytes),
                    owner_.set_);
}

void Resources::setLoadMode(LoadMode mode) {
#ifdef PLAYROOM_NO_THREADS
  mode = LoadMode::MainThread;  // there are no others here
#endif
  loadMode_ = mode;
}

std::unique_ptr<PictureLoad> Resources::startLoad(const std::vector<PictureWant>& wants) {
  std::unique_ptr<PictureLoad> load(new PictureLoad(*this));
  PictureLoad::Shared& shared = *load->shared_;
  shared.cache = cache_;
  for (const PictureWant& want : wants) {
    if (want.editable) {
      const bool queued = std::any_of(shared.jobs.begin(), shared.jobs.end(), [&](const auto& j) {
        return j.editable && j.path == want.path;
      });
      fs::path file = queued || textures_.contains(want.path)
                          ? fs::path()
                          : resolve(want.path, {".svg", ".png"});
      if (!file.empty()) shared.jobs.push_back({want.path, std::move(file), {}, true, {}});
      continue;
    }
    auto queued = std::find_if(shared.jobs.begin(), shared.jobs.end(),
                               [&](const auto& j) { return !j.editable && j.path == want.path; });
    if (queued != shared.jobs.end()) {
      queued->shown = {std::max(queued->shown.x, want.shown.x),
                       std::max(queued->shown.y, want.shown.y)};
      if (want.shown.x <= 0 || want.shown.y <= 0) queued->shown = {};  // not known wins
      continue;
    }
    if (auto it = sprites_.find(want.path); it != sprites_.end()) {
      const auto& sprite = it->second.value;
      it->second.set = set_;  // asked for by the arriving scene
      // A miss is reported once; a bitmap has one size; a raster as large stays.
      if (!sprite || !it->second.vector) continue;
      // (The rasterizer may make a side a pixel shorter than asked for.)
      const auto [w, h] = svgRasterSize(sprite->nativeSize(), want.shown);
      if (sprite->texture()->width() + 1 >= w && sprite->texture()->height() + 1 >= h) continue;
    }
    fs::path file = resolve(want.path, {".svg", ".png"});
    if (!file.empty()) shared.jobs.push_back({want.path, std::move(file), want.shown, false, {}});
  }
  if (shared.jobs.empty()) {
    load->done_ = true;
    return load;
  }
#ifndef PLAYROOM_NO_THREADS
  if (loadMode_ == LoadMode::Threads) {
    const size_t workers = std::min<size_t>(
        shared.jobs.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    for (size_t k = 0; k < workers; ++k) {
      try {
        shared.workers.emplace_back(
            [&shared] { shared.work(std::chrono::steady_clock::time_point::max()); });
      } catch (const std::system_error&) {
        break;  // no more threads to be had: the rest are decoded on this one
      }
    }
  }
#endif
  return load;
}

void Resources::prefetchSprites(const std::vector<PictureWant>& wants) {
  startLoad(wants)->finish();
}

void Resources::prefetchSprites(const std::vector<std::string>& paths) {
  std::vector<PictureWant> wants;
  for (const std::string& p : paths) wants.push_back({p, {}});
  prefetchSprites(wants);
}

namespace {

// Where an object of a description sits: its rectangle's size in the
// canvas's units and its scale, screen pixels per unit.
struct Placement {
  Vec2 size;
  Vec2 scale{1, 1};
  bool rect = false;      // a rectangle: its children size against it
  bool onCanvas = false;  // under a canvas, where sizes are in its units
};

bool readVec2(const nlohmann::json& j, const char* key, Vec2& out) {
  if (!j.is_object() || !j.contains(key)) return false;
  const nlohmann::json& v = j[key];
  if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}

// Whether a description is a component of the type named. A "type" that is
// not a string names none: a broken file is refused by the loader, not here.
bool isComponent(const nlohmann::json& c, std::string_view type) {
  if (!c.is_object()) return false;
  const auto it = c.find("type");
  return it != c.end() && it->is_string() && it->get_ref<const std::string&>() == type;
}

// The pixels per unit a canvas scaler's description fits the screen with
// (as the scaler does once built); 1 for one that is off or not a size.
float scalerFit(const nlohmann::json& scaler, Vec2 screen) {
  if (scaler.contains("enabled") && scaler["enabled"].is_boolean() &&
      !scaler["enabled"].get<bool>())
    return 1;
  Vec2 reference{1080, 1920};
  readVec2(scaler, "referenceResolution", reference);
  ScreenMatchMode mode = ScreenMatchMode::Expand;
  if (scaler.contains("screenMatchMode") && scaler["screenMatchMode"].is_string()) {
    const auto& names = EnumNames<ScreenMatchMode>::names;
    const auto named =
        std::find(names.begin(), names.end(), scaler["screenMatchMode"].get<std::string>());
    if (named != names.end()) mode = static_cast<ScreenMatchMode>(named - names.begin());
  }
  const auto& match =
      scaler.contains("matchWidthOrHeight") ? scaler["matchWidthOrHeight"] : nlohmann::json();
  const float fit =
      canvasFit(reference, mode, match.is_number() ? match.get<float>() : 0.f, screen.x, screen.y);
  return fit > 0 && std::isfinite(fit) ? fit : 1;
}

}  // namespace

std::vector<Resources::PictureWant> Resources::picturesOf(const nlohmann::json& description) {
  std::vector<PictureWant> wants;
  auto want = [&](const std::string& path, Vec2 shown, bool editable = false) {
    auto it = std::find_if(wants.begin(), wants.end(), [&](const PictureWant& w) {
      return w.path == path && w.editable == editable;
    });
    if (it == wants.end()) {
      wants.push_back({path, shown, editable});
    } else if (it->shown.x > 0 && it->shown.y > 0) {
      it->shown = shown.x > 0 && shown.y > 0
                      ? Vec2{std::max(it->shown.x, shown.x), std::max(it->shown.y, shown.y)}
                      : Vec2{};
    }
  };
  std::vector<std::string> walked;                    // templates and animation files walked
  std::vector<std::shared_ptr<Template>> held;        // the templates being walked
  std::vector<std::unique_ptr<nlohmann::json>> read;  // the animation files being walked

  // Any value: every picture in it is one of unknown size. A walk with a
  // list of its own, not recursion: a template may name another, and that
  // one a third, so nesting is not bounded by one file's.
  auto walkValue = [&](const nlohmann::json& root) {
    std::vector<const nlohmann::json*> todo{&root};
    while (!todo.empty()) {
      const nlohmann::json& j = *todo.back();
      todo.pop_back();
      if (j.is_string()) {
        const std::string& v = j.get_ref<const std::string&>();
        if (v.starts_with("Sprite/")) {
          want(v, {});
        } else if (v.starts_with("Prefab/") &&
                   std::find(walked.begin(), walked.end(), v) == walked.end()) {
          walked.push_back(v);
          if (resolve(v, {".json"}).empty()) continue;  // reported when the scene asks for it
          if (auto t = templ(v)) {
            todo.push_back(&t->root());
            held.push_back(std::move(t));
          }
        } else if (v.starts_with("Anim/") &&
                   std::find(walked.begin(), walked.end(), v) == walked.end()) {
          // An armature (or its clip library, or an animator controller):
          // the pictures of its slots and clips are loaded as it is built.
          // A file that cannot be read is reported when the scene asks for it.
          walked.push_back(v);
          const fs::path file = resolve(v, {".json"});
          auto doc = std::make_unique<nlohmann::json>();
          if (file.empty() || !readJsonFile(file, *doc)) continue;
          todo.push_back(doc.get());
          read.push_back(std::move(doc));
        }
      } else if (j.is_object()) {
        // A "texture" field is an editable texture, loaded apart from the sprites.
        size_t first = todo.size();
        for (const auto& [key, item] : j.items()) {
          if (key != "texture")
            todo.push_back(&item);
          else if (item.is_string() && item.get_ref<const std::string&>().starts_with("Sprite/"))
            want(item.get<std::string>(), {}, true);
        }
        std::reverse(todo.begin() + static_cast<std::ptrdiff_t>(first), todo.end());
      } else if (j.is_array()) {
        size_t first = todo.size();
        for (const auto& item : j) todo.push_back(&item);
        std::reverse(todo.begin() + static_cast<std::ptrdiff_t>(first), todo.end());
      }
    }
  };

  // A component's fields: those of an editable texture's type (a field
  // named "texture", or one the component's class declares as a Texture or
  // a list of them) name editable textures, the rest are walked as values,
  // `skip` (a field taken already) left out.
  auto walkComponent = [&](const nlohmann::json& c, std::string_view skip) {
    if (!c.is_object()) return walkValue(c);
    const ComponentType* type = nullptr;
    if (const auto t = c.find("type"); t != c.end() && t->is_string())
      type = TypeRegistry::global().find(t->get_ref<const std::string&>());
    auto pictures = [](const nlohmann::json& v) {
      auto one = [](const nlohmann::json& x) {
        return x.is_string() && x.get_ref<const std::string&>().starts_with("Sprite/");
      };
      return one(v) || (v.is_array() && !v.empty() && std::all_of(v.begin(), v.end(), one));
    };
    for (const auto& [key, item] : c.items()) {
      if (key == skip) continue;
      bool editable = key == "texture";
      if (!editable && type && pictures(item)) {
        const FieldInfo* f = type->findField(key);
        const std::string name = f ? f->typeName() : std::string();
        editable = name == "Texture" || name == "list of Texture";
      }
      if (!editable) {
        walkValue(item);
      } else if (item.is_string()) {
        if (pictures(item)) want(item.get<std::string>(), {}, true);
      } else if (item.is_array()) {
        for (const auto& x : item)
          if (pictures(x)) want(x.get<std::string>(), {}, true);
      }
    }
  };

  // Objects as the scene loader builds them: an object entry naming a
  // template is that template's root with the entry's keys laid over it
  // (`layers`, the innermost first), its children and components added.
  int visits = 0;
  std::function<void(const nlohmann::json&, const Placement&, std::vector<const nlohmann::json*>&,
                     int)>
      walkObject = [&](const nlohmann::json& j, const Placement& parent,
                       std::vector<const nlohmann::json*>& layers, int depth) {
        if (!j.is_object()) return;
        if (++visits > kMaxObjectsPerLoad || depth > kMaxObjectDepth) {
          walkValue(j);  // the loader stops here; what it built is still counted
          for (const auto* l : layers) walkValue(*l);
          return;
        }
        if (j.contains("template") && j["template"].is_string()) {
          const std::string& path = j["template"].get_ref<const std::string&>();
          std::shared_ptr<Template> t = resolve(path, {".json"}).empty() ? nullptr : templ(path);
          if (!t) return;  // the loader reports it and builds nothing here
          held.push_back(t);
          layers.insert(layers.begin(), &j);
          walkObject(t->root(), parent, layers, depth + 1);
          layers.erase(layers.begin());
          return;
        }
        std::vector<const nlohmann::json*> chain{&j};
        chain.insert(chain.end(), layers.begin(), layers.end());
        Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, sizeDelta{100, 100}, scale{1, 1};
        bool rect = false, canvas = false;
        for (const nlohmann::json* l : chain) {
          if (l->contains("rect") && (*l)["rect"].is_object()) {
            const nlohmann::json& r = (*l)["rect"];
            rect = true;
            readVec2(r, "anchorMin", anchorMin);
            readVec2(r, "anchorMax", anchorMax);
            readVec2(r, "sizeDelta", sizeDelta);
          }
          readVec2(*l, "scale", scale);
          if (l->contains("components") && (*l)["components"].is_array())
            for (const auto& c : (*l)["components"]) canvas = canvas || isComponent(c, "Canvas");
        }
        Placement here;
        if (canvas) {
          // Fitted to the screen: its scaler's pixels per unit.
          float fit = 1;
          for (const nlohmann::json* l : chain) {
            if (!l->contains("components") || !(*l)["components"].is_array()) continue;
            for (const auto& c : (*l)["components"])
              if (isComponent(c, "CanvasScaler")) fit = scalerFit(c, screen_);
          }
          here = {{screen_.x / fit, screen_.y / fit}, {fit, fit}, true, true};
        } else {
          Vec2 span = parent.rect ? Vec2{(anchorMax.x - anchorMin.x) * parent.size.x,
                                         (anchorMax.y - anchorMin.y) * parent.size.y}
                                  : Vec2{};
          here.rect = rect;
          here.size = rect ? sizeDelta + span : Vec2{};
          here.scale = {parent.scale.x * std::abs(scale.x), parent.scale.y * std::abs(scale.y)};
          here.onCanvas = parent.onCanvas;
        }
        const Vec2 shown{here.size.x * here.scale.x, here.size.y * here.scale.y};
        const bool sized = here.onCanvas && here.rect && shown.x > 0 && shown.y > 0;
        for (const nlohmann::json* l : chain) {
          if (!l->contains("components") || !(*l)["components"].is_array()) continue;
          for (const auto& c : (*l)["components"]) {
            if (sized && isComponent(c, "Image") && c.contains("sprite") &&
                c["sprite"].is_string() &&
                c["sprite"].get_ref<const std::string&>().starts_with("Sprite/")) {
              // An image stretches its sprite over its rectangle.
              want(c["sprite"].get<std::string>(), shown);
              walkComponent(c, "sprite");
            } else {
              walkComponent(c, {});
            }
          }
        }
        // Children in the order they are built: the template's, then the entry's.
        for (auto l = chain.begin(); l != chain.end(); ++l) {
          if (!(*l)->contains("children") || !(**l)["children"].is_array()) continue;
          for (const auto& child : (**l)["children"]) {
            std::vector<const nlohmann::json*> none;
            walkObject(child, here, none, depth + 1);
          }
        }
      };

  std::vector<const nlohmann::json*> none;
  const nlohmann::json* objects = &description;
  if (description.is_object() && description.contains("objects")) objects = &description["objects"];
  if (objects->is_array()) {
    for (const auto& o : *objects) walkObject(o, Placement{}, none, 0);
  } else if (objects->is_object() && !description.contains("objects")) {
    walkObject(*objects, Placement{}, none, 0);  // a template's root
  } else {
    walkValue(*objects);
  }
  return wants;
}

void Resources::prefetchPicturesOf(const nlohmann::json& description) {
  startPrefetch(description)->finish();
}

std::unique_ptr<PictureLoad> Resources::startPrefetch(const nlohmann::json& description) {
  return startLoad(picturesOf(description));
}

std::shared_ptr<Sprite> Resources::sprite(std::string_view path) {
  if (auto it = sprites_.find(path); it != sprites_.end()) {
    it->second.set = set_;
    return it->second.value;
  }
  fs::path file;
  Vec2 native;
  std::shared_ptr<Sprite> result;
  if (auto tex = loadPicture(path, file, native)) result = spriteOf(tex, native, path);
  sprites_.emplace(std::string(path),  // a miss too: logged once
                   Cached<Sprite>{result, set_, file.extension() == ".svg"});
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
    it->second.set = set_;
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
  clips_.emplace(std::string(path), Cached<AudioClip>{clip, set_});
  return clip;
}

Template::Template(std::string path, std::filesystem::path file, nlohmann::json root)
    : path_(std::move(path)),
      file_(std::move(file)),
      root_(std::make_shared<const nlohmann::json>(std::move(root))) {}

std::shared_ptr<Template> Resources::templ(std::string_view path) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  std::shared_ptr<Template> t;
  fs::path file = resolve(path, {".json"});
  if (file.empty()) {
    missing("template", path, isSafePath(path) ? "no .json file" : "not a path inside assets");
  } else {
    nlohmann::json j;
    JsonRead read = readJsonFile(file, j);
    if (!read)
      logError("template \"{}\" ({}): {}", path, file.string(), read.problem);
    else if (!j.contains("object") || !j["object"].is_object())
      logError("template \"{}\" ({}): {}", path, file.string(),
               j.contains("object") ? jsonTypeProblem("\"object\"", "an object", j["object"])
                                    : std::string("needs an \"object\" with the template's root"));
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
    // The font that comes with the app: bold Simplified Chinese cut to the
    // characters of the app's own texts (tools/assets/cut_font.py). Names
    // downloaded at run time may hold others, so a system font that covers
    // Chinese is preferred where there is one.
    constexpr std::string_view kShippedFont = "Fonts/default";
    auto shipped = [&]() -> std::shared_ptr<Font> {
      fs::path file = resolve(kShippedFont, {".otf"});
      return file.empty() ? nullptr : std::make_shared<Font>(key, file, 0);
    };
#ifdef PLAYROOM_NO_FONTCONFIG
    f = shipped();
    if (!f) missing("font", kShippedFont, "no .otf file, and this build looks for no system font");
#else
    // The face fontconfig ranks best for bold sans-serif Simplified Chinese
    // that has the glyphs: with Noto Sans CJK, the SC face of the collection
    // (its .ttc also holds JP, KR and TC faces, which draw the same
    // characters in other shapes), so the face index matters as much as the
    // file. Without one, the shipped font; without that, any sans face draws
    // the Latin text.
    const FcChar32 chinese[] = {0x4F60, 0x597D, 0x753B, 0x73A9};  // 你好画玩
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> want(
        FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn:weight=bold")),
        &FcPatternDestroy);
    // A configuration of its own, freed once the face is found: fontconfig's
    // shared one is never freed.
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(),
                                                                 &FcConfigDestroy);
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> sorted(nullptr, &FcFontSetDestroy);
    if (config && want && FcConfigSubstitute(config.get(), want.get(), FcMatchPattern)) {
      FcDefaultSubstitute(want.get());
      FcResult result = FcResultNoMatch;
      sorted.reset(FcFontSort(config.get(), want.get(), FcFalse, nullptr, &result));
    }
    auto best = [&](bool coversChinese) -> std::shared_ptr<Font> {
      for (int i = 0; sorted && i < sorted->nfont; ++i) {
        FcPattern* face = sorted->fonts[i];
        FcChar8* file = nullptr;
        int index = 0;
        FcCharSet* glyphs = nullptr;
        if (FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch) continue;
        if (FcPatternGetInteger(face, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        if (coversChinese && (FcPatternGetCharSet(face, FC_CHARSET, 0, &glyphs) != FcResultMatch ||
                              !std::all_of(std::begin(chinese), std::end(chinese), [&](FcChar32 c) {
                                return FcCharSetHasChar(glyphs, c);
                              })))
          continue;
        return std::make_shared<Font>(key, reinterpret_cast<const char*>(file), index);
      }
      return nullptr;
    };
    f = best(true);
    if (!f && (f = shipped()))
      logInfo("font: no installed font covers Chinese; the app's texts use {}", f->file().string());
    if (!f) {
      f = best(false);
      logErrorOnce(
          "font: no installed font covers Chinese and {} is missing; Chinese text shows as "
          "empty boxes{} (install fonts-noto-cjk)",
          (dir_ / kShippedFont).string() + ".otf",
          f ? " and the rest is drawn with " + f->file().string() : std::string());
    }
    if (!f) missing("font", key, "fontconfig finds no font at all; install fonts-noto-cjk");
#endif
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

void Resources::setDropsOverFrames(bool on) {
  dropsOverFrames_ = on;
  if (!on) dropped_.clear();
}

bool Resources::releaseDropped(size_t bytes) {
  size_t released = 0, n = 0;
  while (n < dropped_.size() && (n == 0 || released + dropped_[n].second <= bytes))
    released += dropped_[n++].second;
  dropped_.erase(dropped_.begin(), dropped_.begin() + static_cast<std::ptrdiff_t>(n));
  return !dropped_.empty();
}

void Resources::trim(size_t keepUnusedBytes) {
  auto drop = [](auto& cache) {
    for (auto it = cache.begin(); it != cache.end();)
      it = (it->second && it->second.use_count() == 1) ? cache.erase(it) : std::next(it);
  };
  drop(textures_);
  drop(templates_);
  trimSets(keepUnusedBytes, std::nullopt);
}

void Resources::trimSets(size_t keepUnusedBytes, std::optional<unsigned> spared) {
  // The unused pictures and sounds by the scene that last asked for them,
  // the latest scene's first, each scene's kept whole or dropped whole:
  // half a scene's pictures would still leave its visit to decode the rest.
  // A miss (null) stays, so it is logged once.
  struct Unused {
    unsigned set;
    size_t bytes;
    std::function<void()> erase;
  };
  std::vector<Unused> unused;
  for (auto it = sprites_.begin(); it != sprites_.end(); ++it) {
    const auto& sprite = it->second.value;
    if (!sprite || sprite.use_count() != 1 || it->second.set == spared) continue;
    const auto& tex = sprite->texture();
    // A texture shared with a live sprite costs nothing more to keep.
    size_t bytes =
        tex && tex.use_count() == 1 ? size_t(tex->width()) * size_t(tex->height()) * 4 : 0;
    unused.push_back({it->second.set, bytes, [this, it, bytes] {
                        if (dropsOverFrames_) dropped_.emplace_back(it->second.value, bytes);
                        sprites_.erase(it);
                      }});
  }
  for (auto it = clips_.begin(); it != clips_.end(); ++it) {
    const auto& clip = it->second.value;
    if (!clip || clip.use_count() != 1 || it->second.set == spared) continue;
    // Decoded as 16-bit stereo at 44.1 kHz.
    size_t bytes = static_cast<size_t>(std::max(0.f, clip->length()) * 44100.f * 4.f);
    unused.push_back({it->second.set, bytes, [this, it] { clips_.erase(it); }});
  }
  std::map<unsigned, size_t, std::greater<>> setBytes;
  for (const Unused& u : unused) setBytes[u.set] += u.bytes;
  size_t kept = 0;
  for (const auto& [set, bytes] : setBytes) {
    if (bytes <= keepUnusedBytes - kept) {
      kept += bytes;
      continue;
    }
    // Dropped whole (an older, smaller set may still fit), unless it could
    // never fit: then it keeps what fits of it, its largest pictures first,
    // as those take the longest to decode again.
    std::vector<Unused*> members;
    for (Unused& u : unused)
      if (u.set == set) members.push_back(&u);
    const bool oversized = bytes > keepUnusedBytes;
    std::sort(members.begin(), members.end(),
              [](const Unused* a, const Unused* b) { return a->bytes > b->bytes; });
    for (Unused* u : members) {
      if (oversized && u->bytes <= keepUnusedBytes - kept)
        kept += u->bytes;
      else
        u->erase();
    }
  }
}

}  // namespace engine
