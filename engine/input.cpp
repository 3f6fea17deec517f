// Folding raw pointer events into the per-frame pointer state.
#include "engine/input.h"

#include <algorithm>

namespace engine {

Vec2 Input::mousePosition() const {
  if (mouseFollowsTouch_) return touches_.empty() ? lastTouchPos_ : touches_.front().position;
  return mousePos_;
}

void Input::mouseMove(Vec2 p) {
  push({Kind::MouseMove, 0, p});
}
void Input::mousePress(Vec2 p) {
  push({Kind::MousePress, 0, p});
}
void Input::mouseRelease(Vec2 p) {
  push({Kind::MouseRelease, 0, p});
}
void Input::touchDown(int id, Vec2 p) {
  push({Kind::TouchDown, id, p});
}
void Input::touchMove(int id, Vec2 p) {
  push({Kind::TouchMove, id, p});
}
void Input::touchUp(int id, Vec2 p) {
  push({Kind::TouchUp, id, p});
}
void Input::touchCancel(int id, Vec2 p) {
  push({Kind::TouchCancel, id, p});
}

void Input::clear() {
  queue_.clear();
  touches_.clear();
  mouseDown_ = mouseHeld_ = mouseUp_ = false;
}

void Input::beginFrame() {
  // Last frame's ends are gone; what remains is stationary until it moves.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) t.phase = TouchPhase::Stationary;
  mouseDown_ = mouseUp_ = false;

  bool mouseChanged = false;
  std::vector<int> touchChanged;
  auto findTouch = [&](int id) {
    return std::find_if(touches_.begin(), touches_.end(),
                        [&](const Touch& t) { return t.id == id; });
  };
  while (!queue_.empty()) {
    Raw r = queue_.front();
    bool transition = r.kind == Kind::MousePress || r.kind == Kind::MouseRelease ||
                      r.kind == Kind::TouchDown || r.kind == Kind::TouchUp ||
                      r.kind == Kind::TouchCancel;
    bool isMouse =
        r.kind == Kind::MousePress || r.kind == Kind::MouseRelease || r.kind == Kind::MouseMove;
    // Once this pointer has pressed or released, the rest of its events
    // (moves too) wait a frame, so a press is seen where it happened.
    bool seen =
        isMouse ? mouseChanged
                : std::find(touchChanged.begin(), touchChanged.end(), r.id) != touchChanged.end();
    if (seen) break;
    if (r.kind == Kind::MousePress && mouseHeld_) {
      // Its release was lost (the window lost focus while it was held):
      // this frame sees the button come up, the press waits for the next.
      mousePos_ = r.pos;
      mouseUp_ = true;
      mouseHeld_ = false;
      mouseChanged = true;
      continue;
    }
    if (transition) {
      if (isMouse)
        mouseChanged = true;
      else
        touchChanged.push_back(r.id);
    }
    queue_.pop_front();
    switch (r.kind) {
      case Kind::MouseMove:
        mousePos_ = r.pos;
        break;
      case Kind::MousePress:
        mousePos_ = r.pos;
        if (!mouseHeld_) mouseDown_ = true;
        mouseHeld_ = true;
        break;
      case Kind::MouseRelease:
        mousePos_ = r.pos;
        if (mouseHeld_) mouseUp_ = true;
        mouseHeld_ = false;
        break;
      case Kind::TouchDown: {
        auto it = findTouch(r.id);
        if (it == touches_.end())
          touches_.push_back({r.id, TouchPhase::Began, r.pos});
        else
          *it = {r.id, TouchPhase::Began, r.pos};
        break;
      }
      case Kind::TouchMove: {
        auto it = findTouch(r.id);
        if (it != touches_.end() && it->phase != TouchPhase::Ended &&
            it->phase != TouchPhase::Canceled) {
          if (it->position != r.pos && it->phase != TouchPhase::Began)
            it->phase = TouchPhase::Moved;
          it->position = r.pos;
        }
        break;
      }
      case Kind::TouchUp:
      case Kind::TouchCancel: {
        auto it = findTouch(r.id);
        if (it != touches_.end()) {
          it->phase = r.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
          it->position = r.pos;
        }
        break;
      }
    }
  }
  if (!touches_.empty()) lastTouchPos_ = touches_.front().position;
}

}  // namespace engine
