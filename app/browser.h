// The app in a web page (the emscripten build): the page's display drives
// the frames, links open in a new tab, and the page is told when the app
// has ended so it can say why. The data folder is kept in the browser's
// storage by the page itself (web/pre.js, engine/browser_storage.h).
// Depends on the window run and on emscripten.
#pragma once

#include <string>

#include "app/options.h"

namespace app {

// Opens the window and hands its frames to the page's display; returns at
// once (main returns with it, and the page goes on running the app).
// Returns the exit code of a run that could not start.
int runInBrowser(Options options);

// Opens the link in a new tab that cannot reach back into this page.
bool openInNewTab(const std::string& url);

}  // namespace app
