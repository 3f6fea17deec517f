// Scene 33 played through the executable, headless, by a toddler on a
// Chinese phone and on an English desktop: the board, a swatch, stamps in
// its colour, a drag let go early, two fingers, the rainbow swatch and a
// mash. Reads the events file and the dump.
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

struct Language {
  const char* lang;
  const char* device;
  const char* folder;  // where the spoken names come from
};

class StampsPlayThrough : public ::testing::TestWithParam<Language> {};

TEST_P(StampsPlayThrough, TheChosenColourPrintsUnderTheFingerAndEveryTapSpeaks) {
  const Language l = GetParam();
  games_testing::PlayThrough play;
  // Swatches at the bottom: red at (165, 420), rainbow at (540, 175).
  std::string script =
      "0.5 tap 540 1300\n"  // white, before any colour
      "1.0 tap 165 420\n"   // red
      "1.5 tap 300 1000\n"
      "1.8 tap 320 1010\n"  // just beside the last stamp
      // a drag let go early: one stamp where the finger came down
      "2.2 down 700 1200\n2.25 move 760 1250\n2.3 up 760 1250\n"
      // two fingers: the second one prints nothing
      "2.6 down 800 800 0\n2.62 down 300 1500 1\n2.7 up 300 1500 1\n2.75 up 800 800 0\n"
      "3.0 tap 540 175\n";  // the rainbow
  int stamps = 5;
  for (int i = 0; i < 240; ++i, ++stamps)
    script += std::to_string(3.5 + i * 0.1) + " tap " + std::to_string(100 + (i * 137) % 880) +
              " " + std::to_string(700 + (i * 311) % 900) + "\n";
  games_testing::Events ev =
      play.run("33", 29, script, {"--seed", "33", "--lang", l.lang, "--device", l.device});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{}) << "no missing picture or sound";

  const std::string folder = l.folder;
  std::vector<std::string> sounds = ev.soundsStarted("Audio/33/");
  ASSERT_EQ(static_cast<int>(sounds.size()), stamps + 2) << "one sound a tap";
  for (const std::string& s : sounds) EXPECT_EQ(s.rfind(folder, 0), 0u) << s;
  EXPECT_EQ(sounds[0], folder + "paper");
  EXPECT_EQ(sounds[1], folder + "red");
  EXPECT_EQ(sounds[6], folder + "rainbow");
  EXPECT_EQ(ev.soundsStarted().size(), sounds.size()) << "nothing else sounds";

  Json dump = play.dump();
  const Json* board = findByName(dump["objects"], "Stamps");
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->contains("children"));
  const Json& kept = (*board)["children"];
  EXPECT_EQ(kept.size(), 200u) << "the newest two hundred stay";
  // The last stamp is the last tap's, and random mode has printed some germs.
  const int last = 239;
  EXPECT_NEAR(kept.back()["anchoredPosition"][0].get<float>(), 100 + (last * 137) % 880, 0.5);
  EXPECT_NEAR(kept.back()["anchoredPosition"][1].get<float>(), 700 + (last * 311) % 900, 0.5);
  int germs = 0;
  for (const Json& s : kept) germs += s["components"][0]["sprite"] == "Sprite/33/bingdu";
  EXPECT_GT(germs, 10);
  EXPECT_LT(germs, 70);
}

INSTANTIATE_TEST_SUITE_P(Languages, StampsPlayThrough,
                         ::testing::Values(Language{"zh", "handheld", "Audio/33/zh/"},
                                           Language{"en", "desktop", "Audio/33/"}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return std::string(info.param.lang);
                         });

}  // namespace
