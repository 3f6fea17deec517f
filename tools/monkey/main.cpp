// playroom_monkey: the soak's command line. Plays every scene (or the ones
// named) under seeded random gestures and exits non-zero when the soak
// fails; crashes and sanitizer reports end it with its crash context.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/log.h"
#include "tools/monkey/soak.h"

namespace {

const char* kUsage = R"(usage: playroom_monkey [flags]
  --assets DIR          the assets folder (default: ./assets)
  --scenes A,B,...      play these scenes (default: every scene file)
  --seed N              the soak's seed (default 1)
  --events N            pointer events a scene, per pass and device (default 2000)
  --device desktop|handheld|both   (default both: desktop in English, handheld in Chinese)
  --passes N            tours of every scene in one engine (default 1)
  --frame-budget MS     fail on a frame slower than this (default for this build: %.0f)
  --load-budget MS      fail on a scene load slower than this (default for this build: %.0f)
  --render-every N      also rasterise one frame in N (default 0: never)
  --max-seconds S       end each device's run after about S seconds, every scene
                        getting an equal share (default: no limit)
  --max-growth MB       with 3 passes or more: fail when memory grows more than this
                        from pass 2 to the last
  --screen WxH          screen size in pixels (default 1080x1920)
  --verbose             echo the app's log to stderr
)";

template <typename T>
bool number(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    if (comma == std::string::npos) comma = s.size();
    if (comma > start) out.push_back(s.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  monkey::SoakOptions o;
  o.progress = stderr;
  bool verbose = false;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    auto bad = [&](const char* why) {
      std::fprintf(stderr, "playroom_monkey: %s %s\n\n", flag.c_str(), why);
      std::fprintf(stderr, kUsage, monkey::defaultFrameBudgetMs(), monkey::defaultLoadBudgetMs());
      return 2;
    };
    if (flag == "--help" || flag == "-h") {
      std::printf(kUsage, monkey::defaultFrameBudgetMs(), monkey::defaultLoadBudgetMs());
      return 0;
    }
    if (flag == "--verbose") {
      verbose = true;
      continue;
    }
    if (i + 1 >= args.size()) return bad("needs a value");
    const std::string& v = args[++i];
    if (flag == "--assets") {
      o.assetsDir = v;
    } else if (flag == "--scenes") {
      o.scenes = split(v);
      if (o.scenes.empty()) return bad("wants scene names");
    } else if (flag == "--seed") {
      if (!number(v, o.seed)) return bad("wants a whole number");
    } else if (flag == "--events") {
      if (!number(v, o.eventsPerScene) || o.eventsPerScene < 1)
        return bad("wants a positive number");
    } else if (flag == "--device") {
      if (v == "desktop")
        o.devices = {engine::DeviceType::Desktop};
      else if (v == "handheld")
        o.devices = {engine::DeviceType::Handheld};
      else if (v != "both")
        return bad("wants desktop, handheld or both");
    } else if (flag == "--passes") {
      if (!number(v, o.passes) || o.passes < 1) return bad("wants a positive number");
    } else if (flag == "--frame-budget") {
      if (!number(v, o.frameBudgetMs) || o.frameBudgetMs <= 0) return bad("wants milliseconds");
    } else if (flag == "--load-budget") {
      if (!number(v, o.loadBudgetMs) || o.loadBudgetMs <= 0) return bad("wants milliseconds");
    } else if (flag == "--render-every") {
      if (!number(v, o.renderEvery) || o.renderEvery < 0) return bad("wants a number of frames");
    } else if (flag == "--max-seconds") {
      if (!number(v, o.maxSeconds) || o.maxSeconds <= 0) return bad("wants seconds");
    } else if (flag == "--max-growth") {
      if (!number(v, o.maxGrowthMb) || o.maxGrowthMb < 0) return bad("wants megabytes");
    } else if (flag == "--screen") {
      auto x = v.find('x');
      if (x == std::string::npos || !number(v.substr(0, x), o.width) ||
          !number(v.substr(x + 1), o.height) || o.width < 16 || o.height < 16)
        return bad("wants WIDTHxHEIGHT");
    } else {
      --i;
      return bad("is not a flag of the monkey");
    }
  }
  engine::setLogEcho(verbose);
  monkey::installCrashContext();
  monkey::SoakReport report = monkey::runSoak(o);
  monkey::printReport(report, o, stdout);
  return report.ok() ? 0 : 1;
}
