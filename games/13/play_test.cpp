// Scene 13 played through the executable, headless, as a child would on a
// phone: five quick taps light five stars where the finger touched, a later
// tap lights one more, and the first five have gone out by the end.
// Reads the events file, a screenshot and the dump.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "games/testing/play_through.h"

namespace {

using Json = nlohmann::json;

// The mean red of a 30x30 patch around (x, y), origin at the bottom left:
// the stars and their glow are yellow, the night sky has little red.
float redness(SDL_Surface* s, int x, int y) {
  float sum = 0;
  for (int dy = -15; dy < 15; ++dy)
    for (int dx = -15; dx < 15; ++dx)
      sum += static_cast<uint8_t*>(s->pixels)[(s->h - 1 - (y + dy)) * s->pitch + (x + dx) * 4];
  return sum / (30 * 30);
}

struct Tap {
  double t;
  int x, y;
};

TEST(StarsPlayThrough, StarsLightWhereTheFingerTouchedAndGoOutOneByOne) {
  games_testing::PlayThrough play;
  const Tap taps[] = {{0.5, 540, 960},  {0.8, 200, 400}, {1.1, 900, 1500},
                      {1.4, 300, 1300}, {1.7, 800, 700}, {6.0, 700, 1100}};
  std::string script;
  for (const Tap& t : taps)
    script +=
        std::to_string(t.t) + " tap " + std::to_string(t.x) + " " + std::to_string(t.y) + "\n";
  auto file = [&](const char* name) { return play.file(name); };
  games_testing::Events ev = play.run(
      "13", 8, script,
      {"--seed", "13", "--device", "handheld", "--screenshot", "2.0:" + file("stars.png")});

  std::vector<std::string> sounds = ev.soundsStarted();
  EXPECT_EQ(ev.problems(), std::vector<std::string>{})
      << "no missing picture, sound or bad content";
  ASSERT_EQ(sounds.size(), 6u) << "one sound a star";
  for (const std::string& s : sounds) EXPECT_TRUE(s.rfind("Audio/13/", 0) == 0) << s;

  SDL_Surface* loaded = IMG_Load(file("stars.png").c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  for (int i = 0; i < 5; ++i)
    EXPECT_GT(redness(shot, taps[i].x, taps[i].y), 140) << "a star at tap " << i;
  EXPECT_LT(redness(shot, 700, 1100), 80) << "the night sky where no one has tapped yet";
  SDL_FreeSurface(shot);

  // By 8 s the first five are out; the one from 6 s still shines where it was tapped.
  Json dump = play.dump();
  const Json* controller = nullptr;
  for (const Json& o : dump["objects"])
    if (o["name"] == "Diandeng") controller = &o;
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(controller->contains("children"));
  const Json& stars = (*controller)["children"];
  ASSERT_EQ(stars.size(), 1u);
  const Json& rect = stars[0]["screenRect"];
  EXPECT_NEAR(rect[0].get<double>(), 700, 1);
  EXPECT_NEAR(rect[1].get<double>(), 1100, 1);
}

}  // namespace
