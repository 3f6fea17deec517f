// The window loop: what it refuses to run on (SDL's video drivers that show
// nothing, which SDL falls back to when there is no display) and its icon.
#include "app/runner.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace app {
namespace {

TEST(RunnerTest, OnlyDriversThatShowNothingStopAWindowRun) {
  for (const char* driver : {"offscreen", "dummy"})
    EXPECT_TRUE(videoDriverShowsNothing(driver)) << driver;
  for (const char* driver : {"x11", "wayland", "KMSDRM", "windows", "cocoa", "android", ""})
    EXPECT_FALSE(videoDriverShowsNothing(driver)) << driver;
}

// The window's icon is read from the assets at every window run; a renamed
// picture would leave the window without one.
TEST(RunnerTest, TheWindowIconIsAnAssetsPicture) {
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(PLAYROOM_SOURCE_DIR) /
                                               "assets" / kWindowIcon))
      << kWindowIcon;
}

}  // namespace
}  // namespace app
