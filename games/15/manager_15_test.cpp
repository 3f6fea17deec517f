// Scene 15 as the child plays it: the clock's whole run with no tap at all
// (its hands, the alarm, the burst, the gears' return and the restart),
// gears tapped once and again, gears that come back whether tapped or not,
// taps on the clock, beside the gears and on the bar, and the clock on
// several screens.
#include "games/15/manager_15.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Drives the gear clock through simulated frames and touches and checks it by scene state and by
// the sounds and scene loads written to an events file. The fixture opens that file and starts the
// menu music before the scene loads, so the log also shows the scene stopping that music. Times in
// the tests count from `started`, taken once the scene is open. The names below stand in the order
// the gears are expected to register, which the tests use to match list entries and puffs to
// gears.
const char* const kGears[] = {"gear_orange", "gear_blue", "gear_green", "gear_purple", "gear_red"};

class GearClock : public games_testing::GameFixture {
 protected:
  void open(Screen s = {}) {
    game = GameFixture::open<Manager_15>(
        "15", {.screen = s, .beforeLoad = [this] {
                 ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                 audio = AudioManager::Main();
                 audio->Play(engine().resources().audio("Audio/Start/bgm"), AudioMode::always, 0);
               }});
    ASSERT_NE(game, nullptr);
    // Read after the load, so it can differ slightly from the time the controller's start saw; the
    // checks against it allow a small tolerance.
    started = now();
  }
  float now() { return world().time().time; }
  // Runs until `seconds` after the scene started.
  void runUntil(float seconds) { runFor(started + seconds - now()); }
  Object* gear(const std::string& name) { return game->object()->findChild(name); }
  Gear_15* gearOf(const std::string& name) { return gear(name)->getComponent<Gear_15>(); }
  // True only with both halves of a change in place: the child switched on and the gear's own
  // picture fully transparent.
  bool changed(const std::string& name) {
    Gear_15* g = gearOf(name);
    return g->object()->child(0)->activeSelf() && g->me->color.a == 0;
  }
  // The live smoke bursts directly under the controller's object, in child order, so the newest
  // comes last. Destroyed ones can still be in the child list and are skipped.
  std::vector<Object*> puffs() {
    std::vector<Object*> out;
    for (auto& c : game->object()->children())
      if (!c->destroyed() && c->name() == "yanwu") out.push_back(c.get());
    return out;
  }
  // Reads the file afresh on each call. A result kept in a variable does not grow, so a test must
  // call this again after running more frames.
  games_testing::Events events() { return games_testing::Events::read(dir.path() / "ev.jsonl"); }
  float spin() { return game->biaozhen->localEuler().z; }

  engine::testing::TempDir dir;
  AudioManager* audio = nullptr;
  Manager_15* game = nullptr;
  float started = 0;
};

TEST_F(GearClock,
       WithNoTapTheAlarmRingsAtTwelveTheGearsComeBackAtFourteenAndItRestartsAtSeventeen) {
  open();
  EXPECT_EQ(events().sound("Audio/Start/bgm", "stop").size(), 1u) << "the menu music stops";
  EXPECT_EQ(events().sound(Manager_15::kTick).size(), 1u) << "the clock ticks";
  EXPECT_NEAR(game->waittime, started + Manager_15::kRunSeconds, 2 * kFrame);
  ASSERT_EQ(game->gears.size(), std::size(kGears)) << "every gear registered";
  for (size_t i = 0; i < std::size(kGears); ++i)
    EXPECT_EQ(game->gears[i]->object()->name(), kGears[i]) << "in the scene's order";
  // Positive angles turn against the clock, and an hour is 30 degrees: 120 is four hours before
  // twelve.
  EXPECT_NEAR(game->shizhen->localEuler().z, 120, 0.5) << "it sets off from eight o'clock";
  // The long hand turns a quarter every 3 s, the short one comes to twelve.
  for (float at : {3.f, 6.f, 9.f}) {
    runUntil(at);
    SCOPED_TRACE(at);
    // At 6 s, for example, the long hand should read -180 and the short one 120 * (1 - 6 / 12) =
    // 60.
    EXPECT_NEAR(spin(), -90 * at / 3, 1);
    EXPECT_NEAR(game->shizhen->localEuler().z, 120 * (1 - at / 12), 1);
  }
  runUntil(11.9f);
  EXPECT_FALSE(game->iswin);
  while (!game->iswin) frame();
  const float alarm = now() - started;
  EXPECT_NEAR(alarm, 12, 2 * kFrame);
  // The angle is not wrapped, so a full turn reads -360 and not 0.
  EXPECT_NEAR(spin(), -360, 1) << "four quarter turns";
  EXPECT_NEAR(game->shizhen->localEuler().z, 0, 0.1);
  const float stoppedAt = spin();
  runFor(0.5f);
  // A hand still spinning would have moved on by 15 degrees in this half second.
  EXPECT_FLOAT_EQ(spin(), stoppedAt) << "it stops where it was at the alarm";

  games_testing::Events ev = events();
  ASSERT_EQ(ev.sound(Manager_15::kTick).size(), 1u);
  ASSERT_EQ(ev.sound(Manager_15::kTick, "stop").size(), 1u) << "the alarm stops the ticking";
  // FatherUpdate stops the tick and plays the alarm in one call, so the two log times agree to the
  // millisecond.
  EXPECT_NEAR(ev.sound(Manager_15::kTick, "stop")[0], ev.sound(Manager_15::kAlarm)[0], 1e-3);
  // Nothing has come back yet; no puff before 14 s.
  runUntil(13.9f);
  EXPECT_EQ(events().sound(Manager_15::kBack).size(), 0u);
  EXPECT_EQ(events().sound("Audio/Lizi/da").size(), 1u) << "the big burst at 13 s";
  runUntil(14.1f);
  ev = events();
  ASSERT_EQ(ev.sound(Manager_15::kBack).size(), std::size(kGears));
  for (double t : ev.sound(Manager_15::kBack))
    EXPECT_NEAR(t - ev.sound(Manager_15::kAlarm)[0], 2, 0.05);
  EXPECT_EQ(puffs().size(), std::size(kGears)) << "every gear, never tapped, gets its puff";
  for (const char* name : kGears) EXPECT_FALSE(changed(name)) << name;
  // The restart at 17 s.
  runUntil(16.9f);
  EXPECT_EQ(events().scenes().size(), 1u);
  runUntil(17.2f);
  EXPECT_EQ(events().scenes(), (std::vector<std::string>{"15", "15"}));
}

TEST_F(GearClock, ATapTurnsAGearIntoItsThingInAPuffAndATapOnAChangedGearPuffsAgain) {
  open(Screen{1080, 1920, DeviceType::Handheld});
  for (const char* name : kGears) {
    SCOPED_TRACE(name);
    Object* g = gear(name);
    EXPECT_FALSE(changed(name));
    EXPECT_FALSE(g->child(0)->activeSelf());
    // Puffs of the gears tapped earlier may still be alive, so the checks count from here and not
    // from zero.
    const size_t before = puffs().size();
    tap(engine::screenRectOf(engine(), *g).center());
    EXPECT_TRUE(changed(name));
    ASSERT_EQ(puffs().size(), before + 1);
    Object* puff = puffs().back();
    EXPECT_EQ(puff->parent(), game->object()) << "under the gear's parent";
    // Change places the puff at the child it reveals, not at the gear's own centre.
    EXPECT_NEAR(puff->worldPosition().x, g->child(0)->worldPosition().x, 0.5);
    EXPECT_NEAR(puff->worldPosition().y, g->child(0)->worldPosition().y, 0.5);
    EXPECT_FLOAT_EQ(puff->localScale().x, Manager_15::kPuffScale);
    // Kept short so that the first puff is still alive when the second is counted.
    runFor(0.1f);
    tap(engine::screenRectOf(engine(), *g).center());
    EXPECT_TRUE(changed(name)) << "still changed";
    EXPECT_EQ(puffs().size(), before + 2) << "another puff";
  }
  // One smoke sound for each puff: five gears tapped twice make ten.
  EXPECT_EQ(events().sound("Audio/Lizi/yan").size(), 2 * std::size(kGears));
}

TEST_F(GearClock, TappedAndUntappedGearsAllTurnBackTwoSecondsAfterTheAlarm) {
  open();
  tap(engine::screenRectOf(engine(), *gear("gear_blue")).center());
  tap(engine::screenRectOf(engine(), *gear("gear_red")).center());
  // A tap half a second before the alarm still counts, and that gear comes back with the others, 2
  // s after the alarm and not after its own tap.
  runUntil(11.5f);
  tap(engine::screenRectOf(engine(), *gear("gear_green")).center());
  EXPECT_TRUE(changed("gear_blue") && changed("gear_red") && changed("gear_green"));
  runUntil(13.95f);
  EXPECT_TRUE(changed("gear_blue")) << "not back before its time";
  // Taken just before the return, so that whatever puffs are left from the taps can be told from
  // the new ones.
  const size_t before = puffs().size();
  runUntil(14.1f);
  for (const char* name : kGears) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(changed(name));
    EXPECT_EQ(gearOf(name)->me->color, engine::Color::white());
  }
  std::vector<Object*> now = puffs();
  ASSERT_EQ(now.size(), before + std::size(kGears));
  // The puffs of the return, in registration order, each at its gear.
  for (size_t i = 0; i < std::size(kGears); ++i) {
    // New children follow the old ones, so entry before + i belongs to the gear that registered at
    // place i.
    Object* puff = now[before + i];
    EXPECT_NEAR(puff->worldPosition().x, gear(kGears[i])->worldPosition().x, 0.5) << kGears[i];
    EXPECT_NEAR(puff->worldPosition().y, gear(kGears[i])->worldPosition().y, 0.5) << kGears[i];
  }
}

TEST_F(GearClock, TapsOnTheClockBesideTheGearsOrOnTheBarChangeNothing) {
  open();
  tap(engine::screenRectOf(engine(), *world().find("Canvas")->findChild("clock")).center());
  engine::Rect g = engine::screenRectOf(engine(), *gear("gear_orange"));
  // Level with the gear's middle but 20 pixels outside its rectangle.
  tap({g.x + g.w / 2, g.y - 20});
  pressTheBarsHome();
  for (const char* name : kGears) EXPECT_FALSE(changed(name)) << name;
  // Changing leaves a puff, so this also catches a gear that changed and turned back.
  EXPECT_TRUE(puffs().empty());
  EXPECT_EQ(engine().scenes().activeName(), "15");
}

TEST_F(GearClock, TheClockAndTheGearsAreWholeLargeAndClearOfTheBarOnEachScreen) {
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    // Loads the scene anew for each size and replaces `game`, so objects found in the previous
    // pass must not be kept.
    open(s);
    std::vector<games_testing::Part> parts;
    for (const char* name : kGears) {
      EXPECT_GE(gear(name)->size().x, 200) << name;
      parts.push_back({name, engine::screenRectOf(engine(), *gear(name))});
    }
    games_testing::expectRectsOnScreenBesideTheBar(engine(), parts);
    // Starting k at i + 1 compares each pair once, ten pairs for five gears, and never a gear with
    // itself.
    for (size_t i = 0; i < parts.size(); ++i)
      for (size_t k = i + 1; k < parts.size(); ++k)
        EXPECT_FALSE(games_testing::overlap(parts[i].rect, parts[k].rect))
            << parts[i].name << " and " << parts[k].name;
    games_testing::expectOnScreenBesideTheBar(engine(),
                                              {world().find("Canvas")->findChild("clock")});
  }
}

}  // namespace
