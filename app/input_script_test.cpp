// The window's close request in input scripts: "<seconds> close", in time
// order with the pointer's lines, and nothing after it.
#include <gtest/gtest.h>

#include "app/input_script.h"

namespace {

using app::parseInputScript;
using app::ScriptEvent;

// Checks close lines from the script text to the input device: a good script must parse into the
// right events, bad lines must fail with their file and line number, and feeding a close must
// leave the pointer untouched. Each test builds its own events and input, so they share no state.
TEST(InputScriptClose, ACloseLineHasATimeAndNothingElse) {
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(
      parseInputScript("0.5 tap 10 20\n1.5 close # Alt+F4\n2 down 1 2\n", "in.txt", events, error))
      << error;
  ASSERT_EQ(events.size(), 3u);
  // The trailing "# Alt+F4" must be dropped before the check for extra words, or this line would
  // be refused.
  EXPECT_EQ(events[1].kind, ScriptEvent::Kind::Close);
  EXPECT_DOUBLE_EQ(events[1].seconds, 1.5);
  EXPECT_EQ(events[2].kind, ScriptEvent::Kind::Down);
}

TEST(InputScriptClose, BadCloseLinesNameTheLine) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"1 close 10 20\n", "in.txt:1: unexpected \"10\" after close"},
      {"x close\n", "in.txt:1: the time must be a number"},
      {"-1 close\n", "in.txt:1: the time must be a number"},
      {"2 tap 1 1\n1 close\n", "in.txt:2: events must be in time order"},
      {"1\n", "in.txt:1: expected"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_FALSE(parseInputScript(c.text, "in.txt", events, error)) << c.text;
    // rfind from position 0 matches only at the start, so the cases can leave out the tail of a
    // message.
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.text << " gave: " << error;
  }
}

TEST(InputScriptClose, FeedingACloseTouchesNoPointer) {
  // Finger 0 is the mouse on one device and a touch on the other, so both paths are tried.
  for (auto device : {engine::DeviceType::Desktop, engine::DeviceType::Handheld}) {
    engine::Input input;
    ScriptEvent close;
    close.kind = ScriptEvent::Kind::Close;
    app::feedEvent(input, device, close);
    input.beginFrame();
    EXPECT_FALSE(input.anyPointerEvent());
    EXPECT_FALSE(input.mouseButton());
  }
}

}  // namespace
