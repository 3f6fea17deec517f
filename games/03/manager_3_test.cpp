// Scene 03 as the child plays it: the weather after each tap and the depths
// of the rain and the snow around the backdrop, the weather sounds, the
// thunderclap's rhythm, taps on the in-game bar, the layout on several
// portrait screens, and a controller without weather states.
#include "games/03/manager_3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/armature.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/scene_io.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/testing/scene_fixture.h"
#include "games/03/daleiyanchi_3.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::Object;
using engine::Vec2;
using framework_testing::SceneFixture;
using framework_testing::Screen;

const char* kStates[] = {"qing", "yu", "xue", "feng"};

class WeatherTest : public games_testing::GameFixture {
 protected:
  // The scene as the menu opens it: the audio service already runs.
  void open(Screen s = {}) {
    manager = GameFixture::open<Manager_3>("03", s);
    ASSERT_NE(manager, nullptr);
    audio = AudioManager::Main();
  }
  void tap(Vec2 p = {540, 700}) { GameFixture::tap(p); }
  Object* state(const char* name) { return world().find("Canvas")->findChild(name); }
  std::vector<std::string> shownStates() {
    std::vector<std::string> shown;
    for (const char* s : kStates)
      if (state(s)->activeSelf()) shown.push_back(s);
    return shown;
  }
  AudioManager::Clip clip(const std::string& path) { return engine().resources().audio(path); }
  // Whether some source of the pool other than the main one plays `c`.
  bool poolPlays(const AudioManager::Clip& c) {
    for (size_t i = 1; i < audio->audios.size(); ++i)
      if (auto* s = audio->audios[i].get(); s && s->clip == c && s->isPlaying()) return true;
    return false;
  }

  Manager_3* manager = nullptr;
  AudioManager* audio = nullptr;
};

TEST_F(WeatherTest, TheSceneStartsSunnyWithItsSoundAndItsGreeting) {
  open();
  EXPECT_EQ(shownStates(), std::vector<std::string>{"qing"});
  EXPECT_EQ(audio->Audio(), clip("Audio/3/1"));
  EXPECT_TRUE(audio->audio->isPlaying());
  // The greeting plays beside the weather sound instead of being replaced by it.
  frames(10);
  EXPECT_TRUE(poolPlays(clip("Audio/3/1_1")));
  EXPECT_EQ(manager->xve->worldPosition().z, Manager_3::kBack);
  EXPECT_EQ(manager->bao->worldPosition().z, Manager_3::kBack);
}

struct AfterTap {
  int taps;
  const char* shown;
  float xveZ, baoZ;
  const char* greeting;
};

TEST_F(WeatherTest, EachTapShowsTheNextWeatherAndPlacesTheEffectsInDepth) {
  open();
  const engine::Vec3 xveAt = manager->xve->worldPosition(), baoAt = manager->bao->worldPosition();
  const AfterTap table[] = {
      {1, "yu", Manager_3::kBack, Manager_3::kFront, "Audio/3/2_1"},
      {2, "xue", Manager_3::kFront, Manager_3::kBack, "Audio/3/3_1"},
      {3, "feng", Manager_3::kBack, Manager_3::kBack, "Audio/3/4_1"},
      {4, "qing", Manager_3::kBack, Manager_3::kBack, "Audio/3/1_1"},
      {5, "yu", Manager_3::kBack, Manager_3::kFront, "Audio/3/2_1"},
  };
  for (const AfterTap& row : table) {
    SCOPED_TRACE("after tap " + std::to_string(row.taps));
    tap();
    EXPECT_EQ(manager->index, row.taps);
    EXPECT_EQ(shownStates(), std::vector<std::string>{row.shown});
    engine::Vec3 xve = manager->xve->worldPosition(), bao = manager->bao->worldPosition();
    EXPECT_EQ(xve.z, row.xveZ);
    EXPECT_EQ(bao.z, row.baoZ);
    // Only the depth moves: x and y stay where the scene put them.
    EXPECT_EQ(Vec2(xve.x, xve.y), Vec2(xveAt.x, xveAt.y));
    EXPECT_EQ(Vec2(bao.x, bao.y), Vec2(baoAt.x, baoAt.y));
    EXPECT_TRUE(poolPlays(clip(row.greeting)));
    std::string weather = "Audio/3/" + std::to_string(row.taps % 4 + 1);
    EXPECT_EQ(audio->Audio(), clip(weather)) << "the main source plays the new weather";
    frames(40);  // let the greeting end before the next tap
  }
}

TEST_F(WeatherTest, TheBackdropLiesBetweenTheTwoDepthsOnEveryScreen) {
  for (Screen s :
       {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1440, 1920}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    open(s);
    auto* backdrop = world().find("Canvas")->getComponent<engine::Canvas>();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_GT(backdrop->drawDepth(), Manager_3::kFront) << "an effect in front must be seen";
    EXPECT_LT(backdrop->drawDepth(), Manager_3::kBack) << "an effect behind must be hidden";
    // Everything the weather states draw of their own lies in front of it.
    for (auto* a : world().findAll<engine::Armature>(true))
      EXPECT_LT(a->object()->worldPosition().z, backdrop->drawDepth()) << a->object()->path();
    for (auto* p : world().findAll<engine::ParticleSystem>(true)) {
      if (p->object()->isDescendantOf(backdrop->object())) {
        EXPECT_LT(p->object()->worldPosition().z, backdrop->drawDepth()) << p->object()->path();
      }
    }
  }
}

TEST_F(WeatherTest, TheWeatherSoundStartsAgainWhenItEnds) {
  open();
  auto sunny = clip("Audio/3/1");
  ASSERT_GT(sunny->length(), 1.f);
  runFor(sunny->length() - 0.5f);
  EXPECT_GT(audio->audio->time(), sunny->length() - 1.f);
  runFor(1.f);
  EXPECT_EQ(audio->Audio(), sunny);
  EXPECT_TRUE(audio->audio->isPlaying()) << "restarted in the frame after its end";
  EXPECT_LT(audio->audio->time(), 0.6f);
  // The same holds for the weather a tap brings.
  tap();
  auto rainy = clip("Audio/3/2");
  runFor(rainy->length() + 0.25f);
  EXPECT_EQ(audio->Audio(), rainy);
  EXPECT_TRUE(audio->audio->isPlaying());
  EXPECT_LT(audio->audio->time(), 0.4f);
}

TEST_F(WeatherTest, ATapOnTheInGameBarLeavesTheWeather) {
  open();
  Object* home = world().find("LevelMenu")->findChild("home");
  ASSERT_NE(home, nullptr);
  press(engine::screenRectOf(engine(), *home).center());
  frame();
  EXPECT_EQ(manager->index, 0);
  EXPECT_EQ(shownStates(), std::vector<std::string>{"qing"});
  EXPECT_EQ(manager->bao->worldPosition().z, Manager_3::kBack);
  EXPECT_FALSE(poolPlays(clip("Audio/3/2_1")));
}

TEST_F(WeatherTest, TheThunderStrikesRestsAndStrikesAgain) {
  open();
  tap();  // to the rain
  auto* thunder = state("yu")->findChild("dalei")->getComponent<DaleiYanChi_3>();
  ASSERT_NE(thunder, nullptr);
  engine::Armature* a = thunder->me.get();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->isPlaying("hd")) << "shown, it strikes at once";
  float strike = a->clipDuration("hd");
  ASSERT_GT(strike, 0.f);
  runFor(strike + 0.1f);
  EXPECT_FALSE(a->isPlaying());
  runFor(thunder->waittime - 0.3f);
  EXPECT_FALSE(a->isPlaying()) << "still resting";
  runFor(0.4f);
  EXPECT_TRUE(a->isPlaying("hd")) << "struck again after its rest";
  EXPECT_LT(thunder->time, 0.1f);

  // Hidden in the middle of a rest and shown again, it strikes at once.
  runFor(strike + 1.f);
  ASSERT_FALSE(a->isPlaying());
  for (int i = 0; i < 4; ++i) tap();
  EXPECT_EQ(shownStates(), std::vector<std::string>{"yu"});
  EXPECT_TRUE(a->isPlaying("hd"));
}

// Pixels of a picture drawn by an Armature, from the bottom middle of its
// picture (where its object sits) and its canvas's scale.
engine::Rect armatureRect(engine::Engine& e, const engine::Armature& a) {
  Vec2 at = engine::worldToScreen(e, a.object()->worldPosition());
  auto* canvas = engine::canvasOf(*a.object());
  float k = canvas ? canvas->scaleFactor() : 1.f;
  Vec2 size = a.sprite->nativeSize() * k * a.object()->localScale().x;
  return {at.x - size.x / 2, at.y, size.x, size.y};
}

TEST_F(WeatherTest, EveryWeatherFitsEachPortraitScreen) {
  for (Screen s :
       {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1440, 1920}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    open(s);
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    for (const char* name : kStates) {
      SCOPED_TRACE(name);
      Object* st = state(name);
      st->setActive(true);
      frame();
      engine::Rect sky = engine::screenRectOf(engine(), *st->findChild("sky"));
      EXPECT_LE(sky.x, 0);
      EXPECT_LE(sky.y, 0);
      EXPECT_GE(sky.x + sky.w, w);
      EXPECT_GE(sky.y + sky.h, h);
      engine::Rect ground = engine::screenRectOf(engine(), *st->findChild("ground"));
      EXPECT_LE(ground.x, 0);
      EXPECT_GE(ground.x + ground.w, w);
      EXPECT_NEAR(ground.y, 0, 0.5f);
      std::vector<games_testing::Part> pictures;
      for (auto* a : st->getComponentsInChildren<engine::Armature>())
        if (a->sprite)  // the thunder's file is laid out around its cloud
          pictures.push_back({a->object()->path(), armatureRect(engine(), *a)});
      games_testing::expectRectsOnScreenBesideTheBar(engine(), pictures);
      st->setActive(false);
    }
  }
}

// A scene of its own, without the app's assets.
class WeatherContentTest : public SceneFixture {
 protected:
  engine::testing::TempDir assets;
};

TEST_F(WeatherContentTest, WithoutWeatherStatesItLogsOnceAndIgnoresTaps) {
  assets.write("Scenes/empty.json",
               R"({"objects": [{"name": "Manager", "components": [{"type": "Manager_3"}]}]})");
  makeEngine({}, assets.path());
  std::vector<std::string> lines;
  engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view text) {
    if (text.find("Manager_3") != std::string_view::npos) lines.emplace_back(text);
  });
  ASSERT_TRUE(engine().scenes().loadNow("empty"));
  frame();
  for (int i = 0; i < 2; ++i) {
    press({540, 960});
    frame();
    release({540, 960});
    frame();
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("yuns"), std::string::npos) << lines[0];
  EXPECT_EQ(world().findFirst<Manager_3>()->index, 0);
}

}  // namespace
