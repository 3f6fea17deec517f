// Test support for a game's layout: what the child plays with lies on the
// screen and clear of the in-game bar's buttons. Header-only; tests only.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/render.h"

namespace games_testing {

inline bool overlap(engine::Rect a, engine::Rect b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Each of `parts` inside the screen (half a pixel of rounding allowed) and
// over none of the buttons of the bar "LevelMenu".
inline void expectOnScreenBesideTheBar(engine::Engine& e,
                                       const std::vector<engine::Object*>& parts) {
  engine::Object* bar = e.world().find("LevelMenu");
  ASSERT_NE(bar, nullptr) << "the in-game bar";
  for (engine::Object* p : parts) {
    ASSERT_NE(p, nullptr);
    engine::Rect r = engine::screenRectOf(e, *p);
    EXPECT_GE(r.x, 0) << p->path();
    EXPECT_GE(r.y, 0) << p->path();
    EXPECT_LE(r.x + r.w, e.screenWidth() + 0.5f) << p->path();
    EXPECT_LE(r.y + r.h, e.screenHeight() + 0.5f) << p->path();
    for (auto& b : bar->children())
      EXPECT_FALSE(overlap(r, engine::screenRectOf(e, *b))) << p->path() << " under " << b->path();
  }
}

}  // namespace games_testing
