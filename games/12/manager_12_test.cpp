// Scene 12 as the child plays it: the insects' crossings from both sides,
// the tap's ray that turns the tongue and opens the mouth for 0.1 s, a tap
// that meets nothing, an insect eaten once with its gulp, one that flies off
// with its buzz stopped, insects that cross each other, and the frog and
// the insects' paths on several screens.
#include "games/12/manager_12.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/scene_io.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using framework_testing::Screen;

class FrogTest : public games_testing::GameFixture {
 protected:
  void open(Screen s = {}) {
    controller = GameFixture::open<Manager_12>(
        "12", {.screen = s, .beforeLoad = [this] {
                 audio = AudioManager::Main();
                 audio->Play(engine().resources().audio("Audio/Start/bgm"), AudioMode::always, 0);
               }});
    ASSERT_NE(controller, nullptr);
    opened = world().time().time;
  }
  std::vector<Chongzi_12*> insects() {
    std::vector<Chongzi_12*> out;
    for (auto& c : controller->object()->children())
      if (!c->destroyed())
        if (auto* i = c->getComponent<Chongzi_12>()) out.push_back(i);
    return out;
  }
  // How many sources play `clip` now.
  int playingCount(const std::string& clip) {
    int n = 0;
    for (auto& ref : audio->audios)
      if (auto* s = ref.get(); s && s->isPlaying() && s->clip && s->clip->path() == clip) ++n;
    return n;
  }
  bool playing(const std::string& clip) { return playingCount(clip) > 0; }
  // Sends one insect now and keeps it away from the tongue's first taps.
  Chongzi_12* send() {
    controller->Zhaochongzi();
    Chongzi_12* c = controller->chongzi.get();
    EXPECT_NE(c, nullptr);
    return c;
  }
  // Stops the controller sending insects of its own.
  void holdInsects() { controller->waittime = 1e9f; }
  float tongueTurn() { return controller->shetou->localEuler().z; }

  AudioManager* audio = nullptr;
  Manager_12* controller = nullptr;
  float opened = 0;
};

TEST_F(FrogTest, TheMusicStopsTheMouthIsShutAndTheFirstInsectComesInOneToThreeSeconds) {
  open();
  EXPECT_FALSE(audio->audio->isPlaying());
  EXPECT_FALSE(controller->zui->activeSelf());
  ASSERT_NE(controller->shetou.get(), nullptr);
  EXPECT_EQ(controller->shetou.get(), controller->zui->child(0));
  EXPECT_GE(controller->waittime, opened + 1 - 1.5f / 60);
  EXPECT_LE(controller->waittime, opened + 3);
  const float due = controller->waittime;
  while (insects().empty() && world().time().time < opened + 4) frame();
  const float first = world().time().time - opened;
  EXPECT_GE(first, 1 - 1.f / 60);
  EXPECT_LE(first, 3 + 2.f / 60);
  EXPECT_NEAR(first, due - opened, 1.5f / 60) << "at the time drawn at the start";
}

// From the left an insect flies 1180 units, from the right 1280 (mirrored),
// each in its own 3 to 7 s, at its own height, and then is gone.
TEST_F(FrogTest, InsectsCrossFromEitherSideInTheirOwnTime) {
  open();
  holdInsects();
  int fromLeft = 0, fromRight = 0;
  for (int i = 0; i < 12; ++i) {
    Chongzi_12* c = send();
    ASSERT_NE(c, nullptr);
    engine::Ref<Object> o(c->object());
    EXPECT_TRUE(c->object()->name() == "1" || c->object()->name() == "2");
    EXPECT_GE(c->height, 200);
    EXPECT_LT(c->height, 500);
    EXPECT_GE(c->speed, 3);
    EXPECT_LT(c->speed, 8);
    const bool right = std::fabs(c->object()->localEuler().y - 180) < 1e-3f;
    (right ? fromRight : fromLeft)++;
    const Vec3 start = c->object()->localPosition();
    EXPECT_EQ(start, Vec3(right ? 540.f : -540.f, static_cast<float>(c->height), 0));
    const float t0 = world().time().time;
    const float speed = static_cast<float>(c->speed);
    Vec3 last = start;
    while (o && world().time().time < t0 + 9) {
      last = o->localPosition();
      // Linear: halfway there at half the time.
      if (std::fabs(world().time().time - t0 - speed / 2) < 0.5f / 60) {
        EXPECT_NEAR(last.x, right ? -100 : 50, 5);
      }
      frame();
    }
    EXPECT_FALSE(o) << "gone at the other side";
    EXPECT_NEAR(world().time().time - t0, speed, 2.f / 60);
    EXPECT_NEAR(std::fabs(last.x - start.x), right ? 1280 : 1180, 20);
    EXPECT_EQ(last.y, start.y);
  }
  EXPECT_GT(fromLeft, 0);
  EXPECT_GT(fromRight, 0);
}

// A tap whose ray meets the collider behind the pond opens the mouth for
// 0.1 s and turns the tongue's up axis towards the finger.
TEST_F(FrogTest, ATapOpensTheMouthForATenthAndPointsTheTongueAtTheFinger) {
  open();
  holdInsects();
  const Vec2 taps[] = {{540, 1500}, {100, 1200}, {1000, 1700}, {300, 900}};
  for (Vec2 p : taps) {
    SCOPED_TRACE(testing::PrintToString(p.x) + "," + testing::PrintToString(p.y));
    press(p);
    frame();
    const float at = world().time().time;
    EXPECT_TRUE(controller->zui->activeSelf());
    Vec2 root = engine::worldToScreen(engine(), controller->shetou->worldPosition());
    float want = std::atan2(p.y - root.y, p.x - root.x) * 180 / 3.14159265f - 90;
    EXPECT_NEAR(tongueTurn(), want, 0.5f);
    release(p);
    while (world().time().time < at + 0.1f - 1e-4f) {
      frame();
      EXPECT_TRUE(controller->zui->activeSelf()) << world().time().time - at;
    }
    frames(2);
    EXPECT_FALSE(controller->zui->activeSelf());
    runFor(0.3f);
  }
}

TEST_F(FrogTest, ATapThatMeetsNothingLeavesTheMouthShutAndTheTongueAsItWas) {
  open();
  holdInsects();
  tap({540, 1500});
  runFor(0.3f);
  const float turn = tongueTurn();
  const float zuitime = controller->zuitime;
  world().find("beijing")->setActive(false);
  press({100, 1000});
  frame();
  EXPECT_FALSE(controller->zui->activeSelf());
  EXPECT_EQ(tongueTurn(), turn);
  EXPECT_EQ(controller->zuitime, zuitime);
  release({100, 1000});
  frame();
}

// The tongue eats an insect it touches: one gulp, its buzz stopped, and it
// never flies on or is eaten again, however long the tongue stays on it.
TEST_F(FrogTest, AnEatenInsectGulpsOnceAndNeverEscapes) {
  open();
  holdInsects();
  Chongzi_12* c = send();
  ASSERT_NE(c, nullptr);
  engine::Ref<Object> o(c->object());
  const std::string buzz = "Audio/12/" + o->name();
  runFor(0.5f);
  EXPECT_TRUE(playing(buzz));
  // Gulps counted as they start: a rise in the sources that play one.
  int gulps = 0, before = 0;
  auto step = [&] {
    frame();
    const int now = playingCount(Manager_12::kEatenSound);
    if (now > before) gulps += now - before;
    before = now;
  };
  // Taps on it again and again, as a child does once it has found one.
  for (int i = 0; i < 6; ++i) {
    Vec2 p = o ? engine::screenRectOf(engine(), *o).center() : Vec2{540, 1500};
    press(p);
    step();
    release(p);
    for (int f = 0; f < 4; ++f) step();
  }
  EXPECT_FALSE(o) << "eaten";
  EXPECT_EQ(gulps, 1);
  EXPECT_FALSE(playing(buzz)) << "its buzz stops with it";
  EXPECT_TRUE(insects().empty());
  runFor(8);
  EXPECT_TRUE(insects().empty()) << "no insect comes back from the tongue";
}

// Left alone, an insect flies off the other side and takes its buzz along.
TEST_F(FrogTest, AnInsectThatFliesOffStopsItsBuzz) {
  open();
  holdInsects();
  Chongzi_12* c = send();
  ASSERT_NE(c, nullptr);
  engine::Ref<Object> o(c->object());
  const std::string buzz = "Audio/12/" + o->name();
  frames(2);
  EXPECT_TRUE(playing(buzz));
  runFor(static_cast<float>(c->speed) + 0.1f);
  EXPECT_FALSE(o);
  EXPECT_FALSE(playing(buzz));
  EXPECT_FALSE(playing(Manager_12::kEatenSound));
}

// Two insects that meet in the air fly on: only the tongue eats.
TEST_F(FrogTest, InsectsThatCrossEachOtherFlyOn) {
  open();
  holdInsects();
  std::vector<engine::Ref<Object>> flying;
  for (const char* kind : {"Prefab/11-chichongzi/1chongzi1", "Prefab/11-chichongzi/2chongzi2"}) {
    auto templ = engine().resources().templ(kind);
    ASSERT_NE(templ, nullptr);
    Object* o = engine::instantiate(*templ, controller->object());
    ASSERT_NE(o, nullptr);
    o->setName(flying.empty() ? "1" : "2");
    auto* c = o->getComponent<Chongzi_12>();
    c->Setheight(350);
    c->SetSpeed(4);
    if (flying.empty())
      c->Setleft();
    else
      c->SetRight();
    flying.emplace_back(o);
  }
  runFor(3.5f);
  EXPECT_TRUE(flying[0]);
  EXPECT_TRUE(flying[1]);
  EXPECT_FALSE(playing(Manager_12::kEatenSound));
}

TEST_F(FrogTest, ATapOnTheInGameBarOpensNoMouth) {
  open();
  Object* home = world().find("LevelMenu")->findChild("home");
  ASSERT_NE(home, nullptr);
  press(engine::screenRectOf(engine(), *home).center());
  frame();
  EXPECT_FALSE(controller->zui->activeSelf());
}

// The frog is whole on each screen and clear of the bar, every insect's
// path crosses the screen, and the tongue reaches the top corners.
TEST_F(FrogTest, TheFrogAndTheInsectsFitEachPortraitScreen) {
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    open(s);
    holdInsects();
    games_testing::expectRectsOnScreenBesideTheBar(
        engine(), games_testing::partsOf(engine(), {world().find("Canvas/frog")}));
    for (int h : {200, 499}) {
      Chongzi_12* c = send();
      c->Setheight(h);
      c->SetSpeed(4);
      c->Setleft();
      runFor(2);
      engine::Rect r = engine::screenRectOf(engine(), *c->object());
      games_testing::expectRectsOnScreen(engine(), {{"insect at " + std::to_string(h), r}});
      const float k = engine::canvasOf(*c->object())->scaleFactor();
      EXPECT_GE(r.w / k, 180);
      c->object()->destroy();
      frame();
    }
    // The tongue reaches the farthest corner a tap can ask for.
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    Vec2 root = engine::worldToScreen(engine(), controller->shetou->worldPosition());
    const float k = engine::canvasOf(*controller->shetou)->scaleFactor();
    float reach = controller->shetou->rectLayout()->sizeDelta.y * k;
    EXPECT_GE(reach, std::hypot(std::max(root.x, w - root.x), h - root.y));
  }
}

}  // namespace
