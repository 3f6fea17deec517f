// The window loop's frame limiter; the rules are in the header.
#include "app/frame_limiter.h"

#include <algorithm>

namespace app {

FrameLimiter::FrameLimiter(double refreshHz, bool vsync)
    : period_(1.0 / (refreshHz > 0 ? refreshHz : 60.0)), limiting_(!vsync) {}

double FrameLimiter::afterPresent(double now) {
  if (!limiting_) {
    if (probeStart_ < 0 || probed_ == 0) {
      probeStart_ = now;
      probed_ = 1;
      return 0;
    }
    if (++probed_ <= kProbeFrames) return 0;
    // kProbeFrames frames have passed since probeStart_.
    bool tooFast = now - probeStart_ < kProbeFrames * period_ * 0.5;
    probeStart_ = now;
    probed_ = 1;
    if (!tooFast) return 0;
    limiting_ = true;
  }
  if (deadline_ < 0) deadline_ = now;
  deadline_ += period_;
  // Behind by more than a period (a stall, a slow frame): start afresh from
  // now instead of running frames back to back to catch up.
  if (deadline_ < now - period_) deadline_ = now;
  return std::max(0.0, deadline_ - now);
}

}  // namespace app
