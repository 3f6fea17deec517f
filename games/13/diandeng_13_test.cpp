// Scene 13 as the child plays it: a star where the finger touched, its
// sound, each star's own 6 s, a tap that meets no collider, the star's
// twinkle, taps on the in-game bar, and the play area on several screens.
#include "games/13/diandeng_13.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/armature.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/render.h"
#include "engine/scene_io.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/testing/scene_fixture.h"
#include "games/testing/play_through.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using framework_testing::SceneFixture;
using framework_testing::Screen;

// Drives the real scene 13 with simulated touches and checks the stars, their sounds and their
// timing against the world's clock. Each test calls open first, which starts the menu music before
// the scene loads and fills in the audio and controller pointers that the other helpers read. Taps
// then go through the fixture, and the results are read back from the controller's fields, its
// live children and the audio pool.
class StarsTest : public games_testing::GameFixture {
 protected:
  // The scene as the menu opens it: the audio service runs the menu music.
  void open(Screen s = {}) {
    controller = GameFixture::open<Diandeng_13>(
        "13", {.screen = s, .beforeLoad = [this] {
                 // The music has to be playing before the controller's start runs, or the test
                 // that it stops would prove nothing.
                 audio = AudioManager::Main();
                 audio->Play(engine().resources().audio("Audio/Start/bgm"), AudioMode::always, 0);
               }});
    ASSERT_NE(controller, nullptr);
  }
  std::vector<Object*> stars() {
    std::vector<Object*> out;
    // A destroyed star may still be listed among the children, so it is left out of the count.
    for (auto& c : controller->object()->children())
      if (!c->destroyed()) out.push_back(c.get());
    return out;
  }
  // The clip of a pool source that started in the last few frames.
  std::string soundJustStarted() {
    // Only a source under 0.05 s into its clip counts, which keeps out the sounds of earlier taps
    // that are still playing. The empty string means that nothing has just started.
    for (auto& ref : audio->audios)
      if (auto* s = ref.get(); s && s->isPlaying() && s->time() < 0.05f) return s->clip->path();
    return "";
  }

  AudioManager* audio = nullptr;
  Diandeng_13* controller = nullptr;
};

TEST_F(StarsTest, TheMenuMusicStopsWhenTheSkyOpens) {
  open();
  EXPECT_FALSE(audio->audio->isPlaying());
}

TEST_F(StarsTest, EachTapLightsAStarWhereTheFingerTouched) {
  open();
  const Vec2 taps[] = {{540, 960}, {100, 300}, {980, 1500}, {700, 50}};
  for (Vec2 p : taps) {
    SCOPED_TRACE(testing::PrintToString(p.x) + "," + testing::PrintToString(p.y));
    tap(p);
    Object* star = controller->g.get();
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->parent(), controller->object());
    Vec3 at = star->worldPosition();
    // The star is moved straight along z, not along the ray, so projecting it back to the tapped
    // pixel also proves that the 10 units cause no sideways shift on the screen.
    Vec2 onScreen = engine::worldToScreen(engine(), at);
    EXPECT_NEAR(onScreen.x, p.x, 0.5f);
    EXPECT_NEAR(onScreen.y, p.y, 0.5f);
    // The collider's near face is at z 95: the star shows 10 nearer, in
    // front of the backdrop canvas at 90.
    EXPECT_NEAR(at.z, 85, 1e-3f);
    EXPECT_EQ(controller->hit.object, world().find("beijing"));
    EXPECT_EQ(star->localScale(), Vec3(2, 2, 2));
    std::string sound = soundJustStarted();
    EXPECT_EQ(sound.rfind("Audio/13/", 0), 0u) << sound;
  }
  EXPECT_EQ(stars().size(), 4u);
}

TEST_F(StarsTest, FiveQuickTapsLeaveFiveStarsEachGoneSixSecondsAfterItsOwnTap) {
  open();
  std::vector<float> tappedAt;
  std::vector<engine::Ref<Object>> made;
  for (int i = 0; i < 5; ++i) {
    press({200.f + 150 * i, 800});
    frame();
    // Press and release are sent in separate frames so that this reads the time of the very frame
    // that made the star, from which its 6 s run.
    tappedAt.push_back(world().time().time);
    made.emplace_back(controller->g.get());
    release({200.f + 150 * i, 800});
    frame();
    runFor(0.25f);
  }
  EXPECT_EQ(stars().size(), 5u);
  const float end = tappedAt.back() + 6.5f;
  while (world().time().time < end) {
    frame();
    float now = world().time().time;
    for (size_t i = 0; i < made.size(); ++i) {
      bool lit = static_cast<bool>(made[i]);
      // The 0.05 s on either side of the 6 s is left unchecked, since a star can only go on a
      // frame boundary. One tapped at 1.00 must be lit before 6.95 and gone after 7.05.
      if (now < tappedAt[i] + 5.95f) {
        EXPECT_TRUE(lit) << "star " << i << " at " << now;
      } else if (now > tappedAt[i] + 6.05f) {
        EXPECT_FALSE(lit) << "star " << i << " at " << now;
      }
    }
  }
  EXPECT_TRUE(stars().empty());
}

TEST_F(StarsTest, ATapThatMeetsNoColliderLightsAStarInTheMiddle) {
  open();
  // With the backdrop's collider switched off the ray meets nothing, which leaves the default hit
  // with its zero point.
  world().find("beijing")->setActive(false);
  tap({900, 1700});
  Object* star = controller->g.get();
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->worldPosition(), Vec3(0, 0, -10));
  EXPECT_EQ(controller->hit.object, nullptr);
}

TEST_F(StarsTest, EverySoundOfTheFiveComesUp) {
  open();
  std::set<std::string> heard;
  // With even draws, one given sound stays out of 40 taps with a chance of 0.8^40, about 1 in
  // 7500.
  for (int i = 0; i < 40; ++i) {
    tap({540, 960});
    heard.insert(soundJustStarted());
    // Lets the sound grow older than the 0.05 s window, so the next look can't report it again.
    runFor(0.2f);
  }
  EXPECT_EQ(heard, (std::set<std::string>{"Audio/13/0", "Audio/13/1", "Audio/13/2", "Audio/13/3",
                                          "Audio/13/4"}));
}

TEST_F(StarsTest, AStarSwellsAndFadesForEver) {
  open();
  tap({540, 960});
  Object* twinkle = controller->g->findPath("suo/xing");
  ASSERT_NE(twinkle, nullptr);
  auto* picture = twinkle->getComponent<engine::SpriteRenderer>();
  ASSERT_NE(picture, nullptr);
  // Linear, back and forth: scale 100 -> 125 in 1.5 s, alpha 1 -> 0 in 1 s.
  struct At {
    float t, scale, alpha;
  };
  // At 2.0 s the scale is 0.5 s into its way back, 125 - 25 / 3 = 116.67, while alpha has finished
  // a full 2 s cycle and is 1 again. At 3.75 s the scale is halfway up its second swell, 112.5,
  // and alpha is 1.75 s into its second cycle, back up to 0.75.
  const At table[] = {{0.5f, 108.33f, 0.5f}, {1.0f, 116.67f, 0.f}, {1.5f, 125.f, 0.5f},
                      {2.0f, 116.67f, 1.f},  {3.0f, 100.f, 0.f},   {3.75f, 112.5f, 0.75f}};
  const float start = world().time().time;
  for (const At& row : table) {
    // Runs up to a moment counted from the start, not from the last row, so frame rounding doesn't
    // add up down the table.
    runFor(start + row.t - world().time().time);
    SCOPED_TRACE(row.t);
    EXPECT_NEAR(twinkle->localScale().x, row.scale, 1.5f);
    EXPECT_NEAR(picture->color.a, row.alpha, 0.05f);
  }
}

TEST_F(StarsTest, ATapOnTheInGameBarLightsNoStar) {
  open();
  Object* home = world().find("LevelMenu")->findChild("home");
  ASSERT_NE(home, nullptr);
  // A press alone is enough to light a star elsewhere, so no release is needed to show that the
  // bar keeps this touch from the sky.
  press(engine::screenRectOf(engine(), *home).center());
  frame();
  EXPECT_TRUE(stars().empty());
  EXPECT_EQ(soundJustStarted(), "");
}

TEST_F(StarsTest, EveryCornerOfEachPortraitScreenMeetsThePlayArea) {
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1440, 1920}, Screen{1536, 2048},
                   Screen{1080, 2400, engine::DeviceType::Handheld}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    open(s);
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // The upper left probe stays 400 pixels below the top, away from the corner where the bar's
    // home button sits; the other three are 2 pixels from their corners.
    for (Vec2 p : {Vec2{2, 2}, Vec2{w - 2, 2}, Vec2{2, h - 400}, Vec2{w - 2, h - 2}}) {
      tap(p);
      EXPECT_EQ(controller->hit.object, world().find("beijing")) << p.x << "," << p.y;
    }
    // The moon and the owl are whole on the screen.
    for (const char* name : {"moon", "maotouying"}) {
      Object* o = world().find("Canvas")->findChild(name);
      auto* a = o->getComponent<engine::Armature>();
      ASSERT_TRUE(a && a->sprite);
      Vec2 foot = engine::worldToScreen(engine(), o->worldPosition());
      // The sprite's native size is in canvas units; the canvas scale turns it into screen pixels,
      // so it can be compared with the projected foot.
      float k = engine::canvasOf(*o)->scaleFactor();
      Vec2 size = a->sprite->nativeSize() * k;
      // The object's position is the middle of the figure's foot: half the width lies on either
      // side and the full height above.
      EXPECT_GE(foot.x - size.x / 2, 0) << name;
      EXPECT_LE(foot.x + size.x / 2, w) << name;
      EXPECT_GE(foot.y, 0) << name;
      EXPECT_LE(foot.y + size.y, h) << name;
    }
  }
}

}  // namespace
