// Scene 09 as the child plays it: the animals' round of rising, throwing
// and ducking, a hit before the throw that stops it, a double hit that
// plays "zadao" twice but rises once, taps on the wall and the bar, and the
// animals on several screens.
#include "games/09/manager_09.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/armature.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

class SnowballTest : public games_testing::GameFixture {
 protected:
  void open(Screen s = {}) {
    controller = GameFixture::open<Manager_09>("09", {.screen = s});
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->Dongwus.size(), 3u);
    throws = world().find("Canvas/throws");
    ASSERT_NE(throws, nullptr);
  }
  DongWu_09* animal(int i) { return controller->Dongwus[static_cast<size_t>(i)].get(); }
  float y(DongWu_09* a) { return a->object()->anchoredPosition().y; }
  bool up(DongWu_09* a) { return std::fabs(y(a) - a->mypos.y) < 0.5f; }
  bool down(DongWu_09* a) { return std::fabs(y(a) - a->moveto.y) < 0.5f; }
  void runUntil(const std::function<bool()>& done, float most) {
    const float end = world().time().time + most;
    while (!done() && world().time().time < end) {
      frame();
      watch();
    }
  }
  void watchFor(float seconds) {
    runUntil([] { return false; }, seconds);
  }
  // Each frame: snowballs thrown at the viewer, "zadao" plays begun, and
  // hit sounds begun.
  void watch() {
    for (auto& c : throws->children())
      if (!c->destroyed() && c->name() == "xveqiu" && seen.insert(c.get()).second) ++snowballs;
    for (int i = 0; i < 3; ++i) {
      engine::Armature* a = animal(i)->anim.get();
      threw[i] = threw[i] || a->isPlaying("reng1");
      const bool hit = a->isPlaying("zadao");
      if (hit && (!wasHit[i] || a->clipTime() < lastTime[i])) ++zadaos[i];
      wasHit[i] = hit;
      lastTime[i] = a->clipTime();
    }
    int playing = 0;
    for (auto& ref : audio().audios)
      if (auto* s = ref.get(); s && s->isPlaying() && s->clip) {
        const std::string& p = s->clip->path();
        if (p == "Audio/9/3" || p == "Audio/9/4" || p == "Audio/9/5") ++playing;
      }
    if (playing > hitSoundsPlaying) hitSounds += playing - hitSoundsPlaying;
    hitSoundsPlaying = playing;
  }
  void tapAnimal(DongWu_09* a) {
    Vec2 p = engine::screenRectOf(engine(), *a->object()).center();
    press(p);
    frame();
    watch();
    release(p);
    frame();
    watch();
  }

  Manager_09* controller = nullptr;
  Object* throws = nullptr;
  std::set<Object*> seen;
  int snowballs = 0;
  int zadaos[3] = {0, 0, 0};
  bool wasHit[3] = {false, false, false};
  bool threw[3] = {false, false, false};
  float lastTime[3] = {0, 0, 0};
  int hitSounds = 0, hitSoundsPlaying = 0;
};

// Hidden at the start, each animal rises within 2 s, throws 1.5 to 3 s
// later ("reng1", then its snowball, which splats with "Audio/9/2"), ducks
// 1 s after the splash, waits with "hd" and rises again 1 to 5 s later.
TEST_F(SnowballTest, EachAnimalRisesThrowsDucksAndRisesAgain) {
  open();
  DongWu_09* a = animal(1);
  EXPECT_TRUE(down(a));
  EXPECT_EQ(world().find("Canvas")->findChild("Game"), controller->object());
  runUntil([&] { return up(a); }, 2 + a->opentime + 0.1f);
  ASSERT_TRUE(up(a));
  const float upAt = world().time().time;
  runUntil([&] { return a->anim->isPlaying("reng1"); }, 3.1f);
  ASSERT_TRUE(a->anim->isPlaying("reng1"));
  EXPECT_NEAR(world().time().time - upAt, a->waittime, 2.f / 60);
  EXPECT_GE(a->waittime, 1.5f);
  EXPECT_LE(a->waittime, 3);
  runFor(DongWu_09::kThrowLead + 1.f / 60);
  ASSERT_NE(a->xveqiu.get(), nullptr);
  EXPECT_EQ(a->xveqiu->parent(), throws);
  runFor(DongWu_09::kSnowballTime + 2.f / 60);
  EXPECT_FALSE(a->xveqiu);
  ASSERT_NE(a->xvehua.get(), nullptr);
  EXPECT_NEAR(a->xvehua->anchoredPosition().y, a->mypos.y + DongWu_09::kSnowballRise, 0.5f);
  EXPECT_TRUE(up(a));
  runUntil([&] { return down(a); }, DongWu_09::kDuckAfter + a->opentime + 0.2f);
  ASSERT_TRUE(down(a));
  frame();
  EXPECT_TRUE(a->anim->isPlaying("hd"));
  const float downAt = world().time().time;
  runUntil([&] { return !down(a); }, 5.2f);
  EXPECT_GE(world().time().time - downAt, 1 - 2.f / 60);
  EXPECT_FALSE(down(a)) << "rising again";
}

// Hit well before its throw (the child's snowball lands 0.5 s after the
// tap), an animal shows "zadao", says ouch, never throws, and ducks.
TEST_F(SnowballTest, AnAnimalHitBeforeItsThrowNeverThrows) {
  open();
  DongWu_09* a = animal(0);
  runUntil([&] { return up(a); }, 2.6f);
  ASSERT_TRUE(up(a));
  tapAnimal(a);
  ASSERT_NE(controller->rect.get(), nullptr) << "the child's snowball";
  watchFor(Manager_09::kBallTime + 0.05f);
  EXPECT_TRUE(a->behit);
  EXPECT_EQ(zadaos[0], 1);
  threw[0] = false;
  runUntil([&] { return down(a); }, 3);
  EXPECT_TRUE(down(a));
  watchFor(0.5f);
  EXPECT_FALSE(threw[0]) << "no throw after the hit";
  EXPECT_EQ(a->xveqiu.get(), nullptr) << "no snowball of its own";
  EXPECT_EQ(a->xvehua.get(), nullptr);
  EXPECT_GE(hitSounds, 1);
}

// Two taps in quick succession: two hits, two "zadao" and two ouches, but
// the animal ducks and rises once, throwing one snowball when it is up.
TEST_F(SnowballTest, ADoubleHitPlaysZadaoTwiceButTheAnimalRisesOnce) {
  open();
  // Only the penguin: the others stay hidden.
  for (int i : {0, 2}) {
    animal(i)->cancelInvoke();
    animal(i)->object()->setActive(false);
  }
  DongWu_09* a = animal(1);
  runUntil([&] { return up(a); }, 2.6f);
  ASSERT_TRUE(up(a));
  tapAnimal(a);
  watchFor(0.15f);
  tapAnimal(a);
  runUntil([&] { return down(a); }, 3);
  ASSERT_TRUE(down(a));
  watchFor(0.6f);  // the second duck ends too
  EXPECT_EQ(zadaos[1], 2);
  EXPECT_EQ(hitSounds, 2);
  // The next time up: one rise, so one throw.
  runUntil([&] { return up(a); }, 5.5f);
  ASSERT_TRUE(up(a));
  const int before = snowballs;
  runUntil([&] { return down(a); }, 6);
  ASSERT_TRUE(down(a));
  EXPECT_EQ(snowballs - before, 1);
}

// The wall keeps taps off a hidden animal, and the bar's buttons throw
// nothing.
TEST_F(SnowballTest, TapsOnTheWallOrTheBarThrowNothing) {
  open();
  DongWu_09* a = animal(1);
  ASSERT_TRUE(down(a));
  tapAnimal(a);
  EXPECT_EQ(controller->rect.get(), nullptr);
  EXPECT_FALSE(a->behit);
  Object* home = world().find("LevelMenu")->findChild("home");
  ASSERT_NE(home, nullptr);
  press(engine::screenRectOf(engine(), *home).center());
  frame();
  EXPECT_EQ(controller->rect.get(), nullptr);
}

// Up, each animal is whole on the screen, clear of the bar and large
// enough for a small hand; hidden, it is behind the wall.
TEST_F(SnowballTest, TheAnimalsFitEachPortraitScreen) {
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    open(s);
    Object* wall = world().find("Canvas/wall");
    engine::Rect w = engine::screenRectOf(engine(), *wall);
    for (int i = 0; i < 3; ++i) {
      DongWu_09* a = animal(i);
      engine::Rect hidden = engine::screenRectOf(engine(), *a->object());
      EXPECT_LE(hidden.y + hidden.h, w.y + w.h - 0.12f * w.h) << "behind the wall's lowest dip";
    }
    runFor(2.6f);
    std::vector<Object*> animals;
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(up(animal(i)));
      animals.push_back(animal(i)->object());
      const float k = engine::canvasOf(*animal(i)->object())->scaleFactor();
      EXPECT_GE(engine::screenRectOf(engine(), *animal(i)->object()).w / k, 200);
    }
    games_testing::expectRectsOnScreenBesideTheBar(engine(),
                                                   games_testing::partsOf(engine(), animals));
  }
}

}  // namespace
