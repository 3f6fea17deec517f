// Running the app: the headless loop (fixed steps, scripted input,
// screenshots, dump) and the window loop (SDL window, real time). Depends
// on the whole engine.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "app/options.h"

namespace engine {
class Engine;
}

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

// Whether the machine has a GPU for a window to draw with: on Linux, a
// device in `dri` (/dev/dri: "card0", "renderD128"). Elsewhere there is
// always taken to be one. Without one, OpenGL is Mesa's software
// rasterizer, which holds its compiler and every frame's work on all the
// cores; the window draws with SDL's own software renderer instead, on one
// core and in about 100 MB less (SDL_RENDER_DRIVER, when set, still wins).
bool hasGpuDevice(const std::filesystem::path& dri = "/dev/dri");

// Returns the process exit code.
int runHeadless(const Options& options);
int runWindow(const Options& options);

// A window run taken a frame at a time: runWindow loops over it on the
// desktop; in a browser the page calls frame() at its display's pace.
class WindowRun {
 public:
  explicit WindowRun(const Options& options);
  ~WindowRun();
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  // Opens the window and loads the first scene: 0, or the exit code of a
  // run that could not start (finish() is not called then).
  int start();
  // One frame: window events, input, the engine's frame, drawing. False,
  // with nothing done, once the run has ended (quit, --seconds or
  // --frames used up, a signal).
  bool frame();
  // How long to wait before the next frame where the display does not pace
  // the presents, after a scene load has used that time to send its pictures.
  double waitAfterFrame();
  // The size in the page's units the window should have; a change resizes
  // it (and the engine's screen with it, at the next frame).
  void setPageSize(int width, int height);
  // The end of the run: the last events, the settings saved, the dump.
  // Returns the exit code.
  int finish();
  engine::Engine* engine();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace app
