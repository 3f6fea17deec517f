// The real devices' pointer: SDL's mouse and finger events turned into the
// engine's input, for the window loop. Depends on SDL2 and engine/input.h.
//
// A desktop device reads the mouse, SDL's mouse events made from touches
// included, and ignores fingers. A handheld device reads fingers (their ids
// made small: the first finger down is 0, the next 1, and a freed id is
// given again) and ignores the mouse events SDL makes from them; a real
// mouse stands in for touch 0. So nothing counts twice.
//
// A release lost off the window (the button let go where the window never
// heard it, or the window losing focus while pressed) is made up: the next
// mouse motion without the button, or the focus loss, releases the mouse and
// cancels the fingers still down, where they were last seen.
#pragma once

#include <SDL_events.h>

#include <map>

#include "engine/input.h"
#include "engine/system.h"

namespace app {

class SdlInput {
 public:
  SdlInput(engine::Input& input, engine::DeviceType device) : input_(input), device_(device) {}

  // The window's size in SDL's points and the engine's screen in pixels;
  // mouse positions scale from one to the other.
  void setSizes(int windowWidth, int windowHeight, int screenWidth, int screenHeight);
  // Feeds one event; true when it was pointer input that reached the engine.
  bool handle(const SDL_Event& e);

 private:
  engine::Vec2 fromWindow(int x, int y) const;
  engine::Vec2 fromFinger(float x, float y) const;
  int fingerId(SDL_FingerID finger);
  bool handleMouse(const SDL_Event& e);
  bool handleFinger(const SDL_Event& e);
  bool focusLost();
  void press(engine::Vec2 p);
  void release(engine::Vec2 p);

  engine::Input& input_;
  engine::DeviceType device_;
  int windowW_ = 1, windowH_ = 1, screenW_ = 1, screenH_ = 1;
  bool mouseHeld_ = false;  // as last fed: the left button is down
  engine::Vec2 mousePos_;
  struct Finger {
    int id;
    engine::Vec2 position;
  };
  std::map<SDL_FingerID, Finger> fingers_;  // the fingers down
};

}  // namespace app
