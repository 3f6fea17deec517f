// Fuzzes the settings store: the bytes are a settings file. Loading must
// never crash; what loads must save, and what that save wrote must load
// back to the very same file (load, save, load, save: the two saves match).
// Depends on the engine's settings store.
#include <fstream>
#include <sstream>

#include "engine/settings.h"
#include "fuzz/fuzz_support.h"

namespace {
std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::remove_all(fuzz::scratch() / "data", ec);
  const fs::path file = fuzz::writeFile("data/settings.json", fuzz::text(data, size));

  engine::Settings first(file);
  // A file that could not be read was moved aside; either way what is in
  // memory now must be saved whole.
  fuzz::check(first.save(), "the first save succeeds");
  const std::string saved = contents(file);

  engine::Settings second(file);
  fuzz::check(fs::exists(file), "what was saved loads without being moved aside");
  fuzz::check(second.save(), "the second save succeeds");
  fuzz::check(contents(file) == saved, "saving what was loaded from a save changes nothing");
  return 0;
}
