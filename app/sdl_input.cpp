// SDL mouse and finger events to the engine's input; the rules are in the header.
#include "app/sdl_input.h"

#include <algorithm>

namespace app {

void SdlInput::setSizes(int windowWidth, int windowHeight, int screenWidth, int screenHeight) {
  windowW_ = std::max(windowWidth, 1);
  windowH_ = std::max(windowHeight, 1);
  screenW_ = std::max(screenWidth, 1);
  screenH_ = std::max(screenHeight, 1);
}

engine::Vec2 SdlInput::fromWindow(int x, int y) const {
  // Window points from the top left to screen pixels from the bottom left.
  float sx = static_cast<float>(screenW_) / windowW_, sy = static_cast<float>(screenH_) / windowH_;
  return {x * sx, screenH_ - y * sy};
}

engine::Vec2 SdlInput::fromFinger(float x, float y) const {
  // Fingers come normalised to the window, 0 to 1 from the top left.
  return {x * screenW_, (1 - y) * screenH_};
}

int SdlInput::fingerId(SDL_FingerID finger) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second.id;
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.second.id == id; }))
    ++id;
  fingers_[finger] = {id, {}};
  return id;
}

bool SdlInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return handleMouse(e);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return handleFinger(e);
    case SDL_WINDOWEVENT:
      return e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focusLost();
    default:
      return false;
  }
}

void SdlInput::press(engine::Vec2 p) {
  if (device_ == engine::DeviceType::Desktop)
    input_.mousePress(p);
  else
    input_.touchDown(0, p);
}

void SdlInput::release(engine::Vec2 p) {
  if (device_ == engine::DeviceType::Desktop)
    input_.mouseRelease(p);
  else
    input_.touchUp(0, p);
}

bool SdlInput::handleMouse(const SDL_Event& e) {
  const bool desktop = device_ == engine::DeviceType::Desktop;
  // On a handheld device the fingers are read as they are; their mouse
  // copies would count them twice.
  Uint32 which = e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which;
  if (!desktop && which == SDL_TOUCH_MOUSEID) return false;
  if (e.type == SDL_MOUSEMOTION) {
    engine::Vec2 p = fromWindow(e.motion.x, e.motion.y);
    bool buttonDown = (e.motion.state & SDL_BUTTON_LMASK) != 0;
    if (mouseHeld_ && !buttonDown) {
      // Its release happened off the window: it ends where the mouse is now.
      mouseHeld_ = false;
      release(p);
    }
    mousePos_ = p;
    if (desktop)
      input_.mouseMove(p);
    else if (mouseHeld_)
      input_.touchMove(0, p);
    else
      return false;  // a handheld has no pointer between touches
    return true;
  }
  if (e.button.button != SDL_BUTTON_LEFT) return false;
  engine::Vec2 p = fromWindow(e.button.x, e.button.y);
  mousePos_ = p;
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    mouseHeld_ = true;
    press(p);
  } else {
    if (!mouseHeld_) return false;  // its press was not ours (pressed elsewhere, let go here)
    mouseHeld_ = false;
    release(p);
  }
  return true;
}

bool SdlInput::handleFinger(const SDL_Event& e) {
  if (device_ == engine::DeviceType::Desktop) return false;  // already seen as the mouse
  engine::Vec2 p = fromFinger(e.tfinger.x, e.tfinger.y);
  if (e.type == SDL_FINGERDOWN) {
    if (fingers_.contains(e.tfinger.fingerId)) input_.touchUp(fingers_[e.tfinger.fingerId].id, p);
    int id = fingerId(e.tfinger.fingerId);
    fingers_[e.tfinger.fingerId].position = p;
    input_.touchDown(id, p);
    return true;
  }
  auto it = fingers_.find(e.tfinger.fingerId);
  if (it == fingers_.end()) return false;  // down before the window heard it
  if (e.type == SDL_FINGERMOTION) {
    it->second.position = p;
    input_.touchMove(it->second.id, p);
  } else {
    input_.touchUp(it->second.id, p);
    fingers_.erase(it);
  }
  return true;
}

bool SdlInput::focusLost() {
  // What is held now will never hear its release.
  bool any = mouseHeld_ || !fingers_.empty();
  if (mouseHeld_) {
    mouseHeld_ = false;
    if (device_ == engine::DeviceType::Desktop)
      input_.mouseRelease(mousePos_);
    else
      input_.touchCancel(0, mousePos_);
  }
  for (auto& [finger, f] : fingers_) input_.touchCancel(f.id, f.position);
  fingers_.clear();
  return any;
}

}  // namespace app
