// The browser's frame loop on emscripten_set_main_loop, at the display's
// pace, and the page's canvas fitted to portrait.
#include "app/browser.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>

#include "app/runner.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/plugin_stand_in.h"

namespace app {

namespace {

// The app's shape: a portrait 9:16 screen fills a page that is taller than
// that and is letterboxed in a wider one.
constexpr double kWidestShape = 9.0 / 16.0;

void pageSize(int& width, int& height) {
  double w = 0, h = 0;
  w = EM_ASM_DOUBLE({ return window.innerWidth; });
  h = EM_ASM_DOUBLE({ return window.innerHeight; });
  if (w > h * kWidestShape) w = h * kWidestShape;
  width = std::max(1, static_cast<int>(w));
  height = std::max(1, static_cast<int>(h));
}

// Tells the page the app has ended: whether the consent stands (a refusal
// is what ends a run in a browser, where there is no window to close), and
// the exit code.
void tellPageEnded(bool consented, int code) {
  EM_ASM(
      {
        if (Module.playroomEnded) Module.playroomEnded($0 != 0, $1);
      },
      consented, code);
}

void frame(void* arg) {
  auto* run = static_cast<WindowRun*>(arg);
  int w = 0, h = 0;
  pageSize(w, h);
  run->setPageSize(w, h);
  if (run->frame()) return;
  emscripten_cancel_main_loop();
  const plugin::StandIn* plugin = plugin::standIn();
  bool consented = plugin && plugin->consentRemembered();
  int code = run->finish();
  delete run;
  tellPageEnded(consented, code);
}

}  // namespace

bool openInNewTab(const std::string& url) {
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
  return true;
}

int runInBrowser(Options o) {
  // The page packs the assets at /assets; the data folder is where the page
  // mounted the browser's storage (web/pre.js sets XDG_DATA_HOME).
  if (o.assetsDir.empty()) o.assetsDir = "/assets";
  auto run = std::make_unique<WindowRun>(o);
  if (int code = run->start()) {
    tellPageEnded(true, code);
    return code;
  }
  engine::logInfo("browser: running at the display's pace");
  // 0: at the display's rate (requestAnimationFrame); no endless loop of
  // our own, so main returns and the page keeps the app.
  emscripten_set_main_loop_arg(frame, run.release(), 0, 0);
  return 0;
}

}  // namespace app
