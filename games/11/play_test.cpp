// Scene 11 played through the executable, headless, as a child would on a
// phone: mashing the sky where the fruit flies bursts fruit with pops, taps
// with two fingers and a press dragged away and let go do no harm, and at
// the end the home button leaves for the menu. Reads the events file, a
// screenshot and the dump.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "games/testing/play_through.h"

namespace {

using Json = nlohmann::json;

TEST(FruitTossPlayThrough, MashingTheSkyBurstsFruitAndHomeLeavesForTheMenu) {
  games_testing::PlayThrough play;
  std::string script;
  char line[96];
  // Taps every 50 ms over the band the fruit flies through (screen pixels,
  // the origin at the bottom left), first without the bar in sight...
  for (int i = 0; i < 70; ++i) {
    std::snprintf(line, sizeof line, "%.2f tap %d %d\n", 0.3 + 0.05 * i, 150 + (i * 137) % 800,
                  500 + (i * 211) % 1100);
    script += line;
  }
  // ...a second finger tapping while the first is down, a press dragged off
  // and let go, and a cancelled touch...
  script +=
      "4.00 down 300 900 0\n4.02 tap 700 1000 1\n4.10 up 300 900 0\n"
      "4.30 down 540 1000\n4.40 move 900 1700\n4.50 up 900 1700\n"
      "4.60 down 500 800\n4.70 cancel 500 800\n";
  // ...and at last the home button of the bar.
  script += "5.50 tap 118 1800\n";
  auto ev = play.run(
      "11", 6, script,
      {"--seed", "11", "--device", "handheld", "--screenshot", "1.0:" + play.file("toss.png")});

  EXPECT_EQ(ev.problems(), std::vector<std::string>{})
      << "no missing picture, sound or bad content";
  std::vector<std::string> pops = ev.soundsStarted("Audio/11/");
  EXPECT_GE(pops.size(), 3u) << "the mashing finger meets fruit";
  for (const std::string& pop : pops)
    EXPECT_TRUE(pop == "Audio/11/1" || pop == "Audio/11/2") << pop;
  // Every pop answers a tap on a fruit: never more pops than taps.
  EXPECT_LE(pops.size(), 72u);
  EXPECT_EQ(ev.scenes(), (std::vector<std::string>{"11", "MenuGame"}));
  EXPECT_TRUE(std::filesystem::file_size(play.file("toss.png")) > 0);
}

// Left alone, the scene tosses on for as long as it runs and keeps no more
// than the last two seconds of fruit.
TEST(FruitTossPlayThrough, LeftAloneItTossesOnAndKeepsOnlyTheLastTwoSeconds) {
  games_testing::PlayThrough play;
  auto ev = play.run("11", 12, "", {"--seed", "7"});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  EXPECT_TRUE(ev.soundsStarted("Audio/11/").empty()) << "no pop without a tap";
  const Json dump = play.dump();
  const Json* game = nullptr;
  for (const Json& o : dump["objects"])
    if (o["name"] == "Canvas")
      for (const Json& c : o["children"])
        if (c["name"] == "Game") game = &c;
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->contains("children"));
  std::set<std::string> names;
  for (const Json& piece : (*game)["children"]) names.insert(piece["name"].get<std::string>());
  EXPECT_EQ(names.size(), (*game)["children"].size()) << "each piece its own name";
  EXPECT_GE(names.size(), 3u);
  EXPECT_LE(names.size(), 5u);
  // The last toss of 12 s at 60 frames a second is number 23 or 24.
  EXPECT_TRUE(names.count("left23") + names.count("right23") + names.count("left24") +
                  names.count("right24") >=
              1)
      << testing::PrintToString(names);
}

}  // namespace
