// The pointer as games read it: mouse button 0 and touches, in screen
// pixels with the origin at the bottom left. Depends on math only. The app
// feeds raw events (from SDL or an input script) between frames; beginFrame
// folds them into the state that every query of one frame sees.
#pragma once

#include <deque>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
};

class Input {
 public:
  // --- queries (fixed for the whole frame) ------------------------------
  bool mouseButtonDown() const { return mouseDown_; }  // went down this frame
  bool mouseButton() const { return mouseHeld_; }      // is held
  bool mouseButtonUp() const { return mouseUp_; }      // went up this frame
  // On a touch device the mouse position follows the first touch.
  Vec2 mousePosition() const;
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int i) const { return touches_.at(i); }
  const std::vector<Touch>& touches() const { return touches_; }
  // True when the touch with this id ended or was cancelled this frame.
  bool anyPointerEvent() const { return mouseDown_ || mouseUp_ || !touches_.empty(); }

  // The mouse position mirrors the first touch (handheld devices).
  void setMouseFollowsTouch(bool on) { mouseFollowsTouch_ = on; }

  // --- feeding (between frames) -----------------------------------------
  void mouseMove(Vec2 p);
  void mousePress(Vec2 p);
  void mouseRelease(Vec2 p);
  void touchDown(int id, Vec2 p);
  void touchMove(int id, Vec2 p);
  void touchUp(int id, Vec2 p);
  void touchCancel(int id, Vec2 p);
  // Applies queued events. After a press or release of a pointer, its later
  // events (its release, its moves) wait for the next frame, so every press
  // is seen in at least one frame, where it happened. A mouse press while
  // the button is held (its release was lost) is seen as a release in one
  // frame, then as a press in the next.
  void beginFrame();
  void clear();

 private:
  enum class Kind {
    MouseMove,
    MousePress,
    MouseRelease,
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel
  };
  struct Raw {
    Kind kind;
    int id;
    Vec2 pos;
  };
  void push(Raw r) { queue_.push_back(r); }

  std::deque<Raw> queue_;
  bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
  Vec2 mousePos_;
  std::vector<Touch> touches_;
  bool mouseFollowsTouch_ = false;
  Vec2 lastTouchPos_;
};

}  // namespace engine
