// Folding raw pointer events into frames: every press and release is seen,
// in its own frame and where it happened.
#include "engine/input.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

// Checks that queued pointer events are spread over frames, so that a press and its release never
// merge into one. Each test feeds raw events, calls beginFrame once for each frame and then reads
// the queries. gtest builds a new fixture for each test, so nothing queued in one reaches the
// next.
class InputFoldingTest : public ::testing::Test {
 protected:
  Input input;
};

TEST_F(InputFoldingTest, QuickStrokeWithinOneFrameIsPressedWhereItBegan) {
  const Vec2 from{100, 200}, to{400, 200};
  struct Case {
    const char* pointer;
    std::function<void(Input&)> feed;
    std::function<bool(const Input&)> pressed, released;
    std::function<Vec2(const Input&)> where;
  };
  auto touchIs = [](TouchPhase phase) {
    return [phase](const Input& in) { return in.touchCount() == 1 && in.touch(0).phase == phase; };
  };
  const Case cases[] = {
      {"mouse",
       [&](Input& in) {
         in.mousePress(from);
         in.mouseMove(to);
         in.mouseRelease(to);
       },
       [](const Input& in) { return in.mouseButtonDown(); },
       [](const Input& in) { return in.mouseButtonUp(); },
       [](const Input& in) { return in.mousePosition(); }},
      {"touch",
       [&](Input& in) {
         in.touchDown(3, from);
         in.touchMove(3, to);
         in.touchUp(3, to);
       },
       touchIs(TouchPhase::Began), touchIs(TouchPhase::Ended),
       [](const Input& in) {
         return in.touchCount() ? in.touch(0).position : Vec2{-1, -1};
       }},
  };
  for (const Case& c : cases) {
    // The cases share one Input, so the mouse case's queue, button state and touches are dropped
    // before the touch case.
    input.clear();
    c.feed(input);
    input.beginFrame();
    EXPECT_TRUE(c.pressed(input)) << c.pointer;
    EXPECT_EQ(c.where(input), from) << c.pointer << ": the press is seen where it happened";
    // The first frame took the press at x 100 and stopped at the move. This one folds both the
    // move and the release, as a move does not hold back what follows it, and ends at x 400.
    input.beginFrame();
    EXPECT_TRUE(c.released(input)) << c.pointer;
    EXPECT_EQ(c.where(input), to) << c.pointer;
  }
}

TEST_F(InputFoldingTest, MousePressWhoseReleaseWasLostIsAReleaseThenANewPress) {
  const Vec2 first{100, 200}, second{500, 900};
  struct Frame {
    std::function<void(Input&)> feed;  // before the frame
    bool down, held, up;
    Vec2 where;
  };
  // Row two finds the button still held: it reports a release at (500, 900) and leaves the press
  // queued. Row three takes that press, and its release waits for row four. Row five has no
  // events, so the flags are clear and the position stays.
  const Frame frames[] = {
      {[&](Input& in) { in.mousePress(first); }, true, true, false, first},
      // The window lost focus: no release came before the next press.
      {[&](Input& in) {
         in.mousePress(second);
         in.mouseRelease(second);
       },
       false, false, true, second},
      {[](Input&) {}, true, true, false, second},
      {[](Input&) {}, false, false, true, second},
      {[](Input&) {}, false, false, false, second},
  };
  int n = 0;
  for (const Frame& f : frames) {
    f.feed(input);
    input.beginFrame();
    EXPECT_EQ(input.mouseButtonDown(), f.down) << "frame " << n;
    EXPECT_EQ(input.mouseButton(), f.held) << "frame " << n;
    EXPECT_EQ(input.mouseButtonUp(), f.up) << "frame " << n;
    EXPECT_EQ(input.mousePosition(), f.where) << "frame " << n;
    ++n;
  }
}

}  // namespace
}  // namespace engine
