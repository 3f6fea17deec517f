// Scene 19 played through the executable, headless, as a toddler plays it
// on a phone: single taps, a tap beside the last sticker, a drag let go
// early, two fingers at once and a long mash. Reads the events file and
// the dump.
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

TEST(StickersPlayThrough, EveryTapSticksOneStickerUnderTheFingerAndMashingStaysBounded) {
  games_testing::PlayThrough play;
  std::string script =
      "0.5 tap 540 960\n"
      "0.9 tap 560 990\n"  // just beside the first one: on top of it
      // a drag let go early: one sticker where the finger came down
      "1.3 down 200 400\n1.35 move 260 420\n1.4 move 320 440\n1.45 up 320 440\n"
      // two fingers: the second one sticks nothing
      "1.8 down 800 1500 0\n1.82 down 300 1500 1\n1.9 up 300 1500 1\n1.95 up 800 1500 0\n";
  int taps = 4;
  // A long mash: 250 taps, eight a second, all over the board.
  for (int i = 0; i < 250; ++i, ++taps) {
    double t = 2.5 + i * 0.125;
    script += std::to_string(t) + " tap " + std::to_string(100 + (i * 137) % 880) + " " +
              std::to_string(200 + (i * 311) % 1400) + "\n";
  }
  games_testing::Events ev = play.run("19", 36, script, {"--seed", "19", "--device", "handheld"});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{}) << "no missing picture or sound";
  std::vector<std::string> sounds = ev.soundsStarted("Audio/Hit/");
  EXPECT_EQ(static_cast<int>(sounds.size()), taps) << "one tap sound a sticker";

  Json dump = play.dump();
  const Json* board = findByName(dump["objects"], "canvas");
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->contains("children"));
  const Json& kept = (*board)["children"];
  EXPECT_EQ(kept.size(), 200u) << "the newest two hundred stay; the oldest have faded away";
  // The last sticker is the last tap's.
  const Json& last = kept.back();
  int i = 249;
  EXPECT_NEAR(last["screenRect"][0].get<double>() + last["screenRect"][2].get<double>() / 2,
              100 + (i * 137) % 880, 1.5);
  EXPECT_NEAR(last["screenRect"][1].get<double>() + last["screenRect"][3].get<double>() / 2,
              200 + (i * 311) % 1400, 1.5);
}

}  // namespace
