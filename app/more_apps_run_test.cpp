// The title's more-apps button played by the executable on Android: the
// grown-ups' gate first, then the panel of our other apps, which asks the
// catalogue (here a port of this machine where nobody listens, so the slots
// keep their own pictures), whose store button opens our developer page
// and whose backdrop closes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/testing/gate_script.h"
#include "app/testing/run_playroom.h"
#include "engine/testing/temp_dir.h"

namespace {

using app_testing::Events;
using app_testing::runPlayroom;
using Json = nlohmann::json;

class MoreAppsRun : public ::testing::Test {
 protected:
  engine::testing::TempDir dir;

  // One run from the same settings and seed, so every run draws the same numbers.
  Events run(const std::string& name, const std::string& script, double seconds,
             const std::string& platform = "android") {
    dir.write(name + "-data/settings.json",
              R"({"CatalogueAddress": "https://127.0.0.1:9/appinfo/none.php"})");
    dir.write(name + ".txt", script);
    std::string out;
    EXPECT_EQ(runPlayroom({"--headless",
                           "--assets",
                           PLAYROOM_SOURCE_DIR "/assets",
                           "--scene",
                           "Start",
                           "--platform",
                           platform,
                           "--lang",
                           "en",
                           "--seed",
                           "9",
                           "--seconds",
                           std::to_string(seconds),
                           "--data",
                           (dir.path() / (name + "-data")).string(),
                           "--input",
                           (dir.path() / (name + ".txt")).string(),
                           "--events",
                           (dir.path() / (name + ".jsonl")).string(),
                           "--dump",
                           (dir.path() / (name + ".json")).string()},
                          &out),
              0)
        << out;
    return Events::read(dir.path() / (name + ".jsonl"));
  }
  Json dump(const std::string& name) {
    std::ifstream in(dir.path() / (name + ".json"));
    return Json::parse(in, nullptr, false);
  }
};

// The more-apps button sits 140 units from the bottom left corner; then the
// gate's button is held until its numbers show.
const std::string kAsk = std::string("1 tap 140 140\n1.5 down ") + app_testing::kGateHold +
                         "\n5 up " + app_testing::kGateHold + "\n";

TEST_F(MoreAppsRun, AGrownUpReachesThePanelAndItsStoreButton) {
  Events asked = run("asked", kAsk, 5.5);
  auto gates = asked.ofType("gate");
  ASSERT_EQ(gates.size(), 2u);
  EXPECT_EQ(gates[0]["for"], "our other apps");
  EXPECT_EQ(app_testing::dumpTextAt(dump("asked"), "MoreApps/panel/title"), "")
      << "no panel before the gate";
  std::optional<std::string> taps = app_testing::gateAnswerTaps(dump("asked"), 5.5);
  ASSERT_TRUE(taps);

  // Through the gate: the panel shows and asks the catalogue, which fails.
  Events open = run("open", kAsk + *taps, 7.5);
  EXPECT_EQ(open.ofType("gate").back()["action"], "passed");
  EXPECT_EQ(app_testing::dumpTextAt(dump("open"), "MoreApps/panel/title"), "More apps");
  EXPECT_FALSE(open.logged("catalogue: asking \"https://127.0.0.1:9/appinfo/none.php?app_id="
                           "com.playroom.toddlergames&platform=android&r=")
                   .empty());
  EXPECT_FALSE(open.logged("catalogue: \"https://127.0.0.1:9/").empty()) << "it failed, logged";
  EXPECT_EQ(open.find("url"), nullptr) << "the panel opens nothing by itself";

  // Its store button opens our developer page; the backdrop closes it.
  Events store = run("store", kAsk + *taps + "7 tap 540 510\n8 tap 540 60\n", 9);
  const auto urls = store.ofType("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]["url"], "https://play.google.com/store/apps/dev?id=6720847872553662727");
  EXPECT_EQ(app_testing::dumpTextAt(dump("store"), "MoreApps/panel/title"), "")
      << "the backdrop closed the panel";
  EXPECT_EQ(store.scenes().back(), "Start");
}

TEST_F(MoreAppsRun, ADesktopShowsNoGateAndNoPanel) {
  Events ev = run("desktop", kAsk, 6, "desktop");
  EXPECT_EQ(ev.find("gate"), nullptr);
  EXPECT_TRUE(ev.logged("catalogue").empty());
  EXPECT_EQ(app_testing::dumpTextAt(dump("desktop"), "MoreApps/panel/title"), "");
}

}  // namespace
