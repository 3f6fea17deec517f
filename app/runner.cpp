// The headless and window loops.
#include "app/runner.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/asset_location.h"
#include "app/browser.h"
#include "app/frame_limiter.h"
#include "app/input_script.h"
#include "app/quit_signals.h"
#include "app/sdl_input.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/json_file.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/scene_io.h"
#include "navigation/close_request.h"
#include "navigation/services.h"
#include "platform/native_plugin.h"

namespace app {

namespace fs = std::filesystem;

namespace {

fs::path findAssets(const Options& o) {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return locateAssets(o.assetsDir, currentExecutable(), ec ? fs::path(".") : cwd);
}

engine::EngineConfig configFrom(const Options& o, int width, int height) {
  engine::EngineConfig c;
  c.assetsDir = findAssets(o);
  c.dataDir = o.dataDir.empty() ? engine::defaultDataDir() : fs::path(o.dataDir);
  c.screenWidth = width;
  c.screenHeight = height;
  c.device = o.device;
  c.platform = o.platform;
  c.languageCode = o.languageCode.empty() ? engine::detectLanguageCode() : o.languageCode;
  c.dateText = o.dateText;
  c.seed = o.seed;
  c.eventsFile = o.eventsFile;
#ifndef __EMSCRIPTEN__  // a page's files are in memory: a cache there would only cost memory
  if (fs::path cache = engine::defaultCacheDir(); !cache.empty())
    c.pictureCacheDir = cache / "pictures";
#endif
  return c;
}

bool readScript(const Options& o, std::vector<ScriptEvent>& events) {
  if (o.inputFile.empty()) return true;
  std::string text;
  if (engine::JsonRead read = engine::readTextFile(o.inputFile, kMaxInputScriptBytes, text);
      !read) {
    std::fprintf(stderr, "playroom: the input script %s %s\n", o.inputFile.c_str(),
                 read.problem.c_str());
    return false;
  }
  std::string error;
  if (!parseInputScript(text, o.inputFile, events, error)) {
    std::fprintf(stderr, "playroom: %s\n", error.c_str());
    return false;
  }
  return true;
}

// The events file is the run's record: one that could not be written makes
// the run a failure, however well it went otherwise.
bool eventsWritten(engine::Engine& engine) {
  engine.events().close();
  if (engine.events().failure().empty()) return true;
  std::fprintf(stderr, "playroom: the events file %s %s\n",
               engine.config().eventsFile.string().c_str(), engine.events().failure().c_str());
  return false;
}

// Loads the first scene; at start there is no scene to fall back to.
bool startScene(engine::Engine& engine, const Options& o) {
  // --consent answers the plugin's consent screen before the boot asks.
  if (!o.consent.empty()) plugin::answerConsentScreen(engine, o.consent == "accept");
  std::string name = o.scene.empty() ? kFirstScene : o.scene;
  if (!engine::Resources::isSafePath(name)) {
    std::fprintf(stderr,
                 "playroom: --scene %s is not a scene name (a path inside assets/Scenes, "
                 "without \"..\" or a leading \"/\")\n",
                 engine::logQuoted(name).c_str());
    return false;
  }
  if (!engine.scenes().exists(name)) {
    // Quoted with its control characters escaped, so a name typed by
    // mistake (or pasted with a terminal escape) prints as what it is.
    std::string file = engine::logQuoted(engine.scenes().fileOf(name).string());
    std::fprintf(stderr, "playroom: scene %s does not exist (no %s)\n",
                 engine::logQuoted(name).c_str(), file.substr(1, file.size() - 2).c_str());
    return false;
  }
  // The title makes the run's services and hands over the catalogue on its
  // first start; a run started straight in a later scene gets them here,
  // before the scene asks for them.
  if (name != kFirstScene && name != "Start") startWithoutTitle();
  if (!engine.scenes().loadNow(name)) {
    std::fprintf(stderr, "playroom: scene \"%s\" could not be loaded (see the log above)\n",
                 name.c_str());
    return false;
  }
  return true;
}

bool writeDump(engine::Engine& engine, const std::string& file) {
  if (file.empty()) return true;
  auto json =
      engine::dumpWorld(engine.world(), engine.scenes().activeName(),
                        [&](const engine::Object& o) { return engine::screenRectOf(engine, o); });
  std::ofstream out(file, std::ios::binary);
  out << json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out.close();  // the last bytes reach the file here, and may fail here
  if (!out) {
    std::fprintf(stderr, "playroom: cannot write the dump %s\n", file.c_str());
    return false;
  }
  return true;
}

#ifndef __EMSCRIPTEN__  // a page has no window icon
// The window shows the launcher's icon: the rabbit of the title screen, the
// picture the installed hicolor icons are made from.
void setWindowIcon(SDL_Window* window, const fs::path& assets) {
  fs::path file = assets / kWindowIcon;
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, 256, 256) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!icon) {
    engine::logWarning("window icon {}: cannot be read ({})", file.string(), SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}
#endif

// Media libraries for pictures and text; audio is opened by the engine's audio module.
struct MediaLibraries {
  MediaLibraries() {
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) engine::logError("text is unavailable: {}", TTF_GetError());
  }
  ~MediaLibraries() {
    TTF_Quit();
    IMG_Quit();
  }
};

// The end of a run: a signal is noted in the events file and the log, and
// the settings are saved whatever ended the run. Returns the exit code for
// a run that would otherwise end with `code`: 128 plus the signal's number
// after SIGTERM or SIGINT, as a shell expects of a program they ended.
int finishRun(engine::Engine& engine, int code) {
  if (int sig = QuitSignals::caught()) {
    engine::logInfo("{}: ending the app", QuitSignals::caughtName());
    engine.events().write("signal", {{"name", QuitSignals::caughtName()}});
    engine.quit();
    code = 128 + sig;
  }
  engine.settings().save();  // a failure is logged by the store
  return code;
}

// Feeds one script event: pointer input to the engine, a close request to
// the app (which may open the grown-ups' gate).
void playScriptEvent(engine::Engine& engine, const Options& o, const ScriptEvent& e) {
  if (e.kind == ScriptEvent::Kind::Close)
    requestClose(o.kiosk);
  else
    feedEvent(engine.input(), o.device, e);
}

}  // namespace

int runHeadless(const Options& o) {
  // Nothing is shown or heard: SDL's dummy drivers stand in.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::vector<ScriptEvent> script;
  if (!readScript(o, script)) return 2;
  QuitSignals signals;
  MediaLibraries media;
  engine::Engine engine(configFrom(o, o.screenWidth.value_or(1080), o.screenHeight.value_or(1920)));
  engine.setLinkOpener(
      [](const std::string&) { return true; });  // recorded in the events file only
  engine::installAudio(engine, /*muted=*/true);
  // Background loads finish on the game clock, so a run repeats exactly.
  engine.scenes().setBackgroundLoadsOnGameClock(true);
  if (!engine.events().failure().empty() && !eventsWritten(engine)) return 1;
  if (!startScene(engine, o)) return 1;

  const int fps = o.fps.value_or(60);
  const double dt = 1.0 / fps;
  const long long total = o.frames ? *o.frames : std::llround(o.seconds.value_or(10.0) * fps);
  auto shots = o.screenshots;
  std::stable_sort(shots.begin(), shots.end(),
                   [](auto& a, auto& b) { return a.seconds < b.seconds; });
  std::unique_ptr<engine::HeadlessRenderer> renderer;
  int failures = 0;
  auto shoot = [&](const Screenshot& s) {
    if (!renderer)
      renderer =
          std::make_unique<engine::HeadlessRenderer>(engine.screenWidth(), engine.screenHeight());
    renderer->render(engine);
    if (!renderer->savePng(s.file)) {
      std::fprintf(stderr, "playroom: cannot write the screenshot %s\n", s.file.c_str());
      ++failures;
    }
  };

  size_t nextEvent = 0, nextShot = 0;
  constexpr double kEpsilon = 1e-9;
  for (long long k = 0; k < total && !engine.quitRequested() && !QuitSignals::caught(); ++k) {
    double frameTime = (k + 1) * dt;  // the game clock during this frame
    while (nextEvent < script.size() && script[nextEvent].seconds <= frameTime + kEpsilon)
      playScriptEvent(engine, o, script[nextEvent++]);
    engine.frame(static_cast<float>(dt));
    while (nextShot < shots.size() && shots[nextShot].seconds <= frameTime + kEpsilon)
      shoot(shots[nextShot++]);
  }
  for (; nextShot < shots.size(); ++nextShot) {
    engine::logWarning("screenshot at {} s is past the end of the run; taken at the end",
                       shots[nextShot].seconds);
    shoot(shots[nextShot]);
  }
  int code = finishRun(engine, 0);
  if (!writeDump(engine, o.dumpFile)) ++failures;
  if (!eventsWritten(engine)) ++failures;
  return failures ? 1 : code;
}

namespace {

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool sdlStarted = false;
  ~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (sdlStarted) SDL_Quit();
  }
};

// A portrait window that fits the desktop: 90% of its usable height, 9:16.
void initialSize(const Options& o, int& w, int& h) {
  if (o.screenWidth) {
    w = *o.screenWidth;
    h = *o.screenHeight;
  }
  SDL_Rect usable{0, 0, 1280, 800};
  SDL_GetDisplayUsableBounds(0, &usable);
  int maxH = static_cast<int>(usable.h * 0.9), maxW = static_cast<int>(usable.w * 0.9);
  if (!o.screenWidth) {
    h = maxH;
    w = h * 9 / 16;
  }
  if (w > maxW || h > maxH) {  // keep the shape, shrink to fit
    double k = std::min(static_cast<double>(maxW) / w, static_cast<double>(maxH) / h);
    w = static_cast<int>(w * k);
    h = static_cast<int>(h * k);
  }
}

}  // namespace

bool videoDriverShowsNothing(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy";
}

bool hasGpuDevice(const std::filesystem::path& dri) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dri, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("card") || name.starts_with("renderD")) return true;
  }
  return false;
#else
  (void)dri;
  return true;
#endif
}

struct WindowRun::State {
  explicit State(const Options& options) : o(options) {}
  const Options o;
  std::unique_ptr<QuitSignals> signals;
  Window win;
  std::vector<ScriptEvent> script;
  std::unique_ptr<FrameLimiter> limiter;
  std::unique_ptr<MediaLibraries> media;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<SdlInput> pointer;
  int pw = 0, ph = 0;
  double last = 0, started = 0;
  size_t nextEvent = 0;
  long long framesShown = 0;
  // Each frame's time as it goes (--frame-times): a short line a frame.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> frameTimes{nullptr, &std::fclose};
  double lastPresent = 0;

  static double seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency();
  }
  double elapsed() const { return seconds() - started; }
  void sizes() {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(win.window, &ww, &wh);
    pointer->setSizes(ww, wh, engine->screenWidth(), engine->screenHeight());
  }
};

WindowRun::WindowRun(const Options& o) : s_(std::make_unique<State>(o)) {}

// The members go in the reverse of their order: the engine before the
// window it draws in, SDL last.
WindowRun::~WindowRun() = default;

engine::Engine* WindowRun::engine() {
  return s_->engine.get();
}

int WindowRun::start() {
  const Options& o = s_->o;
  // Touches and the mouse events SDL makes from them must not count twice:
  // SDL makes mouse events from touches (marked SDL_TOUCH_MOUSEID) and no
  // touches from the mouse; SdlInput picks which one drives the pointer.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  // SDL would turn SIGTERM and SIGINT into its quit event, which a child can
  // send too and which asks the grown-ups' gate; ours end the app at once.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  s_->signals = std::make_unique<QuitSignals>();
  if (o.kiosk) {
    // Alt+Tab and the system's keys stay in the app while it has the focus.
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
  }
  const char* headlessHint =
      "Run it headless instead, for example:\n"
      "  playroom --headless --seconds 5 --screenshot 4:shot.png\n";
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "playroom: no display to open a window on (%s).\n%s", SDL_GetError(),
                 headlessHint);
    return 1;
  }
  s_->win.sdlStarted = true;
  // With no display SDL falls back to a driver that draws into memory: the
  // window would run unseen and never be closed.
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver && videoDriverShowsNothing(driver)) {
    std::fprintf(
        stderr,
        "playroom: no display to open a window on (SDL's \"%s\" video driver shows nothing).\n%s",
        driver, headlessHint);
    return 1;
  }
  if (!readScript(o, s_->script)) return 2;
  Window& win = s_->win;
  int w = 540, h = 960;
  initialSize(o, w, h);
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
#ifndef __EMSCRIPTEN__
  // In a page the canvas takes the size the page gives it (setPageSize),
  // not the whole of the browser's window.
  flags |= SDL_WINDOW_RESIZABLE;
#endif
  if (o.fullscreen || o.kiosk) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  win.window =
      SDL_CreateWindow("Playroom", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!win.window) {
    std::fprintf(stderr, "playroom: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  // No GPU: SDL's software renderer. Its window surface then goes to the
  // display as it is, not through an OpenGL texture (which would load the
  // software OpenGL all the same), unless that is asked for too.
  if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER) && !hasGpuDevice())
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
      driver && SDL_strcasecmp(driver, "software") == 0 &&
      !SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  win.renderer =
      SDL_CreateRenderer(win.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!win.renderer) win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
  if (!win.renderer) {
    std::fprintf(stderr, "playroom: cannot draw in the window: %s\n", SDL_GetError());
    return 1;
  }
  // SDL grabs the keyboard only while the window has the focus.
  if (o.kiosk) SDL_SetWindowKeyboardGrab(win.window, SDL_TRUE);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(win.renderer, &info);
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(win.window);
  double refresh =
      SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 ? mode.refresh_rate : 0;
  s_->limiter =
      std::make_unique<FrameLimiter>(refresh, (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0);
  s_->pw = w;
  s_->ph = h;
  SDL_GetRendererOutputSize(win.renderer, &s_->pw, &s_->ph);

  s_->media = std::make_unique<MediaLibraries>();
  s_->engine = std::make_unique<engine::Engine>(configFrom(o, s_->pw, s_->ph));
  engine::Engine& engine = *s_->engine;
#ifdef __EMSCRIPTEN__
  engine.setLinkOpener(openInNewTab);
#else
  setWindowIcon(win.window, engine.config().assetsDir);
#endif
  engine::installAudio(engine, /*muted=*/o.mute);
  // The screen keeps moving while the next scene's pictures are decoded.
  engine.scenes().setPicturesDecodedOverFrames(true);
  // Nor does it stop while the system takes back the pictures dropped.
  engine.resources().setDropsOverFrames(true);
  if (!engine.events().failure().empty() && !eventsWritten(engine)) return 1;
  if (!startScene(engine, o)) return 1;
  s_->renderer = std::make_unique<engine::Renderer>(win.renderer);
  s_->renderer->setDropUploadedTexels(true);
  // Mesa's software OpenGL builds a shader the first time it draws each
  // kind of picture: built here, before the first frame, not in a scene's.
  s_->renderer->warmUp();
  // The next scene's pictures go to the GPU before its switch, in the
  // spare time between frames (see waitAfterFrame) or a few milliseconds a
  // frame, so the switch frame need not send them all (a large background
  // takes over 10 ms with a software GPU).
  engine.scenes().uploadAhead = [r = s_->renderer.get()](const auto& textures, auto budget) {
    return r->uploadAhead(textures, budget);
  };
  if (!o.frameTimesFile.empty()) {
    s_->frameTimes.reset(std::fopen(o.frameTimesFile.c_str(), "w"));
    if (!s_->frameTimes) {
      std::fprintf(stderr, "playroom: cannot write the frame times to %s: %s\n",
                   o.frameTimesFile.c_str(), std::strerror(errno));
      return 1;
    }
    // A line at a time, so that a watcher knows which frame the window is at.
    std::setvbuf(s_->frameTimes.get(), nullptr, _IOLBF, 256);
  }

  s_->pointer = std::make_unique<SdlInput>(engine.input(), o.device);
  s_->sizes();
  s_->last = State::seconds();
  s_->started = s_->last;
  s_->lastPresent = s_->last;
  return 0;
}

bool WindowRun::frame() {
  State& s = *s_;
  const Options& o = s.o;
  engine::Engine& engine = *s.engine;
  // --seconds and --frames end a window run too (for measuring the frame rate).
  bool timeUp =
      (o.frames && s.framesShown >= *o.frames) || (o.seconds && s.elapsed() >= *o.seconds);
  if (engine.quitRequested() || timeUp || QuitSignals::caught()) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // The close button, Alt+F4 or the desktop's quit: at once on the title,
    // through the grown-ups' gate from a game or the menu (always in kiosk mode).
    if (e.type == SDL_QUIT) requestClose(o.kiosk);
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      SDL_GetRendererOutputSize(s.win.renderer, &s.pw, &s.ph);
      engine.setScreenSize(s.pw, s.ph);
      s.sizes();
    }
    s.pointer->handle(e);
  }
  double now = State::seconds();
  double dt =
      std::clamp(now - s.last, 0.0, 0.1);  // a stall (a dragged window) is not a jump in the game
  s.last = now;
  double gameTime = engine.world().time().time + dt;
  while (s.nextEvent < s.script.size() && s.script[s.nextEvent].seconds <= gameTime)
    playScriptEvent(engine, o, s.script[s.nextEvent++]);
  engine.frame(static_cast<float>(dt));
  s.renderer->render(engine);
  SDL_RenderPresent(s.win.renderer);
  ++s.framesShown;
  if (s.frameTimes) {
    double presented = State::seconds();
    std::fprintf(s.frameTimes.get(), "%.3f\n", 1000 * (presented - s.lastPresent));
    s.lastPresent = presented;
  }
  return true;
}

double WindowRun::waitAfterFrame() {
  double wait = s_->limiter->afterPresent(State::seconds());
  // The frame came early: a load's pictures are sent in the time left, not
  // in a frame (making a 1440 x 2560 software copy alone takes 10 ms).
  constexpr double kMargin = 0.001;
  if (wait > kMargin) {
    const double start = State::seconds();
    s_->engine->scenes().useSpareTime(std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(wait - kMargin)));
    wait -= State::seconds() - start;
  }
  // A switch frame, the longest there is, takes the wait too.
  return s_->engine->scenes().switchDue() ? 0 : wait;
}

void WindowRun::setPageSize(int width, int height) {
  int w = 0, h = 0;
  SDL_GetWindowSize(s_->win.window, &w, &h);
  if (width > 0 && height > 0 && (w != width || h != height))
    SDL_SetWindowSize(s_->win.window, width, height);
}

int WindowRun::finish() {
  engine::Engine& engine = *s_->engine;
  // What the window showed: frames presented over wall-clock seconds.
  engine.events().write("frames", {{"count", s_->framesShown}, {"seconds", s_->elapsed()}});
  int code = finishRun(engine, 0);
  bool dumped = writeDump(engine, s_->o.dumpFile);
  return eventsWritten(engine) && dumped ? code : 1;
}

int runWindow(const Options& o) {
  WindowRun run(o);
  if (int code = run.start()) return code;
  while (run.frame())
    if (double wait = run.waitAfterFrame(); wait > 0)
      std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  return run.finish();
}

}  // namespace app
