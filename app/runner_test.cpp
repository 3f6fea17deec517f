// The window loop: what it refuses to run on (SDL's video drivers that show
// nothing, which SDL falls back to when there is no display), its icon,
// and whether it has a GPU to draw with.
#include "app/runner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/testing/temp_dir.h"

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

// A window draws with the GPU only where there is one to draw with.
TEST(RunnerTest, AGpuIsADeviceInTheDriFolder) {
#if defined(__linux__)
  engine::testing::TempDir dir;
  EXPECT_FALSE(hasGpuDevice(dir.path() / "missing")) << "no folder: no GPU";
  EXPECT_FALSE(hasGpuDevice(dir.path())) << "an empty folder";
  dir.write("by-path/pci-0000:00:02.0-card", "");
  EXPECT_FALSE(hasGpuDevice(dir.path())) << "only a folder of links";
  dir.write("renderD128", "");
  EXPECT_TRUE(hasGpuDevice(dir.path()));
  engine::testing::TempDir cardOnly;
  cardOnly.write("card0", "");
  EXPECT_TRUE(hasGpuDevice(cardOnly.path()));
#else
  EXPECT_TRUE(hasGpuDevice());
#endif
}

}  // namespace
}  // namespace app
