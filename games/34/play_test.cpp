// Scene 34 played through the executable, headless, as a toddler plays it
// on a phone: the duck tapped twice in a row, the frog and the fish, the
// water, a drag let go early, two fingers and a long mash, then a quiet
// pond. Reads the events file and the dump.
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

TEST(PondPlayThrough, AnimalsAnswerOncePerActAndEverySplashClearsAway) {
  games_testing::PlayThrough play;
  // On 1080 x 1920 the duck's box is centred at (310, 980), the frog's at
  // (790, 580) and the fish's at (370, 260).
  std::string script =
      "0.5 tap 310 980\n"
      "0.7 tap 320 990\n"  // the duck again while it wiggles
      "1.6 tap 310 980\n"  // and again once it idles
      "2.0 tap 790 580\n"
      "2.2 tap 370 260\n"
      "2.6 tap 540 1300\n"  // the water
      // a drag let go early: one splash where the finger came down
      "3.0 down 800 1200\n3.05 move 850 1250\n3.1 up 850 1250\n"
      // two fingers: the second one makes nothing
      "3.5 down 600 1500 0\n3.52 down 200 1500 1\n3.6 up 200 1500 1\n3.65 up 600 1500 0\n";
  int splashes = 3;
  for (int i = 0; i < 120; ++i, ++splashes)
    script += std::to_string(4.0 + i * 0.1) + " tap " + std::to_string(100 + (i * 137) % 880) +
              " " + std::to_string(1200 + (i * 311) % 450) + "\n";
  games_testing::Events ev = play.run("34", 19, script, {"--seed", "34", "--device", "handheld"});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{}) << "no missing picture or sound";
  EXPECT_EQ(ev.sound("Audio/34/duck").size(), 2u) << "the tap while it wiggled is ignored";
  EXPECT_EQ(ev.sound("Audio/34/frog").size(), 1u);
  EXPECT_EQ(ev.sound("Audio/34/fish").size(), 1u);
  EXPECT_EQ(static_cast<int>(ev.sound("Audio/Fx/splash").size()), splashes);

  // After the mash the pond is still: no splash left, one picture a box.
  Json dump = play.dump();
  const Json* pond = findByName(dump["objects"], "Pond");
  ASSERT_NE(pond, nullptr);
  EXPECT_TRUE(!pond->contains("children") || (*pond)["children"].empty());
  for (const char* name : {"duck", "frog", "fish"}) {
    const Json* box = findByName(dump["objects"], name);
    ASSERT_NE(box, nullptr) << name;
    ASSERT_TRUE(box->contains("children")) << name;
    EXPECT_EQ((*box)["children"].size(), 1u) << name << ": each act leaves exactly one copy";
  }
}

}  // namespace
