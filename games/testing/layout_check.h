// Test support for a game's layout: what the child plays with lies on the
// screen and clear of the in-game bar's buttons. Header-only; tests only.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/render.h"

namespace games_testing {

inline bool overlap(engine::Rect a, engine::Rect b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A screen rectangle of something the child plays with, and what to call it.
struct Part {
  std::string name;
  engine::Rect rect;
};

// Each of `parts` inside the screen (half a pixel of rounding allowed).
inline void expectRectsOnScreen(engine::Engine& e, const std::vector<Part>& parts) {
  for (const Part& p : parts) {
    const engine::Rect r = p.rect;
    EXPECT_GE(r.x, 0) << p.name;
    EXPECT_GE(r.y, 0) << p.name;
    EXPECT_LE(r.x + r.w, e.screenWidth() + 0.5f) << p.name;
    EXPECT_LE(r.y + r.h, e.screenHeight() + 0.5f) << p.name;
  }
}

// Each of `parts` inside the screen and over none of the buttons of the bar
// "LevelMenu".
inline void expectRectsOnScreenBesideTheBar(engine::Engine& e, const std::vector<Part>& parts) {
  engine::Object* bar = e.world().find("LevelMenu");
  ASSERT_NE(bar, nullptr) << "the in-game bar";
  expectRectsOnScreen(e, parts);
  for (const Part& p : parts)
    for (auto& b : bar->children())
      EXPECT_FALSE(overlap(p.rect, engine::screenRectOf(e, *b)))
          << p.name << " under " << b->path();
}

// Parts by their objects' screen rectangles.
inline std::vector<Part> partsOf(engine::Engine& e, const std::vector<engine::Object*>& objects) {
  std::vector<Part> parts;
  for (engine::Object* o : objects) {
    EXPECT_NE(o, nullptr);
    if (o) parts.push_back({o->path(), engine::screenRectOf(e, *o)});
  }
  return parts;
}

inline void expectOnScreen(engine::Engine& e, const std::vector<engine::Object*>& objects) {
  expectRectsOnScreen(e, partsOf(e, objects));
}

inline void expectOnScreenBesideTheBar(engine::Engine& e,
                                       const std::vector<engine::Object*>& objects) {
  expectRectsOnScreenBesideTheBar(e, partsOf(e, objects));
}

}  // namespace games_testing
