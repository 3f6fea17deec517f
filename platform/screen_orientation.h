// The screen orientation the app asks for, and which orientations the screen
// may turn to by itself, kept per engine. A desktop window is portrait and
// never turns, so this only matters to the start-up services, which want a
// portrait screen while their splash shows. Depends on the engine.
#pragma once

#include <functional>

namespace engine {
class Engine;
}

// Numbered as the engine's orientation numbers are passed to the plugin.
enum class ScreenOrientation {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};

struct AutorotatePermissions {
  bool portrait = true;
  bool portraitUpsideDown = false;
  bool landscapeLeft = false;
  bool landscapeRight = false;
  bool operator==(const AutorotatePermissions&) const = default;
};

// Engine::get().service<ScreenOrientationState>(), or screenOrientation().
class ScreenOrientationState {
 public:
  explicit ScreenOrientationState(engine::Engine&) {}

  ScreenOrientation orientation() const { return orientation_; }
  void setOrientation(ScreenOrientation o);
  AutorotatePermissions autorotate;

  // Called after every setOrientation, in order (tests follow the steps).
  std::function<void(ScreenOrientation)> onOrientationSet;

 private:
  ScreenOrientation orientation_ = ScreenOrientation::Portrait;
};

// The state of the running engine.
ScreenOrientationState& screenOrientation();
