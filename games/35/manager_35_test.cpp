// Scene 35 as the child plays it: jumpers that jump by themselves and land
// with one bump a jump, a tap in mid-jump that starts the jump again and
// moves its bump, a tap on a watcher that calls off its side's bump until
// the next jump, mashing, taps beside the animals and on the bar, and the
// animals on several screens.
#include "games/35/manager_35.h"

#include <gtest/gtest.h>

#include <cmath>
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

// Each side: its jumper and its watcher.
struct Side {
  const char* name;
  bool red;
  const char* jumper;
  const char* watcher;
};
const Side kSides[] = {{"red", true, "rabbit", "hedgehog"}, {"blue", false, "kangaroo", "turtle"}};

class Jumpers : public games_testing::GameFixture {
 protected:
  void open(Screen s = {}) {
    game = GameFixture::open<Manager_35>(
        "35", {.screen = s, .beforeLoad = [this] {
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
  Dongwu_35* dongwu(const std::string& name) { return animal(name)->getComponent<Dongwu_35>(); }
  void tapOn(const std::string& name) {
    tap(engine::screenRectOf(engine(), *animal(name)).center());
  }
  bool& pending(const Side& s) { return s.red ? game->redjump : game->bluejump; }
  float due(const Side& s) { return s.red ? game->redtime : game->bluetime; }
  float now() { return world().time().time; }
  std::vector<double> bumps() {
    return games_testing::Events::read(dir.path() / "ev.jsonl").sound(Dongwu_35::kBumpSound);
  }
  std::vector<Object*> bumpObjects() {
    std::vector<Object*> out;
    for (auto& c : world().find("Canvas")->children())
      if (!c->destroyed() && c->name().rfind("peng_", 0) == 0) out.push_back(c.get());
    return out;
  }
  // A landing `waittime` after a jump set off at `start` (as read from its
  // clip's time, a frame early), within the frame or two it takes to see it.
  void expectLandedOnTime(float landed, float start, float waittime) {
    EXPECT_GE(landed - start, waittime - 1e-4f);
    EXPECT_LE(landed - start, waittime + 2.5f * kFrame);
  }
  // The bumps showing at the side's landing spot.
  std::vector<Object*> bumpsAt(const Side& s) {
    std::vector<Object*> out;
    const Vec2 spot = dongwu(s.jumper)->jumppos->anchoredPosition();
    for (Object* b : bumpObjects())
      if (b->anchoredPosition() == spot) out.push_back(b);
    return out;
  }
  // Frames until the side's pending bump has gone off (or been called off);
  // returns the game time of that frame.
  float untilLanded(const Side& s) {
    while (pending(s)) {
      frame();
      EXPECT_LT(now(), 120) << "never landed";
      if (now() >= 120) break;
    }
    return now();
  }

  engine::testing::TempDir dir;
  AudioManager* audio = nullptr;
  Manager_35* game = nullptr;
};

TEST_F(Jumpers, TheMusicStopsTheJumpersSetOffByThemselvesAndTheWatchersIdle) {
  open();
  EXPECT_FALSE(audio->audio->isPlaying());
  frame();
  for (const Side& s : kSides) {
    SCOPED_TRACE(s.name);
    Dongwu_35* j = dongwu(s.jumper);
    ASSERT_TRUE(j && j->anim);
    EXPECT_TRUE(j->gojump);
    EXPECT_EQ(j->red, s.red);
    EXPECT_TRUE(j->anim->isPlaying("tiao"));
    EXPECT_TRUE(pending(s));
    // Due `waittime` after the jump set off.
    EXPECT_NEAR(due(s), now() - j->anim->clipTime() + j->waittime, 1.5f * kFrame);
    Dongwu_35* w = dongwu(s.watcher);
    ASSERT_TRUE(w && w->anim);
    EXPECT_FALSE(w->gojump);
    EXPECT_EQ(w->red, s.red);
    EXPECT_TRUE(w->anim->isPlaying("hd"));
  }
  EXPECT_TRUE(bumps().empty());
}

TEST_F(Jumpers, EveryJumpLandsWithOneBumpAtTheLandingWhichGoesAfterHalfASecond) {
  open(Screen{1080, 1920, DeviceType::Handheld});
  frame();
  for (const Side& side : kSides) {
    SCOPED_TRACE(side.name);
    Dongwu_35* j = dongwu(side.jumper);
    ASSERT_GT(j->anim->clipDuration("tiao"), j->waittime) << "it lands before the jump ends";
    EXPECT_NEAR(j->waittime, 0.9f, 1e-4) << "the picture is back on the mat then";
  }
  const Side& red = kSides[0];
  Dongwu_35* rabbit = dongwu(red.jumper);
  const size_t heard = bumps().size();
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE("jump " + std::to_string(k));
    ASSERT_TRUE(rabbit->anim->isPlaying("tiao"));
    const float start = now() - rabbit->anim->clipTime();
    EXPECT_TRUE(bumpsAt(red).empty());
    expectLandedOnTime(untilLanded(red), start, rabbit->waittime);
    std::vector<Object*> made = bumpsAt(red);
    ASSERT_EQ(made.size(), 1u) << "one bump at the landing spot";
    engine::Ref<Object> bump(made[0]);
    runFor(Dongwu_35::kBumpLife - kFrame);
    EXPECT_TRUE(bump);
    runFor(2 * kFrame);
    EXPECT_FALSE(bump) << "a bump shows for half a second";
    // The next jump sets off once this one has run out.
    while (!rabbit->anim->isPlaying() || rabbit->anim->clipTime() > 0.5f) frame();
  }
  // Both sides bumped once a jump.
  EXPECT_EQ(bumps().size(), heard + 8);
}

TEST_F(Jumpers, ATapInMidJumpStartsTheJumpAgainAndMovesItsBump) {
  for (const Side& s : kSides) {
    SCOPED_TRACE(s.name);
    open();
    Dongwu_35* j = dongwu(s.jumper);
    runFor(0.4f);
    ASSERT_TRUE(j->anim->isPlaying("tiao"));
    const float oldDue = due(s);
    // Knock the picture off its rest place, as a half-done tween would.
    j->anim->object()->setLocalPosition(j->pos + engine::Vec3{30, 40, 0});
    press(engine::screenRectOf(engine(), *animal(s.jumper)).center());
    frame();
    const float tapped = now();
    EXPECT_LT(j->anim->clipTime(), 2 * kFrame) << "the jump starts over";
    EXPECT_EQ(j->anim->object()->localPosition(), j->pos);
    EXPECT_TRUE(pending(s));
    EXPECT_GT(due(s), oldDue);
    release(engine::screenRectOf(engine(), *animal(s.jumper)).center());
    // Nothing at the old landing time...
    while (now() < oldDue + 0.1f) {
      frame();
      ASSERT_TRUE(bumpsAt(s).empty()) << "at " << now();
    }
    // ...and the bump waittime after the tap.
    expectLandedOnTime(untilLanded(s), tapped - kFrame, j->waittime);
    EXPECT_EQ(bumpsAt(s).size(), 1u);
  }
}

TEST_F(Jumpers, ATapOnAWatcherCallsOffItsSidesBumpUntilTheNextJump) {
  for (const Side& s : kSides) {
    SCOPED_TRACE(s.name);
    open();
    const Side& other = s.red ? kSides[1] : kSides[0];
    Dongwu_35* j = dongwu(s.jumper);
    Dongwu_35* w = dongwu(s.watcher);
    runFor(0.3f);
    ASSERT_TRUE(pending(s));
    tapOn(s.watcher);
    EXPECT_FALSE(pending(s));
    EXPECT_EQ(due(s), 0);
    EXPECT_TRUE(pending(other)) << "the other side is left alone";
    EXPECT_TRUE(w->anim->isPlaying("hd"));
    EXPECT_EQ(w->anim->object()->localPosition(), w->pos);
    EXPECT_EQ(j->anim->lastClipName(), "tiao") << "the jumper jumps on";
    // This jump lands without a bump; the other side bumps as usual.
    const float otherLanded = untilLanded(other);
    EXPECT_FALSE(bumpsAt(other).empty()) << "at " << otherLanded;
    while (j->anim->isPlaying()) {
      frame();
      EXPECT_FALSE(pending(s));
      EXPECT_TRUE(bumpsAt(s).empty());
    }
    // The next jump sets its bump again.
    frame();
    EXPECT_TRUE(pending(s));
    const float start = now() - j->anim->clipTime();
    expectLandedOnTime(untilLanded(s), start, j->waittime);
    EXPECT_EQ(bumpsAt(s).size(), 1u);
    // A watcher answers its tap at once with a tap sound.
    EXPECT_EQ(
        games_testing::Events::read(dir.path() / "ev.jsonl").soundsStarted("Audio/Hit/").size(),
        1u);
  }
}

TEST_F(Jumpers, MashingAJumperHoldsItsBumpOffAndLeavesOneBumpAfterTheLastTap) {
  open(Screen{1080, 1920, DeviceType::Handheld});
  frame();
  const Vec2 at = engine::screenRectOf(engine(), *animal("rabbit")).center();
  Dongwu_35* j = dongwu("rabbit");
  // A finger tapping five times a second: each tap starts the jump again,
  // so the rabbit never lands and its bump stays pending all along.
  for (int i = 0; i < 20; ++i) {
    tap(at);
    for (int f = 0; f < 10; ++f) {
      frame();
      ASSERT_TRUE(game->redjump) << "a red bump went off during the mash";
    }
    ASSERT_LE(bumpObjects().size(), 2u);
  }
  const float last = now() - 11 * kFrame;  // the frame of the last press
  expectLandedOnTime(untilLanded(kSides[0]), last - kFrame, j->waittime);
}

TEST_F(Jumpers, TapsBesideAnAnimalOrOnTheBarChangeNothing) {
  open();
  frame();
  const float redDue = game->redtime, blueDue = game->bluetime;
  engine::Rect turtle = engine::screenRectOf(engine(), *animal("turtle"));
  tap({turtle.x - 10, turtle.center().y});
  engine::Rect rabbit = engine::screenRectOf(engine(), *animal("rabbit"));
  tap({rabbit.center().x, rabbit.y + rabbit.h + 10});
  pressTheBarsHome();
  EXPECT_TRUE(game->redjump && game->bluejump);
  EXPECT_EQ(game->redtime, redDue);
  EXPECT_EQ(game->bluetime, blueDue);
  EXPECT_TRUE(
      games_testing::Events::read(dir.path() / "ev.jsonl").soundsStarted("Audio/Hit/").empty());
}

TEST_F(Jumpers, TheAnimalsAreWholeLargeAndClearOfTheBarOnEachScreenAndJumpsStayOnIt) {
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    open(s);
    std::vector<games_testing::Part> parts;
    for (const Side& side : kSides)
      for (const char* name : {side.jumper, side.watcher}) {
        Object* o = animal(name);
        EXPECT_GE(o->size().x, 200) << name;
        EXPECT_GE(o->size().y, 200) << name;
        parts.push_back({name, engine::screenRectOf(engine(), *o)});
      }
    games_testing::expectRectsOnScreenBesideTheBar(engine(), parts);
    for (size_t i = 0; i < parts.size(); ++i)
      for (size_t k = i + 1; k < parts.size(); ++k)
        EXPECT_FALSE(games_testing::overlap(parts[i].rect, parts[k].rect))
            << parts[i].name << " and " << parts[k].name;
    // At the top of its jump a jumper's box is still on the screen and
    // clear of the bar and of the other animals.
    for (const Side& side : kSides) {
      Dongwu_35* j = dongwu(side.jumper);
      float highest = 0;
      for (float t = 0; t < j->anim->clipDuration("tiao"); t += 0.05f) {
        j->anim->play("tiao", 1);
        j->anim->advance(t);
        highest = std::max(highest, j->anim->bonePose("body")->y);
      }
      EXPECT_GT(highest, 200) << side.jumper << " jumps high enough to see";
      engine::Rect box = engine::screenRectOf(engine(), *animal(side.jumper));
      const float up = highest * box.h / animal(side.jumper)->size().y;  // screen pixels
      engine::Rect top{box.x, box.y + up, box.w, box.h};
      std::vector<games_testing::Part> air{{side.jumper, top}};
      games_testing::expectRectsOnScreenBesideTheBar(engine(), air);
      for (const auto& p : parts)
        if (p.name != side.jumper) {
          EXPECT_FALSE(games_testing::overlap(top, p.rect)) << p.name;
        }
    }
  }
}

}  // namespace
