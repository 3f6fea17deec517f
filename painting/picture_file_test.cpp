// Pictures kept as PNG files: what is written comes back texel for texel,
// top and bottom the right way round; a second save replaces the first and
// leaves no temporary file; a save that cannot be made keeps the old file
// whole and says why; a missing or broken file reads as nothing, with the
// reason.
#include "painting/picture_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/testing/temp_dir.h"

namespace {

using engine::Color32;
using engine::Texture;

// Every texel different, the alpha included, so a flip or a channel swap shows.
std::shared_ptr<Texture> pattern(int w, int h, uint8_t seed) {
  auto t = std::make_shared<Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->setPixel(x, y,
                  {static_cast<uint8_t>(x * 7 + seed), static_cast<uint8_t>(y * 11),
                   static_cast<uint8_t>(seed), static_cast<uint8_t>((x + y) % 2 ? 255 : 40 + y)});
  return t;
}

void expectSame(const Texture& a, const Texture& b) {
  ASSERT_EQ(a.width(), b.width());
  ASSERT_EQ(a.height(), b.height());
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      ASSERT_EQ(a.getPixel(x, y), b.getPixel(x, y)) << "texel " << x << "," << y;
}

TEST(PictureFile, ComesBackTexelForTexelInAFolderMadeForIt) {
  engine::testing::TempDir dir;
  auto file = dir.path() / "colouring" / "cat.png";
  auto picture = pattern(13, 9, 3);
  std::string error;
  ASSERT_TRUE(savePicturePng(*picture, file, &error)) << error;
  auto back = loadPicturePng(file, &error);
  ASSERT_NE(back, nullptr) << error;
  expectSame(*picture, *back);
}

TEST(PictureFile, ASecondSaveReplacesTheFirstAndLeavesNoTemporaryFile) {
  engine::testing::TempDir dir;
  auto file = dir.path() / "house.png";
  ASSERT_TRUE(savePicturePng(*pattern(8, 8, 1), file));
  auto second = pattern(8, 8, 200);
  ASSERT_TRUE(savePicturePng(*second, file));
  expectSame(*second, *loadPicturePng(file));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename(), "house.png");
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(PictureFile, ASaveThatCannotBeMadeKeepsTheOldFileWholeAndSaysWhy) {
  engine::testing::TempDir dir;
  auto file = dir.path() / "car.png";
  auto first = pattern(6, 5, 9);
  ASSERT_TRUE(savePicturePng(*first, file));
  // The temporary file's place is taken by a folder, so nothing can be written there.
  std::filesystem::path temp = file;
  temp += ".tmp";
  std::filesystem::create_directories(temp / "inside");
  std::string error;
  EXPECT_FALSE(savePicturePng(*pattern(6, 5, 77), file, &error));
  EXPECT_NE(error.find("car.png.tmp"), std::string::npos) << error;
  expectSame(*first, *loadPicturePng(file));
  // A folder that cannot be made, because a file has its name.
  dir.write("blocked", "a file, not a folder");
  error.clear();
  EXPECT_FALSE(savePicturePng(*first, dir.path() / "blocked" / "cat.png", &error));
  EXPECT_NE(error.find("blocked"), std::string::npos) << error;
}

TEST(PictureFile, AMissingOrBrokenFileReadsAsNothingWithTheReason) {
  engine::testing::TempDir dir;
  struct Case {
    const char* name;
    const char* contents;  // null: no file at all
  };
  for (Case c : {Case{"missing.png", nullptr}, Case{"broken.png", "\x89PNG not really"},
                 Case{"empty.png", ""}}) {
    if (c.contents) dir.write(c.name, c.contents);
    std::string error;
    EXPECT_EQ(loadPicturePng(dir.path() / c.name, &error), nullptr) << c.name;
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
  }
}

}  // namespace
