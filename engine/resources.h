// Resources by path: sprites, textures, sound clips, object templates and
// fonts, resolved from a path such as "Sprite/Start/logo" to a file under
// the assets folder, loaded once and cached. Depends on texture, log,
// SDL2_image (SVG and PNG) and nlohmann-json (templates).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/texture.h"

namespace engine {

class PictureCache;
class PictureLoad;

// How scene files and pictures are loaded ahead of a scene switch: on
// worker threads, or a step at a time on the main thread within a frame's
// time budget (for a platform without threads, where PLAYROOM_NO_THREADS is
// defined and only that one exists). Tests choose either.
enum class LoadMode { Threads, MainThread };
#ifdef PLAYROOM_NO_THREADS
inline constexpr LoadMode kDefaultLoadMode = LoadMode::MainThread;
#else
inline constexpr LoadMode kDefaultLoadMode = LoadMode::Threads;
#endif

// A sound clip. Its samples are the audio module's business (`data`); the
// clip itself knows its file and its length in seconds.
class AudioClip {
 public:
  AudioClip(std::string path, std::filesystem::path file, float length)
      : path_(std::move(path)), file_(std::move(file)), length_(length) {}
  const std::string& path() const { return path_; }
  const std::filesystem::path& file() const { return file_; }
  float length() const { return length_; }
  std::shared_ptr<void> data;  // decoded samples, owned by the audio module

 private:
  std::string path_;
  std::filesystem::path file_;
  float length_;
};

// An object template ("Prefab/..."): the parsed description of one object
// hierarchy, instantiated by the scene loader.
class Template {
 public:
  Template(std::string path, std::filesystem::path file, nlohmann::json root);
  const std::string& path() const { return path_; }
  const std::filesystem::path& file() const { return file_; }
  const nlohmann::json& root() const { return *root_; }

 private:
  std::string path_;
  std::filesystem::path file_;
  std::shared_ptr<const nlohmann::json> root_;  // held by pointer: the header needs no JSON library
};

// A font file; the text renderer opens it at the sizes it needs.
class Font {
 public:
  Font(std::string path, std::filesystem::path file, int faceIndex)
      : path_(std::move(path)), file_(std::move(file)), faceIndex_(faceIndex) {}
  const std::string& path() const { return path_; }
  const std::filesystem::path& file() const { return file_; }
  int faceIndex() const { return faceIndex_; }
  std::shared_ptr<void> data;  // the text renderer's open faces

 private:
  std::string path_;
  std::filesystem::path file_;
  int faceIndex_;
};

// Measures a clip's length; the audio module installs a decoder. Without
// one, clips are found and have length 0.
using AudioClipLoader = std::function<bool(AudioClip& clip, std::string& error)>;

class Resources {
 public:
  explicit Resources(std::filesystem::path assetsDir);
  const std::filesystem::path& assetsDir() const { return dir_; }

  // Each returns the cached object for a path seen before. A missing or
  // broken file is logged once and yields null; callers leave the effect out.
  std::shared_ptr<Sprite> sprite(std::string_view path);    // .svg or .png
  std::shared_ptr<Texture> texture(std::string_view path);  // .png or .svg, readable
  std::shared_ptr<AudioClip> audio(std::string_view path);  // .ogg or .wav
  std::shared_ptr<Template> templ(std::string_view path);   // .json
  // "" or "default": a font covering Latin and Chinese: the system's, else the
  // one the app ships (Fonts/default.otf), the only one of a build without fontconfig.
  std::shared_ptr<Font> font(std::string_view path = "");
  // A picture to decode ahead, and the largest size it is shown at in
  // screen pixels (width, height); {0, 0}: not known.
  struct PictureWant {
    std::string path;
    Vec2 shown;
    // An editable texture's picture ("texture" fields, see texture()): put
    // with the textures, not the sprites, at the size it declares.
    bool editable = false;
  };
  // Decodes the pictures at these paths that are not cached yet (or cached
  // smaller than now wanted), spread over the machine's cores, so that the
  // sprite() calls of a scene being built find them ready. A path with no
  // file is left for sprite() to report.
  void prefetchSprites(const std::vector<std::string>& paths);
  void prefetchSprites(const std::vector<PictureWant>& wants);
  // Every picture a scene or template description names ("Sprite/..."
  // values; those of "texture" fields as editable textures),
  // those of the templates and the armature and animation files it names
  // ("Prefab/...", "Anim/...") included, each with the
  // largest size an image of the description shows it at on the screen
  // (rectangles and scales down from the canvas, fitted to the screen as
  // its scaler fits it). A picture also named where no size can be told (a
  // component's field, an object off the canvas) is not known.
  std::vector<PictureWant> picturesOf(const nlohmann::json& description);
  // picturesOf, then prefetchSprites: at once, or a step at a time (see
  // PictureLoad). Called before a scene is built.
  void prefetchPicturesOf(const nlohmann::json& description);
  std::unique_ptr<PictureLoad> startPrefetch(const nlohmann::json& description);

  // The screen the pictures are shown on, in pixels (the engine's; by
  // default the 1080 x 1920 reference layout).
  void setScreenSize(int width, int height) { screen_ = {float(width), float(height)}; }
  // Threads by default (see LoadMode).
  void setLoadMode(LoadMode mode);
  LoadMode loadMode() const { return loadMode_; }

  // The file for a resource path with one of the extensions, or empty. A
  // path that is absolute or climbs out of the assets folder is refused.
  std::filesystem::path resolve(std::string_view path,
                                std::initializer_list<const char*> exts) const;
  static bool isSafePath(std::string_view path);

  // Where vector pictures' rasters are kept between launches (see
  // picture_cache.h); empty, the default, rasterizes them on every launch.
  void setPictureCacheDir(const std::filesystem::path& dir);

  void setAudioClipLoader(AudioClipLoader loader) { audioLoader_ = std::move(loader); }
  // Starts the next scene's set: the pictures and sounds asked for from now
  // on belong to it, until the next set starts (each belongs to the set
  // that last asked for it). Called when a scene's load starts.
  void beginSet() { ++set_; }
  // Drops cached resources nothing else holds (called at scene loads),
  // except the pictures and sounds of the scenes visited most recently, up
  // to `keepUnusedBytes` of their decoded data, each scene's set kept or
  // dropped whole (one larger than the whole budget keeps what fits of it,
  // its largest pictures first): a child goes back and forth between the title, the menu
  // and a few games, and decoding pictures again is most of what a scene's
  // load costs. Editable textures and templates are always dropped, so a
  // scene never sees another visit's edits.
  // While a scene's pictures are decoded ahead, the ones it decodes anew
  // count against the same budget (see PictureLoad), so the room they take
  // is made before they are sent to the renderer.
  void trim(size_t keepUnusedBytes = kKeepUnusedBytes);
  static constexpr size_t kKeepUnusedBytes = size_t{40} << 20;
  // Giving a large picture's memory back to the system takes the kernel
  // about a third of a millisecond a megabyte, on the thread that frees it.
  // On, the pictures trim drops are let go of over the following frames
  // instead, up to kReleaseBytesPerStep each (one picture at least), by
  // releaseDropped; off, the default, they go at once. A window does this.
  void setDropsOverFrames(bool on);
  static constexpr size_t kReleaseBytesPerStep = size_t{6} << 20;
  // Lets go of dropped pictures up to `bytes` of them (one at least);
  // returns whether any are left. The engine calls it once a frame.
  bool releaseDropped(size_t bytes = kReleaseBytesPerStep);
  // An SVG picture whose shown size is not known is rendered so that its
  // longer side has at least this many pixels, so small emoji stay sharp
  // when scaled up; larger ones are rendered at the size they declare.
  static constexpr int kMinSvgRaster = 384;
  // One whose shown size is known is rendered at exactly that size (its
  // longer side as long as it must be to cover it both ways), smaller than
  // it declares too, up to kMaxSvgRaster: a software renderer copies a
  // picture at its own size several times faster than a scaled one, and
  // without the rows and columns a scaling to the nearest texel drops; and
  // no texel is kept that is never shown. (A press's bounce shows it a
  // little larger for a moment.)
  static constexpr int kMaxSvgRaster = 2560;
  static constexpr int kMaxSvgSide = 16384;  // whatever the file declares
  // The raster of an SVG declaring `native`, shown at most at `shown`
  // ({0, 0}: not known).
  static std::pair<int, int> svgRasterSize(Vec2 native, Vec2 shown);

 private:
  friend class PictureLoad;
  std::shared_ptr<Texture> loadPicture(std::string_view path, std::filesystem::path& file,
                                       Vec2& nativeSize);
  void missing(std::string_view kind, std::string_view path, std::string_view what);
  // The pictures and sounds part of trim; the set `spared` (the arriving
  // scene's) is neither counted nor dropped.
  void trimSets(size_t keepUnusedBytes, std::optional<unsigned> spared);
  std::unique_ptr<PictureLoad> startLoad(const std::vector<PictureWant>& wants);

  std::filesystem::path dir_;
  template <typename T>
  struct Cached {
    std::shared_ptr<T> value;
    unsigned set = 0;     // the scene's set that last asked for it (see beginSet)
    bool vector = false;  // an SVG, which can be rasterized larger
  };
  unsigned set_ = 0;
  std::map<std::string, Cached<Sprite>, std::less<>> sprites_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::map<std::string, Cached<AudioClip>, std::less<>> clips_;
  std::map<std::string, std::shared_ptr<Template>, std::less<>> templates_;
  std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts_;
  AudioClipLoader audioLoader_;
  std::shared_ptr<const PictureCache> cache_;
  LoadMode loadMode_ = kDefaultLoadMode;
  Vec2 screen_{1080, 1920};
  bool dropsOverFrames_ = false;
  std::vector<std::pair<std::shared_ptr<const void>, size_t>> dropped_;  // and their bytes
};

// A scene's pictures being decoded ahead of its switch. Made by
// Resources::startPrefetch; puts each picture in its resources' cache.
class PictureLoad {
 public:
  ~PictureLoad();  // stops the workers; a picture one is decoding is finished first
  PictureLoad(const PictureLoad&) = delete;
  PictureLoad& operator=(const PictureLoad&) = delete;

  // Moves the load on and returns whether every picture is in the cache:
  // on the main thread, decodes pictures one at a time while `budget` lasts
  // (at least one a call); with workers, takes what they have finished.
  bool advance(std::chrono::nanoseconds budget);
  // Whether every picture is in the cache, putting them there once all are
  // decoded; decodes nothing itself.
  bool ready();
  // Finishes now, the calling thread helping the workers.
  void finish();
  bool done() const { return done_; }
  size_t pictures() const;
  // Once done, the textures of the cache's sprites for the load's pictures
  // (a raster the cache already held at least as large counts, not the
  // load's own); none for a picture that failed.
  std::vector<std::shared_ptr<Texture>> textures() const;

 private:
  friend class Resources;
  struct Shared;
  explicit PictureLoad(Resources& owner);
  void decodeOnThisThread(std::chrono::nanoseconds budget);
  void install();

  Resources& owner_;
  std::unique_ptr<Shared> shared_;  // the jobs and the workers
  bool done_ = false;
};

// A PNG or JPEG picture from its bytes (say, downloaded), or null with
// `error` saying why; other formats are refused, and so is a picture whose
// header says it is wider or taller than `maxSide` pixels (a few bytes can
// ask for gigabytes once decoded).
std::shared_ptr<Texture> decodePictureBytes(std::string_view bytes, std::string& error,
                                            int maxSide = 4096);
// The width and height a PNG or JPEG header gives, or nothing.
std::optional<std::pair<int, int>> pictureHeaderSize(std::string_view bytes);

}  // namespace engine
