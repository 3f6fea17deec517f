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
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/testing/gate_script.h"
#include "app/testing/run_playroom.h"
#include "engine/testing/temp_dir.h"

extern char** environ;

namespace {

using app_testing::Events;
using app_testing::runPlayroom;
using Json = nlohmann::json;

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
  const std::string childPart = std::string("1 close\n2 tap ") + app_testing::kGateBackdrop +
                                "\n3 close\n3.5 down " + app_testing::kGateHold + "\n7 up " +
                                app_testing::kGateHold + "\n";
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
  const double tapsAt = 7.5;
  std::optional<std::string> taps = app_testing::gateAnswerTaps(dump("child"), tapsAt);
  ASSERT_TRUE(taps) << "the gate asks for two numbers in the dump";

  // The same run again (same seed, same steps), now with the taps.
  script = childPart + *taps;
  ev = run(GetParam().scene, 30, "adult", kiosk);
  ASSERT_EQ(code, 0) << output;
  ASSERT_NE(ev.find("quit"), nullptr) << "the grown-up's taps quit the app";
  EXPECT_LT(ev.find("quit")->at("t").get<double>(), tapsAt + 1.5) << "quit at once, not at the end";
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
