// What the window loop refuses to run on: SDL's video drivers that show
// nothing, which SDL falls back to when there is no display.
#include "app/runner.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(RunnerTest, OnlyDriversThatShowNothingStopAWindowRun) {
  for (const char* driver : {"offscreen", "dummy"})
    EXPECT_TRUE(videoDriverShowsNothing(driver)) << driver;
  for (const char* driver : {"x11", "wayland", "KMSDRM", "windows", "cocoa", "android", ""})
    EXPECT_FALSE(videoDriverShowsNothing(driver)) << driver;
}

}  // namespace
}  // namespace app
