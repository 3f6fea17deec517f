// The title and the menu played by the real executable, headless: the
// daily cycle across launches that share one data folder, the music going
// on from the title into the menu, and a play-through on the portrait
// screens we ship on with screenshots, the dump and a clean log.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/testing/run_playroom.h"
#include "engine/testing/temp_dir.h"

namespace {

using app_testing::readEvents;
using app_testing::runPlayroom;

using Json = nlohmann::json;
namespace fs = std::filesystem;

const Json* findPath(const Json& objects, const std::string& path) {
  for (const Json& o : objects) {
    if (o.value("path", "") == path) return &o;
    if (o.contains("children"))
      if (const Json* hit = findPath(o["children"], path)) return hit;
  }
  return nullptr;
}

// A screen and where its scenes put things, in pixels from the bottom left.
struct Screen {
  int w, h;
  float k() const { return std::min(w / 1080.f, h / 1920.f); }
  // A point given in reference units from the screen centre.
  std::string at(float x, float y) const {
    return std::to_string(static_cast<int>(std::lround(w / 2.f + x * k()))) + " " +
           std::to_string(static_cast<int>(std::lround(h / 2.f + y * k())));
  }
  std::string size() const { return std::to_string(w) + "x" + std::to_string(h); }
};

class NavigationRun : public ::testing::Test {
 protected:
  engine::testing::TempDir dir;
  fs::path file(const std::string& name) { return dir.path() / name; }
  fs::path data() { return dir.path() / "data"; }
  Json settings() {
    std::ifstream in(data() / "settings.json");
    return Json::parse(in);
  }
  std::vector<int> order() {
    Json s = settings();
    std::vector<int> o;
    for (int k = 0; s.contains("Slot_" + std::to_string(k)); ++k)
      o.push_back(s["Slot_" + std::to_string(k)].get<int>());
    return o;
  }
  static bool isPermutation(std::vector<int> o, int n) {
    std::sort(o.begin(), o.end());
    for (int i = 0; i < n; ++i)
      if (i >= static_cast<int>(o.size()) || o[i] != i) return false;
    return static_cast<int>(o.size()) == n;
  }
  // Title, then the start button at 0.8 s, for `seconds` in all.
  std::vector<Json> launch(const std::string& date, const std::string& seed, float seconds = 2) {
    Screen s{1080, 1920};
    dir.write("start.txt", "0.8 tap " + s.at(0, -620) + "\n");
    std::string out;
    int code =
        runPlayroom({"--headless", "--scene", "Start", "--seconds", std::to_string(seconds),
                     "--input", file("start.txt").string(), "--events", file("ev.jsonl").string(),
                     "--data", data().string(), "--date", date, "--seed", seed},
                    &out);
    EXPECT_EQ(code, 0) << out;
    return readEvents(file("ev.jsonl"));
  }
  static int count(const std::vector<Json>& events, const std::string& type, const std::string& key,
                   const std::string& part) {
    int n = 0;
    for (auto& e : events)
      n += e["type"] == type && e.value(key, "").find(part) != std::string::npos;
    return n;
  }
};

// --- the day across launches --------------------------------------------------

TEST_F(NavigationRun, TheDailyCycleHoldsAcrossLaunchesThatShareTheDataFolder) {
  const bool promptMade =
      fs::exists(fs::path(PLAYROOM_SOURCE_DIR) / "assets/Prefab/FiveStartManager.json");

  auto first = launch("2026-03-01", "1");
  EXPECT_EQ(count(first, "log", "text", "显示求好评1"), 0) << "no prompt on the first run ever";
  Json s = settings();
  EXPECT_EQ(s["Lastday"], "2026-03-01");
  EXPECT_EQ(s["HaoPing"], -1);
  auto day1 = order();
  EXPECT_TRUE(isPermutation(day1, 60));

  auto second = launch("2026-03-01", "2");
  EXPECT_EQ(order(), day1) << "the same day keeps its order";
  if (promptMade) {
    EXPECT_EQ(count(second, "log", "text", "显示求好评1"), 2);
    EXPECT_EQ(settings()["HaoPing"], 1);
  } else {
    EXPECT_EQ(count(second, "log", "text", "it stays due"), 1);
    EXPECT_EQ(settings()["HaoPing"], -1);
  }

  launch("2026-03-02", "3");
  auto day2 = order();
  EXPECT_TRUE(isPermutation(day2, 60));
  EXPECT_NE(day2, day1);
  EXPECT_EQ(settings()["Lastday"], "2026-03-02");
  EXPECT_EQ(settings()["HaoPing"], -1);
}

TEST_F(NavigationRun, TheMusicGoesOnFromTheTitleIntoTheMenu) {
  auto events = launch("2026-03-01", "1", 3);
  double menuAt = -1;
  for (auto& e : events)
    if (e["type"] == "scene" && e["name"] == "MenuGame") menuAt = e["t"].get<double>();
  ASSERT_GT(menuAt, 0.8);
  int starts = 0;
  for (auto& e : events) {
    if (e["type"] != "sound" || e["clip"] != "Audio/Start/bgm") continue;
    if (e["action"] == "start") ++starts;
    if (e["action"] == "stop") {
      EXPECT_GE(e["t"].get<double>(), 2.99) << "stopped before the end";
    }
  }
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(count(events, "sound", "clip", "Audio/Start/start"), 2) << "its start and its end";
}

// --- a play-through on each screen ----------------------------------------------

class NavigationScreens : public NavigationRun, public ::testing::WithParamInterface<Screen> {};

TEST_P(NavigationScreens, TitleToMenuToTheLastPageAndBackWithACleanLog) {
  const Screen s = GetParam();
  // Start; two quick flicks to the last page; a look; back to the title.
  std::string script = "0.8 tap " + s.at(0, -620) + "\n";
  for (float t : {2.0f, 2.6f}) {
    script += std::to_string(t) + " down " + s.at(300, 0) + "\n";
    script += std::to_string(t + 0.05f) + " move " + s.at(0, 0) + "\n";
    script += std::to_string(t + 0.1f) + " up " + s.at(-300, 0) + "\n";
  }
  float k = s.k();
  script += "4.0 tap " + std::to_string(static_cast<int>(115 * k)) + " " +
            std::to_string(static_cast<int>(s.h - 115 * k)) + "\n";
  dir.write("play.txt", script);
  std::string out;
  int code = runPlayroom({"--headless",
                          "--scene",
                          "Start",
                          "--seconds",
                          "5",
                          "--screen",
                          s.size(),
                          "--input",
                          file("play.txt").string(),
                          "--events",
                          file("ev.jsonl").string(),
                          "--screenshot",
                          "0.6:" + file("title.png").string(),
                          "--screenshot",
                          "3.5:" + file("menu.png").string(),
                          "--data",
                          data().string(),
                          "--date",
                          "2026-03-01",
                          "--seed",
                          "5"},
                         &out);
  ASSERT_EQ(code, 0) << out;
  auto events = readEvents(file("ev.jsonl"));
  std::vector<std::string> scenes;
  for (auto& e : events)
    if (e["type"] == "scene") scenes.push_back(e["name"]);
  EXPECT_EQ(scenes, (std::vector<std::string>{"Start", "MenuGame", "Start"}));
  for (auto& e : events)
    if (e["type"] == "log") {
      std::string text = e["text"];
      EXPECT_EQ(text.find("missing resource"), std::string::npos) << text;
      if (text.find("FiveStartManager") == std::string::npos) {
        EXPECT_NE(e["level"], "error") << text;
      }
    }

  // The last page shows, lit: its light is the bright yellow one.
  SDL_Surface* shot = IMG_Load(file("menu.png").string().c_str());
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  EXPECT_EQ(shot->w, s.w);
  EXPECT_EQ(shot->h, s.h);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
  auto pixel = [&](float x, float y) {
    int px = static_cast<int>(s.w / 2.f + x * k), py = static_cast<int>(y * k);
    auto* p = static_cast<uint8_t*>(rgba->pixels) + (rgba->h - 1 - py) * rgba->pitch + px * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  auto lit = pixel(100, 150), unlit = pixel(-100, 150);
  EXPECT_GT(lit[0], 200);
  EXPECT_GT(lit[1], 170);
  EXPECT_LT(lit[2], 120) << "the third light is lit (sun yellow)";
  EXPECT_LT(unlit[0] - unlit[2], 60) << "the first light is grey";
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(shot);
}

INSTANTIATE_TEST_SUITE_P(Navigation, NavigationScreens,
                         ::testing::Values(Screen{1080, 1920}, Screen{1080, 2400},
                                           Screen{1440, 1920}, Screen{1536, 2048}),
                         [](const auto& info) { return info.param.size(); });

TEST_F(NavigationRun, TheMenuDumpShowsTheRememberedPageAfterAGame) {
  // Menu, a flick to page 1, back to the title and into the menu again.
  Screen s{1080, 1920};
  dir.write("again.txt", "0.8 tap " + s.at(0, -620) + "\n" + "2.0 down " + s.at(300, 0) +
                             "\n2.05 move " + s.at(100, 0) + "\n2.1 up " + s.at(0, 0) +
                             "\n3.0 tap 115 1805\n4.0 tap " + s.at(0, -620) + "\n");
  std::string out;
  int code = runPlayroom(
      {"--headless", "--scene", "Start", "--seconds", "5.5", "--input", file("again.txt").string(),
       "--dump", file("dump.json").string(), "--data", data().string(), "--date", "2026-03-01"},
      &out);
  ASSERT_EQ(code, 0) << out;
  std::ifstream in(file("dump.json"));
  Json dump = Json::parse(in);
  ASSERT_EQ(dump["scene"], "MenuGame");
  const Json* layout = findPath(dump["objects"], "Canvas/menu/layout");
  ASSERT_NE(layout, nullptr);
  EXPECT_FLOAT_EQ((*layout)["anchoredPosition"][0].get<float>(), -1080);
}

}  // namespace

namespace {

// The game scenes shipped: the two-digit names in assets/Scenes.
std::vector<std::string> shippedGames() {
  std::vector<std::string> games;
  for (const auto& e : fs::directory_iterator(fs::path(PLAYROOM_SOURCE_DIR) / "assets/Scenes")) {
    std::string name = e.path().stem().string();
    if (e.path().extension() == ".json" && name.size() == 2 && std::isdigit(name[0]) &&
        std::isdigit(name[1]))
      games.push_back(name);
  }
  std::sort(games.begin(), games.end());
  return games;
}

constexpr const char* kBarHome = "120 1800";    // the in-game bar's home button
constexpr const char* kBarRandom = "310 1800";  // and its random one

class LeavingAGame : public NavigationRun, public ::testing::WithParamInterface<std::string> {};

// From every game, the bar's home and random buttons leave no sound of the
// game playing once the next scene is there: every sound started before the
// switch has stopped or ended by the time the new scene's line is written.
TEST_P(LeavingAGame, HomeAndRandomLeaveNoSoundOfTheGameInTheNextScene) {
  const std::string game = GetParam();
  for (const char* button : {kBarHome, kBarRandom}) {
    SCOPED_TRACE(game + (button == kBarHome ? ", home" : ", random"));
    // A few taps in the game to set its sounds going, the last one just
    // before the bar is pressed.
    dir.write(
        "leave.txt",
        std::string("1.0 tap 540 700\n1.6 tap 540 960\n2.2 tap 300 500\n2.3 tap ") + button + "\n");
    fs::remove(file("ev.jsonl"));
    std::string out;
    int code =
        runPlayroom({"--headless", "--scene", game, "--seconds", "3.5", "--seed", "5", "--input",
                     file("leave.txt").string(), "--events", file("ev.jsonl").string(), "--data",
                     data().string(), "--date", "2026-03-01"},
                    &out);
    ASSERT_EQ(code, 0) << out;
    // The clips under way. By clip, not by source: a source's path changes
    // when the service adds a sibling of the same name ("Source[0]").
    std::vector<std::string> playing;
    int scenes = 0;
    for (const Json& e : readEvents(file("ev.jsonl"))) {
      if (e["type"] == "scene" && ++scenes == 2) {
        EXPECT_EQ(playing, std::vector<std::string>{})
            << "still sounding as " << e["name"] << " begins";
        break;
      }
      if (e["type"] != "sound") continue;
      std::string clip = e["clip"];
      if (e["action"] == "start")
        playing.push_back(clip);
      else if (auto it = std::find(playing.begin(), playing.end(), clip); it != playing.end())
        playing.erase(it);
    }
    EXPECT_EQ(scenes, 2) << "the bar led out of the game";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryGame, LeavingAGame, ::testing::ValuesIn(shippedGames()),
                         [](const auto& info) { return "Game" + info.param; });

// The same command, seed and input give the same events file byte for byte,
// background loads (the bar's home button) included: title, menu, a game,
// home to the menu, the game again and the bar's random button.
TEST_F(NavigationRun, AHeadlessRunRepeatsByteForByte) {
  // Where the first playable game sits in today's menu.
  Screen s{1080, 1920};
  dir.write("menu.txt", "0.8 tap " + s.at(0, -620) + "\n");
  std::vector<std::string> args = {"--headless", "--scene", "Start",     "--seed",
                                   "11",         "--date",  "2026-03-01"};
  auto withArgs = [&](std::vector<std::string> more) {
    std::vector<std::string> all = args;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  ASSERT_EQ(runPlayroom(
                withArgs({"--seconds", "2", "--input", file("menu.txt").string(), "--dump",
                          file("menu.json").string(), "--data", (dir.path() / "probe").string()})),
            0);
  std::ifstream in(file("menu.json"));
  Json menu = Json::parse(in);
  std::string gameAt;
  auto games = shippedGames();
  auto find = [&](auto& self, const Json& objects) -> void {
    for (const Json& o : objects) {
      for (const Json& c : o.value("components", Json::array()))
        if (gameAt.empty() && c["type"] == "GameButton" &&
            std::find(games.begin(), games.end(), c.value("scenename", "")) != games.end() &&
            o.value("path", "").find("layout/0/") != std::string::npos) {
          const Json& r = o["screenRect"];
          gameAt = std::to_string(static_cast<int>(r[0].get<float>() + r[2].get<float>() / 2)) +
                   " " +
                   std::to_string(static_cast<int>(r[1].get<float>() + r[3].get<float>() / 2));
        }
      if (o.contains("children")) self(self, o["children"]);
    }
  };
  find(find, menu["objects"]);
  ASSERT_FALSE(gameAt.empty()) << "a game with a scene on the menu's first page";

  dir.write("tour.txt", "0.8 tap " + s.at(0, -620) + "\n2.0 tap " + gameAt + "\n4.0 tap " +
                            kBarHome + "\n5.5 tap " + gameAt + "\n7.0 tap " + kBarRandom + "\n");
  std::string events[2];
  for (int run = 0; run < 2; ++run) {
    fs::path ev = file("tour" + std::to_string(run) + ".jsonl");
    std::string out;
    ASSERT_EQ(runPlayroom(withArgs({"--seconds", "9", "--input", file("tour.txt").string(),
                                    "--events", ev.string(), "--data",
                                    (dir.path() / ("data" + std::to_string(run))).string()}),
                          &out),
              0)
        << out;
    std::ifstream f(ev, std::ios::binary);
    events[run].assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> scenes;
  for (const Json& e : readEvents(file("tour0.jsonl")))
    if (e["type"] == "scene") scenes.push_back(e["name"]);
  EXPECT_EQ(scenes.size(), 6u)
      << "title, menu, a game, home to the menu, the game again, a random one";
  scenes.resize(5);
  EXPECT_EQ(scenes,
            (std::vector<std::string>{"Start", "MenuGame", scenes[2], "MenuGame", scenes[2]}));
  EXPECT_EQ(events[0], events[1]) << "the same run twice";
}

}  // namespace
