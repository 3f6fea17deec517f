// The games where every tap leaves something behind (stickers, stamps,
// splashes, leaping fish), mashed for ten minutes of game time at ten taps
// a second on a phone, the way a toddler can. What must stay flat: the
// objects alive, the resident memory and the frame's CPU time (every logic
// step plus building the draw list), compared between the first and the
// last minute. One benchmark per scene that exists. Depends on the whole
// app and the monkey's headless engine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "tools/monkey/soak.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFramesAMinute = 3600;  // at 60 frames a second
constexpr int kMinutes = 10;
constexpr int kTapEvery = 6;  // frames: ten taps a second

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  size_t k = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k];
}

int countObjects(const engine::Object& o) {
  int n = 1;
  for (auto& c : o.children())
    if (!c->destroyed()) n += countObjects(*c);
  return n;
}

int liveObjects(engine::World& w) {
  int n = 0;
  for (engine::Object* root : w.allRoots())
    if (!root->destroyed()) n += countObjects(*root);
  return n;
}

struct Minute {
  double p99Us = 0, maxUs = 0;
  int objects = 0;
  double residentMb = 0;
};

void mash(benchmark::State& state, const std::string& scene) {
  static monkey::MediaLibraries media;
  engine::setLogEcho(false);
  for (auto _ : state) {
    monkey::EngineSetup setup;
    setup.assetsDir = PLAYROOM_SOURCE_DIR "/assets";
    setup.device = engine::DeviceType::Handheld;
    auto engine = monkey::makeHeadlessEngine(setup);
    engine::SceneManager& scenes = engine->scenes();
    if (scenes.exists("Start")) {
      scenes.loadNow("Start");  // the title starts the services, as in a run
      for (int i = 0; i < 10; ++i) engine->frame(1 / 60.f);
    }
    if (!scenes.loadNow(scene)) {
      state.SkipWithError("the scene does not load");
      break;
    }
    // Taps all over the play area, clear of the in-game bar at the top.
    const float w = static_cast<float>(setup.width), h = static_cast<float>(setup.height);
    engine::DrawList list;
    std::vector<Minute> minutes;
    std::vector<double> us;
    us.reserve(kFramesAMinute);
    long long taps = 0;
    engine::Vec2 at;
    for (int f = 0; f < kMinutes * kFramesAMinute; ++f) {
      if (f % kTapEvery == 0) {
        const float x = w * (0.06f + 0.88f * static_cast<float>((taps * 37) % 101) / 100.f);
        const float y = h * (0.05f + 0.8f * static_cast<float>((taps * 53) % 97) / 96.f);
        at = {x, y};
        engine->input().touchDown(0, at);
        ++taps;
      } else if (f % kTapEvery == 1) {
        engine->input().touchUp(0, at);
      }
      auto t0 = Clock::now();
      engine->frame(1 / 60.f);
      engine::buildDrawList(*engine, list);
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      if ((f + 1) % kFramesAMinute == 0) {
        minutes.push_back({percentile(us, 0.99), *std::max_element(us.begin(), us.end()),
                           liveObjects(engine->world()), monkey::residentKb() / 1024.0});
        us.clear();
      }
    }
    if (scenes.activeName() != scene) state.SkipWithError("the mash left the scene");
    const Minute& first = minutes.front();
    const Minute& last = minutes.back();
    state.counters["taps"] = static_cast<double>(taps);
    state.counters["objects_1min"] = first.objects;
    state.counters["objects_10min"] = last.objects;
    state.counters["rss_MB_1min"] = first.residentMb;
    state.counters["rss_MB_10min"] = last.residentMb;
    state.counters["p99_us_1min"] = first.p99Us;
    state.counters["p99_us_10min"] = last.p99Us;
    double worst = 0;
    for (const Minute& m : minutes) worst = std::max(worst, m.maxUs);
    state.counters["max_us"] = worst;
    engine.reset();
  }
}

const bool registered = [] {
  const std::vector<std::string> present = monkey::listScenes(PLAYROOM_SOURCE_DIR "/assets");
  for (const char* scene : {"14", "19", "33", "34"})
    if (std::find(present.begin(), present.end(), scene) != present.end())
      benchmark::RegisterBenchmark((std::string("BM_TenMinuteMash/") + scene).c_str(), mash,
                                   std::string(scene))
          ->Iterations(1)
          ->Unit(benchmark::kSecond);
  return true;
}();

}  // namespace
