// The app's first scene run by the executable: --consent answers the
// plugin's consent screen, a refusal closes the app before any logo, and an
// acceptance is remembered in the data folder for the next run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/testing/gate_script.h"
#include "app/testing/run_playroom.h"
#include "engine/settings.h"
#include "engine/testing/temp_dir.h"

namespace {

using app_testing::runPlayroom;

using Json = nlohmann::json;

using app_testing::Events;

class BootRun : public ::testing::Test {
 protected:
  engine::testing::TempDir dir;
  std::string data = (dir.path() / "data").string();

  // The app from its first scene, headless, with the repository's assets.
  Events boot(std::vector<std::string> extra, const std::string& name, double seconds = 9) {
    std::string events = (dir.path() / (name + ".jsonl")).string();
    std::vector<std::string> args{"--headless",
                                  "--assets",
                                  PLAYROOM_SOURCE_DIR "/assets",
                                  "--seconds",
                                  std::to_string(seconds),
                                  "--data",
                                  data,
                                  "--events",
                                  events,
                                  "--lang",
                                  "en"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string out;
    EXPECT_EQ(runPlayroom(args, &out), 0) << out;
    return Events::read(events);
  }
};

TEST_F(BootRun, RefusedConsentClosesTheAppBeforeAnyLogo) {
  Events ev = boot({"--consent", "refuse"}, "refuse");
  const Json* quit = ev.find("quit");
  ASSERT_NE(quit, nullptr) << "the app must close";
  EXPECT_LT((*quit)["t"].get<double>(), 0.5) << "at once, without waiting for anything";
  EXPECT_EQ(ev.find("sound", "Audio/Boot/jingle"), nullptr) << "no logo sequence started";
  EXPECT_EQ(ev.find("scene", "Start"), nullptr);
  EXPECT_EQ(ev.find("log", "splash"), nullptr) << "the services never started";
  EXPECT_LT(ev.lastTime(), 0.5) << "the run ended with the quit";

  // Nothing is remembered: the next run asks again.
  Events next = boot({}, "next", 2);
  EXPECT_NE(next.find("log", "consent screen shown"), nullptr);
  EXPECT_EQ(next.find("quit"), nullptr);
}

TEST_F(BootRun, AcceptedConsentIsRememberedAndTheNextRunGoesStraightOn) {
  Events first = boot({"--consent", "accept"}, "first");
  EXPECT_EQ(first.find("log", "consent screen shown"), nullptr);
  ASSERT_NE(first.find("scene", "Start"), nullptr) << "the boot ends on the title";
  EXPECT_EQ(first.find("quit"), nullptr);
  EXPECT_EQ(first.find("log", "missing resource"), nullptr);

  // No --consent now: only the remembered answer can get this run past consent.
  Events second = boot({}, "second");
  EXPECT_NE(second.find("log", "consent was given in an earlier run"), nullptr);
  EXPECT_EQ(second.find("log", "consent screen shown"), nullptr);
  EXPECT_NE(second.find("scene", "Start"), nullptr);
}

// A second copy of the app on the same data folder says so and saves
// nothing, so two copies saving at once cannot lose the settings.
TEST_F(BootRun, ASecondCopyOnTheSameDataFolderSavesNothing) {
  {
    engine::DataFolderLock firstCopy(data);
    ASSERT_TRUE(firstCopy.held()) << firstCopy.problem();
    Events second = boot({"--consent", "accept"}, "second", 2);
    EXPECT_NE(second.find("log", "another copy of the app is using " + data), nullptr);
    EXPECT_NE(second.find("log", "not saving"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "native_plugin.json"));
  }
  // Once the first copy has ended, the data folder is this copy's.
  Events alone = boot({"--consent", "accept"}, "alone", 2);
  EXPECT_EQ(alone.find("log", "another copy"), nullptr);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "native_plugin.json"));
}

TEST_F(BootRun, WithoutAnAnswerTheConsentScreenWaitsForTheParentsTap) {
  Events waiting = boot({}, "waiting", 3);
  EXPECT_NE(waiting.find("log", "consent screen shown"), nullptr);
  EXPECT_EQ(waiting.find("scene", "Start"), nullptr) << "no answer, no title";
  EXPECT_EQ(waiting.find("sound", "Audio/Boot/jingle"), nullptr);
  EXPECT_EQ(waiting.find("quit"), nullptr);

  // The agree button sits 410 reference units below the screen's centre.
  dir.write("tap.txt", "1.0 tap 540 550\n");
  Events tapped = boot({"--input", (dir.path() / "tap.txt").string()}, "tapped");
  const Json* accepted = tapped.find("log", "consent accepted");
  ASSERT_NE(accepted, nullptr);
  const Json* jingle = tapped.find("sound", "Audio/Boot/jingle");
  ASSERT_NE(jingle, nullptr);
  EXPECT_GE((*jingle)["t"].get<double>(), (*accepted)["t"].get<double>() + 1.0 - 1e-3)
      << "the logos follow the splash, which follows the consent";
  EXPECT_NE(tapped.find("scene", "Start"), nullptr);
}

// A rating prompt is due ("HaoPing" = -1, as the menu leaves it on a new day):
// the title asks on Android, and the rating button opens the app's reviews,
// once a grown-up has passed the grown-ups' gate.
TEST_F(BootRun, OnAndroidTheDuePromptShowsAtTheTitleAndRatingOpensTheStoreThroughTheGate) {
  // The rating button sits right of the alert's middle, 200 units below it;
  // then the gate's button is held until its numbers show.
  const std::string rate = std::string("8.0 tap 760 760\n8.5 down ") + app_testing::kGateHold +
                           "\n12 up " + app_testing::kGateHold + "\n";
  auto android = [&](const std::string& name, const std::string& script, double seconds) {
    // Each run from the same settings and seed, so both draw the same numbers.
    const std::string runData = (dir.path() / (name + "-data")).string();
    dir.write(name + "-data/settings.json", "{\"HaoPing\": -1}");
    dir.write(name + ".txt", script);
    return boot({"--platform", "android", "--consent", "accept", "--seed", "3", "--data", runData,
                 "--input", (dir.path() / (name + ".txt")).string(), "--dump",
                 (dir.path() / (name + ".json")).string()},
                name, seconds);
  };
  Events asked = android("asked", rate, 12.5);
  ASSERT_NE(asked.find("scene", "Start"), nullptr);
  EXPECT_NE(asked.find("log", "alert btn++ -1"), nullptr);
  EXPECT_EQ(asked.find("url"), nullptr) << "no store before the gate";
  auto gates = asked.ofType("gate");
  ASSERT_EQ(gates.size(), 2u);
  EXPECT_EQ(gates[0]["action"], "open");
  EXPECT_EQ(gates[0]["for"], "the app's reviews in the store");
  EXPECT_EQ(gates[1]["action"], "numbers");

  std::ifstream in(dir.path() / "asked.json");
  std::optional<std::string> taps =
      app_testing::gateAnswerTaps(Json::parse(in, nullptr, false), 12.5);
  ASSERT_TRUE(taps) << "the gate asks for two numbers in the dump";
  Events passed = android("passed", rate + *taps, 14);
  EXPECT_EQ(passed.ofType("gate").back()["action"], "passed");
  const Json* url = passed.find("url");
  ASSERT_NE(url, nullptr);
  EXPECT_EQ((*url)["url"], "market://details?id=com.playroom.toddlergames&showAllReviews=true");
}

TEST_F(BootRun, OnADesktopTheDuePromptIsSkipped) {
  dir.write("data/settings.json", "{\"HaoPing\": -1}");
  dir.write("rate.txt", "8.0 tap 760 760\n");
  Events ev = boot({"--consent", "accept", "--input", (dir.path() / "rate.txt").string()}, "pc");
  ASSERT_NE(ev.find("scene", "Start"), nullptr);
  EXPECT_EQ(ev.find("log", "alert btn"), nullptr);
  EXPECT_EQ(ev.find("url"), nullptr);
}

}  // namespace
