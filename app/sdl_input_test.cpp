// The real devices' pointer, fed synthetic SDL events: fingers with their
// normalised coordinates, the mouse events SDL makes from touches (never
// counted twice), a release lost off the window, two fingers, and the
// desktop and handheld devices.
#include "app/sdl_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

using engine::DeviceType;
using engine::TouchPhase;
using engine::Vec2;

// The window is 540 x 960 points showing a 1080 x 1920 pixel screen.
constexpr int kWindowW = 540, kWindowH = 960, kScreenW = 1080, kScreenH = 1920;

// The coordinates are window points from the top left, as SDL reports them. With fromTouch the
// event carries SDL_TOUCH_MOUSEID, SDL's mark for a mouse event it made from a touch: a handheld
// SdlInput drops such an event, a desktop one takes it as a click.
SDL_Event mouseButton(bool down, int x, int y, bool fromTouch = false,
                      Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// held fills the button mask inside the motion event. SdlInput compares that mask with its own
// record of the press, so held = false after a press is how a case plays a release that happened
// off the window.
SDL_Event mouseMotion(int x, int y, bool held, bool fromTouch = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
  e.motion.state = held ? SDL_BUTTON_LMASK : 0;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// x and y run from 0 to 1 from the top left, so y is flipped on the way to the screen: (0.25, 0.5)
// becomes 0.25 * 1080 = 270 and (1 - 0.5) * 1920 = 960.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  // SdlInput tells fingers apart by fingerId alone, so one touch device serves every case.
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event focusLost() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return e;
}

// What one frame saw: the mouse button's edges and hold, the mouse position,
// and the touches as "id:phase@x,y".
struct Seen {
  // down and up are edges, true just in the frame of the press or release; held is the state
  // between them and is already false in the frame of the release.
  bool down = false, held = false, up = false;
  Vec2 mouse;
  std::vector<std::string> touches;
};

std::string phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Stationary:
      return "still";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Canceled:
      return "cancelled";
  }
  // Reached only by a value outside the cases above; the "?" would then show up in the failed
  // comparison.
  return "?";
}

// One frame of a case. An empty event list is still a frame: it shows that an ended touch is gone
// from the list afterwards.
struct Step {
  std::vector<SDL_Event> events;  // fed before the frame
  bool down, held, up;            // the mouse button in that frame
  std::vector<std::string> touches;
  // Left at its default, the position goes unchecked, which suits steps that are about edges or
  // touches only.
  Vec2 mouse{-1, -1};  // checked when not (-1, -1)
};

// The steps share one Input and one SdlInput, so each starts from what the earlier ones left
// pressed; reordering them changes what they mean.
struct Case {
  const char* name;
  DeviceType device;
  std::vector<Step> steps;
};

// beginFrame() has to come before the reads: the steps expect events fed ahead of it to show in
// this very frame.
Seen frame(engine::Input& input) {
  input.beginFrame();
  Seen s{input.mouseButtonDown(),
         input.mouseButton(),
         input.mouseButtonUp(),
         input.mousePosition(),
         {}};
  // The casts drop the fraction, so positions compare as whole pixels; a result just under a whole
  // number would read one lower.
  for (const engine::Touch& t : input.touches())
    s.touches.push_back(std::to_string(t.id) + ":" + phaseName(t.phase) + "@" +
                        std::to_string(static_cast<int>(t.position.x)) + "," +
                        std::to_string(static_cast<int>(t.position.y)));
  return s;
}

// Runs a table of short event scripts, comparing after each frame what the engine's input reports
// with what the step expects.
TEST(SdlInputTest, EveryDeviceReadsItsOwnPointerOnceAndLostReleasesAreMadeUp) {
  const auto D = DeviceType::Desktop, H = DeviceType::Handheld;
  // The screen has twice the window's size each way, so a mouse at (100, 200) lands on 100 * 2 =
  // 200 and 1920 - 200 * 2 = 1520. In the lost release case the motion at (300, 400) makes up the
  // release at (600, 1120), and the real button-up that follows must then do nothing. In the two
  // finger case, finger 100 gets id 0 and 200 gets id 1; lifting 100 frees 0, which 300 takes,
  // though it is listed after the older touch 1.
  const Case cases[] = {
      {"desktop: a click in window points, scaled to screen pixels from the bottom left",
       D,
       {{{mouseMotion(100, 200, false)}, false, false, false, {}, {200, 1520}},
        {{mouseButton(true, 100, 200)}, true, true, false, {}, {200, 1520}},
        {{mouseMotion(150, 300, true)}, false, true, false, {}, {300, 1320}},
        {{mouseButton(false, 150, 300)}, false, false, true, {}, {300, 1320}}}},
      {"desktop: a touch reads as SDL's mouse copy of it, its finger events are not counted again",
       D,
       {{{finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), mouseButton(true, 270, 240, true)},
         true,
         true,
         false,
         {},
         {540, 1440}},
        {{finger(SDL_FINGERUP, 7, 0.5f, 0.25f), mouseButton(false, 270, 240, true)},
         false,
         false,
         true,
         {}}}},
      {"desktop: other buttons are not the pointer",
       D,
       {{{mouseButton(true, 10, 10, false, SDL_BUTTON_RIGHT)}, false, false, false, {}},
        {{mouseButton(false, 10, 10, false, SDL_BUTTON_RIGHT)}, false, false, false, {}}}},
      {"desktop: a release let go off the window ends at the next motion without the button",
       D,
       {{{mouseButton(true, 100, 100)}, true, true, false, {}},
        {{mouseMotion(539, 500, true)}, false, true, false, {}},
        {{mouseMotion(300, 400, false)}, false, false, true, {}, {600, 1120}},
        {{mouseButton(false, 300, 400)}, false, false, false, {}}}},
      {"desktop: the window losing focus while pressed releases where the mouse was",
       D,
       {{{mouseButton(true, 50, 60)}, true, true, false, {}},
        {{focusLost()}, false, false, true, {}, {100, 1800}}}},
      {"handheld: a finger is touch 0 at its normalised place; SDL's mouse copy is not counted",
       H,
       {{{finger(SDL_FINGERDOWN, 42, 0.25f, 0.5f), mouseButton(true, 135, 480, true)},
         false,
         false,
         false,
         {"0:began@270,960"}},
        {{finger(SDL_FINGERMOTION, 42, 0.5f, 0.75f), mouseMotion(270, 720, true, true)},
         false,
         false,
         false,
         {"0:moved@540,480"}},
        {{finger(SDL_FINGERUP, 42, 0.5f, 0.75f), mouseButton(false, 270, 720, true)},
         false,
         false,
         false,
         {"0:ended@540,480"}},
        {{}, false, false, false, {}}}},
      {"handheld: two fingers get ids 0 and 1, and a freed id is given again",
       H,
       {{{finger(SDL_FINGERDOWN, 100, 0.1f, 0.1f)}, false, false, false, {"0:began@108,1728"}},
        {{finger(SDL_FINGERDOWN, 200, 0.9f, 0.9f)},
         false,
         false,
         false,
         {"0:still@108,1728", "1:began@972,192"}},
        {{finger(SDL_FINGERUP, 100, 0.1f, 0.1f)},
         false,
         false,
         false,
         {"0:ended@108,1728", "1:still@972,192"}},
        {{finger(SDL_FINGERDOWN, 300, 0.5f, 0.5f)},
         false,
         false,
         false,
         {"1:still@972,192", "0:began@540,960"}},
        {{finger(SDL_FINGERUP, 200, 0.9f, 0.9f), finger(SDL_FINGERUP, 300, 0.5f, 0.5f)},
         false,
         false,
         false,
         {"1:ended@972,192", "0:ended@540,960"}}}},
      {"handheld: a finger the window never saw go down is ignored",
       H,
       {{{finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f), finger(SDL_FINGERUP, 5, 0.5f, 0.5f)},
         false,
         false,
         false,
         {}}}},
      {"handheld: a real mouse stands in for touch 0, moving only while pressed",
       H,
       {{{mouseMotion(100, 100, false)}, false, false, false, {}},
        {{mouseButton(true, 100, 100)}, false, false, false, {"0:began@200,1720"}},
        {{mouseMotion(200, 100, true)}, false, false, false, {"0:moved@400,1720"}},
        {{mouseButton(false, 200, 100)}, false, false, false, {"0:ended@400,1720"}}}},
      {"handheld: losing focus cancels the fingers still down",
       H,
       {{{finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 2, 0.25f, 0.25f)},
         false,
         false,
         false,
         {"0:began@540,960", "1:began@270,1440"}},
        {{focusLost()}, false, false, false, {"0:cancelled@540,960", "1:cancelled@270,1440"}},
        {{finger(SDL_FINGERUP, 1, 0.5f, 0.5f)}, false, false, false, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Input input;
    // Switched on for handheld cases alone; their steps still expect no mouse button at all, and
    // none checks the mouse position.
    input.setMouseFollowsTouch(c.device == DeviceType::Handheld);
    // Built anew for each case so no held button or finger carries over. It keeps a reference to
    // input, which therefore has to be declared first.
    SdlInput sdl(input, c.device);
    // Needed before the first event: sizes start at 1 x 1, and a click at (100, 200) would come
    // out at (100, -199).
    sdl.setSizes(kWindowW, kWindowH, kScreenW, kScreenH);
    for (size_t k = 0; k < c.steps.size(); ++k) {
      SCOPED_TRACE("frame " + std::to_string(k));
      const Step& step = c.steps[k];
      // The result of handle() is not looked at; a step judges events only by what reaches the
      // engine's input.
      for (const SDL_Event& e : step.events) sdl.handle(e);
      Seen s = frame(input);
      EXPECT_EQ(s.down, step.down);
      EXPECT_EQ(s.held, step.held);
      EXPECT_EQ(s.up, step.up);
      // The whole list is compared, so an extra touch, such as a finger counted twice, fails, and
      // so does a different order.
      EXPECT_EQ(s.touches, step.touches);
      // Only x decides, so an expected position with a negative x would be skipped without a word.
      if (step.mouse.x >= 0) {
        EXPECT_FLOAT_EQ(s.mouse.x, step.mouse.x);
        EXPECT_FLOAT_EQ(s.mouse.y, step.mouse.y);
      }
    }
  }
}

}  // namespace
}  // namespace app
