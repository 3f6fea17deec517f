// How a canvas fits a screen: the screen pixels per reference unit, shared
// by the canvas's layout and by the picture loader, which rasterizes a
// picture at the pixels it is shown at. Depends on math and registry (the
// match modes' names in scene files).
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math.h"
#include "engine/registry.h"

namespace engine {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

}  // namespace engine

ENGINE_ENUM(engine::ScreenMatchMode, "matchWidthOrHeight", "expand", "shrink")

namespace engine {

// "expand" keeps the whole reference area on screen (the smaller ratio),
// "shrink" fills the screen with it (the larger), MatchWidthOrHeight blends
// the two ratios logarithmically (`match` 0: the width, 1: the height).
// 0 when the reference or the screen is not a size.
inline float canvasFit(Vec2 reference, ScreenMatchMode mode, float match, float screenWidth,
                       float screenHeight) {
  if (!(reference.x > 0) || !(reference.y > 0) || !(screenWidth > 0) || !(screenHeight > 0))
    return 0;
  const float kw = screenWidth / reference.x, kh = screenHeight / reference.y;
  switch (mode) {
    case ScreenMatchMode::Expand:
      return std::min(kw, kh);
    case ScreenMatchMode::Shrink:
      return std::max(kw, kh);
    case ScreenMatchMode::MatchWidthOrHeight:
      return std::exp2(lerp(std::log2(kw), std::log2(kh), std::clamp(match, 0.f, 1.f)));
  }
  return 0;
}

}  // namespace engine
