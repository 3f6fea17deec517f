// Closing the window: quit at once, or through the grown-ups' gate.
// Depends on the engine core and the gate.
#include "navigation/close_request.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/grown_up_gate.h"

bool closeNeedsGate(std::string_view scene, bool kiosk) {
  if (kiosk) return true;
  // Before the menu a grown-up has just started the app; from the menu on a
  // child plays.
  return scene != "Boot" && scene != "Start" && !scene.empty();
}

CloseAnswer requestClose(bool kiosk) {
  engine::Engine& e = engine::Engine::get();
  e.events().write("close");
  if (!closeNeedsGate(e.scenes().activeName(), kiosk)) {
    e.quit();
    return CloseAnswer::Quit;
  }
  if (GrownUpGate::Ask("quitting", [] { engine::Engine::get().quit(); })) return CloseAnswer::Gate;
  if (kiosk) return CloseAnswer::Refused;
  // Without its gate a window on a grown-up's desktop still closes.
  engine::logWarning("closing: the grown-ups' gate cannot show; quitting at once");
  e.quit();
  return CloseAnswer::Quit;
}
