// The in-game bars in a small game scene: presses on the bar never reach the
// game's receivers (with the bar as its own canvas or inside the game's),
// presses next to it do; home opens the menu or the title; the random
// button stops every sound and may restart the running game.
#include "navigation/level_menu.h"

#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/render.h"
#include "engine/scene_io.h"
#include "framework/audio_manager.h"
#include "framework/take_event.h"
#include "navigation/testing/nav_fixture.h"

namespace {

using engine::Object;
using engine::Vec2;
using nav_testing::NavFixture;

// A game that only remembers what the child pressed.
class BarProbe : public TakeEvent {
  ENGINE_COMPONENT(BarProbe, TakeEvent)
 public:
  std::vector<std::string> pressed;
  void SetClick(Object* click) override { pressed.push_back(click->name()); }
  void SetClickOver(Object*) override {}
  void MoveEnd(Object*) override {}
  void FatherUpdate() override {}
};
ENGINE_REGISTER_COMPONENT(BarProbe)

// A full-screen receiver "bg" under the bar and a receiver "near" just
// below the bar's buttons; BAR is where the bar goes.
std::string gameScene(const std::string& bar, bool insideCanvas) {
  std::string entry = R"({"template": ")" + bar + R"(", "name": "Bar"})";
  return R"({"objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Game", "components": [{"type": "BarProbe"}]},
    {"name": "Canvas", "rect": {"sizeDelta": [1080, 1920]},
     "components": [{"type": "Canvas", "planeDistance": 100},
                    {"type": "CanvasScaler", "referenceResolution": [1080, 1920]},
                    {"type": "GraphicRaycaster"}],
     "children": [
       {"name": "bg", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Image", "sprite": "Sprite/Menu/bg"}, {"type": "GetClick"}]},
       {"name": "near", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1],
                                 "anchoredPosition": [120, -330], "sizeDelta": [200, 200]},
        "components": [{"type": "Image"}, {"type": "GetClick"}]})" +
         (insideCanvas ? ",\n" + entry : "") + "]}" + (insideCanvas ? "" : ",\n" + entry) + "]}";
}

class BarTest : public NavFixture {
 protected:
  // Writes the scene "game" with the bar template at the chosen place.
  void writeGame(const std::string& bar, bool insideCanvas) {
    assets.write("Scenes/game.json", gameScene(bar, insideCanvas));
    insideCanvas_ = insideCanvas;
  }
  Object* bar() { return at(insideCanvas_ ? "Canvas/Bar" : "Bar"); }
  Object* barButton(int i) { return bar()->child(i); }
  BarProbe* probe() { return world().findFirst<BarProbe>(); }
  // A run that went through the title and the menu, so the audio service
  // and the menu's games exist.
  void startFromMenu() {
    start();
    enter("Start");
    enter("MenuGame");
  }
  bool insideCanvas_ = false;
};

// --- presses on the bar -------------------------------------------------------

class BarShieldTest : public BarTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BarShieldTest, PressesOnTheButtonsNeverReachTheGameButPressesBesideThemDo) {
  writeGame("Prefab/LevelMenu", GetParam());
  start();
  enterGame("game");
  ASSERT_NE(gm().levelmenu.get(), nullptr);
  auto* menu = bar()->getComponent<LevelMenu>();
  ASSERT_EQ(gm().levelmenu.get(), menu);

  for (int i : {0, 1}) {
    Vec2 c = centreOf(barButton(i));
    press(c);
    frame();
    EXPECT_TRUE(menu->GetTouch());
    // Let go beside the button, so the press does not become a click.
    release({c.x, c.y - 400});
    frame();
  }
  EXPECT_TRUE(probe()->pressed.empty()) << probe()->pressed.front();

  Vec2 home = centreOf(barButton(0)), random = centreOf(barButton(1));
  tapScreen(centreOf(at("Canvas/near")));
  tapScreen({(home.x + random.x) / 2, home.y});  // the gap between the two buttons
  tapScreen({540, 900});
  EXPECT_EQ(probe()->pressed, (std::vector<std::string>{"near", "bg", "bg"}));
  EXPECT_EQ(engine().scenes().activeName(), "game");
}

INSTANTIATE_TEST_SUITE_P(Bar, BarShieldTest, ::testing::Bool(), [](const auto& info) {
  return info.param ? "InsideTheGameCanvas" : "OwnCanvas";
});

TEST_F(BarTest, TheBarRegistersBeforeAnyStartOfItsScene) {
  writeGame("Prefab/LevelMenu", false);
  start();
  ASSERT_TRUE(engine().scenes().loadNow("game"));
  EXPECT_EQ(gm().levelmenu.get(), bar()->getComponent<LevelMenu>());
}

TEST_F(BarTest, TheButtonsAreBigAndInATopCornerOnEveryScreen) {
  writeGame("Prefab/LevelMenu", false);
  for (auto [w, h] : {std::pair{1080, 1920}, {1080, 2400}, {1440, 1920}, {1536, 2048}}) {
    start({.width = w, .height = h});
    enterGame("game");
    for (int i : {0, 1}) {
      engine::Rect r = engine::screenRectOf(engine(), *barButton(i));
      float unit = std::min(w / 1080.f, h / 1920.f);
      EXPECT_GE(r.w, 150 * unit) << w << "x" << h;
      EXPECT_GE(r.x, 0);
      EXPECT_LE(r.y + r.h, h);
      EXPECT_GT(r.y, h - 320 * unit) << "in the top band";
      EXPECT_LT(r.x + r.w, w / 2.f) << "in the left corner";
    }
  }
}

// Wider than 3:4 the picture stands in the middle between two borders; the
// buttons stay in its top-left corner, also when the window changes shape
// while a game runs, and go back when it returns.
TEST_F(BarTest, OnAWideScreenTheButtonsStayInThePicturesCorner) {
  for (bool insideCanvas : {false, true}) {
    SCOPED_TRACE(insideCanvas ? "inside the game canvas" : "own canvas");
    writeGame("Prefab/LevelMenu", insideCanvas);
    start({.width = 1080, .height = 1920});
    enterGame("game");
    engine::Rect before = engine::screenRectOf(engine(), *barButton(0));
    for (auto [w, h] :
         {std::pair{1920, 1080}, {2400, 1080}, {1600, 1920}, {1440, 1920}, {1080, 1920}}) {
      engine().setScreenSize(w, h);
      frame();
      float pictureWidth = std::min(w * 1.f, h * 0.75f);
      float left = (w - pictureWidth) / 2;
      float unit = std::min(w / 1080.f, h / 1920.f);
      for (int i : {0, 1}) {
        engine::Rect r = engine::screenRectOf(engine(), *barButton(i));
        EXPECT_GE(r.x, left) << w << "x" << h << " button " << i;
        EXPECT_LT(r.x + r.w, left + pictureWidth / 2) << w << "x" << h << " button " << i;
        EXPECT_GT(r.y, h - 320 * unit) << w << "x" << h << " in the top band";
        EXPECT_LE(r.y + r.h, h);
      }
      Vec2 c = centreOf(barButton(0));
      EXPECT_TRUE(c.x > left && c.x < left + 320 * unit) << w << "x" << h;
    }
    engine::Rect after = engine::screenRectOf(engine(), *barButton(0));
    EXPECT_FLOAT_EQ(after.x, before.x) << "back at 9:16, back where it was put";
    EXPECT_FLOAT_EQ(after.y, before.y);
  }
}

// --- home -------------------------------------------------------------------------

TEST_F(BarTest, HomeOpensTheMenuOnThePageShownLast) {
  writeGame("Prefab/LevelMenu", false);
  startFromMenu();
  gm().MenulayPos = {-2160, 0, 0};
  enterGame("game");
  tapScreen(centreOf(barButton(0)));
  // The menu loads in the background: frames go on until it is ready.
  ASSERT_TRUE(engine().scenes().loading());
  while (engine().scenes().loading()) frame();
  ASSERT_EQ(engine().scenes().activeName(), "MenuGame");
  frames(2);
  EXPECT_FLOAT_EQ(at("Canvas/menu/layout")->localPosition().x, -2160);
}

TEST_F(BarTest, StartMenuHomeOpensTheTitleWithoutARatingPrompt) {
  writeGame("Prefab/StartMenu", false);
  start();
  enter("Start");
  enter("MenuGame");  // the first menu of the day marks the prompt due
  ASSERT_EQ(engine().settings().getInt("HaoPing"), -1);
  enterGame("game");
  EXPECT_EQ(gm().levelmenu.get(), nullptr) << "StartMenu does not shield the game";
  tapScreen(centreOf(barButton(0)));
  frames(2);
  EXPECT_EQ(engine().scenes().activeName(), "Start");
  EXPECT_EQ(nav_testing::RatingPromptProbe::shown, 0);
  EXPECT_EQ(engine().settings().getInt("HaoPing"), -1) << "still due for the next launch";
}

// --- the random game ----------------------------------------------------------------

class RandomGameTest : public BarTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RandomGameTest, StopsEverySoundThenMayRestartTheRunningGame) {
  writeGame(GetParam(), false);
  startFromMenu();
  enterGame("game");
  AudioManager* audio = AudioManager::Main();
  ASSERT_NE(audio, nullptr);
  auto& res = engine().resources();
  audio->Play(res.audio("Audio/Fx/cheer"), AudioMode::loop, 0);
  audio->AddPlay(res.audio("Audio/Fx/win"), 0);
  audio->AddPlay(res.audio("Audio/Fx/bell"), 0);
  frame();
  ASSERT_GE(audio->audios.size(), 3u);
  gm().randomlevels = {"game"};
  world().createObject("marker");

  tapScreen(centreOf(barButton(1)));
  for (auto& s : audio->audios) EXPECT_FALSE(s->isPlaying()) << s->object()->path();
  EXPECT_FALSE(audio->loop);
  frames(2);
  EXPECT_EQ(engine().scenes().activeName(), "game");
  EXPECT_EQ(world().find("marker"), nullptr) << "the game was loaded afresh";
  EXPECT_TRUE(probe()->pressed.empty());
}

TEST_P(RandomGameTest, WithNoGameToChooseTheGameGoesOn) {
  writeGame(GetParam(), false);
  start();
  enterGame("game");
  gm().randomlevels = {"", ""};
  world().createObject("marker");
  tapScreen(centreOf(barButton(1)));
  frames(2);
  EXPECT_NE(world().find("marker"), nullptr);
  gm().randomlevels = {"99"};  // a game whose scene is not made yet
  tapScreen(centreOf(barButton(1)));
  frames(2);
  EXPECT_NE(world().find("marker"), nullptr);
  EXPECT_TRUE(logged("no game with a scene"));
}

TEST_P(RandomGameTest, GamesWithoutASceneAreDrawnPast) {
  writeGame(GetParam(), false);
  start();
  enterGame("game");
  gm().randomlevels = {"97", "98", "99", "Start", "96"};
  tapScreen(centreOf(barButton(1)));
  frames(2);
  EXPECT_EQ(engine().scenes().activeName(), "Start");
}

TEST_P(RandomGameTest, BeforeTheMenuHasShownItDrawsFromTheCatalogue) {
  writeGame(GetParam(), false);
  start();
  gm().levels = {"", "97", "Start", ""};  // what the title handed over; the menu never showed
  ASSERT_TRUE(gm().randomlevels.empty());
  enterGame("game");
  tapScreen(centreOf(barButton(1)));
  frames(2);
  EXPECT_EQ(engine().scenes().activeName(), "Start");
}

INSTANTIATE_TEST_SUITE_P(Bar, RandomGameTest,
                         ::testing::Values("Prefab/LevelMenu", "Prefab/StartMenu"),
                         [](const auto& info) {
                           return std::string(info.param).substr(std::string("Prefab/").size());
                         });

}  // namespace
