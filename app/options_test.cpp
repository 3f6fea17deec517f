// The command line and input scripts: what is accepted, what is refused.
#include <gtest/gtest.h>

#include "app/input_script.h"
#include "app/options.h"

namespace app {
namespace {

// The option tests hand word lists to parseOptions, with no program name in front, and check the
// fields of the returned Options or the reason left in the error string. The script tests turn
// text into ScriptEvents with parseInputScript; two of them pass such events on through feedEvent
// into an engine::Input. Those that use an Input feed it first, call beginFrame and only then read
// it, so each beginFrame is one step of the state being checked. The tests share no state, and
// cases of one kind sit in tables that a loop runs through.
TEST(OptionsTest, EveryFlagIsRead) {
  std::string error;
  // --headless has to be in this list because --fps and --screenshot are refused without it. The
  // run's length is given by --frames alone, as --seconds beside it is refused too.
  auto o = parseOptions({"--headless",
                         "--assets",
                         "a",
                         "--data",
                         "d",
                         "--scene",
                         "10",
                         "--screen",
                         "1080x2400",
                         "--lang",
                         "zh",
                         "--platform",
                         "android",
                         "--device",
                         "handheld",
                         "--seed",
                         "42",
                         "--fps",
                         "30",
                         "--frames",
                         "90",
                         "--input",
                         "in.txt",
                         "--screenshot",
                         "1.5:one.png",
                         "--screenshot",
                         "2:two.png",
                         "--dump",
                         "dump.json",
                         "--events",
                         "ev.jsonl",
                         "--date",
                         "12/23/26",
                         "--consent",
                         "refuse",
                         "--fullscreen",
                         "--frame-times",
                         "times.txt"},
                        error);
  // An assertion, not an expectation: the lines below read through the optional, which is
  // undefined when it is empty.
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->scene, "10");
  EXPECT_EQ(*o->screenWidth, 1080);
  EXPECT_EQ(*o->screenHeight, 2400);
  EXPECT_EQ(o->languageCode, "zh");
  EXPECT_EQ(o->platform, engine::PlatformKind::Android);
  EXPECT_EQ(o->device, engine::DeviceType::Handheld);
  EXPECT_EQ(*o->seed, 42u);
  EXPECT_EQ(*o->fps, 30);
  EXPECT_EQ(*o->frames, 90);
  ASSERT_EQ(o->screenshots.size(), 2u);
  // The text before the colon is the time and the rest the file, so "1.5:one.png" gives 1.5 and
  // "one.png". The list keeps the order of the flags.
  EXPECT_DOUBLE_EQ(o->screenshots[0].seconds, 1.5);
  EXPECT_EQ(o->screenshots[1].file, "two.png");
  EXPECT_EQ(o->consent, "refuse");
  EXPECT_TRUE(o->fullscreen);
  EXPECT_EQ(o->frameTimesFile, "times.txt");
}

TEST(OptionsTest, BadFlagsAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    // A part of the expected reason, so the words around it can change without breaking the row.
    const char* mentions;
  };
  // A following word that starts with "--" is not taken as a value, so "--scene --headless" lacks
  // one, while "-1" after --seed is taken and then fails as a number. Rows such as "--fps 0" have
  // no --headless and still expect the range message: a bad value is reported ahead of the clash
  // with a window run.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--scene"}, "--scene needs a value"},
      {{"--scene", "--headless"}, "--scene needs a value"},
      {{"--screen", "1080"}, "WIDTHxHEIGHT"},
      {{"--screen", "0x0"}, "WIDTHxHEIGHT"},
      {{"--screen", "10a80x1920"}, "WIDTHxHEIGHT"},
      {{"--lang", "fr"}, "en or zh"},
      {{"--platform", "windows"}, "desktop, android or ios"},
      {{"--device", "phone"}, "desktop or handheld"},
      {{"--seed", "-1"}, "whole number"},
      {{"--fps", "0"}, "1 to 1000"},
      {{"--seconds", "nan"}, "seconds"},
      {{"--seconds", "-2"}, "seconds"},
      // So many seconds that the run's frame count overflows into none.
      {{"--seconds", "1e300"}, "from 0 to 10000000"},
      {{"--seconds", "10000001"}, "from 0 to 10000000"},
      {{"--screenshot", "1e300:shot.png"}, "SECONDS:FILE"},
      {{"--frames", "1.5"}, "whole number"},
      {{"--screenshot", "shot.png"}, "SECONDS:FILE"},
      {{"--screenshot", "2:"}, "SECONDS:FILE"},
      {{"--consent", "maybe"}, "accept or refuse"},
      {{"--seconds", "1", "--frames", "2"}, "not both"},
      // "=" forms: an empty value is no value; switches take none.
      {{"--scene="}, "--scene needs a value"},
      {{"--assets="}, "--assets needs a value"},
      {{"--screen=1080"}, "WIDTHxHEIGHT"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--mute="}, "--mute takes no value"},
      {{"--version=2"}, "--version takes no value"},
      {{"--bogus=1"}, "unknown flag \"--bogus\""},
      {{"--", "--headless"}, "unknown flag \"--\""},
      {{"scene"}, "unknown flag \"scene\""},
      {{"-scene=10"}, "unknown flag \"-scene=10\""},
      // A window run draws with the GPU at the display's rate.
      {{"--fps", "30"}, "--fps sets the frame rate of headless runs only"},
      {{"--screenshot=1:a.png"}, "--screenshot works in headless runs only"},
      {{"--fullscreen", "--screenshot", "1:a.png"}, "headless runs only"},
  };
  for (const Case& c : cases) {
    // A new string for each row, so that a reason left by the row before cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(parseOptions(c.args, error)) << c.args[0];
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(OptionsTest, ValuesAfterAnEqualsSignAreReadAsTheNextWord) {
  struct Case {
    std::vector<std::string> args;
    // The values expected in scene and eventsFile; an empty string stands for a flag that was not
    // given.
    std::string scene, events;
  };
  // Every row starts with --headless, so args[1] is the first word that differs and names the row
  // in a failure.
  const Case cases[] = {
      {{"--headless", "--scene=10", "--events=ev.jsonl"}, "10", "ev.jsonl"},
      {{"--headless", "--scene", "10", "--events=ev.jsonl"}, "10", "ev.jsonl"},
      // After "=" a value may start with "--" or hold another "=".
      {{"--headless", "--scene=--odd", "--events=a=b.jsonl"}, "--odd", "a=b.jsonl"},
      // Given twice, the later one wins, in either form.
      {{"--headless", "--scene=1", "--scene", "2"}, "2", ""},
      {{"--headless", "--scene", "1", "--scene=2"}, "2", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    auto o = parseOptions(c.args, error);
    ASSERT_TRUE(o) << c.args[1] << ": " << error;
    EXPECT_EQ(o->scene, c.scene) << c.args[1];
    EXPECT_EQ(o->eventsFile, c.events) << c.args[1];
  }

  std::string error;
  // Both forms are mixed in one command line: the two screenshots, one written with "=" and one
  // without, must land in the same list in order.
  auto o = parseOptions({"--headless", "--screen=720x1280", "--fps=24", "--seconds=2.5",
                         "--screenshot=1:a.png", "--screenshot", "2:b.png", "--lang=zh"},
                        error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(*o->screenWidth, 720);
  EXPECT_EQ(*o->screenHeight, 1280);
  EXPECT_EQ(*o->fps, 24);
  EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
  ASSERT_EQ(o->screenshots.size(), 2u) << "screenshots add up, one per flag";
  EXPECT_EQ(o->screenshots[0].file, "a.png");
  EXPECT_EQ(o->screenshots[1].file, "b.png");
  EXPECT_EQ(o->languageCode, "zh");
}

TEST(OptionsTest, SwitchesAndTheirAliases) {
  struct Case {
    std::vector<std::string> args;
    bool fullscreen, mute, help, version;
  };
  // --windowed clears what --fullscreen set, so the two rows with both flags differ only in order
  // and end in opposite values. --nosound and -h must set the same fields as --mute and --help.
  const Case cases[] = {
      {{}, false, false, false, false},
      {{"--fullscreen"}, true, false, false, false},
      {{"--fullscreen", "--windowed"}, false, false, false, false},
      {{"--windowed", "--fullscreen"}, true, false, false, false},
      {{"--mute"}, false, true, false, false},
      {{"--nosound"}, false, true, false, false},
      {{"--help"}, false, false, true, false},
      {{"-h"}, false, false, true, false},
      {{"--version"}, false, false, false, true},
      // Asking for help or the version runs nothing, so flags that only
      // clash in a run are let through.
      {{"--version", "--fps", "30"}, false, false, false, true},
      {{"--help", "--seconds", "1", "--frames", "2"}, false, false, true, false},
  };
  for (const Case& c : cases) {
    std::string error;
    auto o = parseOptions(c.args, error);
    // The first row has no words at all, so args[0] may not be read for it.
    std::string named = c.args.empty() ? "(none)" : c.args[0];
    ASSERT_TRUE(o) << named << ": " << error;
    EXPECT_EQ(o->fullscreen, c.fullscreen) << named;
    EXPECT_EQ(o->mute, c.mute) << named;
    EXPECT_EQ(o->help, c.help) << named;
    EXPECT_EQ(o->version, c.version) << named;
  }
  std::string error;
  // The field stays empty instead of being filled with 60 by the parser; runHeadless puts the 60
  // in with value_or.
  EXPECT_FALSE(parseOptions({"--headless"}, error)->fps) << "no --fps: the headless default";
}

TEST(OptionsTest, KioskIsASwitchNamedInTheHelp) {
  std::string error;
  EXPECT_FALSE(parseOptions({}, error)->kiosk);
  EXPECT_TRUE(parseOptions({"--kiosk"}, error)->kiosk);
  // --windowed takes back fullscreen only. The kiosk field survives it, and since the window run
  // goes fullscreen for either field, a kiosk stays fullscreen.
  EXPECT_TRUE(parseOptions({"--kiosk", "--windowed"}, error)->kiosk);
  EXPECT_FALSE(parseOptions({"--kiosk=yes"}, error)) << "it takes no value";
  // usageText returns a plain character pointer, so it is wrapped in a std::string to be searched.
  EXPECT_NE(std::string(usageText()).find("--kiosk"), std::string::npos);
}

TEST(OptionsTest, HelpNamesTheSettingsFolderAndVersionTheProject) {
  std::string help = usageText();
  for (const char* words : {"$XDG_DATA_HOME/playroom", "~/.local/share/playroom", "--mute",
                            "--nosound", "--windowed", "--version", "--scene=10"})
    EXPECT_NE(help.find(words), std::string::npos) << words;
  std::string version = versionText();
  // With a start position of 0, rfind can match only at the very beginning, which makes this a
  // prefix test.
  EXPECT_EQ(version.rfind("playroom ", 0), 0u) << version;
  EXPECT_EQ(version.back(), '\n');
  // "playroom \n" is 10 characters, so the text needs at least 11, one of them for the version.
  EXPECT_GT(version.size(), std::string("playroom \n").size()) << "a version follows the name";
}

TEST(InputScriptTest, ParsesEventsAndComments) {
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(parseInputScript(
      "# a drag\n0.5 down 10 20\n0.6 move 30.5 40 # halfway\n\n1 up 50 60\n1 tap 1 2\n", "in.txt",
      events, error))
      << error;
  // Six lines of text give four events: the comment line and the blank one add none, and "#
  // halfway" is cut off its move. The up and the tap share second 1, which is allowed, and keep
  // the order of the file.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1].kind, ScriptEvent::Kind::Move);
  EXPECT_FLOAT_EQ(events[1].position.x, 30.5f);
  EXPECT_DOUBLE_EQ(events[2].seconds, 1.0);
  EXPECT_EQ(events[3].kind, ScriptEvent::Kind::Tap);
}

TEST(InputScriptTest, BadLinesNameTheFileAndLine) {
  // Lines are counted from 1, and the second row shows that the bad line is named, not the first.
  // In "1 2 3 4" the 3 could be a finger, so the 4 is the word too many. "inf" reads as a number
  // and is refused for not being finite.
  const std::pair<const char*, const char*> cases[] = {
      {"0 down 1\n", "in.txt:1"},
      {"0 down 1 2\n0 jump 1 2\n", "in.txt:2: unknown event"},
      {"1 down 1 2\n0.5 up 1 2\n", "time order"},
      {"x down 1 2\n", "numbers"},
      {"0 down 1 2 3 4\n", "unexpected"},
      {"0 down 1 2 x\n", "finger"},
      {"0 down 1 2 -1\n", "finger"},
      {"0 down 1 2 1.5\n", "finger"},
      {"0 down 1 2 10\n", "finger"},
      {"0 down 1 inf\n", "finite"},
  };
  for (auto [text, mentions] : cases) {
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_FALSE(parseInputScript(text, "in.txt", events, error)) << text;
    EXPECT_NE(error.find(mentions), std::string::npos) << error;
  }
}

TEST(InputScriptTest, AFingerIdMayEndEachLine) {
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(
      parseInputScript("0 down 10 20\n0 down 30 40 1\n0.1 move 35 45 1 # the second\n"
                       "0.2 cancel 35 45 1\n0.3 up 10 20 0\n",
                       "in.txt", events, error))
      << error;
  ASSERT_EQ(events.size(), 5u);
  // A line without an id belongs to finger 0, the same finger that the last line names with an
  // explicit 0.
  const int fingers[] = {0, 1, 1, 1, 0};
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].finger, fingers[i]) << i;
  EXPECT_EQ(events[3].kind, ScriptEvent::Kind::Cancel);
}

TEST(InputScriptTest, TwoFingersPlayAtOnce) {
  std::vector<ScriptEvent> script;
  std::string error;
  ASSERT_TRUE(
      parseInputScript("0 down 100 200\n0 down 500 600 1\n0.1 move 520 640 1\n"
                       "0.2 up 520 640 1\n",
                       "in.txt", script, error))
      << error;
  for (auto device : {engine::DeviceType::Desktop, engine::DeviceType::Handheld}) {
    SCOPED_TRACE(engine::deviceTypeName(device));
    const bool desktop = device == engine::DeviceType::Desktop;
    engine::Input input;
    // Both presses go in before a single beginFrame, so one frame has to show them together.
    for (size_t i = 0; i < 2; ++i) feedEvent(input, device, script[i]);
    input.beginFrame();
    // Finger 0 is the pointer (the mouse of a desktop); finger 1 a touch beside it.
    EXPECT_EQ(input.mouseButtonDown(), desktop);
    // On a desktop finger 0 is the mouse and is not counted as a touch, which leaves one; a
    // handheld counts both.
    ASSERT_EQ(input.touchCount(), desktop ? 1 : 2);
    const engine::Touch& second = input.touches().back();
    EXPECT_EQ(second.id, 1);
    EXPECT_EQ(second.phase, engine::TouchPhase::Began);
    EXPECT_EQ(second.position, (engine::Vec2{500, 600}));
    feedEvent(input, device, script[2]);
    input.beginFrame();
    EXPECT_EQ(input.touches().back().phase, engine::TouchPhase::Moved);
    EXPECT_EQ(input.touches().back().position, (engine::Vec2{520, 640}));
    feedEvent(input, device, script[3]);
    input.beginFrame();
    EXPECT_EQ(input.touches().back().phase, engine::TouchPhase::Ended);
    // A lifted touch is still listed, as Ended, in the frame of its lift, and it takes one more
    // frame to leave the list.
    input.beginFrame();
    // The first finger is still down, as it was never lifted.
    EXPECT_EQ(input.touchCount(), desktop ? 0 : 1);
    // mouseButton tells that the button is held, so it is still true frames after the press that
    // mouseButtonDown reported.
    EXPECT_EQ(input.mouseButton(), desktop);
  }
}

TEST(InputScriptTest, TapIsAPressThenAReleaseOneFrameLater) {
  for (auto device : {engine::DeviceType::Desktop, engine::DeviceType::Handheld}) {
    engine::Input input;
    // With this set for the handheld, the mousePosition check below can be the same for both
    // devices.
    input.setMouseFollowsTouch(device == engine::DeviceType::Handheld);
    // One event makes both halves of the tap: it is fed once, and the release appears at the
    // second beginFrame with nothing more fed.
    feedEvent(input, device, {0, ScriptEvent::Kind::Tap, {100, 200}});
    input.beginFrame();
    bool mouse = device == engine::DeviceType::Desktop;
    if (mouse) {
      EXPECT_TRUE(input.mouseButtonDown());
      EXPECT_FALSE(input.mouseButtonUp());
    } else {
      ASSERT_EQ(input.touchCount(), 1);
      EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::Began);
    }
    input.beginFrame();
    if (mouse) {
      EXPECT_FALSE(input.mouseButtonDown());
      EXPECT_TRUE(input.mouseButtonUp());
    } else {
      ASSERT_EQ(input.touchCount(), 1);
      EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::Ended);
    }
    EXPECT_EQ(input.mousePosition(), (engine::Vec2{100, 200}));
    // The release lasts a single frame too: by the third, neither the button's release nor the
    // touch is left.
    input.beginFrame();
    EXPECT_FALSE(input.mouseButtonUp());
    EXPECT_EQ(input.touchCount(), 0);
  }
}

TEST(InputScriptTest, TouchPhasesFollowTheFinger) {
  engine::Input input;
  input.touchDown(0, {1, 1});
  input.beginFrame();
  EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::Began);
  // Nothing was fed since the last frame, so Began must give way to Stationary by itself.
  input.beginFrame();
  EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::Stationary)
      << "a resting finger is not moving";
  input.touchMove(0, {5, 1});
  input.beginFrame();
  EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::Moved);
  input.touchCancel(0, {5, 1});
  input.beginFrame();
  EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::Canceled);
  input.touchMove(0, {9, 9});  // a stray move after the end changes nothing
  input.beginFrame();
  // The canceled touch was listed for one frame, and the move sent after it did not bring it back.
  EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace
}  // namespace app
