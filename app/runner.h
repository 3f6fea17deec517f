// Running the app: the headless loop (fixed steps, scripted input,
// screenshots, dump) and the window loop (SDL window, real time). Depends
// on the whole engine.
#pragma once

#include <string_view>

#include "app/options.h"

namespace app {

// The scene the app starts in when --scene is not given.
inline constexpr const char* kFirstScene = "Boot";

// The window's icon, inside the assets folder; the installed icons are made
// from the same picture.
inline constexpr const char* kWindowIcon = "Sprite/Start/tuzi.svg";

// SDL's video drivers that draw into memory and show nothing (what SDL
// falls back to with no display): a window run on one stops at once and
// points to --headless.
bool videoDriverShowsNothing(std::string_view driver);

// Returns the process exit code.
int runHeadless(const Options& options);
int runWindow(const Options& options);

}  // namespace app
