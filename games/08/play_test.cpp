// Scene 08 played through the executable, headless, as a child would: ten
// taps build the burger (with quick extra taps that are dropped), then the
// big burst and the reload. Reads the events file, screenshots and the dump.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "games/testing/play_through.h"

namespace {

using Json = nlohmann::json;

struct Rgb {
  float r = 0, g = 0, b = 0;
};
// The mean colour of a 20x20 patch around (x, y), origin at the bottom left.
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
  for (int dy = -10; dy < 10; ++dy)
    for (int dx = -10; dx < 10; ++dx, ++n) {
      auto* p = static_cast<uint8_t*>(s->pixels) + (s->h - 1 - (y + dy)) * s->pitch + (x + dx) * 4;
      sum.r += p[0];
      sum.g += p[1];
      sum.b += p[2];
    }
  SDL_FreeSurface(s);
  return {sum.r / n, sum.g / n, sum.b / n};
}

const Json* findComponent(const Json& objects, const std::string& type) {
  for (const Json& o : objects) {
    if (o.contains("components"))
      for (const Json& c : o["components"])
        if (c.value("type", "") == type) return &c;
    if (o.contains("children"))
      if (const Json* hit = findComponent(o["children"], type)) return hit;
  }
  return nullptr;
}

TEST(BurgerPlayThrough, TenTapsBuildTheBurgerAndTheGameStartsOver) {
  games_testing::PlayThrough play;
  // Ten taps 0.7 s apart; after the third, two quick taps that are dropped;
  // after the top bun, two more that do nothing.
  std::string script;
  for (int i = 0; i < 10; ++i) {
    script += std::to_string(0.5 + 0.7 * i) + " tap 540 1100\n";
    if (i == 2) script += "2.2 tap 300 700\n2.4 tap 800 700\n";
  }
  script += "7.5 tap 540 1100\n8.3 tap 540 1100\n";
  auto file = [&](const char* name) { return play.file(name); };
  games_testing::Events ev = play.run("08", 14.5, script,
                                      {"--seed", "8", "--screenshot", "0.3:" + file("empty.png"),
                                       "--screenshot", "7.3:" + file("full.png")});

  std::map<std::string, int> starts;
  for (const std::string& clip : ev.soundsStarted()) ++starts[clip];
  EXPECT_EQ(ev.problems(), std::vector<std::string>{})
      << "no missing picture, sound or bad content";
  EXPECT_EQ(starts["Audio/Lizi/xiao"], 10) << "one sparkle for each piece, none for dropped taps";
  EXPECT_EQ(starts["Audio/8/2"], 1);
  EXPECT_EQ(starts["Audio/Lizi/da"], 1);
  // The top bun came with the tap at 6.8 s; the scene loads again 6 s later.
  std::vector<Json> scenes = ev.ofType("scene");
  ASSERT_EQ(scenes.size(), 2u) << "the scene reloaded once";
  for (const Json& e : scenes) EXPECT_EQ(e["name"], "08");
  EXPECT_NEAR(scenes[1]["t"].get<double>(), 6.8 + 6, 0.05);

  // Where the top bun lands there is only wall before, and bun after (below
  // its seeds, right of the middle).
  Rgb before = patch(file("empty.png"), 690, 960 + 340);
  Rgb after = patch(file("full.png"), 690, 960 + 340);
  EXPECT_GT(before.g, 190) << "the pale wall";
  EXPECT_GT(after.r, 180);
  EXPECT_LT(after.g, 180) << "the golden bun";
  EXPECT_LT(after.b, 110);

  Json dump = play.dump();
  const Json* burger = findComponent(dump["objects"], "DieHanBao");
  ASSERT_NE(burger, nullptr);
  EXPECT_EQ((*burger)["index"], 0) << "a fresh burger after the reload";
  EXPECT_EQ((*burger)["iswin"], false);
}

}  // namespace
