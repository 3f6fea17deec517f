// Test support for the sound boards: a board scene opened as the menu opens
// it, its buttons in order with their screen rectangles, the clips the main
// source and the pool play, and the layout checks every board shares (each
// button on the screen, clear of the bar and big enough for a small hand).
// Header-only; tests only.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace games_testing {

class BoardFixture : public GameFixture {
 protected:
  // Opens the scene and returns its controller of type T.
  template <typename T>
  T* openBoard(const std::string& scene, framework_testing::Screen s = {}) {
    T* c = open<T>(scene, s);
    audio = AudioManager::Main();
    EXPECT_NE(audio, nullptr);
    return c;
  }
  // The objects that carry a component T, in tree order.
  template <typename T>
  std::vector<engine::Object*> buttonsWith() {
    std::vector<engine::Object*> out;
    for (T* c : world().template findAll<T>(true)) out.push_back(c->object());
    return out;
  }
  engine::Vec2 centreOf(const engine::Object& o) {
    return engine::screenRectOf(engine(), o).center();
  }
  void tapOn(const engine::Object& o) { tap(centreOf(o)); }
  AudioManager::Clip clip(const std::string& path) { return engine().resources().audio(path); }
  // Sources of the service that play `c` now.
  int playing(const AudioManager::Clip& c) {
    int n = 0;
    for (auto& s : audio->audios)
      if (s && s->clip == c && s->isPlaying()) ++n;
    return n;
  }
  // Sources of the service that play anything now.
  int sourcesPlaying() {
    int n = 0;
    for (auto& s : audio->audios)
      if (s && s->isPlaying()) ++n;
    return n;
  }
  // Every button on the screen, clear of the bar, and at least `side`
  // reference units across both ways.
  void expectPlayable(const std::vector<engine::Object*>& buttons, float side) {
    expectOnScreenBesideTheBar(engine(), buttons);
    const float k = pixelsPerReferenceUnit();
    for (engine::Object* b : buttons) {
      engine::Rect r = engine::screenRectOf(engine(), *b);
      EXPECT_GE(r.w / k, side - 0.5f) << b->path();
      EXPECT_GE(r.h / k, side - 0.5f) << b->path();
    }
  }

  AudioManager* audio = nullptr;
};

// A line of an input script: a tap at the centre of a rectangle.
inline std::string tapLine(double at, engine::Rect r) {
  engine::Vec2 c = r.center();
  return std::to_string(at) + " tap " + std::to_string(static_cast<int>(c.x)) + " " +
         std::to_string(static_cast<int>(c.y)) + "\n";
}

}  // namespace games_testing
