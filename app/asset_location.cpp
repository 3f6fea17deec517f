// Finding the assets folder from the executable's own place.
#include "app/asset_location.h"

#include <system_error>

namespace app {

namespace fs = std::filesystem;

fs::path assetsBesideExecutable(const fs::path& exe) {
  // Folds the ".." by text alone, without reading the disk: /opt/bin/playroom gives
  // /opt/share/playroom/assets.
  return (exe.parent_path() / ".." / "share" / "playroom" / "assets").lexically_normal();
}

fs::path locateAssets(const fs::path& flag, const fs::path& exe, const fs::path& cwd) {
  if (!flag.empty()) return flag;
  std::error_code ec;
  // An empty exe must stay empty, or this would become ../share/playroom/assets, taken from the
  // working folder.
  fs::path beside = exe.empty() ? fs::path() : assetsBesideExecutable(exe);
  if (!beside.empty() && fs::is_directory(beside / "Scenes", ec)) return beside;
  fs::path here = cwd / "assets";
  if (fs::is_directory(here / "Scenes", ec)) return here;
  return beside.empty() ? here : beside;
}

fs::path currentExecutable() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // A failed read sets ec instead of throwing; the empty path makes locateAssets use only cwd.
  return ec ? fs::path() : exe;
}

}  // namespace app
