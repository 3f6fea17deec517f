// A temporary folder for a test, removed with the object. Header-only.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine::testing {

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "playroom-test-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes a file below the folder, creating its parents.
  std::filesystem::path write(const std::string& relative, const std::string& contents) const {
    auto f = path_ / relative;
    std::filesystem::create_directories(f.parent_path());
    std::ofstream(f, std::ios::binary) << contents;
    return f;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace engine::testing
