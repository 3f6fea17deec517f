// Asking the page to copy the data folder to the browser's storage.
#include "engine/browser_storage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void keepSavedFiles() {
#ifdef __EMSCRIPTEN__
  // The page's own function (web/pre.js) queues the copy.
  EM_ASM({
    if (Module.playroomKeepSavedFiles) Module.playroomKeepSavedFiles();
  });
#endif
}

}  // namespace engine
