// Easing curves for tweens: the usual families (quad, cubic, sine, back,
// elastic, bounce) in their in, out and in-out forms.
// Depends on nothing; used by the tween runner and by code that animates by hand.
#pragma once

namespace engine {

// The curve a tween follows from its start (0) to its end (1). Out curves
// start fast and settle; in curves start slow; in-out curves do both.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,  // every tween's default: quick start, soft landing
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,  // back curves overshoot by the classic 1.70158
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased progress for t in [0, 1] (t outside is clamped). Exactly 0 at
// t = 0 and exactly 1 at t = 1 for every curve, so a tween lands on its
// target value; back and elastic curves leave [0, 1] in between.
float ease(Ease e, float t);

// The curve's name as written in code ("OutQuad"), for logs and tools.
const char* easeName(Ease e);

}  // namespace engine
