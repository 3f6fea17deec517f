// Scene 35 played through the executable, headless, as a toddler plays it
// on a phone: the jumpers left alone, a watcher tapped, a jumper tapped in
// mid-jump, a drag let go early, two fingers and a mash. Reads the events
// file and the dump.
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

TEST(JumpersPlayThrough, BumpsComeAtTheLandingsTheTapsMoveOrCallOff) {
  games_testing::PlayThrough play;
  // On 1080 x 1920 the rabbit's box is centred at (740, 1330), the
  // hedgehog's at (290, 1220), the kangaroo's at (340, 430) and the
  // turtle's at (790, 320). Both jumpers set off at once and land 0.9 s
  // into each 1.3 s jump: bumps at 0.9 and 2.2 s on both sides.
  std::string script =
      "2.0 tap 790 320\n"    // the turtle: the blue bump due at 2.2 s is called off
      "2.4 tap 740 1330\n"   // the rabbit in mid-jump: its bump moves to 3.3 s
      "4.0 tap 300 1220\n";  // the hedgehog, in the rabbit's next jump
  // Clumsy hands once the timed part is over: a drag off the kangaroo let
  // go early, two fingers (kangaroo, then turtle), then a mash of the rabbit.
  script +=
      "6.0 down 340 430\n6.05 move 420 500\n6.1 up 420 500\n"
      "6.5 down 340 430 0\n6.52 down 790 320 1\n6.6 up 790 320 1\n6.65 up 340 430 0\n";
  for (int i = 0; i < 30; ++i)
    script += std::to_string(7.0 + i * 0.1) + " tap " + std::to_string(700 + (i * 37) % 80) + " " +
              std::to_string(1300 + (i * 53) % 60) + "\n";
  games_testing::Events ev = play.run("35", 12, script, {"--seed", "35", "--device", "handheld"});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{}) << "no missing picture or sound";

  std::vector<double> bumps = ev.sound("Audio/35/1");
  // The landings, in order: both sides at 0.9 s; the red one alone at
  // 2.2 s; the red one at 3.3 s (moved by the tap) and the blue one at
  // 3.5 s (its jump after the call-off); then blue at 4.8 s (the red bump
  // of the jump from 3.7 s was called off at 4.0 s).
  const std::vector<double> want = {0.9, 0.9, 2.2, 3.3, 3.5, 4.8};
  ASSERT_GE(bumps.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(bumps[i], want[i], 0.05) << "bump " << i;
  EXPECT_EQ(ev.soundsStarted("Audio/Hit/").size(), 2u)
      << "the turtle and the hedgehog; the second finger on the turtle is no tap";

  // The mash ended at 9.9 s: the rabbit's bump is due 0.9 s later; at 12 s
  // every bump has gone again.
  Json dump = play.dump();
  const Json* canvas = findByName(dump["objects"], "Canvas");
  ASSERT_NE(canvas, nullptr);
  int left = 0;
  for (const Json& c : (*canvas)["children"]) left += c.value("name", "").rfind("peng_", 0) == 0;
  EXPECT_LE(left, 1);
}

}  // namespace
