// Input scripts for headless runs: one event a line,
// "<seconds> down|move|up|cancel|tap <x> <y>", screen pixels with the origin
// at the bottom left, "#" starts a comment. Depends on engine/input.h.
#pragma once

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/system.h"

namespace app {

struct ScriptEvent {
  enum class Kind { Down, Move, Up, Cancel, Tap };
  double seconds = 0;
  Kind kind = Kind::Tap;
  engine::Vec2 position;
};

// Parses a whole script. Lines must be in time order. On a bad line returns
// false with "FILE:LINE: reason" in `error`.
bool parseInputScript(const std::string& text, const std::string& file, std::vector<ScriptEvent>& out,
                      std::string& error);

// Feeds one event to the pointer of the device: the mouse on a desktop
// device, the first touch (id 0) on a handheld one. A tap is a press and a
// release at once; the input holds the release back one frame.
void feedEvent(engine::Input& input, engine::DeviceType device, const ScriptEvent& e);

}  // namespace app
