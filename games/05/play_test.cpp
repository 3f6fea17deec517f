// Scene 05 played through the executable, headless, as a toddler plays it
// on a phone: guesses with either hand, taps while the answer shows and
// while the hands are open, a drag let go early, two fingers and a mash.
// Reads the events file and the dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "games/testing/play_through.h"

namespace {

using Json = nlohmann::json;

TEST(WhichHandPlayThrough, OneGuessATurnAndANewTurnTwoSecondsAfterEach) {
  games_testing::PlayThrough play;
  // On 1080 x 1920 her hands are centred at (330, 590) and (750, 590).
  // Turns start at 0, 3.5, 7, 10.5 and 14 s (hands closed a second later)
  // as long as each is answered at once.
  std::string script =
      "0.5 tap 330 590\n"  // hands still open: ignored
      "1.5 tap 330 590\n"  // a guess
      "2.0 tap 750 590\n"  // while the answer shows: ignored
      "5.0 tap 750 590\n"  // a guess with the other hand
      // a drag let go early: one guess, where the finger came down
      "8.5 down 330 590\n8.55 move 420 640\n8.6 up 420 640\n"
      // two fingers, left then right: one guess
      "12.0 down 330 590 0\n12.02 down 750 590 1\n12.1 up 750 590 1\n12.15 up 330 590 0\n";
  for (int i = 0; i < 12; ++i)  // a mash of both hands: its first tap is the guess
    script += std::to_string(15.2 + i * 0.12) + " tap " + (i % 2 ? "750" : "330") + " 590\n";
  games_testing::Events ev = play.run("05", 18, script, {"--seed", "5", "--device", "handheld"});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{}) << "no missing picture or sound";

  std::vector<double> asks = ev.sound("Audio/5/1");
  const std::vector<double> turns = {0, 3.5, 7, 10.5, 14, 17.2};
  ASSERT_EQ(asks.size(), turns.size());
  for (size_t i = 0; i < turns.size(); ++i) EXPECT_NEAR(asks[i], turns[i], 0.06) << "turn " << i;
  std::vector<double> answers = ev.sound("Audio/5/2");
  for (double t : ev.sound("Audio/5/3")) answers.push_back(t);
  EXPECT_EQ(answers.size(), 5u) << "one answer a turn";

  Json dump = play.dump();
  int girls = 0;
  for (const Json& root : dump["objects"])
    if (root.value("name", "") == "Canvas")
      for (const Json& c : root["children"]) girls += c.value("name", "") == "Armature";
  EXPECT_EQ(girls, 1) << "each clip's copy replaced the last";
}

}  // namespace
