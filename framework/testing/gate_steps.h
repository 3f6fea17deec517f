// Test support: the grown-ups' gate driven through the pointer, as a
// grown-up (or a clumsy child) would, frame by frame on the game clock.
// Depends on the engine's input and render (screen rectangles) and the
// gate. Header-only; tests only.
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/render.h"
#include "framework/grown_up_gate.h"

namespace framework_testing {

class GateSteps {
 public:
  explicit GateSteps(engine::Engine& e) : e_(e) {}

  GrownUpGate* gate() const { return GrownUpGate::Showing(); }
  void frame() { e_.frame(1 / 60.f); }
  void runFor(float seconds) {
    float end = e_.world().time().time + seconds;
    while (e_.world().time().time < end - 1e-4f) frame();
  }
  // The screen pixel at the centre of a UI object.
  engine::Vec2 centreOf(const engine::Object* o) const {
    return engine::screenRectOf(e_, *o).center();
  }
  // The centre of the hold button, of number slot 0 to 2, of the backdrop
  // beside the panel; the gate must be showing.
  engine::Vec2 holdPoint() const { return centreOf(gate()->hold.get()->object()); }
  engine::Vec2 numberPoint(int slot) const {
    return centreOf(gate()->numbers.get()->children().at(static_cast<size_t>(slot)).get());
  }
  engine::Vec2 backdropPoint() const {
    engine::Rect r = engine::screenRectOf(e_, *gate()->object()->findPath("panel"));
    return {r.x + r.w / 2, r.y / 2};  // below the panel
  }
  // The slot showing the number to tap next.
  int slotOf(int number) const {
    const auto& shown = gate()->shown();
    for (size_t i = 0; i < shown.size(); ++i)
      if (shown[i] == number) return static_cast<int>(i);
    return -1;
  }

  void press(engine::Vec2 p, int finger = 0) {
    if (desktop() && finger == 0)
      e_.input().mousePress(p);
    else
      e_.input().touchDown(finger, p);
  }
  void moveTo(engine::Vec2 p, int finger = 0) {
    if (desktop() && finger == 0)
      e_.input().mouseMove(p);
    else
      e_.input().touchMove(finger, p);
  }
  void release(engine::Vec2 p, int finger = 0) {
    if (desktop() && finger == 0)
      e_.input().mouseRelease(p);
    else
      e_.input().touchUp(finger, p);
  }
  void tap(engine::Vec2 p) {
    press(p);
    frame();
    release(p);
    frame();
  }
  // Holds the button for `seconds`, then lets go.
  void hold(float seconds) {
    engine::Vec2 p = holdPoint();
    press(p);
    frame();
    runFor(seconds);
    release(p);
    frame();
  }
  // The grown-up's way through: hold until the numbers show, let go, tap
  // the numbers asked for in order. True when the gate let them through.
  bool pass() {
    if (!gate()) return false;
    const long passedBefore = e_.service<GateTally>().passed;
    hold(GrownUpGate::kHoldSeconds + 0.2f);
    if (!gate() || !gate()->askingNumbers()) return false;
    std::vector<int> answer = gate()->answer();
    for (int number : answer) {
      if (!gate()) return false;
      tap(numberPoint(slotOf(number)));
    }
    return !gate() && e_.service<GateTally>().passed == passedBefore + 1;
  }

 private:
  bool desktop() const { return e_.deviceType() == engine::DeviceType::Desktop; }
  engine::Engine& e_;
};

}  // namespace framework_testing
