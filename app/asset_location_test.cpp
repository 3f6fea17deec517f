// Where the executable finds its assets: an installed copy, the build tree,
// the working folder and --assets, laid out in a temporary folder.
#include "app/asset_location.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace app {
namespace {

namespace fs = std::filesystem;

class AssetLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "playroom-assets-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Makes `folder`/Scenes, what marks a folder as the assets.
  fs::path assetsAt(const fs::path& folder) {
    fs::create_directories(root_ / folder / "Scenes");
    return root_ / folder;
  }
  fs::path root_;
};

TEST_F(AssetLocationTest, InstalledCopyFindsTheShareFolderBesideItsBinFolder) {
  fs::path installed = assetsAt("prefix/share/playroom/assets");
  EXPECT_EQ(locateAssets("", root_ / "prefix/bin/playroom", root_ / "elsewhere"), installed);
  // A working folder with assets of its own does not outrank the install.
  assetsAt("project/assets");
  EXPECT_EQ(locateAssets("", root_ / "prefix/bin/playroom", root_ / "project"), installed);
}

TEST_F(AssetLocationTest, WorkingFolderAssetsServeABinaryWithNoneBesideIt) {
  fs::path here = assetsAt("project/assets");
  EXPECT_EQ(locateAssets("", root_ / "loose/playroom", root_ / "project"), here);
  EXPECT_EQ(locateAssets("", "", root_ / "project"), here);
}

TEST_F(AssetLocationTest, AssetsFlagWinsEvenOverAnInstall) {
  assetsAt("prefix/share/playroom/assets");
  EXPECT_EQ(locateAssets(root_ / "mine", root_ / "prefix/bin/playroom", root_), root_ / "mine");
}

TEST_F(AssetLocationTest, AFolderWithoutScenesIsNotTaken) {
  // An empty share folder (a half-removed install) falls through to ./assets.
  fs::create_directories(root_ / "prefix/share/playroom/assets");
  fs::path here = assetsAt("project/assets");
  EXPECT_EQ(locateAssets("", root_ / "prefix/bin/playroom", root_ / "project"), here);
  // With nothing found anywhere the answer is the install's place, which the
  // missing-scene error then names.
  EXPECT_EQ(locateAssets("", root_ / "prefix/bin/playroom", root_ / "nowhere"),
            root_ / "prefix/share/playroom/assets");
}

TEST(AssetLocation, CurrentExecutableIsThisTestProgram) {
  fs::path exe = currentExecutable();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe.filename(), "app_tests");
  EXPECT_TRUE(fs::is_regular_file(exe));
}

}  // namespace
}  // namespace app
