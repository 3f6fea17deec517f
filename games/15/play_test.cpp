// Scene 15 played through the executable, headless, as a toddler plays it
// on a phone: gears tapped, a gear tapped twice, a drag let go early, two
// fingers and a mash, then the alarm, the gears' return and the restart,
// and a gear tapped in the new round. Reads the events file and the dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "games/testing/play_through.h"

namespace {

using Json = nlohmann::json;

const Json* findByName(const Json& list, const std::string& name) {
  for (const Json& o : list) {
    if (o.value("name", "") == name) return &o;
    if (o.contains("children"))
      if (const Json* found = findByName(o["children"], name)) return found;
  }
  return nullptr;
}

TEST(GearClockPlayThrough, GearsChangeUntilTheAlarmTurnsThemBackAndTheClockStartsAgain) {
  games_testing::PlayThrough play;
  // On 1080 x 1920 the gears are centred at orange (210, 730), blue
  // (540, 660), green (870, 730), purple (350, 340) and red (730, 340).
  std::string script =
      "1.0 tap 210 730\n"
      "1.5 tap 540 660\n"
      "2.0 tap 540 660\n"  // the blue one again: a second puff
      // a drag off the green gear let go early: it changes once
      "2.5 down 870 730\n2.55 move 900 800\n2.6 up 900 800\n"
      // two fingers: the purple gear changes, the red one under the second does not
      "3.0 down 350 340 0\n3.02 down 730 340 1\n3.1 up 730 340 1\n3.15 up 350 340 0\n";
  int puffs = 5;
  for (int i = 0; i < 20; ++i, ++puffs)  // a mash of the orange gear
    script +=
        std::to_string(4.0 + i * 0.15) + " tap " + std::to_string(200 + i % 3 * 10) + " 730\n";
  script += "18.0 tap 730 340\n";  // the red gear in the new round
  games_testing::Events ev = play.run("15", 18.5, script, {"--seed", "15", "--device", "handheld"});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{}) << "no missing picture or sound";

  ASSERT_EQ(ev.sound("Audio/15/3").size(), 1u);
  const double alarm = ev.sound("Audio/15/3")[0];
  EXPECT_NEAR(alarm, 12, 0.1);
  ASSERT_FALSE(ev.sound("Audio/15/2", "stop").empty());
  EXPECT_NEAR(ev.sound("Audio/15/2", "stop")[0], alarm, 1e-3) << "the alarm stops the ticking";
  ASSERT_EQ(ev.sound("Audio/Lizi/da").size(), 1u);
  EXPECT_NEAR(ev.sound("Audio/Lizi/da")[0], alarm + 1, 0.05);
  std::vector<double> back = ev.sound("Audio/15/4");
  ASSERT_EQ(back.size(), 5u);
  for (double t : back) EXPECT_NEAR(t, alarm + 2, 0.05);
  // Puffs: one a tap on a gear, five at the return, one in the new round.
  EXPECT_EQ(static_cast<int>(ev.sound("Audio/Lizi/yan").size()), puffs + 5 + 1);
  std::vector<std::string> scenes = ev.scenes();
  ASSERT_EQ(scenes, (std::vector<std::string>{"15", "15"}));
  EXPECT_NEAR(ev.ofType("scene")[1]["t"].get<double>(), alarm + 5, 0.1);
  ASSERT_EQ(ev.sound("Audio/15/2").size(), 2u) << "the new round ticks again";

  // In the new round only the red gear has changed.
  Json dump = play.dump();
  for (const char* name : {"gear_orange", "gear_blue", "gear_green", "gear_purple", "gear_red"}) {
    const Json* g = findByName(dump["objects"], name);
    ASSERT_NE(g, nullptr) << name;
    const bool red = std::string(name) == "gear_red";
    EXPECT_EQ((*g)["children"][0]["active"], red) << name;
  }
}

}  // namespace
