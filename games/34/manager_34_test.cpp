// Scene 34 as the child plays it: each animal's call and wiggle, taps on an
// animal that is still acting, its return to idling, splashes under the
// finger that clear themselves only once both their animations have ended,
// taps beside the animals and on the bar, mashing, and the animals on
// several screens.
#include "games/34/manager_34.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature.h"
#include "engine/audio.h"
#include "engine/render.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/testing/scene_fixture.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

// Each name serves twice: as the object's name under the Canvas and as the last part of its call's
// clip name.
const char* const kAnimals[] = {"duck", "frog", "fish"};

// Works on the live scene: animals are found by name, splashes are the children of the
// controller's object, and sounds are counted from an events file in the test's own directory.
class Pond : public games_testing::GameFixture {
 protected:
  void open(Screen s = {}) {
    game = GameFixture::open<Manager_34>(
        "34", {.screen = s, .beforeLoad = [this] {
                 // Opened before the scene loads so that no sound is missed. The music started
                 // next gives the scene's start() something to stop.
                 ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                 audio = AudioManager::Main();
                 audio->Play(engine().resources().audio("Audio/Start/bgm"), AudioMode::always, 0);
               }});
    ASSERT_NE(game, nullptr);
  }
  Object* animal(const std::string& name) {
    Object* o = world().find("Canvas")->findChild(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  Dongwu_34* dongwu(const std::string& name) { return animal(name)->getComponent<Dongwu_34>(); }
  void tapOn(const std::string& name) {
    tap(engine::screenRectOf(engine(), *animal(name)).center());
  }
  // Counts from the opening of the scene, not since the last call, so a second answered tap raises
  // the result from 1 to 2.
  int starts(const std::string& clip) {
    return static_cast<int>(
        games_testing::Events::read(dir.path() / "ev.jsonl").sound(clip).size());
  }
  // Leaves out splashes already marked destroyed. The list holds plain pointers, so a test that
  // lets time pass wraps the one it needs in a Ref.
  std::vector<Object*> splashes() {
    std::vector<Object*> out;
    for (auto& c : game->object()->children())
      if (!c->destroyed()) out.push_back(c.get());
    return out;
  }

  engine::testing::TempDir dir;
  AudioManager* audio = nullptr;
  Manager_34* game = nullptr;
};

TEST_F(Pond, EveryAnimalIdlesReadyAtTheStartAndTheMusicStops) {
  open();
  EXPECT_FALSE(audio->audio->isPlaying());
  for (const char* name : kAnimals) {
    SCOPED_TRACE(name);
    Dongwu_34* d = dongwu(name);
    ASSERT_TRUE(d && d->anim);
    EXPECT_TRUE(d->canclick);
    EXPECT_TRUE(d->anim->isPlaying("hd"));
    // Playing a clip replaces the armature's object, so this checks that the copy hangs under the
    // same animal and not somewhere else in the scene.
    EXPECT_EQ(d->anim->object()->parent(), animal(name)) << "the fresh copy takes the old place";
  }
}

TEST_F(Pond, ATapMakesTheAnimalCallAndWiggleAndTapsWhileItActsAreIgnored) {
  open();
  for (const char* name : kAnimals) {
    SCOPED_TRACE(name);
    Dongwu_34* d = dongwu(name);
    const std::string call = std::string("Audio/34/") + name;
    tapOn(name);
    EXPECT_FALSE(d->canclick);
    ASSERT_TRUE(d->anim);
    EXPECT_TRUE(d->anim->isPlaying("dj"));
    EXPECT_EQ(starts(call), 1);
    // Tapped again and again while it wiggles: no new call, no restart.
    const float into = d->anim->clipTime();
    // Remembered because a restart through AnimPlay would put a fresh copy in its place: the same
    // pointer after two more taps means the clip was left alone. The clip time backs this up,
    // since a restart would set it back towards zero.
    engine::Armature* acting = d->anim.get();
    runFor(0.1f);
    tapOn(name);
    tapOn(name);
    EXPECT_EQ(d->anim.get(), acting) << "the wiggle was not restarted";
    EXPECT_GT(d->anim->clipTime(), into + 0.1f);
    EXPECT_EQ(starts(call), 1);
    EXPECT_TRUE(splashes().empty()) << "a tap on an animal makes no splash";
    // Once the wiggle ends it idles again and answers the next tap.
    while (!d->canclick) {
      frame();
      // A limit on the world's clock, so an animal stuck in its act fails the test and does not
      // hang it.
      ASSERT_LT(world().time().time, 60) << "never ready again";
    }
    EXPECT_TRUE(d->anim->isPlaying("hd"));
    tapOn(name);
    EXPECT_EQ(starts(call), 2);
    while (!d->canclick) frame();
  }
}

TEST_F(Pond, ASplashLandsUnderTheFingerAndGoesOnlyWhenBothItsAnimationsHaveEnded) {
  open(Screen{1080, 1920, DeviceType::Handheld});
  const Vec2 at{540, 1200};
  tap(at);
  ASSERT_EQ(splashes().size(), 1u);
  // The Ref becomes empty when the splash is destroyed, which is how the later checks can ask
  // whether it is still there.
  engine::Ref<Object> splash(splashes()[0]);
  EXPECT_EQ(starts(Manager_34::kSplashSound), 1);
  Vec2 onScreen = engine::worldToScreen(engine(), splash->worldPosition());
  EXPECT_NEAR(onScreen.x, at.x, 1);
  EXPECT_NEAR(onScreen.y, at.y, 1);
  auto* shui = splash->getComponentInChildren<Shuihua_34>();
  ASSERT_NE(shui, nullptr);
  // Shuihua_34 fills in an unset `me` and begins both clips in start(), so a frame has to pass
  // before they can be examined.
  frame();
  ASSERT_TRUE(shui->me && shui->child);
  EXPECT_NE(shui->me.get(), shui->child.get());
  EXPECT_TRUE(shui->me->isPlaying("hd"));
  EXPECT_TRUE(shui->child->isPlaying("hd"));
  // Both lengths are read now, while the armatures still exist, because the waits below are built
  // from them.
  const float meEnds = shui->me->clipDuration("hd");
  const float childEnds = shui->child->clipDuration("hd");
  // With equal lengths the test could not tell waiting for both from waiting for the first alone.
  ASSERT_LT(meEnds, childEnds) << "the two end at different times";
  // Past the first one's end it stays for the second.
  runFor(meEnds + 0.05f);
  ASSERT_TRUE(splash);
  EXPECT_FALSE(shui->me->isPlaying());
  EXPECT_TRUE(shui->child->isPlaying());
  // The two waits add up to the longer clip plus 0.05 s. With clips of 0.8 s and 1.2 s, the first
  // check comes at 0.85 s and this one ends at 1.25 s.
  runFor(childEnds - meEnds);
  EXPECT_FALSE(splash) << "the whole splash is gone";
  frame();
  EXPECT_TRUE(splashes().empty());
}

TEST_F(Pond, ASplashWhoseAnimationsCannotPlayGoesAtOnce) {
  open();
  tap({540, 1200});
  ASSERT_EQ(splashes().size(), 1u);
  engine::Ref<Object> splash(splashes()[0]);
  // Its second animation already gone and its own one stopped short.
  auto* shui = splash->getComponentInChildren<Shuihua_34>();
  // Must come before the armatures are disturbed: if start() ran afterwards, it would play the
  // splash's own animation again and undo the stop.
  frame();
  // Covers both ways an armature can count as finished: this one no longer exists, the other
  // exists but is not playing.
  shui->child->object()->destroy();
  shui->me->stop();
  frames(2);
  EXPECT_FALSE(splash);
}

TEST_F(Pond, MashingTheWaterLeavesOnlyTheLastSecondsSplashes) {
  open(Screen{1080, 1920, DeviceType::Handheld});
  for (int i = 0; i < 200; ++i) {
    // Nine columns and five rows, all on the water, so no tap is taken by an animal and each of
    // the 200 must sound as a splash.
    tap({100.f + static_cast<float>(i % 9) * 100, 1250.f + static_cast<float>(i % 5) * 100});
    frames(4);
    // About 1.2 s of splashes at ten a second.
    ASSERT_LE(splashes().size(), 16u) << "after " << i + 1;
  }
  // Longer than a splash lasts, so even the one from the last tap has ended.
  runFor(1.5f);
  EXPECT_TRUE(splashes().empty());
  EXPECT_EQ(starts(Manager_34::kSplashSound), 200);
}

TEST_F(Pond, TheBarAndTapsBesideAnAnimalLeaveTheAnimalsAlone) {
  open();
  // Just outside the duck's box: a splash, and the duck idles on.
  engine::Rect duck = engine::screenRectOf(engine(), *animal("duck"));
  // Ten pixels right of the box at half its height: near enough to catch a touch area larger than
  // the box.
  tap({duck.x + duck.w + 10, duck.center().y});
  EXPECT_EQ(splashes().size(), 1u);
  EXPECT_TRUE(dongwu("duck")->canclick);
  EXPECT_EQ(starts("Audio/34/duck"), 0);
  pressTheBarsHome();
  // The splash from the tap beside the duck is still there, so one is the count that shows the bar
  // added nothing.
  EXPECT_EQ(splashes().size(), 1u) << "none from the bar";
  EXPECT_TRUE(dongwu("duck")->canclick);
}

TEST_F(Pond, TheAnimalsAreWholeLargeAndClearOfTheBarOnEachScreen) {
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    open(s);
    // Each rectangle is kept with its animal's name so that a failed layout check can say which
    // one is wrong.
    std::vector<games_testing::Part> parts;
    for (const char* name : kAnimals) {
      Object* o = animal(name);
      EXPECT_GE(o->size().x, 200) << name;
      parts.push_back({name, engine::screenRectOf(engine(), *o)});
      // The picture stands in its box.
      Dongwu_34* d = dongwu(name);
      ASSERT_TRUE(d->anim && d->anim->sprite);
      // The armature's origin is taken as the point the picture stands on. It must lie in the
      // lowest fifth of the box: with a box from y = 100 that is 300 high, between 100 and 160.
      Vec2 foot = engine::worldToScreen(engine(), d->anim->object()->worldPosition());
      engine::Rect box = parts.back().rect;
      EXPECT_GE(foot.x, box.x) << name;
      EXPECT_LE(foot.x, box.x + box.w) << name;
      EXPECT_GE(foot.y, box.y) << name;
      EXPECT_LE(foot.y, box.y + box.h * 0.2f) << name;
    }
    games_testing::expectRectsOnScreenBesideTheBar(engine(), parts);
    // Each pair is compared once; three animals make three pairs.
    for (size_t i = 0; i < parts.size(); ++i)
      for (size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(games_testing::overlap(parts[i].rect, parts[j].rect))
            << parts[i].name << " and " << parts[j].name;
  }
}

}  // namespace
