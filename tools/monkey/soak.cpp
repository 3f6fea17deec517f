// The monkey soak: tours of every scene under random gestures, with the
// checks that fail it and the figures it prints. Depends on the whole
// engine, the framework (game state) and the monkey's hands.
#include "tools/monkey/soak.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>

#include "engine/audio.h"
#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "framework/game_manager.h"
#include "framework/grown_up_gate.h"
#include "navigation/close_request.h"
#include "tools/monkey/hands.h"

#if defined(__SANITIZE_ADDRESS__)
#define MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MONKEY_SANITIZED 1
#endif
#endif
#ifdef MONKEY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace monkey {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// --- engines -----------------------------------------------------------------------

MediaLibraries::MediaLibraries() {
  IMG_Init(IMG_INIT_PNG);
  if (TTF_Init() != 0) engine::logError("text is unavailable: {}", TTF_GetError());
}

MediaLibraries::~MediaLibraries() {
  TTF_Quit();
  IMG_Quit();
}

std::unique_ptr<engine::Engine> makeHeadlessEngine(const EngineSetup& s) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::EngineConfig c;
  c.assetsDir = s.assetsDir;
  c.dataDir = s.dataDir;
  c.screenWidth = s.width;
  c.screenHeight = s.height;
  c.device = s.device;
  c.platform = s.device == engine::DeviceType::Handheld ? engine::PlatformKind::Android
                                                        : engine::PlatformKind::Desktop;
  c.languageCode = s.language;
  c.dateText = s.date;
  c.seed = s.seed;
  auto e = std::make_unique<engine::Engine>(c);
  e->setLinkOpener([](const std::string&) { return true; });  // never leave the soak for a browser
  engine::installAudio(*e, /*muted=*/true);
  return e;
}

std::vector<std::string> listScenes(const fs::path& assetsDir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto& entry : fs::directory_iterator(assetsDir / "Scenes", ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      names.push_back(entry.path().stem().string());
  static const std::vector<std::string> kFirst = {"Boot", "Start", "MenuGame"};
  auto rank = [](const std::string& n) {
    auto it = std::find(kFirst.begin(), kFirst.end(), n);
    return it == kFirst.end() ? kFirst.size() : static_cast<size_t>(it - kFirst.begin());
  };
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
  });
  return names;
}

// --- checks ------------------------------------------------------------------------

const char* expectedError(std::string_view text, const engine::SceneManager& scenes) {
  // The scene manager's words for a load of a scene that has no file.
  constexpr std::string_view kPrefix = "scene not loaded: scene \"";
  constexpr std::string_view kMissing = "\" does not exist";
  if (text.substr(0, kPrefix.size()) == kPrefix) {
    auto end = text.find(kMissing, kPrefix.size());
    if (end != std::string_view::npos) {
      std::string name(text.substr(kPrefix.size(), end - kPrefix.size()));
      if (!scenes.exists(name)) return "a game scene that is not built yet";
    }
  }
  return nullptr;
}

double buildSlowdown() {
  double k = 1;
#ifndef __OPTIMIZE__
  k *= 2;
#endif
#ifdef MONKEY_SANITIZED
  k *= 4;
#endif
  return k;
}

double defaultFrameBudgetMs() {
  return 250 * buildSlowdown();
}
double defaultLoadBudgetMs() {
  return 2000 * buildSlowdown();
}

uint64_t legSeed(uint64_t seed, engine::DeviceType device, int pass, const std::string& scene) {
  uint64_t kind = device == engine::DeviceType::Handheld ? 1 : 0;
  return mixSeed(mixSeed(seed, kind * 1000 + static_cast<uint64_t>(pass)), scene);
}

namespace {

long statusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  size_t n = std::strlen(key);
  while (std::getline(in, line))
    if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':')
      return std::strtol(line.c_str() + n + 1, nullptr, 10);
  return 0;
}

}  // namespace

long residentKb() {
  return statusKb("VmRSS");
}
long peakResidentKb() {
  return statusKb("VmHWM");
}

// --- the crash context ----------------------------------------------------------------

namespace {

char gContext[512] = "monkey: not started";
volatile long gFrame = 0;

void writeContext() {
  char frame[32];
  int n = 0;
  long f = gFrame;
  char digits[24];
  do {
    digits[n++] = static_cast<char>('0' + f % 10);
    f /= 10;
  } while (f && n < 20);
  int k = 0;
  while (n) frame[k++] = digits[--n];
  frame[k++] = '\n';
  ssize_t ignored = write(STDERR_FILENO, gContext, std::strlen(gContext));
  ignored = write(STDERR_FILENO, ", frame ", 8);
  ignored = write(STDERR_FILENO, frame, static_cast<size_t>(k));
  (void)ignored;
}

void onFatalSignal(int sig) {
  writeContext();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// How to play a leg again: the same device, scene and seed (and pass).
std::string replay(const std::string& device, const std::string& leg, uint64_t seed, int pass) {
  std::string r =
      fmt::format("playroom_monkey --device {} --scenes {} --seed {}", device, leg, seed);
  if (pass > 1) r += fmt::format(" (pass {}: add --passes {})", pass, pass);
  return r;
}

void setContext(const std::string& device, const std::string& scene, const std::string& leg,
                uint64_t seed, int pass) {
  std::snprintf(gContext, sizeof gContext, "monkey: stopped in scene %s (leg %s; replay: %s)",
                scene.c_str(), leg.c_str(), replay(device, leg, seed, pass).c_str());
}

}  // namespace

void installCrashContext() {
#ifdef MONKEY_SANITIZED
  // Sanitizers catch the faults themselves; they call this before they end the process.
  __sanitizer_set_death_callback(writeContext);
#endif
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(sig, onFatalSignal);
}

// --- the soak ---------------------------------------------------------------------------

namespace {

struct Soak {
  const SoakOptions& o;
  SoakReport report;
  std::mutex errorsLock;
  std::vector<std::string> errors;  // error lines since the last frame

  explicit Soak(const SoakOptions& options) : o(options) {}

  SceneStats& stats(const std::string& device, const std::string& scene) {
    for (auto& s : report.scenes)
      if (s.device == device && s.scene == scene) return s;
    report.scenes.push_back({device, scene});
    return report.scenes.back();
  }

  void fail(Failure f) {
    for (auto& g : report.failures)
      if (g.device == f.device && g.scene == f.scene && g.what == f.what) {
        ++g.count;
        return;
      }
    if (o.progress)
      std::fprintf(o.progress, "monkey: FAIL in scene %s (%s, frame %ld): %s\n", f.scene.c_str(),
                   f.device.c_str(), f.frame, f.what.c_str());
    report.failures.push_back(std::move(f));
  }

  void runDevice(size_t deviceIndex, const std::vector<std::string>& scenes);
};

void Soak::runDevice(size_t deviceIndex, const std::vector<std::string>& scenes) {
  const engine::DeviceType type = o.devices[deviceIndex];
  const std::string device = engine::deviceTypeName(type);
  // Each run gets a settings folder of its own, so the menu's daily order,
  // the rating prompt and their saves run as on a first start.
  fs::path data = fs::temp_directory_path() / ("playroom-monkey-" + std::to_string(getpid()) + "-" +
                                               std::to_string(deviceIndex));
  std::error_code ec;
  fs::remove_all(data, ec);

  EngineSetup setup;
  setup.assetsDir = o.assetsDir;
  setup.dataDir = data;
  setup.width = o.width;
  setup.height = o.height;
  setup.device = type;
  // The handheld plays in Chinese, so both languages' texts and voices run.
  setup.language = type == engine::DeviceType::Handheld ? "zh" : "en";
  setup.seed = o.seed;
  auto engine = makeHeadlessEngine(setup);
  engine::SceneManager& sceneManager = engine->scenes();
  GateCounts gates{device};
  const GateTally& tally = engine->service<GateTally>();
  long passedSeen = 0;
  // Links are recorded, never opened; every one is a way out of the app.
  std::vector<std::string> linksOpened;
  engine->setLinkOpener([&linksOpened](const std::string& url) {
    linksOpened.push_back(url);
    return true;
  });

  int loadsThisFrame = 0;
  std::string awaited;  // the scene the soak asked for and waits to see running
  bool awaitedLoaded = false;
  auto engineOnLoaded = sceneManager.onLoaded;
  sceneManager.onLoaded = [&, engineOnLoaded](const std::string& name) {
    if (engineOnLoaded) engineOnLoaded(name);
    ++loadsThisFrame;
    if (name == awaited) awaitedLoaded = true;
  };
  engine::ScopedLogSink sink([this](engine::LogLevel level, std::string_view text) {
    if (level != engine::LogLevel::Error) return;
    std::lock_guard lock(errorsLock);
    errors.emplace_back(text);
  });

  std::unique_ptr<engine::HeadlessRenderer> renderer;
  engine::DrawList list;
  const float dt = 1 / 60.f;
  long frameCount = 0;

  const auto now = [this] {
    return o.clock ? o.clock()
                   : std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
  };
  const double deviceStart = now();
  const size_t totalLegs = scenes.size() * static_cast<size_t>(o.passes);
  size_t legsDone = 0;
  for (int pass = 1; pass <= o.passes; ++pass) {
    for (const std::string& leg : scenes) {
      // The leg's share of the time left, when the run has a limit.
      const double left = o.maxSeconds - (now() - deviceStart);
      const double share = left / static_cast<double>(totalLegs - legsDone++);
      const double legEnd = now() + std::max(share, 0.0);
      const uint64_t seed = legSeed(o.seed, type, pass, leg);
      engine->random().seed(seed);
      engine::resetLogOnce();  // a fault is reported in each scene it shows in
      Hands hands(seed, type, engine->screenWidth(), engine->screenHeight());
      Random closes(mixSeed(seed, "close"));
      setContext(device, leg, leg, o.seed, pass);
      if (o.progress)
        std::fprintf(o.progress, "monkey: %s pass %d: scene %s\n", device.c_str(), pass,
                     leg.c_str());

      long sent = 0, away = 0, legFrames = 0;
      bool waiting = false;  // for the leg's scene to run (a background load may finish first)
      int tries = 0;         // a scene's own load request in the same frame wins over ours
      auto loadLeg = [&] {
        sceneManager.load(leg);
        awaited = leg;
        awaitedLoaded = false;
        waiting = true;
        ++tries;
      };
      loadLeg();  // every leg starts with a fresh load of its scene
      // Time away from the leg's scene counts for the scenes it leads to; a long
      // stay there also spares the many reloads a quick return costs.
      const long maxAway = std::max(20L, o.eventsPerScene / 4);
      const long maxFrames = o.eventsPerScene * 60 + 600;
      // Ends once the events are sent and every finger is up again.
      while ((sent < o.eventsPerScene || hands.fingersDown() > 0) && legFrames < maxFrames) {
        if (!waiting && !hands.busy()) {
          if (sent >= o.eventsPerScene) break;
          if (o.maxSeconds > 0 && now() > legEnd) break;
          if (sceneManager.activeName() != leg && away >= maxAway) {
            // Gone elsewhere through a button: come back, as a child does.
            loadLeg();
            away = 0;
          } else {
            // Now and then the close button as well, as in kiosk mode:
            // the grown-ups' gate shows over whatever runs.
            if (o.closeChance > 0 && closes.chance(static_cast<float>(o.closeChance))) {
              requestClose(/*kiosk=*/true);
              ++gates.closes;
            }
            hands.plan(findTargets(*engine));
          }
        }
        const std::string before = sceneManager.activeName();
        int fed = waiting ? 0 : hands.feed(engine->input());
        sent += fed;
        if (before != leg) away += fed;

        // A frame that switches scenes, or tries to, is a load: it has its own budget.
        const bool loading = sceneManager.loading();
        loadsThisFrame = 0;
        const double t0 = now();
        engine->frame(dt);
        engine::buildDrawList(*engine, list);
        double ms = (now() - t0) * 1000;
        ++frameCount;
        ++legFrames;
        gFrame = frameCount;

        const std::string& now = sceneManager.activeName();
        if (now != before) setContext(device, now, leg, o.seed, pass);
        if (!before.empty()) stats(device, before).events += fed;
        SceneStats& st = stats(device, now);
        ++st.frames;
        st.visits += loadsThisFrame;
        if (loading || loadsThisFrame) {
          report.loadSeconds += ms / 1000;
          ++report.loadFrames;
          st.slowestLoadMs = std::max(st.slowestLoadMs, ms);
          if (ms > o.loadBudgetMs)
            fail({device, now, leg, o.seed, pass, frameCount,
                  fmt::format("loading the scene took {:.1f} ms (budget {:.0f} ms)", ms,
                              o.loadBudgetMs)});
        } else {
          report.frameSeconds += ms / 1000;
          if (ms > st.slowestFrameMs) {
            st.slowestFrameMs = ms;
            st.slowestFrameAt = frameCount;
          }
          if (ms > o.frameBudgetMs)
            fail({device, now, leg, o.seed, pass, frameCount,
                  fmt::format("a frame took {:.1f} ms (budget {:.0f} ms)", ms, o.frameBudgetMs)});
        }
        if (frameCount % 60 == 0) st.peakRssKb = std::max(st.peakRssKb, residentKb());
        if (o.renderEvery > 0 && frameCount % o.renderEvery == 0) {
          if (!renderer) renderer = std::make_unique<engine::HeadlessRenderer>(o.width, o.height);
          renderer->render(*engine);
        }

        std::vector<std::string> lines;
        {
          std::lock_guard lock(errorsLock);
          lines.swap(errors);
        }
        // A load that fails leaves the old scene running; its errors are the leg's.
        bool loadFailed = false;
        if (waiting && awaitedLoaded) {
          waiting = false;
          tries = 0;
        } else if (waiting && !sceneManager.loading()) {
          if (tries < 5 && lines.empty())
            loadLeg();  // another load came after ours; ask again
          else
            loadFailed = true;
        }
        // No mashing may pass the grown-ups' gate, nor leave the app by a link.
        if (tally.passed > passedSeen) {
          passedSeen = tally.passed;
          fail({device, now, leg, o.seed, pass, frameCount,
                "the grown-ups' gate let the monkey through"});
        }
        for (const std::string& url : linksOpened)
          fail({device, now, leg, o.seed, pass, frameCount, "a link left the app: " + url});
        linksOpened.clear();
        for (auto& text : lines)
          if (!expectedError(text, sceneManager))
            fail({device, loadFailed ? leg : now, leg, o.seed, pass, frameCount,
                  "error logged: " + text});
        if (loadFailed) {
          fail({device, leg, leg, o.seed, pass, frameCount, "scene " + leg + " did not load"});
          break;  // go on with the next scene
        }
      }
      SceneStats& st = stats(device, sceneManager.activeName());
      st.peakRssKb = std::max(st.peakRssKb, residentKb());
    }
    // Passes are compared like for like: each ends back in its first scene,
    // a few frames in, with the cache's unused pictures (bounded, and
    // different depending on where the tour wandered) let go.
    if (!scenes.empty() && sceneManager.loadNow(scenes.front()))
      for (int i = 0; i < 10; ++i) engine->frame(dt);
    engine->resources().trim(0);
    malloc_trim(0);
    report.memory.push_back({device, pass, residentKb(), peakResidentKb()});
  }
  if (engine->quitRequested()) ++report.quits;
  gates.opened = tally.opened;
  gates.filled = tally.filled;
  gates.passed = tally.passed;
  report.gates.push_back(gates);
  renderer.reset();
  engine.reset();
  fs::remove_all(data, ec);
}

}  // namespace

double memoryGrowthMb(const std::vector<PassMemory>& memory, const std::string& device) {
  std::vector<long> kb;
  for (const PassMemory& m : memory)
    if (m.device == device && m.pass >= 2) kb.push_back(m.rssKb);
  if (kb.size() < 2) return 0;
  const auto middle = kb.begin() + static_cast<long>(kb.size() / 2);
  return (*std::max_element(middle, kb.end()) - *std::max_element(kb.begin(), middle)) / 1024.0;
}

SoakReport runSoak(const SoakOptions& options) {
  Soak soak(options);
  std::vector<std::string> scenes =
      options.scenes.empty() ? listScenes(options.assetsDir) : options.scenes;
  if (scenes.empty()) {
    soak.fail({"", "", "", options.seed, 0, 0,
               "no scenes to play under " + (options.assetsDir / "Scenes").string()});
    return soak.report;
  }
  MediaLibraries media;
  for (size_t d = 0; d < options.devices.size(); ++d) soak.runDevice(d, scenes);

  if (options.maxGrowthMb >= 0 && options.passes >= 3) {
    for (auto type : options.devices) {
      std::string device = engine::deviceTypeName(type);
      double growth = memoryGrowthMb(soak.report.memory, device);
      if (growth > options.maxGrowthMb)
        soak.fail(
            {device, "", "", options.seed, 0, 0,
             fmt::format("resident memory grew {:.1f} MB over passes 2 to {} (allowed {:.1f} MB)",
                         growth, options.passes, options.maxGrowthMb)});
    }
  }
  return soak.report;
}

void printReport(const SoakReport& r, const SoakOptions& o, std::FILE* out) {
  std::fprintf(
      out,
      "\nmonkey: seed %llu, %ld events a scene per pass, %d pass(es)%s; budgets: frame %.0f ms, "
      "scene load %.0f ms\n",
      static_cast<unsigned long long>(o.seed), o.eventsPerScene, o.passes,
      o.maxSeconds > 0 ? fmt::format(", at most {:.0f} s a device", o.maxSeconds).c_str() : "",
      o.frameBudgetMs, o.loadBudgetMs);
  std::fprintf(out, "%-9s %-10s %7s %7s %6s %10s %9s %9s %8s\n", "device", "scene", "events",
               "frames", "visits", "slowest ms", "at frame", "load ms", "peak MB");
  for (auto& s : r.scenes)
    std::fprintf(out, "%-9s %-10s %7ld %7ld %6ld %10.2f %9ld %9.1f %8.1f\n", s.device.c_str(),
                 s.scene.c_str(), s.events, s.frames, s.visits, s.slowestFrameMs, s.slowestFrameAt,
                 s.slowestLoadMs, s.peakRssKb / 1024.0);
  for (auto& m : r.memory)
    std::fprintf(out, "memory: %s after pass %d: resident %.1f MB, peak %.1f MB\n",
                 m.device.c_str(), m.pass, m.rssKb / 1024.0, m.hwmKb / 1024.0);
  std::fprintf(out, "time: %.1f s in ordinary frames, %.1f s in %ld frames that loaded scenes\n",
               r.frameSeconds, r.loadSeconds, r.loadFrames);
  for (auto& g : r.gates)
    std::fprintf(out,
                 "gate: %s: %ld close requests; the grown-ups' gate shown %ld times, its ring "
                 "held full %ld times, passed %ld times\n",
                 g.device.c_str(), g.closes, g.opened, g.filled, g.passed);
  if (r.quits)
    std::fprintf(out, "%ld device run(s) asked to quit (ignored; the soak went on)\n", r.quits);
  for (auto& f : r.failures)
    std::fprintf(
        out, "FAIL %s scene %s (frame %ld)%s: %s\n     replay: %s\n", f.device.c_str(),
        f.scene.c_str(), f.frame, f.count > 1 ? fmt::format(" x{}", f.count).c_str() : "",
        f.what.c_str(),
        f.leg.empty() ? "(the whole soak)" : replay(f.device, f.leg, f.seed, f.pass).c_str());
  std::fprintf(out, "monkey: %s\n", r.ok() ? "clean" : "FAILED");
}

}  // namespace monkey
