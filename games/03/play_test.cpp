// Scene 03 played through the executable, headless, as a child would: five
// taps through the weathers, a press on the in-game bar that changes
// nothing, then the home button. Reads the events file, screenshots and the
// dump.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "games/testing/play_through.h"

namespace {

using Json = nlohmann::json;

struct Rgb {
  float r = 0, g = 0, b = 0;
};
// The mean colour of a 40x40 patch around (x, y), origin at the bottom left.
Rgb patch(const std::filesystem::path& png, int x, int y) {
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  if (!loaded) {
    ADD_FAILURE() << png << ": " << IMG_GetError();
    return {};
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  Rgb sum;
  int n = 0;
  for (int dy = -20; dy < 20; ++dy)
    for (int dx = -20; dx < 20; ++dx, ++n) {
      auto* p = static_cast<uint8_t*>(s->pixels) + (s->h - 1 - (y + dy)) * s->pitch + (x + dx) * 4;
      sum.r += p[0];
      sum.g += p[1];
      sum.b += p[2];
    }
  SDL_FreeSurface(s);
  return {sum.r / n, sum.g / n, sum.b / n};
}

const Json* findPath(const Json& objects, const std::string& path) {
  for (const Json& o : objects) {
    if (o.value("path", "") == path) return &o;
    if (o.contains("children"))
      if (const Json* hit = findPath(o["children"], path)) return hit;
  }
  return nullptr;
}

TEST(WeatherPlayThrough, FiveTapsCycleTheWeatherAndTheBarStillLeadsHome) {
  games_testing::PlayThrough play;
  // Taps 1.5 s apart; a press on the bar's home button that slides off it
  // before the release (no click); then a real tap on home.
  auto file = [&](const char* name) { return play.file(name); };
  games_testing::Events ev =
      play.run("03", 16,
               "1.0 tap 540 700\n2.5 tap 540 700\n4.0 tap 540 700\n5.5 tap 540 700\n"
               "7.0 down 120 1800\n7.1 move 400 1200\n7.2 up 400 1200\n"
               "8.5 tap 540 700\n9.5 tap 120 1800\n",
               {"--seed", "3", "--screenshot", "0.8:" + file("qing.png"), "--screenshot",
                "2.2:" + file("yu.png"), "--screenshot", "3.7:" + file("xue.png"), "--screenshot",
                "5.2:" + file("feng.png")});

  std::vector<std::string> weathers, greetings;
  for (const std::string& clip : ev.soundsStarted("Audio/3/"))
    (clip.ends_with("_1") ? greetings : weathers).push_back(clip);
  // What the menu logs once it is open is not this game's.
  EXPECT_EQ(ev.problemsInFirstScene(), std::vector<std::string>{})
      << "no missing picture, sound or bad content";
  EXPECT_EQ(weathers, (std::vector<std::string>{"Audio/3/1", "Audio/3/2", "Audio/3/3", "Audio/3/4",
                                                "Audio/3/1", "Audio/3/2"}))
      << "one weather per tap; the press on the bar changed nothing";
  EXPECT_EQ(greetings, (std::vector<std::string>{"Audio/3/1_1", "Audio/3/2_1", "Audio/3/3_1",
                                                 "Audio/3/4_1", "Audio/3/1_1", "Audio/3/2_1"}));
  EXPECT_EQ(ev.scenes(), (std::vector<std::string>{"03", "MenuGame"})) << "home leads to the menu";

  // Each weather is its own picture: a blue sky, a dark rainy one, a greyer
  // snowy one and a bright windy one (a patch of open sky on the left).
  Rgb qing = patch(file("qing.png"), 100, 820), yu = patch(file("yu.png"), 100, 820);
  Rgb xue = patch(file("xue.png"), 100, 820), feng = patch(file("feng.png"), 100, 820);
  EXPECT_GT(qing.b, 200);
  EXPECT_LT(qing.r, 180);
  EXPECT_LT(yu.r + yu.g + yu.b, qing.r + qing.g + qing.b - 100) << "the rain darkens the sky";
  EXPECT_LT(xue.b - xue.r, qing.b - qing.r - 30) << "the snowy sky is greyer";
  EXPECT_GT(feng.b, 200);
  EXPECT_LT(feng.r, 200);

  Json dump = play.dump();
  ASSERT_TRUE(dump.contains("objects"));
  EXPECT_NE(findPath(dump["objects"], "AudioManager"), nullptr)
      << "opened straight from the command line, the game made the audio service";
}

}  // namespace
