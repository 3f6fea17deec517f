// Scene 14 played through the executable, headless, as a toddler plays it
// on a phone: her song started and stopped, a fish, a drag let go early on
// the sea, two fingers, a mash of fish, then the song left to run out.
// Reads the events file and the dump.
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

const Json* component(const Json& o, const std::string& type) {
  for (const Json& c : o["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

TEST(MermaidPlayThrough, HerSongStopsAtATapAndAfterItEndsSheKeepsSinging) {
  games_testing::PlayThrough play;
  // On 1080 x 1920 her body is centred at (540, 740).
  std::string script =
      "0.5 tap 540 740\n"  // she sings
      "1.0 tap 200 500\n"  // a fish
      "1.5 tap 540 740\n"  // she stops at once
      // a drag let go early on the sea: one fish
      "2.0 down 850 600\n2.05 move 900 650\n2.1 up 900 650\n"
      // two fingers: the second one makes nothing
      "2.5 down 200 1300 0\n2.52 down 900 1300 1\n2.6 up 900 1300 1\n2.65 up 200 1300 0\n"
      "3.0 tap 540 740\n";  // she sings again, to the end
  int fish = 3;
  for (int i = 0; i < 40; ++i, ++fish)
    script += std::to_string(3.5 + i * 0.1) + " tap " + std::to_string(100 + (i * 53) % 150) + " " +
              std::to_string(300 + (i * 97) % 1200) + "\n";
  games_testing::Events ev = play.run("14", 14, script, {"--seed", "14", "--device", "handheld"});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{}) << "no missing picture or sound";

  std::vector<double> starts = ev.sound("Audio/14/1", "start");
  std::vector<double> stops = ev.sound("Audio/14/1", "stop");
  std::vector<double> ends = ev.sound("Audio/14/1", "end");
  ASSERT_EQ(starts.size(), 2u);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_NEAR(stops[0], 1.5, 0.05) << "the tap stopped her at once";
  ASSERT_EQ(ends.size(), 1u) << "the second song ran out by itself, once";
  EXPECT_GT(ends[0], 11);
  EXPECT_EQ(static_cast<int>(ev.sound("Audio/14/2", "start").size()), fish);

  // At 14 s the song is over, yet she still sings: mouth and notes shown.
  Json dump = play.dump();
  const Json* controller = findByName(dump["objects"], "Meirenyu");
  ASSERT_NE(controller, nullptr);
  const Json* m = component(*controller, "Meirenyu_14");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ((*m)["issong"], true);
  const Json* zui = findByName(dump["objects"], "zui");
  const Json* yinfu = findByName(dump["objects"], "yinfu");
  ASSERT_TRUE(zui && yinfu);
  EXPECT_EQ((*zui)["activeInHierarchy"], true);
  EXPECT_EQ((*yinfu)["activeInHierarchy"], true);
  // Every fish has gone; the sea, her and the notes are left.
  std::vector<std::string> names;
  for (const Json& c : (*controller)["children"]) names.push_back(c["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"hai", "ren", "yinfu"}));
}

}  // namespace
