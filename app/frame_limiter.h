// Pacing the window loop to the display: vsync first, and where vsync is not
// honoured (none granted, a software renderer, a driver that ignores it, a
// hidden window) a limiter that waits out the rest of each display period,
// so a window run never spins. Depends on nothing.
#pragma once

namespace app {

class FrameLimiter {
 public:
  // `refreshHz` is the display's rate (0 or less: unknown, 60 is taken);
  // `vsync` whether the renderer was granted vsync.
  FrameLimiter(double refreshHz, bool vsync);

  // Called after each present with a steady clock's seconds; returns how
  // long to wait before the next frame. With vsync granted it watches the
  // frames: a run of them shorter than half a period each means presents do
  // not wait for the display, and from then on the limiter paces. A frame
  // late by more than a period is not made up by rushing the next ones.
  double afterPresent(double now);

  double period() const { return period_; }
  bool limiting() const { return limiting_; }

  static constexpr int kProbeFrames = 30;

 private:
  double period_;
  bool limiting_;
  double deadline_ = -1;    // when the next frame may start, once limiting
  double probeStart_ = -1;  // the start of the frames being watched
  int probed_ = 0;
};

}  // namespace app
