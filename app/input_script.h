// Input scripts for headless runs: one event a line,
// "<seconds> down|move|up|cancel|tap <x> <y> [<finger>]", screen pixels with
// the origin at the bottom left, an optional finger id (0 when left out) so
// that several fingers can play at once, "#" starts a comment. A line
// "<seconds> close" is the window's close request (its close button, Alt+F4)
// at that time. Depends on engine/input.h.
#pragma once

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/system.h"

namespace app {

// The highest finger id a script may use.
inline constexpr int kMaxFinger = 9;
// The largest script a run reads (about 200,000 events); a larger file, or
// one that is not a regular file (a folder, /dev/zero), is refused.
inline constexpr size_t kMaxInputScriptBytes = 8u << 20;

struct ScriptEvent {
  enum class Kind { Down, Move, Up, Cancel, Tap, Close };
  double seconds = 0;
  Kind kind = Kind::Tap;
  engine::Vec2 position;
  int finger = 0;  // which finger: 0 is the pointer, others touch beside it
};

// Parses a whole script. Lines must be in time order. On a bad line returns
// false with "FILE:LINE: reason" in `error`.
bool parseInputScript(const std::string& text, const std::string& file,
                      std::vector<ScriptEvent>& out, std::string& error);

// Feeds one event to the device. Finger 0 is the pointer: the mouse on a
// desktop device, the touch of id 0 on a handheld one. Any other finger is
// the touch of its id on both (a desktop with a touch screen). A tap is a
// press and a release at once; the input holds the release back one frame.
// A close feeds nothing: the loop that runs the script handles it.
void feedEvent(engine::Input& input, engine::DeviceType device, const ScriptEvent& e);

}  // namespace app
