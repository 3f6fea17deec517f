// The playroom executable: parses the command line and runs the app in a
// window or headless.
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"
#ifdef __EMSCRIPTEN__
#include "app/browser.h"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::parseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "playroom: %s\n\n%s", error.c_str(), app::usageText());
    return 2;
  }
  if (options->help) {
    std::fputs(app::usageText(), stdout);
    return 0;
  }
  if (options->version) {
    std::fputs(app::versionText(), stdout);
    return 0;
  }
#ifdef __EMSCRIPTEN__
  if (!options->headless) return app::runInBrowser(*options);
#endif
  return options->headless ? app::runHeadless(*options) : app::runWindow(*options);
}
