// Test support for tap games: the clumsy hands of a toddler as a table of
// gestures from a first point to a second (a slide off the target let go
// elsewhere, a second finger landing beside the first, a touch the system
// cancels, a long press). In each only the first point is pressed by the
// pointer, so a tap game answers the first point once and the second never.
// Header-only; tests only.
#pragma once

#include <vector>

#include "engine/engine.h"
#include "engine/math.h"
#include "games/testing/drag_check.h"

namespace games_testing {

struct ClumsyHand {
  const char* name;
  bool handheldOnly;  // a cancel: only touches are cancelled
  void (*play)(engine::Engine& e, engine::Vec2 on, engine::Vec2 other);
};

inline const std::vector<ClumsyHand>& clumsyHands() {
  static const std::vector<ClumsyHand> hands = {
      {"slides off onto the other and lets go there", false,
       [](engine::Engine& e, engine::Vec2 on, engine::Vec2 other) {
         Finger f(e);
         f.down(on);
         for (float k : {0.3f, 0.6f, 1.f}) f.move(on + (other - on) * k);
         f.up(other);
       }},
      {"a second finger lands on the other while the first holds", false,
       [](engine::Engine& e, engine::Vec2 on, engine::Vec2 other) {
         Finger f(e);
         f.down(on);
         e.input().touchDown(1, other);
         f.step(3);
         e.input().touchUp(1, other);
         f.up(on);
       }},
      {"the touch is cancelled", true,
       [](engine::Engine& e, engine::Vec2 on, engine::Vec2) {
         Finger f(e);
         f.down(on);
         f.step(2);
         f.cancel(on);
       }},
      {"a long press", false,
       [](engine::Engine& e, engine::Vec2 on, engine::Vec2) {
         Finger f(e);
         f.down(on);
         f.step(60);
         f.up(on);
       }},
  };
  return hands;
}

}  // namespace games_testing
