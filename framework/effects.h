// Effects every scene shares: FireWork removes a particle burst once its
// particles have died, and ScreenAudoChange keeps a canvas fitted to the
// screen's shape when the screen size changes. The bursts themselves are
// GameManager::Lizi. Depends on the engine's particles and UI.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {
class CanvasScaler;
class ParticleSystem;
}  // namespace engine

// On a burst object: destroys it in the first frame its particle system no
// longer plays (or at once when it has none, logged).
class FireWork : public engine::Component {
  ENGINE_COMPONENT(FireWork, engine::Component)
 public:
  engine::Ref<engine::ParticleSystem> me;

 protected:
  void start() override;
  void update() override;
};

// On a canvas with a CanvasScaler: fits the height on screens wider than the
// scaler's reference shape and the width otherwise, as the pointer queries
// do, and fits again after each change of the screen size.
class ScreenAudoChange : public engine::Component {
  ENGINE_COMPONENT(ScreenAudoChange, engine::Component)
 public:
  engine::Ref<engine::CanvasScaler> canvas;
  float screen = 0;        // the scaler's reference width / height
  float rescreen = 0;      // the screen's width / height at the last fit
  engine::Vec2 oldscreen;  // the screen size in pixels at the last fit

 protected:
  void start() override;
  void update() override;

 private:
  void fit();
};
