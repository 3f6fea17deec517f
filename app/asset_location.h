// Where the app's assets are: the --assets folder when given, else the
// folder installed beside the executable (<bin>/../share/playroom/assets;
// the build tree links the same place to the source assets), else ./assets.
// No build path is compiled in, so an installed copy runs from anywhere.
#pragma once

#include <filesystem>

namespace app {

// The assets folder relative to an executable at `exe`.
std::filesystem::path assetsBesideExecutable(const std::filesystem::path& exe);

// Picks the assets folder: `flag` (from --assets) wins; then the folder
// beside `exe`, then `cwd`/assets, each taken only when it holds Scenes/.
// With none found returns the folder beside the executable, so the error
// that follows names where an install puts them.
std::filesystem::path locateAssets(const std::filesystem::path& flag,
                                   const std::filesystem::path& exe,
                                   const std::filesystem::path& cwd);

// This process's executable (/proc/self/exe); empty when it cannot be read.
std::filesystem::path currentExecutable();

}  // namespace app
