// The raster cache on disk: a raster comes back as it was kept, only for the
// same bytes and size; damaged entries and a folder that cannot be written
// cost a raster, never a wrong picture; and the resource loader uses it.
#include "engine/picture_cache.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="500" height="400">)"
    R"(<rect width="500" height="400" fill="#f80"/></svg>)";

std::unique_ptr<Texture> pattern(int w, int h) {
  auto t = std::make_unique<Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->setPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 255});
  return t;
}

bool sameTexels(const Texture& a, const Texture& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (!(a.getPixel(x, y) == b.getPixel(x, y))) return false;
  return true;
}

TEST(PictureCacheTest, KeepsARasterForTheSameBytesAndSizeOnly) {
  testing::TempDir dir;
  PictureCache cache(dir.path() / "pictures");
  auto raster = pattern(30, 20);
  EXPECT_EQ(cache.find("picture one", 30, 20), nullptr) << "nothing is kept yet";
  cache.store("picture one", *raster);
  auto back = cache.find("picture one", 30, 20);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(sameTexels(*back, *raster));
  EXPECT_EQ(cache.find("picture one", 60, 40), nullptr) << "another size";
  EXPECT_EQ(cache.find("picture two", 30, 20), nullptr) << "other bytes";
  // A second cache on the same folder, as the next launch has, finds it too.
  EXPECT_NE(PictureCache(dir.path() / "pictures").find("picture one", 30, 20), nullptr);
  // The rasterizer may make a side a pixel longer or shorter than asked for.
  auto narrow = pattern(29, 20);
  cache.store("picture three", *narrow, 30, 20);
  auto found = cache.find("picture three", 30, 20);
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(sameTexels(*found, *narrow));
}

TEST(PictureCacheTest, ADamagedEntryIsIgnored) {
  testing::TempDir dir;
  PictureCache cache(dir.path());
  cache.store("bytes", *pattern(8, 4));
  const fs::path entry = cache.entryFor("bytes", 8, 4);
  std::string whole;
  {
    std::ifstream in(entry, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(whole.size(), 20u) << "a header and the packed texels";
  struct Case {
    const char* name;
    std::string contents;
  };
  std::string badMagic = whole, otherSize = whole, shortPack = whole.substr(0, whole.size() - 1),
              hugePack = whole;
  badMagic[0] = 'X';
  otherSize[8] = 12;  // the header's width
  uint32_t packed = 0;
  std::memcpy(&packed, whole.data() + 16, 4);  // the header's packed size
  --packed;
  std::memcpy(shortPack.data() + 16, &packed, 4);
  packed = 0x7fffffff;
  std::memcpy(hugePack.data() + 16, &packed, 4);
  const Case cases[] = {
      {"empty", ""},
      {"header only", whole.substr(0, 20)},
      {"cut short", whole.substr(0, whole.size() - 1)},
      {"too long", whole + "x"},
      {"another format", badMagic},
      {"another size in its header", otherSize},
      {"packed texels cut short, the header agreeing", shortPack},
      {"a packed size larger than any raster", hugePack},
  };
  for (const Case& c : cases) {
    std::ofstream(entry, std::ios::binary | std::ios::trunc) << c.contents;
    EXPECT_EQ(cache.find("bytes", 8, 4), nullptr) << c.name;
  }
  cache.store("bytes", *pattern(8, 4));
  EXPECT_NE(cache.find("bytes", 8, 4), nullptr) << "a damaged entry is replaced";
}

TEST(PictureCacheTest, AFolderThatCannotBeWrittenIsLoggedOnceAndCostsNothingElse) {
  testing::TempDir dir;
  const fs::path blocked = dir.write("not-a-folder", "a file where the folder should be");
  PictureCache cache(blocked / "pictures");
  resetLogOnce();
  int lines = 0;
  int sink = addLogSink([&](LogLevel, std::string_view text) {
    if (text.find("picture cache") != std::string_view::npos) ++lines;
  });
  cache.store("bytes", *pattern(4, 4));
  cache.store("other", *pattern(4, 4));
  removeLogSink(sink);
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(cache.find("bytes", 4, 4), nullptr);
}

// The loader rasterizes a picture once and reads it from the cache on the
// next launch: a raster doctored in the cache is what the next launch shows,
// until the picture file itself changes.
TEST(PictureCacheTest, ThePictureLoaderReadsWhatAnEarlierLaunchKept) {
  testing::TempDir assets, cacheDir;
  assets.write("Sprite/box.svg", kSquare);
  {
    Resources r(assets.path());
    r.setPictureCacheDir(cacheDir.path());
    auto s = r.sprite("Sprite/box");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->texture()->width(), 500);
    EXPECT_EQ(s->texture()->getPixel(250, 200), (Color32{255, 136, 0, 255}));
  }
  // Paint the kept raster blue, as only a read of the cache could show.
  PictureCache cache(cacheDir.path());
  ASSERT_NE(cache.find(kSquare, 500, 400), nullptr) << "the first launch kept its raster";
  cache.store(kSquare, Texture(500, 400, {0, 0, 255, 255}));
  {
    Resources r(assets.path());
    r.setPictureCacheDir(cacheDir.path());
    r.prefetchSprites({"Sprite/box"});  // the threaded path reads it as well
    auto s = r.sprite("Sprite/box");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->texture()->getPixel(250, 200), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(s->nativeSize(), (Vec2{500, 400}));
  }
  std::string changed = kSquare;
  changed.replace(changed.find("#f80"), 4, "#0f0");
  assets.write("Sprite/box.svg", changed);
  {
    Resources r(assets.path());
    r.setPictureCacheDir(cacheDir.path());
    auto s = r.sprite("Sprite/box");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->texture()->getPixel(250, 200), (Color32{0, 255, 0, 255})) << "a changed file";
  }
}

// A picture stretched out of its proportions is rasterized at a size the
// rasterizer rounds; the next launch still finds it by the size asked for.
TEST(PictureCacheTest, AStretchedPicturesRasterIsFoundOnTheNextLaunch) {
  testing::TempDir assets, cacheDir;
  const std::string tall = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1440" height="2400">)"
                           R"(<rect width="1440" height="2400" fill="#08f"/></svg>)";
  assets.write("Sprite/tall.svg", tall);
  const auto scene = nlohmann::json::parse(R"([{"name": "Canvas",
      "components": [{"type": "Canvas"}], "children": [{"name": "bg",
      "rect": {"sizeDelta": [1440, 2560]},
      "components": [{"type": "Image", "sprite": "Sprite/tall"}]}]}])");
  Resources r(assets.path());
  r.setPictureCacheDir(cacheDir.path());
  r.prefetchPicturesOf(scene);
  auto [w, h] = Resources::svgRasterSize({1440, 2400}, {1440, 2560});
  ASSERT_NE(PictureCache(cacheDir.path()).find(tall, w, h), nullptr);
}

}  // namespace
}  // namespace engine
