// Running the app: the headless loop (fixed steps, scripted input,
// screenshots, dump) and the window loop (SDL window, real time). Depends
// on the whole engine.
#pragma once

#include "app/options.h"

namespace app {

// The scene the app starts in when --scene is not given.
inline constexpr const char* kFirstScene = "Boot";

// Returns the process exit code.
int runHeadless(const Options& options);
int runWindow(const Options& options);

}  // namespace app
