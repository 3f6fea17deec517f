// Parsing and feeding input scripts.
#include "app/input_script.h"

#include <cmath>
#include <sstream>

namespace app {

// Turns script text into a list of timed pointer and close events, and plays a single event into
// the engine's input. The parser works line by line, checks the words of each line and appends a
// finished event to the caller's list; the first bad line ends the parse with its file and line
// number in the message. The feeder keeps no state and ignores the event's time, so its caller
// decides when an event is due.
bool parseInputScript(const std::string& text, const std::string& file,
                      std::vector<ScriptEvent>& out, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  double last = 0;
  while (std::getline(lines, line)) {
    ++number;
    // The comment is cut before the line is split into words, so "1.5 close # Alt+F4" leaves two
    // words and a line with only a comment counts as blank.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string t, kind, x, y, finger, extra;
    if (!(words >> t)) continue;  // blank or comment
    auto fail = [&](const std::string& why) {
      error = file + ":" + std::to_string(number) + ": " + why;
      return false;
    };
    if (words >> kind && kind == "close") {
      // The window's close request (its close button, Alt+F4): no position.
      if (words >> extra) return fail("unexpected \"" + extra + "\" after close");
      ScriptEvent e;
      e.kind = ScriptEvent::Kind::Close;
      // stod stores how many characters it read: "2s" gives 1 of 2 and is refused below. A throw
      // leaves 0, which cannot match because t is never empty here.
      size_t used = 0;
      try {
        e.seconds = std::stod(t, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != t.size() || !std::isfinite(e.seconds) || e.seconds < 0)
        return fail("the time must be a number, 0 or more");
      if (e.seconds < last) return fail("events must be in time order");
      last = e.seconds;
      out.push_back(e);
      continue;
    }
    if (!(words >> x >> y))
      return fail(
          "expected \"<seconds> down|move|up|cancel|tap <x> <y> [<finger>]\" or "
          "\"<seconds> close\"");
    // Without a finger word this read fails, and so does the next one on the same stream, so
    // finger stays empty and the event keeps id 0.
    words >> finger;
    if (words >> extra) return fail("unexpected \"" + extra + "\" after the finger");
    ScriptEvent e;
    try {
      size_t used = 0;
      e.seconds = std::stod(t, &used);
      if (used != t.size()) throw std::invalid_argument(t);
      e.position.x = std::stof(x, &used);
      if (used != x.size()) throw std::invalid_argument(x);
      e.position.y = std::stof(y, &used);
      if (used != y.size()) throw std::invalid_argument(y);
    } catch (const std::exception&) {
      return fail("the time and position must be numbers");
    }
    if (!finger.empty()) {
      size_t used = 0;
      int id = -1;
      try {
        id = std::stoi(finger, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != finger.size() || id < 0 || id > kMaxFinger)
        return fail("the finger must be a whole number from 0 to " + std::to_string(kMaxFinger) +
                    ", not \"" + finger + "\"");
      e.finger = id;
    }
    // stof and stod also accept "inf" and "nan", so a value that parsed can still be unusable.
    if (!std::isfinite(e.seconds) || e.seconds < 0 || !std::isfinite(e.position.x) ||
        !std::isfinite(e.position.y))
      return fail("the time must be 0 or more and the position finite");
    // Equal times pass, so several fingers can act at the same moment, in the order of their
    // lines.
    if (e.seconds < last) return fail("events must be in time order");
    last = e.seconds;
    if (kind == "down")
      e.kind = ScriptEvent::Kind::Down;
    else if (kind == "move")
      e.kind = ScriptEvent::Kind::Move;
    else if (kind == "up")
      e.kind = ScriptEvent::Kind::Up;
    else if (kind == "cancel")
      e.kind = ScriptEvent::Kind::Cancel;
    else if (kind == "tap")
      e.kind = ScriptEvent::Kind::Tap;
    else
      return fail("unknown event \"" + kind + "\"");
    // The list is only appended to: after a failure it still holds the events of the lines before
    // the bad one.
    out.push_back(e);
  }
  return true;
}

void feedEvent(engine::Input& input, engine::DeviceType device, const ScriptEvent& e) {
  using K = ScriptEvent::Kind;
  const int id = e.finger;
  // Finger 0 of a desktop device is its mouse; every other finger a touch.
  bool mouse = device == engine::DeviceType::Desktop && id == 0;
  switch (e.kind) {
    case K::Close:
      break;  // not pointer input: the loop asks the app to close
    case K::Down:
      mouse ? input.mousePress(e.position) : input.touchDown(id, e.position);
      break;
    case K::Move:
      mouse ? input.mouseMove(e.position) : input.touchMove(id, e.position);
      break;
    case K::Up:
      mouse ? input.mouseRelease(e.position) : input.touchUp(id, e.position);
      break;
    case K::Cancel:
      // A mouse cannot be cancelled; it is simply released.
      mouse ? input.mouseRelease(e.position) : input.touchCancel(id, e.position);
      break;
    case K::Tap:
      if (mouse) {
        input.mousePress(e.position);
        input.mouseRelease(e.position);
      } else {
        input.touchDown(id, e.position);
        input.touchUp(id, e.position);
      }
      break;
  }
}

}  // namespace app
