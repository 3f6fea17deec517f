// The resource cache between scenes: what a scene load lets go of and what
// it keeps for the next visit.
#include "engine/resources.h"

#include <SDL_ttf.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/testing/shipped_font.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

constexpr const char* kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
    R"(<rect width="100" height="100" fill="#f80"/></svg>)";

class ResourcesTest : public ::testing::Test {
 protected:
  ResourcesTest() {
    for (const char* name : {"a", "b", "c"})
      dir.write(std::string("Sprite/") + name + ".svg", kSquare);
    dir.write("Prefab/thing.json", R"({"object": {"name": "thing"}})");
  }
  EngineConfig config() {
    EngineConfig c;
    c.assetsDir = dir.path();
    return c;
  }
  // Asks for the picture and lets go of it at once, as a scene that ends does.
  std::weak_ptr<Sprite> visit(const char* path) { return engine->resources().sprite(path); }
  size_t bytesOf(const char* path) {
    auto s = engine->resources().sprite(path);
    return size_t(s->texture()->width()) * size_t(s->texture()->height()) * 4;
  }
  testing::TempDir dir;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(config());
  Resources& resources() { return engine->resources(); }
};

TEST_F(ResourcesTest, UnusedPicturesStayForTheNextVisitWhileTheyFit) {
  auto a = visit("Sprite/a");
  ASSERT_FALSE(a.expired());
  resources().trim();
  ASSERT_FALSE(a.expired()) << "a picture let go of stays cached within the budget";
  EXPECT_EQ(resources().sprite("Sprite/a"), a.lock())
      << "the next visit gets the same decoded picture";
  resources().trim(0);
  EXPECT_TRUE(a.expired()) << "with no budget every unused picture goes";
}

// Over the budget, a scene's pictures are kept or dropped together, the
// latest scene's first: a warm return to the menu finds its background,
// the first picture the menu asked for, as well as its icons. A scene whose
// pictures could never fit keeps its largest.
TEST_F(ResourcesTest, OverTheBudgetWholeScenesGoTheOldestFirst) {
  for (const char* name : {"menu/bg", "menu/icon", "game/a", "title/logo", "other/x"})
    dir.write(std::string("Sprite/") + name + ".svg", kSquare);
  dir.write("Sprite/menu/bg.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" )"
                                  R"(height="800"><rect width="800" height="800"/></svg>)");
  const size_t one = bytesOf("Sprite/game/a");  // each small picture's raster
  const size_t menu = bytesOf("Sprite/menu/bg") + one;
  resources().trim(0);
  struct Case {
    const char* what;
    size_t budget;
    bool visitOther;  // a scene between the menu and the game
    bool other, title, bg, icon;
  };
  const Case cases[] = {
      {"room for every scene", 10 * menu, true, true, true, true, true},
      {"room for the latest two", menu + one, true, true, false, true, true},
      {"the menu a byte short: dropped whole, the older title fits", menu + one - 1, true, true,
       true, false, false},
      {"the menu alone over the budget: its background stays", menu - 1, false, false, false, true,
       false},
      {"no room", 0, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resources().beginSet();
    auto logo = visit("Sprite/title/logo");
    resources().beginSet();
    auto bg = visit("Sprite/menu/bg"), icon = visit("Sprite/menu/icon");
    resources().beginSet();
    auto other = c.visitOther ? visit("Sprite/other/x") : std::weak_ptr<Sprite>();
    resources().beginSet();
    auto held = resources().sprite("Sprite/game/a");  // the game being played
    resources().trim(c.budget);
    EXPECT_EQ(!other.expired(), c.other);
    EXPECT_EQ(!logo.expired(), c.title);
    EXPECT_EQ(!bg.expired(), c.bg);
    EXPECT_EQ(!icon.expired(), c.icon);
    held.reset();
    resources().trim(0);
  }
  // A picture asked for again by a later scene moves to that scene's set.
  resources().beginSet();
  auto shared = visit("Sprite/title/logo");
  auto bg = visit("Sprite/menu/bg");
  resources().beginSet();
  visit("Sprite/title/logo");
  resources().trim(one);
  EXPECT_FALSE(shared.expired());
  EXPECT_TRUE(bg.expired());
}

// In a window the pictures trim drops are let go of over the next frames,
// a few megabytes a frame and one picture at least, so that no frame waits
// for the system to take back all of them.
TEST_F(ResourcesTest, OverFramesDroppedPicturesGoAFewMegabytesAFrame) {
  dir.write("Sprite/large.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1600" )"
                                R"(height="1600"><rect width="1600" height="1600"/></svg>)");
  ASSERT_GT(bytesOf("Sprite/large"), Resources::kReleaseBytesPerStep);
  resources().setDropsOverFrames(true);
  struct Watched {
    std::weak_ptr<Sprite> sprite;
    size_t bytes;
  };
  std::vector<Watched> watched;
  for (const char* path : {"Sprite/large", "Sprite/a", "Sprite/b", "Sprite/c"})
    watched.push_back({visit(path), bytesOf(path)});
  resources().trim(0);
  auto alive = [&] {
    return std::count_if(watched.begin(), watched.end(),
                         [](auto& w) { return !w.sprite.expired(); });
  };
  EXPECT_EQ(alive(), 4) << "none is let go of in the frame that drops them";
  // The large one alone is more than a frame's share and goes alone; the
  // small ones go together, in whichever order they were dropped.
  std::vector<std::pair<long, size_t>> steps;  // pictures and bytes let go of by each step
  for (int step = 0; step < 4 && alive() > 0; ++step) {
    const long before = alive();
    size_t bytes = 0;
    for (auto& w : watched)
      if (!w.sprite.expired()) bytes += w.bytes;
    const bool more = resources().releaseDropped();
    for (auto& w : watched)
      if (!w.sprite.expired()) bytes -= w.bytes;
    steps.emplace_back(before - alive(), bytes);
    EXPECT_EQ(more, alive() > 0);
  }
  ASSERT_EQ(steps.size(), 2u);
  for (auto [pictures, bytes] : steps)
    EXPECT_TRUE(pictures == 1 || bytes <= Resources::kReleaseBytesPerStep)
        << pictures << " pictures, " << bytes << " bytes in one step";

  // The engine lets go of them as its frames run.
  visit("Sprite/a");
  std::weak_ptr<Sprite> a = resources().sprite("Sprite/a");
  resources().trim(0);
  ASSERT_FALSE(a.expired());
  engine->frame(1 / 60.f);
  EXPECT_TRUE(a.expired());

  // Off, they go at once.
  resources().setDropsOverFrames(false);
  a = visit("Sprite/a");
  resources().trim(0);
  EXPECT_TRUE(a.expired());
}

TEST_F(ResourcesTest, PicturesInUseCostNothingAndEditableThingsAlwaysGo) {
  auto held = resources().sprite("Sprite/a");  // a live scene still shows it
  auto b = visit("Sprite/b");
  std::weak_ptr<Texture> texture =
      resources().texture("Sprite/c");  // editable: a game may paint it
  std::weak_ptr<Template> templ = resources().templ("Prefab/thing");
  ASSERT_FALSE(texture.expired());
  ASSERT_FALSE(templ.expired());
  resources().trim(bytesOf("Sprite/b"));
  EXPECT_FALSE(b.expired()) << "the held picture does not count against the budget";
  EXPECT_EQ(resources().sprite("Sprite/a"), held);
  EXPECT_TRUE(texture.expired()) << "an edited texture must not reach the next visit";
  EXPECT_TRUE(templ.expired());
}

TEST_F(ResourcesTest, PrefetchedPicturesAreTheOnesASceneWouldDecode) {
  dir.write("Sprite/d.svg", kSquare);  // the same picture under another name, decoded the usual way
  std::vector<std::string> errors;
  resetLogOnce();
  ScopedLogSink sink([&](LogLevel level, std::string_view t) {
    if (level == LogLevel::Error) errors.emplace_back(t);
  });
  resources().prefetchSprites({"Sprite/a", "Sprite/b", "Sprite/a", "Sprite/none", "Sprite/c"});
  EXPECT_TRUE(errors.empty()) << "a missing picture is reported when a scene asks for it";
  for (const char* name : {"a", "b", "c"})
    std::filesystem::remove(dir.path() / "Sprite" / (std::string(name) + ".svg"));

  auto usual = resources().sprite("Sprite/d");
  ASSERT_TRUE(usual);
  for (const char* path : {"Sprite/a", "Sprite/b", "Sprite/c"}) {
    SCOPED_TRACE(path);
    auto s = resources().sprite(path);
    ASSERT_TRUE(s) << "decoded ahead, so the file is no longer needed";
    EXPECT_EQ(s->path(), path);
    EXPECT_EQ(s->nativeSize(), usual->nativeSize());
    ASSERT_EQ(s->texture()->width(), usual->texture()->width());
    ASSERT_EQ(s->texture()->height(), usual->texture()->height());
    EXPECT_EQ(
        s->texture()->getPixels({0, 0, s->texture()->width(), s->texture()->height()}),
        usual->texture()->getPixels({0, 0, usual->texture()->width(), usual->texture()->height()}));
  }
  EXPECT_EQ(resources().sprite("Sprite/none"), nullptr);
  EXPECT_EQ(errors.size(), 1u);
}

// A component whose pictures are editable textures under names of its own.
class Covers : public Component {
  ENGINE_COMPONENT(Covers, Component)
 public:
  std::vector<std::shared_ptr<Texture>> covers;
  std::shared_ptr<Texture> spare;
  std::vector<std::shared_ptr<Sprite>> stickers;
  static void describe(TypeBuilder<Covers>& t) {
    t.field("covers", &Covers::covers).field("spare", &Covers::spare);
    t.field("stickers", &Covers::stickers);
  }
};
ENGINE_REGISTER_COMPONENT(Covers)

// A field is an editable texture by its name "texture" or by its type in
// the component's class; the others name sprites. A type the registry does
// not know, or a field it does not declare, leaves its pictures sprites.
TEST_F(ResourcesTest, EditableTexturesAreToldFromSpritesByTheFieldsType) {
  auto scene = nlohmann::json::parse(R"([
    {"name": "covers", "components": [{"type": "Covers", "covers": ["Sprite/frost", "Sprite/mud"],
      "spare": "Sprite/spare", "stickers": ["Sprite/star"], "other": ["Sprite/moon"]}]},
    {"name": "unknown", "components": [{"type": "NoSuchType", "covers": ["Sprite/sun"]}]},
    {"name": "raw", "components": [{"type": "RawImage", "texture": "Sprite/fog"}]}
  ])");
  std::map<std::string, bool> editable;
  for (const auto& w : resources().picturesOf(scene)) {
    EXPECT_FALSE(editable.contains(w.path)) << w.path << " is listed once";
    editable[w.path] = w.editable;
  }
  const std::map<std::string, bool> expected{
      {"Sprite/frost", true}, {"Sprite/mud", true},   {"Sprite/spare", true}, {"Sprite/fog", true},
      {"Sprite/star", false}, {"Sprite/moon", false}, {"Sprite/sun", false}};
  EXPECT_EQ(editable, expected);
}

TEST_F(ResourcesTest, ASceneDescriptionsPicturesAndThoseOfItsTemplatesAreDecodedAhead) {
  dir.write("Prefab/holder.json",
            R"({"object": {"name": "h", "components": [{"type": "Image", "sprite": "Sprite/b"}],
                "children": [{"name": "again", "template": "Prefab/holder"}]}})");
  auto scene = nlohmann::json::parse(R"([
    {"name": "bg", "components": [{"type": "Image", "sprite": "Sprite/a"}]},
    {"name": "list", "components": [{"type": "Thing", "frames": ["Sprite/c", "Audio/x", 3]}]},
    {"name": "copy", "template": "Prefab/holder"},
    {"name": "broken", "template": "Prefab/none"},
    {"name": "cover", "components": [{"type": "RawImage", "texture": "Sprite/d"}]},
    {"name": "lost cover", "components": [{"type": "RawImage", "texture": "Sprite/none"}]},
    {"name": "both", "components": [{"type": "RawImage", "texture": "Sprite/a"}]}
  ])");
  dir.write("Sprite/d.svg", kSquare);
  std::vector<std::string> errors;
  resetLogOnce();
  ScopedLogSink sink([&](LogLevel level, std::string_view t) {
    if (level == LogLevel::Error) errors.emplace_back(t);
  });
  resources().prefetchPicturesOf(scene);
  EXPECT_TRUE(errors.empty()) << "a missing cover is reported when the scene asks for it";
  for (const char* name : {"a", "b", "c", "d"})
    std::filesystem::remove(dir.path() / "Sprite" / (std::string(name) + ".svg"));
  for (const char* path : {"Sprite/a", "Sprite/b", "Sprite/c"})
    EXPECT_TRUE(resources().sprite(path)) << path;
  EXPECT_FALSE(resources().sprite("Sprite/d"))
      << "an editable texture's picture is not decoded as a sprite";
  const auto cover = resources().texture("Sprite/d");
  ASSERT_TRUE(cover) << "the editable texture was decoded ahead";
  EXPECT_EQ(cover->path(), "Sprite/d");
  EXPECT_FALSE(cover->mayDropTexels()) << "an editable texture keeps its texels";
  const auto both = resources().texture("Sprite/a");
  ASSERT_TRUE(both);
  EXPECT_NE(both, resources().sprite("Sprite/a")->texture())
      << "editing the texture does not change the sprite";
  errors.clear();
  EXPECT_FALSE(resources().texture("Sprite/none"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Sprite/none"), std::string::npos) << errors[0];
}

// An armature's pictures are in its file, and in the clip libraries it
// names, which may name each other: they are listed with the scene's. A
// file that cannot be read lists nothing and is reported when the scene
// builds it, not here.
TEST_F(ResourcesTest, ThePicturesOfTheArmaturesASceneNamesAreListedWithItsOwn) {
  dir.write("Anim/mole.json",
            R"({"slots": [{"name": "m", "sprite": "Sprite/mole"}],
                "clips": {"hit": {"slots": {"m": {"sprite": [{"value": "Sprite/mole_hit"}]}}}},
                "clipLibraries": ["Anim/extra", "Anim/missing"]})");
  dir.write("Anim/extra.json",
            R"({"clips": {"dig": {"slots": {"m": {"sprite": [{"value": "Sprite/dirt"}]}}}},
                "clipLibraries": ["Anim/mole", "Anim/extra"]})");
  dir.write("Anim/broken.json", R"({"slots": [)");
  auto scene = nlohmann::json::parse(R"([
    {"name": "mole", "components": [{"type": "Armature", "armature": "Anim/mole"}]},
    {"name": "again", "components": [{"type": "Armature", "armature": "Anim/mole"}]},
    {"name": "broken", "components": [{"type": "Armature", "armature": "Anim/broken"}]},
    {"name": "outside", "components": [{"type": "Armature", "armature": "Anim/../../etc"}]},
    {"name": "bg", "components": [{"type": "Image", "sprite": "Sprite/bg"}]}
  ])");
  std::vector<std::string> errors;
  resetLogOnce();
  ScopedLogSink sink([&](LogLevel level, std::string_view t) {
    if (level == LogLevel::Error) errors.emplace_back(t);
  });
  std::vector<std::string> paths;
  for (const auto& w : resources().picturesOf(scene)) paths.push_back(w.path);
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"Sprite/bg", "Sprite/dirt", "Sprite/mole",
                                             "Sprite/mole_hit"}));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The raster an SVG gets: small ones grow to the minimum, larger ones keep
// their size, the very large ones (past 2048 pixels) included, both when
// decoded alone and ahead of a scene.
TEST_F(ResourcesTest, SvgPicturesGrowToTheMinimumAndLargerOnesKeepTheirSize) {
  struct Case {
    const char* name;
    int width, height;
    int rasterWidth, rasterHeight;
  };
  const Case cases[] = {
      {"emoji", 96, 48, 384, 192},
      {"middle", 1000, 500, 1000, 500},
      {"tall", 1080, 2400, 1080, 2400},
      {"wide", 3000, 200, 3000, 200},
  };
  auto svg = [](int w, int h) {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}">)"
                       R"(<rect width="{}" height="{}" fill="#08f"/></svg>)",
                       w, h, w, h);
  };
  std::vector<std::string> ahead;
  for (const Case& c : cases) {
    dir.write(std::string("Sprite/size/") + c.name + ".svg", svg(c.width, c.height));
    dir.write(std::string("Sprite/ahead/") + c.name + ".svg", svg(c.width, c.height));
    ahead.push_back(std::string("Sprite/ahead/") + c.name);
  }
  resources().prefetchSprites(ahead);
  for (const Case& c : cases) {
    for (const char* folder : {"size", "ahead"}) {
      SCOPED_TRACE(std::string(folder) + "/" + c.name);
      auto s = resources().sprite(std::string("Sprite/") + folder + "/" + c.name);
      ASSERT_TRUE(s);
      EXPECT_EQ(s->texture()->width(), c.rasterWidth);
      EXPECT_EQ(s->texture()->height(), c.rasterHeight);
    }
  }
}

// The raster of an SVG whose shown size is known covers that size, a step
// rounded up, never below its declared size, and grows no further than the
// ceiling; not known, it keeps the minimum.
TEST(SvgRasterSize, IsTheShownSizeUpToTheCeilingOrTheMinimumWhenNotKnown) {
  struct Case {
    const char* what;
    Vec2 native, shown;
    int width, height;
  };
  const Case cases[] = {
      {"an icon shown larger than it declares", {128, 128}, {165, 165}, 165, 165},
      {"declared larger than shown", {240, 240}, {220, 220}, 220, 220},
      {"a wide picture in a square: it covers the square", {200, 100}, {300, 300}, 600, 300},
      {"a background shown at its size", {1080, 1920}, {1080, 1920}, 1080, 1920},
      {"a background shown smaller than it declares", {1440, 2560}, {1080, 1920}, 1080, 1920},
      {"a fraction of a pixel rounds to the nearest", {1000, 500}, {1445.6f, 722.8f}, 1446, 723},
      {"shown past the ceiling", {100, 100}, {5000, 5000}, 2560, 2560},
      {"declared past the ceiling, shown within it", {3000, 200}, {300, 20}, 300, 20},
      {"not known", {96, 48}, {0, 0}, 384, 192},
      {"not known, declared larger than the minimum", {1440, 2560}, {0, 0}, 1440, 2560},
      {"half known", {96, 48}, {500, 0}, 384, 192},
      {"declared past any screen", {1e30f, 5}, {0, 0}, Resources::kMaxSvgSide, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto [w, h] = Resources::svgRasterSize(c.native, c.shown);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
  }
}

// The size a description shows each picture at: rectangles sized against
// their parents from the canvas down, scales multiplied, a template's root
// under the keys of the entry that names it; a picture also named where no
// size can be told is not known.
TEST_F(ResourcesTest, APicturesShownSizeComesFromTheRectanglesAndScalesAboveIt) {
  dir.write("Prefab/card.json", R"({"object": {"name": "card", "rect": {"sizeDelta": [50, 60]},
      "components": [{"type": "Image", "sprite": "Sprite/card"}],
      "children": [{"name": "face", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                    "sizeDelta": [-10, -10]},
                    "components": [{"type": "Image", "sprite": "Sprite/face"}]}]}})");
  auto scene = nlohmann::json::parse(R"([
    {"name": "Canvas", "rect": {"sizeDelta": [10, 10]}, "components": [{"type": "Canvas"}],
     "children": [
       {"name": "bg", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Image", "sprite": "Sprite/bg"}]},
       {"name": "half", "scale": [0.5, -2, 1],
        "rect": {"anchorMin": [0, 0], "anchorMax": [0.5, 0.5], "sizeDelta": [0, 0]},
        "children": [
          {"name": "icon", "rect": {"sizeDelta": [100, 40]},
           "components": [{"type": "Image", "sprite": "Sprite/icon"}]},
          {"name": "twice", "rect": {"sizeDelta": [300, 10]},
           "components": [{"type": "Image", "sprite": "Sprite/icon"}]}]},
       {"name": "big card", "template": "Prefab/card", "rect": {"sizeDelta": [200, 100]}},
       {"name": "card", "template": "Prefab/card", "scale": [2, 2, 1]},
       {"name": "swapped", "rect": {"sizeDelta": [80, 80]},
        "components": [{"type": "Image", "sprite": "Sprite/mood"},
                       {"type": "Thing", "other": "Sprite/mood"}]},
       {"name": "default size", "rect": {},
        "components": [{"type": "Image", "sprite": "Sprite/plain"}]},
       {"name": "no rect", "components": [{"type": "Image", "sprite": "Sprite/loose"}]}]},
    {"name": "off the canvas", "rect": {"sizeDelta": [80, 80]},
     "components": [{"type": "Image", "sprite": "Sprite/world"}]}
  ])");
  std::map<std::string, Vec2> shown;
  for (const auto& w : resources().picturesOf(scene)) {
    EXPECT_FALSE(shown.contains(w.path)) << w.path << " is listed once";
    shown[w.path] = w.shown;
  }
  const std::pair<const char*, Vec2> expected[] = {
      {"Sprite/bg", {1080, 1920}},
      {"Sprite/icon", {150, 80}},   // both images, each way the
                                    // larger: 300 x 0.5, 40 x 2
      {"Sprite/card", {200, 120}},  // 200 x 100 laid over the template's, or 50 x 60 at twice
      {"Sprite/face", {190, 100}},  // 10 short of the card, or of the card at twice
      {"Sprite/mood", {0, 0}},      // a component may show it at any size
      {"Sprite/plain", {100, 100}},
      {"Sprite/loose", {0, 0}},
      {"Sprite/world", {0, 0}},
  };
  EXPECT_EQ(shown.size(), std::size(expected));
  for (const auto& [path, size] : expected) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(shown.contains(path));
    EXPECT_EQ(shown[path], size);
  }
}

// A broken file's "type" that is not a string names no component; the
// pictures around it are still found (the scene loader refuses the file).
TEST_F(ResourcesTest, AComponentTypeThatIsNotAStringNamesNoComponent) {
  auto scene = nlohmann::json::parse(R"([
    {"name": "Canvas", "components": [{"type": ["Canvas"]}, {"type": 7},
                                      {"type": "Canvas"}, {"type": {"a": 1}}],
     "children": [
       {"name": "icon", "rect": {"sizeDelta": [100, 40]},
        "components": [{"type": "Image", "sprite": "Sprite/icon"}]},
       {"name": "odd", "rect": {"sizeDelta": [100, 40]},
        "components": [{"type": null, "sprite": "Sprite/odd"}]}]},
    {"name": "not a canvas", "components": [{"type": false}], "children": [
       {"name": "loose", "rect": {"sizeDelta": [80, 80]},
        "components": [{"type": "Image", "sprite": "Sprite/loose"}]}]}
  ])");
  std::map<std::string, Vec2> shown;
  for (const auto& w : resources().picturesOf(scene)) shown[w.path] = w.shown;
  EXPECT_EQ(shown,
            (std::map<std::string, Vec2>{
                {"Sprite/icon", {100, 40}}, {"Sprite/odd", {0, 0}}, {"Sprite/loose", {0, 0}}}));
}

// Decoded ahead of a scene, a picture shown small is rasterized small; a
// later scene showing it larger gets a larger raster, and one showing it
// smaller keeps the larger one it finds.
// A canvas with a scaler is fitted to the screen as the scaler fits it, so
// a picture's shown size is the pixels it takes on this screen.
TEST_F(ResourcesTest, APicturesShownSizeIsInThePixelsOfTheScreenItsCanvasFits) {
  auto sceneWith = [](const char* scaler) {
    return nlohmann::json::parse(fmt::format(
        R"([{{"name": "Canvas", "components": [{{"type": "Canvas"}}{}], "children": [
              {{"name": "bg", "rect": {{"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                "components": [{{"type": "Image", "sprite": "Sprite/bg"}}]}},
              {{"name": "icon", "rect": {{"sizeDelta": [130, 231.1]}},
                "components": [{{"type": "Image", "sprite": "Sprite/icon"}}]}}]}}])",
        scaler));
  };
  struct Case {
    const char* what;
    const char* scaler;
    int screenW, screenH;
    Vec2 bg, icon;
  };
  const Case cases[] = {
      {"no scaler: a unit a pixel", "", 1080, 1920, {1080, 1920}, {130, 231.1f}},
      {"a larger reference, expanded into the screen",
       R"(, {"type": "CanvasScaler", "referenceResolution": [1300, 2311],
            "screenMatchMode": "expand"})",
       1080,
       1920,
       {1080, 1920},
       {108, 192}},
      {"the reference layout on a smaller screen",
       R"(, {"type": "CanvasScaler", "referenceResolution": [1080, 1920]})",
       540,
       960,
       {540, 960},
       {65, 115.55f}},
      {"matching the height of a wide screen",
       R"(, {"type": "CanvasScaler", "referenceResolution": [1080, 1920],
            "screenMatchMode": "matchWidthOrHeight", "matchWidthOrHeight": 1})",
       1920,
       960,
       {1920, 960},
       {65, 115.55f}},
      {"a scaler that is off",
       R"(, {"type": "CanvasScaler", "enabled": false,
            "referenceResolution": [540, 960]})",
       1080,
       1920,
       {1080, 1920},
       {130, 231.1f}},
      {"a reference that is not a size",
       R"(, {"type": "CanvasScaler",
            "referenceResolution": [0, 960]})",
       1080,
       1920,
       {1080, 1920},
       {130, 231.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resources().setScreenSize(c.screenW, c.screenH);
    std::map<std::string, Vec2> shown;
    for (const auto& w : resources().picturesOf(sceneWith(c.scaler))) shown[w.path] = w.shown;
    EXPECT_NEAR(shown["Sprite/bg"].x, c.bg.x, 0.01f);
    EXPECT_NEAR(shown["Sprite/bg"].y, c.bg.y, 0.01f);
    EXPECT_NEAR(shown["Sprite/icon"].x, c.icon.x, 0.01f);
    EXPECT_NEAR(shown["Sprite/icon"].y, c.icon.y, 0.01f);
  }
  engine->setScreenSize(720, 1280);
  for (const auto& w : resources().picturesOf(sceneWith(""))) {
    if (w.path == "Sprite/bg") {
      EXPECT_EQ(w.shown, Vec2(720, 1280)) << "the engine's screen";
    }
  }
}

TEST_F(ResourcesTest, APictureShownSmallIsRasterizedSmallAndGrowsWhenShownLarger) {
  dir.write("Sprite/emoji.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">)"
                                R"(<circle cx="16" cy="16" r="16" fill="#f80"/></svg>)");
  auto sceneShowing = [](int side) {
    return nlohmann::json::parse(fmt::format(
        R"([{{"name": "Canvas", "components": [{{"type": "Canvas"}}], "children": [
              {{"name": "e", "rect": {{"sizeDelta": [{0}, {0}]}},
                "components": [{{"type": "Image", "sprite": "Sprite/emoji"}}]}}]}}])",
        side));
  };
  struct Step {
    int shownAt, raster;
  };
  for (Step step : {Step{100, 100}, Step{700, 700}, Step{100, 700}}) {
    SCOPED_TRACE(step.shownAt);
    resources().prefetchPicturesOf(sceneShowing(step.shownAt));
    auto s = resources().sprite("Sprite/emoji");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->texture()->width(), step.raster);
    EXPECT_EQ(s->nativeSize(), Vec2(32, 32)) << "the layout size does not change with the raster";
  }
  resources().trim(0);
  EXPECT_EQ(resources().sprite("Sprite/emoji")->texture()->width(), Resources::kMinSvgRaster)
      << "asked for without a size: the usual minimum";
}

// The pictures a scene's load decodes anew take the room of the unused
// ones kept for warm returns as soon as they are decoded, before the switch:
// a switch holds the two scenes and no more than the budget besides. What
// the arriving scene asks for that the cache already holds is its own, so
// that room is not made by dropping it.
TEST_F(ResourcesTest, ALoadsNewPicturesTakeTheRoomOfTheUnusedOnesBeforeTheSwitch) {
  constexpr int kSide = 2048;  // 16 MB each: two of them fit the 40 MB budget, three do not
  const std::string big =
      fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}">)"
                  R"(<rect width="{0}" height="{0}" fill="#08f"/></svg>)",
                  kSide);
  for (const char* name : {"old", "recent", "new"})
    dir.write(fmt::format("Sprite/{}.svg", name), big);
  static_assert(3 * size_t{kSide} * kSide * 4 > Resources::kKeepUnusedBytes);
  static_assert(2 * size_t{kSide} * kSide * 4 <= Resources::kKeepUnusedBytes);
  auto sceneWith = [](std::vector<std::string> sprites) {
    nlohmann::json frames = sprites;
    return nlohmann::json::array(
        {{{"name", "x"}, {"components", {{{"type", "Thing"}, {"frames", frames}}}}}});
  };
  struct Case {
    const char* what;
    std::vector<std::string> arriving;
    bool oldKept, recentKept;
  };
  const Case cases[] = {
      {"a new picture: the older scene's goes, the latest one's stays",
       {"Sprite/new"},
       false,
       true},
      {"the latest scene's picture asked for again is the arriving scene's; the older fits",
       {"Sprite/recent", "Sprite/new"},
       true,
       true},
      {"nothing new: nothing goes", {"Sprite/recent"}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resources().trim(0);
    resources().beginSet();
    auto old = visit("Sprite/old");
    resources().beginSet();
    auto recent = visit("Sprite/recent");
    ASSERT_FALSE(old.expired());
    resources().beginSet();  // the arriving scene's load starts
    resources().prefetchPicturesOf(sceneWith(c.arriving));
    EXPECT_EQ(!old.expired(), c.oldKept);
    EXPECT_EQ(!recent.expired(), c.recentKept);
    if (!recent.expired()) {
      EXPECT_EQ(resources().sprite("Sprite/recent"), recent.lock());
    }
    EXPECT_TRUE(resources().sprite(c.arriving.back().c_str()));
  }
}

// A load dropped before its end (a later one came, in a window) keeps the
// pictures it decoded, so asking for the scene again does not decode them
// twice; on the main thread a step with no time to spare decodes one.
TEST_F(ResourcesTest, ALoadDroppedHalfwayKeepsThePicturesItDecoded) {
  resources().setLoadMode(LoadMode::MainThread);
  auto scene = nlohmann::json::parse(
      R"([{"name": "x", "components": [{"type": "Thing", "frames": ["Sprite/a", "Sprite/b",
          "Sprite/c"]}]}])");
  {
    auto load = resources().startPrefetch(scene);
    ASSERT_EQ(load->pictures(), 3u);
    EXPECT_FALSE(load->advance(std::chrono::nanoseconds(0)));
    EXPECT_FALSE(load->done());
  }
  for (const char* name : {"a", "b", "c"})
    std::filesystem::remove(dir.path() / "Sprite" / (std::string(name) + ".svg"));
  resetLogOnce();
  ScopedLogSink quiet([](LogLevel, std::string_view) {});
  int kept = 0;
  for (const char* path : {"Sprite/a", "Sprite/b", "Sprite/c"})
    kept += resources().sprite(path) ? 1 : 0;
  EXPECT_EQ(kept, 1);
}

// A root element whose size attributes are not numbers, or numbers past
// float's range, is drawn at the size the SVG library reads and never
// throws out of the loader.
TEST_F(ResourcesTest, AnSvgWithSizesThatAreNotNumbersStillLoads) {
  const char* heads[] = {
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="." height="..">)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="99999999999999999999999999999999999999999" height="5">)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 . ..">)",
  };
  int i = 0;
  for (const char* head : heads) {
    SCOPED_TRACE(head);
    std::string name = "Sprite/odd/" + std::to_string(i++);
    dir.write(name + ".svg",
              std::string(head) + R"(<rect width="10" height="10" fill="#08f"/></svg>)");
    EXPECT_NO_THROW(resources().sprite(name));
  }
}

// A font is opened as the text renderer opens it: the file and the face
// index inside a collection.
struct OpenedFont {
  explicit OpenedFont(const Font& f) {
    if (TTF_WasInit() == 0) TTF_Init();
    face = TTF_OpenFontIndex(f.file().string().c_str(), 24, f.faceIndex());
  }
  ~OpenedFont() {
    if (face) TTF_CloseFont(face);
    TTF_Quit();
  }
  TTF_Font* face = nullptr;
};

// Characters of the grown-ups' gate and the consent page: 家长同意.
constexpr Uint32 kShownChinese[] = {0x5BB6, 0x957F, 0x540C, 0x610F};

// The default font asked for once and again: the font and the error lines.
struct DefaultFont {
  std::shared_ptr<Font> font;
  std::vector<std::string> errors;
};
DefaultFont askForTheDefaultFont(Resources& resources) {
  DefaultFont out;
  ScopedLogSink sink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) out.errors.emplace_back(text);
  });
  out.font = resources.font();
  EXPECT_EQ(out.font, resources.font("default")) << "one font, cached";
  return out;
}

#ifndef PLAYROOM_NO_FONTCONFIG

TEST_F(ResourcesTest, TheSystemFontIsTheSimplifiedChineseFaceAndHasChineseGlyphs) {
  testing::copyShippedFont(dir);  // a good system font comes first all the same
  engine.reset();                 // one engine at a time
  engine = std::make_unique<Engine>(config());
  auto font = resources().font();
  ASSERT_TRUE(font) << "fonts-noto-cjk is installed by tools/setup.sh";
  EXPECT_EQ(font, resources().font("default")) << "one font, cached";
  EXPECT_NE(font->file().parent_path().parent_path(), dir.path()) << font->file();
  OpenedFont opened(*font);
  ASSERT_TRUE(opened.face) << font->file() << " face " << font->faceIndex() << ": "
                           << TTF_GetError();
  for (Uint32 c : {0x4F60u, 0x597Du, 0x753Bu, 0x73A9u, Uint32('A')})
    EXPECT_TRUE(TTF_GlyphIsProvided32(opened.face, c)) << std::hex << c;
  std::string family = TTF_FontFaceFamilyName(opened.face);
  // The collection's faces are named "Noto Sans CJK JP", "... KR", "... SC"
  // and "... TC": face 0 is the Japanese one.
  EXPECT_NE(family.find("SC"), std::string::npos)
      << family << " (face " << font->faceIndex() << " of " << font->file() << ")";
  EXPECT_NE(std::string(TTF_FontFaceStyleName(opened.face)).find("Bold"), std::string::npos);
}

// Points fontconfig at the Latin fonts alone while it lives: a machine with
// no font for Chinese.
class OnlyLatinSystemFonts {
 public:
  OnlyLatinSystemFonts(const testing::TempDir& dir, const char* fonts) {
    dir.write("fonts.conf", fmt::format("<?xml version=\"1.0\"?>\n<fontconfig><dir>{}</dir>"
                                        "<cachedir>{}</cachedir></fontconfig>\n",
                                        fonts, (dir.path() / "cache").string()));
    const char* before = std::getenv("FONTCONFIG_FILE");
    hadOne_ = before != nullptr;
    if (before) saved_ = before;
    setenv("FONTCONFIG_FILE", (dir.path() / "fonts.conf").c_str(), 1);
  }
  ~OnlyLatinSystemFonts() {
    if (hadOne_)
      setenv("FONTCONFIG_FILE", saved_.c_str(), 1);
    else
      unsetenv("FONTCONFIG_FILE");
  }

 private:
  bool hadOne_ = false;
  std::string saved_;
};

// With no system font for Chinese the shipped font draws the texts; without
// that too, one error says Chinese cannot be shown and what to install, and
// the Latin text still gets a face.
TEST_F(ResourcesTest, WithNoSystemFontForChineseTheShippedFontOrElseALatinFaceIsUsed) {
  const char* dejavu = "/usr/share/fonts/truetype/dejavu";
  if (!std::filesystem::is_directory(dejavu)) GTEST_SKIP() << "no " << dejavu;
  OnlyLatinSystemFonts latin(dir, dejavu);
  for (bool shipped : {true, false}) {
    SCOPED_TRACE(shipped ? "with the shipped font" : "without the shipped font");
    if (shipped)
      testing::copyShippedFont(dir);
    else
      std::filesystem::remove(dir.path() / "Fonts/default.otf");
    engine.reset();  // one engine at a time
    engine = std::make_unique<Engine>(config());
    DefaultFont got = askForTheDefaultFont(resources());
    ASSERT_TRUE(got.font);
    OpenedFont opened(*got.font);
    ASSERT_TRUE(opened.face) << got.font->file() << ": " << TTF_GetError();
    EXPECT_TRUE(TTF_GlyphIsProvided32(opened.face, 'A'));
    if (shipped) {
      EXPECT_EQ(got.font->file(), dir.path() / "Fonts/default.otf");
      EXPECT_TRUE(got.errors.empty()) << got.errors.front();
      for (Uint32 c : kShownChinese) EXPECT_TRUE(TTF_GlyphIsProvided32(opened.face, c)) << c;
    } else {
      EXPECT_EQ(got.font->file().parent_path(), dejavu);
      ASSERT_EQ(got.errors.size(), 1u);
      for (const char* words :
           {"no installed font covers Chinese", "Fonts/default.otf", "fonts-noto-cjk"})
        EXPECT_NE(got.errors[0].find(words), std::string::npos) << got.errors[0];
    }
  }
}

#else

// A build without fontconfig has only the shipped font; without it, one
// error names the file and text is left out.
TEST_F(ResourcesTest, WithoutFontconfigTheDefaultFontIsTheShippedOne) {
  for (bool shipped : {true, false}) {
    SCOPED_TRACE(shipped ? "with the shipped font" : "without the shipped font");
    if (shipped)
      testing::copyShippedFont(dir);
    else
      std::filesystem::remove(dir.path() / "Fonts/default.otf");
    engine.reset();  // one engine at a time
    engine = std::make_unique<Engine>(config());
    DefaultFont got = askForTheDefaultFont(resources());
    if (shipped) {
      ASSERT_TRUE(got.font);
      EXPECT_EQ(got.font->file(), dir.path() / "Fonts/default.otf");
      EXPECT_TRUE(got.errors.empty()) << got.errors.front();
      OpenedFont opened(*got.font);
      ASSERT_TRUE(opened.face) << TTF_GetError();
      for (Uint32 c : kShownChinese) EXPECT_TRUE(TTF_GlyphIsProvided32(opened.face, c)) << c;
    } else {
      EXPECT_FALSE(got.font);
      ASSERT_EQ(got.errors.size(), 1u);
      EXPECT_NE(got.errors[0].find("Fonts/default"), std::string::npos) << got.errors[0];
    }
  }
}

#endif

// Pictures from bytes (downloaded ones): PNG and JPEG only, rows the
// engine's way up; anything else is refused with a reason.
TEST(DecodePictureBytes, PngIsReadBottomUpAndOtherBytesAreRefused) {
  // A 1x2 PNG: red on top, blue below.
  const std::string png(
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00"
      "\x00\x02\x08\x02\x00\x00\x00\x16\xe3\x21\x70\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63"
      "\xf8\xcf\x00\x02\xff\x01\x08\x00\x01\xff\xd9\x90\xbb\x35\x00\x00\x00\x00\x49\x45\x4e\x44"
      "\xae\x42\x60\x82",
      70);
  std::string error;
  std::shared_ptr<Texture> t = decodePictureBytes(png, error);
  ASSERT_NE(t, nullptr) << error;
  EXPECT_EQ(t->width(), 1);
  EXPECT_EQ(t->height(), 2);
  EXPECT_EQ(t->getPixel(0, 0), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(t->getPixel(0, 1), (Color32{255, 0, 0, 255}));

  for (const std::string& bad :
       {std::string(), std::string("not a picture"), std::string(kSquare), png.substr(0, 40)}) {
    error.clear();
    EXPECT_EQ(decodePictureBytes(bad, error), nullptr) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace
}  // namespace engine
