// The playroom executable run headless, as the games' play-through tests
// run it: flags, an input script, the events file, a screenshot and the dump.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/testing/run_playroom.h"
#include "engine/testing/temp_dir.h"

namespace {

using app_testing::readEvents;
using app_testing::runPlayroom;

using Json = nlohmann::json;

struct Rgb {
  int r, g, b;
};
// Pixel at (x, y) with the origin at the bottom left, as the app counts.
Rgb pixelAt(SDL_Surface* s, int x, int y) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  auto* p = static_cast<uint8_t*>(rgba->pixels) + (rgba->h - 1 - y) * rgba->pitch + x * 4;
  Rgb c{p[0], p[1], p[2]};
  SDL_FreeSurface(rgba);
  return c;
}

class HeadlessRun : public ::testing::Test {
 protected:
  engine::testing::TempDir dir;
  std::string assets = std::string(PLAYROOM_SOURCE_DIR) + "/app/testdata";
  std::filesystem::path file(const char* name) { return dir.path() / name; }
};

TEST_F(HeadlessRun, ScriptedTapPlaysTheButtonsSoundAndTheScreenshotShowsTheScene) {
  dir.write("tap.txt", "# on the green button, then beside it\n0.5 tap 540 960\n1.0 tap 50 50\n");
  std::string out;
  int code = runPlayroom({"--headless", "--assets", assets, "--scene", "smoke", "--frames", "90",
                          "--input", file("tap.txt").string(), "--screenshot",
                          "0.6:" + file("shot.png").string(), "--events", file("ev.jsonl").string(),
                          "--dump", file("dump.json").string(), "--data", file("data").string()},
                         &out);
  ASSERT_EQ(code, 0) << out;

  auto events = readEvents(file("ev.jsonl"));
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0]["type"], "scene");
  EXPECT_EQ(events[0]["name"], "smoke");
  std::vector<Json> starts;
  for (auto& e : events)
    if (e["type"] == "sound" && e["action"] == "start") starts.push_back(e);
  ASSERT_EQ(starts.size(), 1u) << "only the tap on the button plays";
  EXPECT_EQ(starts[0]["clip"], "Audio/test/click");
  EXPECT_EQ(starts[0]["source"], "Canvas/button");
  // Pressed in the frame of 0.5 s, released (and so clicked) one frame later.
  EXPECT_NEAR(starts[0]["t"].get<double>(), 0.5 + 1 / 60.0, 1e-3);
  EXPECT_EQ(starts[0]["frame"], 31);

  SDL_Surface* shot = IMG_Load(file("shot.png").string().c_str());
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  EXPECT_EQ(shot->w, 1080);
  EXPECT_EQ(shot->h, 1920);
  Rgb corner = pixelAt(shot, 20, 20), middle = pixelAt(shot, 540, 960),
      dot = pixelAt(shot, 540, 1920 - 300);
  EXPECT_GT(corner.r, 200);
  EXPECT_LT(corner.g, 60);  // the red background
  EXPECT_GT(middle.g, 150);
  EXPECT_LT(middle.r, 60);  // the green button
  EXPECT_GT(dot.b, 200);
  EXPECT_LT(dot.r, 60);  // the blue picture near the top
  SDL_FreeSurface(shot);

  std::ifstream in(file("dump.json"));
  Json dump = Json::parse(in);
  EXPECT_EQ(dump["scene"], "smoke");
  const Json& button = dump["objects"][1]["children"][1];
  EXPECT_EQ(button["path"], "Canvas/button");
  EXPECT_EQ(button["screenRect"], Json::array({340.0, 760.0, 400.0, 400.0}));
}

TEST_F(HeadlessRun, ASceneReadInTheBackgroundIsReadyAtTheNextFrameWhateverTheMachine) {
  // The bar's home button opens the menu in the background.
  dir.write("home.txt", "1.0 tap 120 1800\n");
  std::string out;
  int code = runPlayroom({"--headless", "--assets", PLAYROOM_SOURCE_DIR "/assets", "--scene", "03",
                          "--seconds", "1.25", "--input", file("home.txt").string(), "--events",
                          file("ev.jsonl").string(), "--data", file("data").string()},
                         &out);
  ASSERT_EQ(code, 0) << out;
  std::vector<Json> scenes;
  for (auto& e : readEvents(file("ev.jsonl")))
    if (e["type"] == "scene") scenes.push_back(e);
  ASSERT_EQ(scenes.size(), 2u) << "the menu opened within the run";
  EXPECT_EQ(scenes[1]["name"], "MenuGame");
  // The press, the release that clicks, the frame that switches.
  EXPECT_LE(scenes[1]["t"].get<double>(), 1.0 + 3.5 / 60);
}

TEST_F(HeadlessRun, ScreenOfAnotherShapeKeepsTheLayoutInside) {
  // 1080x2400 is narrower than 9:16: the canvas scales by width and grows taller.
  int code = runPlayroom({"--headless", "--assets", assets, "--scene", "smoke", "--frames", "2",
                          "--screen", "1080x2400", "--dump", file("dump.json").string(), "--data",
                          file("data").string()});
  ASSERT_EQ(code, 0);
  std::ifstream in(file("dump.json"));
  Json dump = Json::parse(in);
  EXPECT_EQ(dump["objects"][1]["children"][0]["screenRect"],
            Json::array({0.0, 0.0, 1080.0, 2400.0}));
  EXPECT_EQ(dump["objects"][1]["children"][1]["screenRect"],
            Json::array({340.0, 1000.0, 400.0, 400.0}));
}

// With no display SDL falls back to a video driver that draws into memory;
// a window run there would go on unseen for ever. It stops at once, says
// why and points to --headless, and runs no scene.
TEST_F(HeadlessRun, WindowRunOnADriverThatShowsNothingStopsAndPointsToHeadless) {
  const char* before = std::getenv("SDL_VIDEODRIVER");
  std::string saved = before ? before : "";
  for (const char* driver : {"dummy", "offscreen"}) {
    SCOPED_TRACE(driver);
    setenv("SDL_VIDEODRIVER", driver, 1);
    std::filesystem::remove(file("ev.jsonl"));
    std::string out;
    int code = runPlayroom({"--assets", assets, "--scene", "smoke", "--events",
                            file("ev.jsonl").string(), "--data", file("data").string()},
                           &out);
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find(driver), std::string::npos) << out;
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(file("ev.jsonl"))) << "no scene ran";
  }
  if (before)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
}

TEST_F(HeadlessRun, BadFlagsAndMissingScenesFailClearly) {
  std::string out;
  EXPECT_EQ(runPlayroom({"--headless", "--frames", "x"}, &out), 2);
  EXPECT_NE(out.find("--frames"), std::string::npos) << out;
  EXPECT_EQ(runPlayroom({"--headless", "--wat"}, &out), 2);
  EXPECT_NE(out.find("unknown flag"), std::string::npos) << out;
  EXPECT_EQ(runPlayroom({"--headless", "--assets", assets, "--scene", "nowhere", "--data",
                         file("data").string()},
                        &out),
            1);
  EXPECT_NE(out.find("scene \"nowhere\" does not exist"), std::string::npos) << out;
  dir.write("bad.txt", "0.1 jump 1 2\n");
  EXPECT_EQ(runPlayroom({"--headless", "--assets", assets, "--scene", "smoke", "--input",
                         file("bad.txt").string()},
                        &out),
            2);
  EXPECT_NE(out.find("bad.txt:1"), std::string::npos) << out;
}

// What the run was asked to read or write and could not makes it fail with
// a message naming the file, never a success with a missing or empty file.
TEST_F(HeadlessRun, FilesThatCannotBeReadOrWrittenFailTheRun) {
  std::filesystem::create_directory(file("folder"));
  dir.write("huge.txt", std::string(8u << 20, '#') + "\n");
  std::string noFolder = (dir.path() / "none" / "events.jsonl").string();
  struct Case {
    const char* name;
    std::vector<std::string> flags;
    int exitCode;
    std::vector<std::string> mentions;
  } cases[] = {
      {"screenshot onto a full disk",
       {"--screenshot", "0.1:/dev/full"},
       1,
       {"cannot write the screenshot /dev/full", "No space left on device"}},
      {"events onto a full disk",
       {"--events", "/dev/full"},
       1,
       {"the events file /dev/full", "No space left on device"}},
      {"events into a missing folder",
       {"--events", noFolder},
       1,
       {"the events file " + noFolder, "cannot be opened", "No such file"}},
      {"dump onto a full disk", {"--dump", "/dev/full"}, 1, {"cannot write the dump /dev/full"}},
      {"input script that is a folder",
       {"--input", file("folder").string()},
       2,
       {"the input script " + file("folder").string(), "Is a directory"}},
      {"input script without end",
       {"--input", "/dev/zero"},
       2,
       {"the input script /dev/zero", "is not a regular file"}},
      {"input script past the limit",
       {"--input", file("huge.txt").string()},
       2,
       {"huge.txt", "is larger than 8 MiB"}},
      {"scene name that leaves the scenes",
       {"--scene", "../x\x01y"},
       1,
       {R"(--scene "../x\x01y" is not a scene name)"}},
      {"missing scene with a control character",
       {"--scene", "no\x1b[2Jpe"},
       1,
       {R"(scene "no\x1b[2Jpe" does not exist (no )", R"(Scenes/no\x1b[2Jpe.json))"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{
        "--headless",          "--assets",  assets, "--scene", "smoke", "--data",
        file("data").string(), "--seconds", "0.2"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    std::string out;
    EXPECT_EQ(runPlayroom(args, &out), c.exitCode) << out;
    for (const std::string& m : c.mentions)
      EXPECT_NE(out.find(m), std::string::npos) << m << " in\n" << out;
  }
}

// Flags a window run cannot honour are refused before anything opens, and
// the refusal says what to do.
TEST_F(HeadlessRun, WindowRunRefusesHeadlessOnlyFlags) {
  for (const std::vector<std::string>& flags :
       {std::vector<std::string>{"--screenshot", "1:" + file("shot.png").string()},
        std::vector<std::string>{"--fps=30"}}) {
    SCOPED_TRACE(flags[0]);
    std::vector<std::string> args = {"--assets", assets,
                                     "--scene",  "smoke",
                                     "--events", file("ev.jsonl").string(),
                                     "--data",   file("data").string()};
    args.insert(args.end(), flags.begin(), flags.end());
    std::string out;
    EXPECT_EQ(runPlayroom(args, &out), 2) << out;
    EXPECT_NE(out.find("headless runs only; add --headless"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(file("ev.jsonl"))) << "no scene ran";
    EXPECT_FALSE(std::filesystem::exists(file("shot.png")));
  }
}

TEST_F(HeadlessRun, VersionAndHelpPrintAndStop) {
  std::string out;
  EXPECT_EQ(runPlayroom({"--version"}, &out), 0) << out;
  EXPECT_EQ(out, std::string("playroom ") + PLAYROOM_VERSION + "\n");
  EXPECT_EQ(runPlayroom({"--help"}, &out), 0) << out;
  EXPECT_NE(out.find("~/.local/share/playroom"), std::string::npos) << out;
}

// --nosound is --mute; the events file still lists every sound, so a muted
// headless run plays the same as before.
TEST_F(HeadlessRun, MutedRunStillRecordsItsSounds) {
  dir.write("tap.txt", "0.5 tap 540 960\n");
  for (const char* flag : {"--mute", "--nosound"}) {
    SCOPED_TRACE(flag);
    std::filesystem::remove(file("ev.jsonl"));
    std::string out;
    ASSERT_EQ(
        runPlayroom({"--headless", flag, "--assets", assets, "--scene=smoke", "--frames=60",
                     "--input=" + file("tap.txt").string(), "--events=" + file("ev.jsonl").string(),
                     "--data", file("data").string()},
                    &out),
        0)
        << out;
    int starts = 0;
    for (auto& e : readEvents(file("ev.jsonl")))
      if (e["type"] == "sound" && e["action"] == "start") ++starts;
    EXPECT_EQ(starts, 1) << "the tap on the button is recorded";
  }
}

}  // namespace
