// Test support for the drags of the games: the screen's edges and corners
// as a table, the device's pointer driven straight on an engine, a piece
// carried past an edge and let go, and the check that it can still be
// reached (wholly on screen, clear of the bar, the topmost thing under its
// middle). Header-only; tests only.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/get_hand.h"
#include "games/testing/layout_check.h"

namespace games_testing {

// Where a finger lets go, as a share of the screen from its middle: -1 and
// 1 are the edges, 1.2 past them (off the window).
struct Edge {
  const char* name;
  engine::Vec2 share;
};

inline const std::vector<Edge>& screenEdges() {
  static const std::vector<Edge> edges = {
      {"left", {-1.2f, 0}},
      {"right", {1.2f, 0}},
      {"bottom", {0, -1.2f}},
      {"top", {0, 1.2f}},
      {"top left", {-1.2f, 1.2f}},
      {"top right", {1.2f, 1.2f}},
      {"bottom left", {-1.2f, -1.2f}},
      {"bottom right", {1.2f, -1.2f}},
  };
  return edges;
}

// The device's pointer, in screen pixels: the mouse on a desktop, the first
// touch elsewhere. Each call is followed by one frame.
class Finger {
 public:
  explicit Finger(engine::Engine& e) : e_(e) {}
  bool desktop() const { return e_.deviceType() == engine::DeviceType::Desktop; }
  void down(engine::Vec2 p) {
    desktop() ? e_.input().mousePress(p) : e_.input().touchDown(0, p);
    step();
  }
  void move(engine::Vec2 p) {
    desktop() ? e_.input().mouseMove(p) : e_.input().touchMove(0, p);
    step();
  }
  void up(engine::Vec2 p) {
    desktop() ? e_.input().mouseRelease(p) : e_.input().touchUp(0, p);
    step();
  }
  // The system takes the touch (a handheld device only).
  void cancel(engine::Vec2 p) {
    e_.input().touchCancel(0, p);
    step();
  }
  // A point given as a share of the screen from its middle.
  engine::Vec2 at(engine::Vec2 share) const {
    float w = static_cast<float>(e_.screenWidth()), h = static_cast<float>(e_.screenHeight());
    return {w / 2 * (1 + share.x), h / 2 * (1 + share.y)};
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) e_.frame(1 / 60.f);
  }

 private:
  engine::Engine& e_;
};

// The middle of an object's rectangle on screen.
inline engine::Vec2 middleOf(engine::Engine& e, const engine::Object& o) {
  return engine::screenRectOf(e, o).center();
}

// Takes `piece` at `grip` (its middle unless given), carries it past the
// edge in a few steps and lets go there.
inline void dropAtEdge(engine::Engine& e, engine::Object& piece, const Edge& edge,
                       std::optional<engine::Vec2> grip = std::nullopt) {
  Finger f(e);
  engine::Vec2 from = grip ? *grip : middleOf(e, piece);
  engine::Vec2 to = f.at(edge.share);
  f.down(from);
  for (float k : {0.25f, 0.5f, 0.75f, 1.f}) f.move(from + (to - from) * k);
  f.up(to);
}

// The piece lies wholly on screen and clear of the bar, and a press on its
// middle finds it as the topmost thing there, so a finger can take it again.
inline void expectReachable(engine::Engine& e, engine::Object& piece, const std::string& where) {
  SCOPED_TRACE(where);
  expectOnScreenBesideTheBar(e, {&piece});
  auto* raycaster = piece.root()->getComponent<engine::GraphicRaycaster>();
  ASSERT_NE(raycaster, nullptr);
  EXPECT_TRUE(GetHand::topmostIs(raycaster->raycast(middleOf(e, piece)), piece.name()))
      << piece.path() << " is covered at its middle";
}

// Whether some source of the sound service plays the clip at this path.
inline bool soundPlaying(const std::string& clip) {
  AudioManager* audio = AudioManager::Main();
  if (!audio) return false;
  for (auto& ref : audio->audios)
    if (engine::AudioSource* s = ref.get();
        s && s->isPlaying() && s->clip && s->clip->path() == clip)
      return true;
  return false;
}

}  // namespace games_testing
