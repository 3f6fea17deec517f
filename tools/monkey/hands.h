// The monkey's hands: seeded streams of pointer gestures (taps, rapid taps,
// drags, flicks, long presses, presses that leave the screen, cancelled
// touches, a second finger, rests) aimed at a scene's receivers and buttons
// or anywhere. Depends on the engine's input, UI and render (screen rects)
// and the framework's touch receivers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/system.h"

namespace engine {
class Engine;
}

namespace monkey {

// What a gesture can aim at: an element that answers the pointer.
enum class TargetKind {
  Receiver,  // a GetHand touch receiver (GetClick, GetMove, ...)
  Drop,      // a MovePos drop target: where drags end
  Button,    // an interactable Button: menu buttons and the in-game bar among them
  Handler,   // any other pointer handler (page swipes, painting surfaces)
};

struct Target {
  TargetKind kind = TargetKind::Receiver;
  engine::Rect rect;  // screen pixels, clipped to the screen
  std::string path;
};

// The active, enabled receivers, drop targets, buttons and pointer handlers
// of the running scene and the kept objects whose rectangles show on screen.
std::vector<Target> findTargets(engine::Engine& engine);

enum class Gesture {
  Tap,
  RapidTaps,
  Drag,
  Flick,
  LongPress,
  PressOutside,  // a press dragged off the screen and released there
  Cancel,        // a touch the system cancels (handheld only)
  TwoFingers,    // a second finger comes and goes (handheld only)
  Rest,          // no input for a while, so timers, wins and reloads run
};
const char* gestureName(Gesture g);

enum class Action { Down, Move, Up, Cancel };

// One raw pointer event, fed before the frame `frame` (counted by feed()).
struct PointerStep {
  long frame = 0;
  Action action = Action::Down;
  int finger = 0;  // 0 is the pointer; 1 a second finger (handheld only)
  engine::Vec2 position;
};

// A small deterministic generator, so a seed replays the same stream on
// every standard library.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next();
  int range(int low, int high);          // [low, high]
  float uniform(float low, float high);  // [low, high)
  bool chance(float p) { return uniform(0, 1) < p; }

 private:
  uint64_t state_;
};

// Mixes several values into one seed (for a scene's own stream).
uint64_t mixSeed(uint64_t a, uint64_t b);
uint64_t mixSeed(uint64_t a, const std::string& b);

class Hands {
 public:
  Hands(uint64_t seed, engine::DeviceType device, int screenWidth, int screenHeight);

  // Plans the next gesture, aimed at one of `targets` or anywhere; its
  // steps start with the next feed(). Call only when !busy(). Desktop
  // devices get no cancels and no second finger: those become a press
  // released off screen and rapid taps.
  Gesture plan(const std::vector<Target>& targets);
  // Feeds the steps due before the coming frame into `input` (the mouse on
  // a desktop device, touches on a handheld one) and counts the frame.
  // Returns how many raw events it fed.
  int feed(engine::Input& input);
  // Steps (or the quiet frames of a rest) of the planned gesture are still to come.
  bool busy() const { return next_ < steps_.size() || frame_ < restUntil_; }
  // Pointers currently held down by these hands.
  int fingersDown() const;

  const std::vector<PointerStep>& steps() const { return steps_; }
  long frame() const { return frame_; }

 private:
  engine::Vec2 pickPoint(const std::vector<Target>& targets, bool preferReceivers);
  engine::Vec2 anywhere();
  engine::Vec2 onScreen(engine::Vec2 p) const;  // clamped to the screen
  engine::Vec2 offScreen(engine::Vec2 from);
  void add(long at, Action a, int finger, engine::Vec2 p);
  void path(long& at, int finger, engine::Vec2 from, engine::Vec2 to, int steps, int perFrame);

  Random random_;
  engine::DeviceType device_;
  float width_, height_;
  std::vector<PointerStep> steps_;
  size_t next_ = 0;
  long frame_ = 0;
  long restUntil_ = 0;
  bool down_[2] = {false, false};
};

}  // namespace monkey
