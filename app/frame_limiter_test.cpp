// The window loop's pacing, on a simulated clock: how long each frame waits
// with and without vsync, with presents that do or do not wait for the
// display, and after a stall.
#include "app/frame_limiter.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// Runs `frames` frames that each take `work` seconds, plus `present` seconds
// inside the present (what honoured vsync costs), plus what the limiter
// asks to wait. Returns the simulated seconds they took.
double run(FrameLimiter& limiter, int frames, double work, double present, double& clock) {
  double start = clock;
  for (int k = 0; k < frames; ++k) {
    clock += work + present;
    clock += limiter.afterPresent(clock);
  }
  return clock - start;
}

TEST(FrameLimiterTest, FramesNeverComeFasterThanTheDisplayShowsThem) {
  struct Case {
    const char* name;
    double hz;
    bool vsync;
    double work, present;
    double fps;  // frames a second in the long run
    bool limiting;
  };
  const Case cases[] = {
      {"no vsync granted, a fast loop, 60 Hz", 60, false, 0.001, 0, 60, true},
      {"no vsync granted, a fast loop, 144 Hz", 144, false, 0.0005, 0, 144, true},
      {"an unknown rate is taken as 60 Hz", 0, false, 0.001, 0, 60, true},
      {"vsync granted but presents do not wait", 60, true, 0.0005, 0, 60, true},
      {"vsync honoured: presents wait, the limiter stays out", 60, true, 0.002, 1 / 60.0 - 0.002,
       60, false},
      {"frames slower than the display are not slowed further", 60, false, 0.025, 0, 40, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameLimiter limiter(c.hz, c.vsync);
    double clock = 100;
    run(limiter, 2 * FrameLimiter::kProbeFrames, c.work, c.present, clock);  // settle
    double took = run(limiter, 600, c.work, c.present, clock);
    EXPECT_NEAR(600 / took, c.fps, c.fps * 0.02);
    EXPECT_EQ(limiter.limiting(), c.limiting);
  }
}

TEST(FrameLimiterTest, AStallIsNotMadeUpByRushingTheNextFrames) {
  FrameLimiter limiter(60, false);
  double clock = 0;
  run(limiter, 10, 0.001, 0, clock);
  clock += 0.5;  // the window was dragged
  double wait = limiter.afterPresent(clock);
  EXPECT_EQ(wait, 0) << "the late frame goes at once";
  for (int k = 0; k < 5; ++k) {
    clock += 0.001;
    wait = limiter.afterPresent(clock);
    EXPECT_NEAR(wait, limiter.period() - 0.001, 1e-9) << "then a period each, frame " << k;
    clock += wait;
  }
}

}  // namespace
}  // namespace app
