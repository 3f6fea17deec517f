// Scene 12 played through the executable, headless, as a child would on a
// phone: taps all over the pond shoot the tongue, insects come and buzz,
// one is caught with a gulp, the others fly off with their buzz stopped;
// two fingers, a drag let go and a cancelled touch do no harm, and the home
// button leaves for the menu. Reads the events file and a screenshot.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "games/testing/play_through.h"

namespace {

TEST(FrogPlayThrough, TapsShootTheTongueCatchAnInsectAndHomeLeavesForTheMenu) {
  games_testing::PlayThrough play;
  std::string script;
  char line[96];
  // A tap every 0.3 s along the band the insects fly through (screen
  // pixels, the origin at the bottom left).
  for (int i = 0; i < 40; ++i) {
    std::snprintf(line, sizeof line, "%.2f tap %d %d\n", 1.0 + 0.3 * i, 100 + (i * 173) % 880,
                  1180 + (i * 97) % 320);
    script += line;
  }
  script +=
      "13.00 down 300 900 0\n13.02 tap 700 1300 1\n13.10 up 300 900 0\n"
      "13.30 down 540 1000\n13.40 move 900 1700\n13.50 up 900 1700\n"
      "13.60 down 500 800\n13.70 cancel 500 800\n"
      "14.50 tap 118 1800\n";
  auto ev = play.run(
      "12", 15, script,
      {"--seed", "4", "--device", "handheld", "--screenshot", "1.02:" + play.file("tongue.png")});

  EXPECT_EQ(ev.problems(), std::vector<std::string>{})
      << "no missing picture, sound or bad content";
  const size_t insects =
      ev.soundsStarted("Audio/12/1").size() + ev.soundsStarted("Audio/12/2").size();
  EXPECT_GE(insects, 4u) << "an insect every one to three seconds";
  const size_t gulps = ev.soundsStarted("Audio/12/3").size();
  EXPECT_GE(gulps, 1u) << "the tongue catches one";
  EXPECT_LE(gulps, insects) << "none is eaten twice";
  // Each buzz ends: eaten, flown off, or with the scene.
  const size_t ended = ev.sound("Audio/12/1", "stop").size() +
                       ev.sound("Audio/12/2", "stop").size() +
                       ev.sound("Audio/12/1", "end").size() + ev.sound("Audio/12/2", "end").size();
  EXPECT_GE(ended + 2, insects);
  EXPECT_EQ(ev.scenes(), (std::vector<std::string>{"12", "MenuGame"}));
  EXPECT_GT(std::filesystem::file_size(play.file("tongue.png")), 0u);
}

}  // namespace
