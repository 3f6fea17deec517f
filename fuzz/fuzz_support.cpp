// The harnesses' shared help. Depends on the engine's log and POSIX.
#include "fuzz/fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "engine/log.h"

namespace fuzz {
namespace {
std::filesystem::path gScratch;
pid_t gOwner = 0;

void removeScratch() {
  // Only the process that made it; libFuzzer's forks and crash handlers must not.
  if (getpid() != gOwner || gScratch.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(gScratch, ec);
}
}  // namespace

void setUp() {
  engine::setLogEcho(false);
  // In memory where there is a memory file system: the settings store syncs
  // each save to disk, which on a disk costs more than the rest of a run.
  std::error_code ec;
  std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                   ? std::filesystem::path("/dev/shm")
                                   : std::filesystem::temp_directory_path();
  std::string pattern = (base / "playroom-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("playroom fuzz: cannot make a scratch folder");
    std::abort();
  }
  gScratch = pattern;
  gOwner = getpid();
  std::atexit(removeScratch);
}

const std::filesystem::path& scratch() {
  return gScratch;
}

std::filesystem::path writeFile(const std::string& relative, std::string_view bytes) {
  std::filesystem::path file = gScratch / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  check(static_cast<bool>(out), "the scratch file could be written");
  return file;
}

std::string_view text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

void check(bool ok, std::string_view what) {
  if (ok) return;
  std::fprintf(stderr, "playroom fuzz: property failed: %.*s\n", static_cast<int>(what.size()),
               what.data());
  std::abort();
}

}  // namespace fuzz
