// Scene 53 played as a child would: moles that come out on their own, a hit
// while one is out, a tap too late or on a mole that is down, the swing on
// every touch, mashing, and the scene run by the app.
#include "games/53/manager_53.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/testing/temp_dir.h"
#include "framework/audio_manager.h"
#include "framework/testing/scene_fixture.h"
#include "games/testing/drag_check.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

// Plays scene 53 through the same touches a player makes and checks the result in two ways. The
// fixture opens the scene on each of three screens, with an events log already running, and
// gathers the nine holes. The tests then step frames and tap, read the state of a hole directly,
// and at the end count the sounds in the log. Reading the log closes it, so that comes after the
// last touch of a test. The final test does without the fixture and feeds a written script of taps
// to the whole app.
class WhackAMole : public games_testing::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    // The log is opened before the scene loads, so that events from the very first frames are in
    // it too.
    game = open<Manager_53>("53", {.screen = GetParam(), .beforeLoad = [this] {
                                     ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                                   }});
    ASSERT_NE(game, nullptr);
    // Looks at direct children only, and their order gives the indices the tests use, such as
    // holes[4].
    for (const auto& c : game->object()->children())
      if (auto* h = c->getComponent<Dishu_53>()) holes.push_back(h);
    // Fatal, because the tests index into this list and would read past its end if a hole were
    // absent.
    ASSERT_EQ(holes.size(), 9u);
  }
  Vec2 centre(Object* o) {
    engine::Rect r = engine::screenRectOf(engine(), *o);
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  // Runs until the hole's mole is out; false when it stays down for 11 s.
  bool waitForMole(Dishu_53* h) {
    // Looks before it steps, so a mole that is already out costs no frame. The limit is a little
    // above the longest wait between two outings, which is 10 s.
    for (float t = 0; t < 11; t += kFrame) {
      if (h->canclick) return true;
      frame();
    }
    return false;
  }
  // The events so far; the file closes, so read them once, at the end.
  games_testing::Events events() {
    engine().events().close();
    return games_testing::Events::read(dir.path() / "ev.jsonl");
  }
  static int bonks(const games_testing::Events& ev) {
    // Either of the two sounds stands for a hit, so a hit is counted by their sum.
    return static_cast<int>(ev.sound("Audio/53/1").size() + ev.sound("Audio/53/2").size());
  }
  static int swings(const games_testing::Events& ev) {
    return static_cast<int>(ev.sound(Manager_53::kSwingSound).size());
  }
  static bool bonking() {
    return games_testing::soundPlaying("Audio/53/1") || games_testing::soundPlaying("Audio/53/2");
  }

  // A new fixture is built for every test, so each one writes its log into a directory of its own.
  engine::testing::TempDir dir;
  Manager_53* game = nullptr;
  std::vector<Dishu_53*> holes;
};

TEST_P(WhackAMole, MolesWaitBelowTheTurfThenComeOutWithinFiveSeconds) {
  EXPECT_EQ(game->screensetsize, Manager_53::kReferenceScreen);
  for (Dishu_53* h : holes) {
    ASSERT_NE(h->anim.get(), nullptr);
    EXPECT_NEAR(h->uppos.y - h->downpos.y, Dishu_53::kDown, 1e-3f);
    EXPECT_NEAR(h->anim->object()->localPosition().y, h->downpos.y, 1e-3f) << h->object()->path();
    EXPECT_FALSE(h->canclick);
    // waittime is a point in game time, not a countdown, so comparing it with the first wait works
    // only while the clock is still close to zero. The 0.1 s allows for that.
    EXPECT_GE(h->waittime, Dishu_53::kFirstWait[0] - 0.1f);
    EXPECT_LE(h->waittime, Dishu_53::kFirstWait[1] + 0.1f);
  }
  // Slightly more than five seconds, so that a mole with the longest first wait has come out as
  // well.
  runFor(5.05f);
  for (Dishu_53* h : holes) {
    EXPECT_EQ(h->anim->lastClipName(), "chu") << h->object()->path() << " came out";
    EXPECT_NEAR(h->anim->object()->localPosition().y, h->uppos.y, 1e-3f);
    // The next outing is counted from the moment the mole came out, which may be some 2 s ago.
    // With the clock at 5.05 the bound is 5.95, so a mole that came out at 3 and is due again at 6
    // passes.
    EXPECT_GE(h->waittime, world().time().time + 3 - 2.1f) << "the next time is 3 to 10 s on";
  }
}

TEST_P(WhackAMole, AMoleOutIsHitOnceWithSwingAndBonk) {
  Dishu_53* h = holes[4];
  ASSERT_TRUE(waitForMole(h));
  // The tap aims at the hole, not at the animated mole inside it.
  tap(centre(h->object()));
  EXPECT_FALSE(h->canclick);
  EXPECT_EQ(h->anim->lastClipName(), "da");
  EXPECT_TRUE(bonking());
  EXPECT_TRUE(games_testing::soundPlaying(Manager_53::kSwingSound)) << "a hit swings as well";
  // Mashing the hit mole: only swings.
  for (int i = 0; i < 5; ++i) tap(centre(h->object()));
  games_testing::Events ev = events();
  EXPECT_EQ(bonks(ev), 1);
  // One swing for the hit and five for the mashing; the hit cleared canclick, so those five add no
  // bonk.
  EXPECT_EQ(swings(ev), 6);
}

TEST_P(WhackAMole, AMoleTappedAfterItsTwoSecondsOnlySwings) {
  Dishu_53* h = holes[0];
  ASSERT_TRUE(waitForMole(h));
  // Stops 0.1 s short of the limit; the next step of 0.15 s ends 0.05 s beyond it, so the two
  // checks stand on either side of the moment the mole can no longer be hit.
  runFor(Dishu_53::kHittable - 0.1f);
  EXPECT_TRUE(h->canclick) << "still out just before its time is up";
  runFor(0.15f);
  EXPECT_FALSE(h->canclick);
  tap(centre(h->object()));
  EXPECT_NE(h->anim->lastClipName(), "da");
  games_testing::Events ev = events();
  EXPECT_EQ(bonks(ev), 0);
  EXPECT_EQ(swings(ev), 1);
}

TEST_P(WhackAMole, TapsOnMolesThatAreDownAndBesideTheHolesOnlySwing) {
  // At the start every mole is below the turf.
  for (Dishu_53* h : holes) tap(centre(h->object()));
  // Three points between and around the holes, given in the scene's own units and turned into
  // pixels.
  for (Vec2 p : {Vec2{0, -850}, Vec2{-470, 700}, Vec2{300, 180}}) tap(pixelOf(p));
  games_testing::Events ev = events();
  EXPECT_EQ(bonks(ev), 0);
  // Nine taps on holes and three beside them. No bonk is expected only because all twelve are over
  // before the first mole comes out.
  EXPECT_EQ(swings(ev), 12);
}

TEST_P(WhackAMole, TwoFingersSwingOnceAndHitNothingTwice) {
  if (desktop()) GTEST_SKIP() << "a mouse has one pointer";
  Dishu_53* h = holes[7];
  ASSERT_TRUE(waitForMole(h));
  // Both touches go in before a frame runs, so the scene meets them together and must answer with
  // a single swing.
  engine().input().touchDown(0, centre(h->object()));
  engine().input().touchDown(1, centre(holes[1]->object()));
  frame();
  engine().input().touchUp(0, centre(h->object()));
  engine().input().touchUp(1, centre(holes[1]->object()));
  frame();
  EXPECT_FALSE(h->canclick);
  games_testing::Events ev = events();
  EXPECT_EQ(bonks(ev), 1);
  EXPECT_EQ(swings(ev), 1);
}

TEST_P(WhackAMole, MolesComeBackEveryThreeToTenSeconds) {
  Dishu_53* h = holes[2];
  std::vector<float> outs;
  bool was = false;
  // Forty seconds hold at least four outings even with the longest waits: 5, 15, 25 and 35.
  for (float t = 0; t < 40; t += kFrame) {
    // Notes only the change from down to out; without `was`, each frame of one outing would count
    // as a new one.
    if (h->canclick && !was) outs.push_back(world().time().time);
    was = h->canclick;
    frame();
  }
  ASSERT_GE(outs.size(), 4u);
  for (size_t i = 1; i < outs.size(); ++i) {
    // An outing is noticed on a whole frame, so a gap may read slightly short or long; 0.05 s
    // covers that.
    EXPECT_GE(outs[i] - outs[i - 1], Dishu_53::kNextWait[0] - 0.05f);
    EXPECT_LE(outs[i] - outs[i - 1], Dishu_53::kNextWait[1] + 0.05f);
  }
}

TEST_P(WhackAMole, HolesAreBigAndClearOfTheBar) {
  std::vector<Object*> objects;
  for (Dishu_53* h : holes) objects.push_back(h->object());
  games_testing::expectOnScreenBesideTheBar(engine(), objects);
  const float k = pixelsPerReferenceUnit();
  // The least width is 200 reference units, scaled by k, so it means the same share of the layout
  // on every screen.
  for (Object* o : objects) EXPECT_GE(engine::screenRectOf(engine(), *o).w, 200 * k) << o->path();
}

TEST_P(WhackAMole, TheMeadowCoversTheWholeScreen) {
  Object* bg = world().find("Canvas/bg");
  ASSERT_NE(bg, nullptr);
  const engine::Rect r = engine::screenRectOf(engine(), *bg);
  // The picture may reach past the edges but must not stop short of one, or a bare strip would
  // show.
  EXPECT_LE(r.x, 0);
  EXPECT_LE(r.y, 0);
  EXPECT_GE(r.x + r.w, static_cast<float>(engine().screenWidth()));
  EXPECT_GE(r.y + r.h, static_cast<float>(engine().screenHeight()));
}

// The desktop entry has a mouse, so the two-finger test skips itself there.
INSTANTIATE_TEST_SUITE_P(Screens, WhackAMole,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Desktop},
                                           Screen{1536, 2048, DeviceType::Handheld}));

// --- the app itself ------------------------------------------------------------------

TEST(WhackAMoleApp, SwingsAtEveryTapAndHitsMolesHeadless) {
  // Taps go round the nine holes, five a second, for twenty seconds: every
  // mole that comes out is out for two seconds, so some are hit.
  const float xs[] = {-420, 0, 420};
  const float ys[] = {410, -90, -590};
  // Turns the offsets above from a layout 1300 wide into pixels of a screen 1080 wide. The first
  // tap is at 540 - 420 * k = 191 and 960 + 410 * k = 1301.
  const float k = 1080.f / 1300.f;
  std::string script;
  int taps = 0;
  // Counts the taps as it writes them, so the swing check does not depend on how the float steps
  // round.
  for (float t = 0.5f; t < 20; t += 0.2f, ++taps) {
    // Column is i % 3 and row is i / 3: tap 13 gives i = 4, the middle hole. Each hole is tapped
    // again after 9 * 0.2 = 1.8 s, which is less than the two seconds a mole stays hittable.
    int i = taps % 9;
    script +=
        fmt::format("{:.2f} tap {:.0f} {:.0f}\n", t, 540 + xs[i % 3] * k, 960 + ys[i / 3] * k);
  }
  games_testing::PlayThrough play;
  games_testing::Events ev =
      play.run("53", 21, script, {"--seed", "5", "--screenshot", "3:" + play.file("shot.png")});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  EXPECT_EQ(static_cast<int>(ev.sound(Manager_53::kSwingSound).size()), taps);
  const size_t hits = ev.sound("Audio/53/1").size() + ev.sound("Audio/53/2").size();
  EXPECT_GE(hits, 3u);
  // The sound of a mole coming out is the measure, so the bound holds whatever number of outings
  // the seed brings.
  EXPECT_LE(hits, ev.sound(Dishu_53::kUpSound).size()) << "one hit at most each time a mole is out";
}

}  // namespace
