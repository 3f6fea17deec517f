// Removing spent bursts and fitting canvases to the screen.
// Depends on the engine's particles and UI.
#include "framework/effects.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/ui.h"

using engine::Engine;
using engine::Vec2;

// Two components that look up a neighbour on their own object in start and then poll every frame.
// One destroys its object when the particle system there is missing or has stopped; the other
// rewrites the scaler's match value when the screen size differs from the one stored at the last
// fit.
ENGINE_REGISTER_COMPONENT(FireWork)
ENGINE_REGISTER_COMPONENT(ScreenAudoChange)

// --- removal -------------------------------------------------------------------

void FireWork::start() {
  me.reset(getComponent<engine::ParticleSystem>());
}

void FireWork::update() {
  engine::ParticleSystem* ps = me.get();
  if (!ps)
    engine::logWarningOnce(fmt::format("FireWork on {}: no ParticleSystem; removing the object",
                                       engine::logQuoted(object()->path())));
  if (!ps || !ps->isPlaying()) object()->destroy();
}

// --- canvas fitting ------------------------------------------------------------

void ScreenAudoChange::start() {
  canvas.reset(getComponent<engine::CanvasScaler>());
  engine::CanvasScaler* scaler = canvas.get();
  if (!scaler) {
    engine::logWarningOnce(fmt::format("ScreenAudoChange on {}: no CanvasScaler on the object",
                                       engine::logQuoted(object()->path())));
    return;
  }
  // The match only counts in this mode, and choosing it is this component's job.
  scaler->screenMatchMode = engine::ScreenMatchMode::MatchWidthOrHeight;
  Vec2 ref = scaler->referenceResolution;
  // A reference height of 0 gives shape 0, which any real screen exceeds, so the height is then
  // fitted.
  screen = ref.y > 0 ? ref.x / ref.y : 0;
  fit();
}

void ScreenAudoChange::update() {
  Engine& e = Engine::get();
  if (canvas && (e.screenWidth() != oldscreen.x || e.screenHeight() != oldscreen.y)) fit();
}

void ScreenAudoChange::fit() {
  Engine& e = Engine::get();
  float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
  // For a 1080 by 1920 reference (0.5625), a 1440 by 1920 screen gives 0.75 and match 1. Equal
  // shapes give 0, as the comparison is strict.
  rescreen = w / h;
  if (engine::CanvasScaler* scaler = canvas.get())
    scaler->matchWidthOrHeight = screen < rescreen ? 1.f : 0.f;
  oldscreen = {w, h};
}
