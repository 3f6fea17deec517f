// Scene 09 played through the executable, headless, as a child would on a
// phone: the jingle at the start, the animals' snowballs splatting, taps on
// the animals that hit them (and on the wall, which hit nothing), two
// fingers, a drag let go and a cancelled touch, and at the end the home
// button leaves for the menu. Reads the events file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "games/testing/play_through.h"

namespace {

TEST(SnowballPlayThrough, TheAnimalsThrowTheChildHitsThemAndHomeLeavesForTheMenu) {
  games_testing::PlayThrough play;
  std::string script;
  char line[96];
  // The three animals where they stand up (screen pixels, the origin at the
  // bottom left), tapped in turn every 0.7 s, and now and then the wall.
  const int xs[] = {210, 540, 870};
  for (int i = 0; i < 16; ++i) {
    std::snprintf(line, sizeof line, "%.2f tap %d %d\n", 1.5 + 0.7 * i, xs[i % 3],
                  i % 5 == 4 ? 400 : 830);
    script += line;
  }
  script +=
      "13.00 down 540 840 0\n13.02 tap 210 810 1\n13.10 up 540 840 0\n"
      "13.30 down 870 810\n13.40 move 900 1700\n13.50 up 900 1700\n"
      "13.60 down 540 840\n13.70 cancel 540 840\n"
      "14.50 tap 118 1800\n";
  auto ev = play.run("09", 15, script, {"--seed", "9", "--device", "handheld"});

  EXPECT_EQ(ev.problems(), std::vector<std::string>{})
      << "no missing picture, sound or bad content";
  ASSERT_FALSE(ev.sound("Audio/9/1").empty());
  EXPECT_LT(ev.sound("Audio/9/1")[0], 0.1) << "the jingle opens the scene";
  EXPECT_GE(ev.soundsStarted("Audio/9/2").size(), 1u) << "an animal's snowball splats";
  size_t ouches = 0;
  for (const char* k : {"Audio/9/3", "Audio/9/4", "Audio/9/5"}) ouches += ev.sound(k).size();
  EXPECT_GE(ouches, 3u) << "the child's snowballs hit";
  EXPECT_LE(ouches, 17u) << "never more hits than taps on animals";
  EXPECT_EQ(ev.scenes(), (std::vector<std::string>{"09", "MenuGame"}));
}

}  // namespace
