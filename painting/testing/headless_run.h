// Test support for playing a drawing game through the playroom executable:
// an input script written from a path of the finger, the run itself, and
// the events file it leaves. Header-only; tests only. A test using it needs
// PLAYROOM_BINARY (playroom_test(... RUNS_APP) in the top-level CMakeLists.txt).
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/testing/run_playroom.h"
#include "engine/math.h"

namespace painting_testing {

// Lines of an input script for the executable (screen pixels, bottom-left
// origin): a press, moves of at most `step` pixels a frame along `path`, a
// release. The clock of the script moves on by one frame (1/60 s) a line.
class InputScript {
 public:
  explicit InputScript(double start) : t_(start) {}
  InputScript& press(engine::Vec2 p) {
    line("down", p);
    at_ = p;
    return *this;
  }
  InputScript& along(const std::vector<engine::Vec2>& path, float step) {
    for (engine::Vec2 to : path) {
      engine::Vec2 from = at_;
      int n = std::max(1, static_cast<int>(engine::distance(from, to) / step));
      for (int i = 1; i <= n; ++i) line("move", from + (to - from) * (static_cast<float>(i) / n));
      at_ = to;
    }
    return *this;
  }
  InputScript& release() {
    line("up", at_);
    return *this;
  }
  InputScript& wait(double seconds) {
    t_ += seconds;
    return *this;
  }
  double time() const { return t_; }
  const std::string& text() const { return text_; }

 private:
  void line(const char* what, engine::Vec2 p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.4f %s %.1f %.1f\n", t_, what, p.x, p.y);
    text_ += buf;
    t_ += 1 / 60.0;
  }
  double t_;
  engine::Vec2 at_;
  std::string text_;
};

using app_testing::runPlayroom;

using app_testing::Events;

}  // namespace painting_testing
