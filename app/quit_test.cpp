// Leaving the app, played by the executable: a close request on the title
// quits, from the menu (or in kiosk mode) it opens the grown-ups' gate, and
// only a grown-up's steps through the gate quit; SIGTERM and SIGINT end the
// app at once and cleanly, settings saved, the events file and dump written.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/testing/run_playroom.h"
#include "engine/testing/temp_dir.h"

extern char** environ;

namespace {

using app_testing::Events;
using app_testing::runPlayroom;
using Json = nlohmann::json;

// Where the gate's parts sit on a 1080x1920 screen (screen pixels from the
// bottom left): the panel is centred, the hold button and the numbers
// 120 units below its middle.
constexpr const char* kHold = "540 840";
const char* kNumberAt[3] = {"250 840", "540 840", "830 840"};
constexpr const char* kBackdrop = "540 60";

class QuitRun : public ::testing::Test {
 protected:
  engine::testing::TempDir dir;

  // Each run starts with settings of its own, as on a first start, so two
  // runs with the same seed and steps play the same.
  std::filesystem::path dataOf(const std::string& name) { return dir.path() / (name + "-data"); }
  std::vector<std::string> args(const std::string& scene, double seconds, const std::string& name,
                                std::vector<std::string> extra = {}) {
    dir.write(name + ".txt", script);
    std::vector<std::string> a{"--headless",
                               "--assets",
                               PLAYROOM_SOURCE_DIR "/assets",
                               "--scene",
                               scene,
                               "--seconds",
                               std::to_string(seconds),
                               "--data",
                               dataOf(name).string(),
                               "--events",
                               (dir.path() / (name + ".jsonl")).string(),
                               "--dump",
                               (dir.path() / (name + ".json")).string(),
                               "--input",
                               (dir.path() / (name + ".txt")).string(),
                               "--seed",
                               "5",
                               "--date",
                               "2027-01-15"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }
  Events run(const std::string& scene, double seconds, const std::string& name,
             std::vector<std::string> extra = {}) {
    std::string out;
    code = runPlayroom(args(scene, seconds, name, extra), &out);
    output = out;
    return Events::read(dir.path() / (name + ".jsonl"));
  }
  Json dump(const std::string& name) {
    std::ifstream in(dir.path() / (name + ".json"));
    return Json::parse(in, nullptr, false);
  }

  std::string script;
  int code = -1;
  std::string output;
};

// The text of the Text component on the object at `path` in a dump, or "".
std::string textAt(const Json& node, const std::string& path) {
  if (node.is_object()) {
    if (node.contains("path") && node["path"] == path && node.contains("components"))
      for (auto& c : node["components"])
        if (c.value("type", "") == "Text") return c.value("text", "");
    for (auto& [key, value] : node.items())
      if (value.is_structured())
        if (std::string t = textAt(value, path); !t.empty()) return t;
  } else if (node.is_array()) {
    for (auto& value : node)
      if (std::string t = textAt(value, path); !t.empty()) return t;
  }
  return "";
}

TEST_F(QuitRun, ClosingTheTitleQuitsAtOnce) {
  script = "1 close\n";
  Events ev = run("Start", 5, "title");
  EXPECT_EQ(code, 0) << output;
  ASSERT_NE(ev.find("quit"), nullptr);
  EXPECT_LT(ev.find("quit")->at("t").get<double>(), 1.2);
  EXPECT_EQ(ev.find("gate"), nullptr);
}

struct GateCase {
  const char* name;
  const char* scene;
  bool kiosk;
};

class QuitThroughGate : public QuitRun, public ::testing::WithParamInterface<GateCase> {};

// First the child: a tap on the backdrop closes the gate and the app plays on.
// Then the grown-up: holds the button, reads the numbers asked for and taps them.
TEST_P(QuitThroughGate, AChildStaysAndAGrownUpQuits) {
  std::vector<std::string> kiosk;
  if (GetParam().kiosk) kiosk.push_back("--kiosk");
  const std::string childPart = std::string("1 close\n2 tap ") + kBackdrop +
                                "\n3 close\n3.5 down " + kHold + "\n7 up " + kHold + "\n";
  script = childPart;
  Events ev = run(GetParam().scene, 8, "child", kiosk);
  ASSERT_EQ(code, 0) << output;
  EXPECT_EQ(ev.find("quit"), nullptr) << "the app must not quit without the gate";
  auto gates = ev.ofType("gate");
  ASSERT_GE(gates.size(), 4u);
  EXPECT_EQ(gates[0]["action"], "open");
  EXPECT_EQ(gates[0]["for"], "quitting");
  EXPECT_EQ(gates[1]["action"], "closed");
  EXPECT_EQ(gates[2]["action"], "open");
  EXPECT_EQ(gates[3]["action"], "numbers");

  // What the gate asks, read from the dump as a grown-up reads the screen.
  Json tree = dump("child");
  std::string prompt = textAt(tree, "GrownUpGate/panel/prompt");
  ASSERT_FALSE(prompt.empty()) << "the gate's prompt is in the dump";
  const char* words[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  // "Tap four, then seven": the numbers in the order their words appear.
  std::vector<std::pair<size_t, int>> asked;
  for (int n = 1; n <= 9; ++n)
    if (auto at = prompt.find(words[n - 1]); at != std::string::npos) asked.push_back({at, n});
  std::sort(asked.begin(), asked.end());
  ASSERT_EQ(asked.size(), 2u) << prompt;
  std::string taps;
  double t = 7.5;
  for (auto& [at, n] : asked) {
    int slot = -1;
    for (int s = 0; s < 3; ++s)
      if (textAt(tree, "GrownUpGate/panel/numbers/n" + std::to_string(s) + "/label") ==
          std::to_string(n))
        slot = s;
    ASSERT_GE(slot, 0) << "number " << n << " is shown";
    std::ostringstream line;
    line << t << " tap " << kNumberAt[slot] << "\n";
    taps += line.str();
    t += 0.5;
  }

  // The same run again (same seed, same steps), now with the taps.
  script = childPart + taps;
  ev = run(GetParam().scene, 30, "adult", kiosk);
  ASSERT_EQ(code, 0) << output;
  ASSERT_NE(ev.find("quit"), nullptr) << "the grown-up's taps quit the app";
  EXPECT_LT(ev.find("quit")->at("t").get<double>(), t + 0.5) << "quit at once, not at the end";
  auto passed = ev.ofType("gate");
  ASSERT_FALSE(passed.empty());
  EXPECT_EQ(passed.back()["action"], "passed");
  EXPECT_EQ(ev.scenes().back(), GetParam().scene) << "the child's taps never reached the scene";
}

INSTANTIATE_TEST_SUITE_P(Close, QuitThroughGate,
                         ::testing::Values(GateCase{"Menu", "MenuGame", false},
                                           GateCase{"KioskTitle", "Start", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- signals ------------------------------------------------------------------------

struct SignalCase {
  const char* name;
  int signal;
};

class QuitOnSignal : public QuitRun, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(QuitOnSignal, EndsAtOnceAndCleanlyWithTheSettingsSaved) {
  // A long run; the gate is even showing when the signal comes.
  script = "0.5 close\n";
  std::vector<std::string> a = args("MenuGame", 100000, "signal");
  const std::filesystem::path events = dir.path() / "signal.jsonl";
  std::vector<char*> argv;
  std::string binary = PLAYROOM_BINARY;
  argv.push_back(binary.data());
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ), 0);

  // Until the gate shows (the events file says so), then the signal.
  bool gateShown = false;
  for (int i = 0; i < 6000 && !gateShown; ++i) {
    std::ifstream in(events);
    std::stringstream text;
    text << in.rdbuf();
    gateShown = text.str().find("\"type\":\"gate\"") != std::string::npos;
    if (!gateShown) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(gateShown) << "the app never showed the gate";
  ASSERT_EQ(kill(pid, GetParam().signal), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not cleanly";
  EXPECT_EQ(WEXITSTATUS(status), 128 + GetParam().signal);

  Events ev = Events::read(events);
  ASSERT_NE(ev.find("signal"), nullptr);
  EXPECT_EQ(ev.find("signal")->at("name"), GetParam().name);
  size_t signalAt = 0, quitAt = 0;
  for (size_t i = 0; i < ev.all.size(); ++i) {
    if (ev.all[i]["type"] == "signal") signalAt = i;
    if (ev.all[i]["type"] == "quit") quitAt = i;
  }
  EXPECT_GT(quitAt, signalAt) << "the app quit after the signal";
  EXPECT_EQ(ev.ofType("gate").back()["action"], "open") << "the gate was not passed";
  EXPECT_TRUE(dump("signal").is_object()) << "the dump is written at the end";
  // The menu's day and order were kept in the settings.
  std::ifstream in(dataOf("signal") / "settings.json");
  Json settings = Json::parse(in, nullptr, false);
  ASSERT_TRUE(settings.is_object());
  EXPECT_EQ(settings.dump().find("2027-01-15") != std::string::npos, true) << settings.dump();
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitOnSignal,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM},
                                           SignalCase{"SIGINT", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
