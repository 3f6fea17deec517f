// The per-engine screen orientation state: setting it tells whoever watches.
// Depends on the engine.
#include "platform/screen_orientation.h"

#include "engine/engine.h"

void ScreenOrientationState::setOrientation(ScreenOrientation o) {
  orientation_ = o;
  if (onOrientationSet) onOrientationSet(o);
}

ScreenOrientationState& screenOrientation() {
  return engine::Engine::get().service<ScreenOrientationState>();
}
