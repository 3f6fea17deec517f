// Fuzzes the command line: the bytes are the words after the program's
// name, split at zero bytes. A refusal must say why in one line; what is
// accepted must hold only values the app can run with. Depends on
// app/options.cpp.
#include <cmath>

#include "app/options.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string_view rest = fuzz::text(data, size);
  while (!rest.empty()) {
    size_t end = rest.find('\0');
    args.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  std::string error;
  auto options = app::parseOptions(args, error);
  if (!options) {
    fuzz::check(!error.empty(), "a refusal says why");
    return 0;
  }
  const app::Options& o = *options;
  if (o.help || o.version) return 0;
  fuzz::check(!(o.seconds && o.frames), "never both a time and a frame count");
  if (o.seconds) {
    fuzz::check(std::isfinite(*o.seconds) && *o.seconds >= 0, "seconds are a finite length");
    const double frames = *o.seconds * o.fps.value_or(60);
    fuzz::check(frames < 9.2e18, "the frame count fits the run's counter");
  }
  if (o.frames) fuzz::check(*o.frames >= 0, "the frame count is not negative");
  if (o.fps) fuzz::check(*o.fps >= 1 && *o.fps <= 1000, "the frame rate is 1 to 1000");
  if (o.screenWidth)
    fuzz::check(*o.screenWidth >= 16 && *o.screenHeight >= 16, "the screen is at least 16 pixels");
  for (const app::Screenshot& s : o.screenshots)
    fuzz::check(std::isfinite(s.seconds) && s.seconds >= 0 && !s.file.empty(),
                "a screenshot has a time and a file");
  return 0;
}
