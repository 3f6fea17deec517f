// Scene 41 played as a child would: a firework where each touch lands, on
// every screen, gone two seconds later; quick taps each bang; mashing keeps
// the sky bounded; a ray that meets nothing, the bar, a second finger; and
// the scene run by the app itself.
#include "games/41/manager_41.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/render.h"
#include "engine/world.h"
#include "games/testing/drag_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

// Plays scene 41 on three screens and then through the app. The fixture opens the scene, offers
// points to touch, and finds fireworks by their name among the top-level objects. That count
// differs from the game's own fireworkCount(): fireworks() still includes those shrinking away,
// while the game drops them from its queue at once. The tests use both, together with the bang now
// playing, to check where a firework appears, how long it lasts and how many may burn.
class Fireworks : public games_testing::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    game = open<Manager_41>("41", GetParam());
    ASSERT_NE(game, nullptr);
  }
  // Points all over the screen, clear of the bar in the top-left corner.
  std::vector<Vec2> spots() {
    const float w = static_cast<float>(engine().screenWidth());
    const float h = static_cast<float>(engine().screenHeight());
    std::vector<Vec2> out;
    // Fractions of the screen, so the same places are tried on each size: on 1080 x 1920 the first
    // is 540, 960.
    for (Vec2 f : {Vec2{0.5f, 0.5f}, Vec2{0.03f, 0.03f}, Vec2{0.97f, 0.97f}, Vec2{0.95f, 0.06f},
                   Vec2{0.3f, 0.75f}})
      out.push_back({f.x * w, f.y * h});
    return out;
  }
  // The fireworks in the sky (top-level objects), in the order they came.
  std::vector<Object*> fireworks() {
    std::vector<Object*> out;
    for (const auto& o : world().sceneRoots())
      if (o->name().rfind("yanhua", 0) == 0 && !o->destroyed()) out.push_back(o.get());
    return out;
  }
  // Which bang is playing, or "".
  std::string bang() {
    // Looks one past both ends, at 0 and 4, so that a bang picked out of range would show up
    // instead of passing as silence. With several playing, the lowest number is returned.
    for (int k = 0; k <= Manager_41::kBangs + 1; ++k)
      if (games_testing::soundPlaying("Audio/41/" + std::to_string(k)))
        return "Audio/41/" + std::to_string(k);
    return "";
  }
  Manager_41* game = nullptr;
};

TEST_P(Fireworks, EachTouchSetsOffAFireworkWhereItLandsGoneTwoSecondsLater) {
  for (Vec2 p : spots()) {
    SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
    press(p);
    frame();
    std::vector<Object*> sky = fireworks();
    ASSERT_EQ(sky.size(), 1u);
    const engine::Vec3 at = sky[0]->worldPosition();
    const Vec2 shown = engine::worldToScreen(engine(), at);
    // Projecting the firework back to the screen must give the touched pixel, even though it was
    // moved kLift nearer than the point that was hit.
    EXPECT_NEAR(shown.x, p.x, 1);
    EXPECT_NEAR(shown.y, p.y, 1);
    EXPECT_NEAR(at.z, game->hit.point.z - Manager_41::kLift, 1e-3) << "nearer the viewer";
    EXPECT_NE(bang(), "");
    release(p);
    // Checks both sides of the 2 s life: still there after about 1.9 s, gone after about 2.05 s.
    runFor(Manager_41::kLife - 0.1f);
    EXPECT_EQ(fireworks().size(), 1u) << "still burning";
    runFor(0.15f);
    EXPECT_TRUE(fireworks().empty()) << "gone after two seconds";
  }
}

TEST_P(Fireworks, QuickTapsEachBangAndOverlapAndEveryBangComesUp) {
  std::set<std::string> bangs;
  for (int i = 0; i < 10; ++i) {
    tap(spots()[i % 5]);
    // All ten taps fit within one firework's life and stay under kMaxFireworks, so the count grows
    // by one each time.
    EXPECT_EQ(fireworks().size(), static_cast<size_t>(i + 1));
    bangs.insert(bang());
  }
  EXPECT_EQ(game->fireworkCount(), 10);
  runFor(Manager_41::kLife + 0.1f);
  EXPECT_TRUE(fireworks().empty());
  // With three bangs, the chance that 40 random picks miss a given one is (2/3)^40, about one in
  // ten million.
  for (int i = 0; i < 40; ++i) {
    tap(spots()[0]);
    bangs.insert(bang());
    runFor(0.9f);  // each bang has ended before the next tap
  }
  EXPECT_EQ(bangs, (std::set<std::string>{"Audio/41/1", "Audio/41/2", "Audio/41/3"}));
}

TEST_P(Fireworks, MashingKeepsTheSkyBoundedAndTheNewestBurning) {
  // The small sideways shift, 0 to 54 pixels, keeps the taps from all landing on the same five
  // points.
  for (int i = 0; i < 100; ++i) tap(spots()[i % 5] + Vec2{static_cast<float>(i % 7) * 9, 0});
  EXPECT_EQ(game->fireworkCount(), Manager_41::kMaxFireworks);
  Object* newest = fireworks().back();
  runFor(Manager_41::kShrinkSeconds + 0.05f);
  // The shrinking ones are destroyed after kShrinkSeconds, so now the objects in the sky match the
  // game's queue.
  EXPECT_EQ(fireworks().size(), static_cast<size_t>(Manager_41::kMaxFireworks))
      << "the oldest shrank away";
  EXPECT_EQ(fireworks().back(), newest);
  // Names count up from yanhua0, so 100 taps make 0 to 99 and the last 16 begin at 84.
  EXPECT_EQ(fireworks().front()->name(), "yanhua84");
  runFor(Manager_41::kLife);
  EXPECT_TRUE(fireworks().empty());
  // The queue holds handles, and update() drops the dead ones from its front, so it empties
  // without being told.
  EXPECT_EQ(game->fireworkCount(), 0);
  tap(spots()[0]);
  EXPECT_EQ(fireworks().size(), 1u) << "and the show goes on";
}

TEST_P(Fireworks, ARayThatMeetsNothingOnlyBangs) {
  Object* back = world().find("beijing");
  ASSERT_NE(back, nullptr);
  // Takes away what the touch ray hits, so fire() skips the firework but still reaches the bang.
  back->destroy();
  frame();
  tap(spots()[0]);
  EXPECT_TRUE(fireworks().empty()) << "no firework at some stray place";
  EXPECT_NE(bang(), "") << "the touch is still answered";
}

TEST_P(Fireworks, TheBarAndASecondFingerSetNothingOff) {
  Object* bar = world().find("LevelMenu");
  ASSERT_NE(bar, nullptr);
  engine::Rect random = engine::screenRectOf(engine(), *bar->child(1));
  press({random.x + random.w / 2, random.y + random.h / 2});
  frame();
  // The press began on the bar, so sliding off it into the sky must not count as a new touch.
  moveTo({random.x + random.w * 3, random.y - random.h * 2});
  frame();
  release({random.x + random.w * 3, random.y - random.h * 2});
  frame();
  EXPECT_TRUE(fireworks().empty());
  // What follows needs two touches at once, so the desktop screen ends here.
  if (desktop()) return;
  engine().input().touchDown(0, spots()[0]);
  frame();
  // The first finger is still down, so this one is no new touch for the game and must add no
  // firework.
  engine().input().touchDown(1, spots()[3]);
  frame();
  engine().input().touchUp(1, spots()[3]);
  engine().input().touchUp(0, spots()[0]);
  frame();
  EXPECT_EQ(fireworks().size(), 1u) << "the first finger's only";
}

INSTANTIATE_TEST_SUITE_P(Screens, Fireworks,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Desktop},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Handheld}));

// --- the app itself ------------------------------------------------------------------

TEST(FireworksApp, AShowOfTapsHeadless) {
  games_testing::PlayThrough play;
  const Vec2 taps[] = {{540, 1200}, {200, 500}, {880, 1500}, {300, 1300}, {760, 700}};
  std::string script;
  double t = 0.5;
  for (Vec2 p : taps) {
    script += fmt::format("{:.2f} tap {} {}\n", t, p.x, p.y);
    // The five taps fall at 0.5, 0.65, 0.8, 0.95 and 1.1 s, so the last of their fireworks is gone
    // at about 3.1 s, before the tap at 4 s.
    t += 0.15;
  }
  script += "4.0 tap 540 960\n";
  games_testing::Events ev = play.run(
      "41", 5, script,
      {"--device", "handheld", "--seed", "4", "--screenshot", "0.9:" + play.file("show.png")});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  std::vector<std::string> sounds = ev.soundsStarted();
  // Five quick taps and the late one make six sounds.
  ASSERT_EQ(sounds.size(), std::size(taps) + 1) << "a bang a touch";
  for (const std::string& s : sounds) EXPECT_EQ(s.rfind("Audio/41/", 0), 0u) << s;
  // By the end only the last firework burns, where it was set off.
  nlohmann::json dump = play.dump();
  int burning = 0;
  for (const nlohmann::json& o : dump["objects"])
    if (o.value("name", "").rfind("yanhua", 0) == 0) {
      ++burning;
      // The five earlier taps used yanhua0 to yanhua4. This one was set off at 4 s and would last
      // until 6 s, so it still burns when the run ends at 5 s.
      EXPECT_EQ(o.value("name", ""), "yanhua5");
    }
  EXPECT_EQ(burning, 1);
  EXPECT_TRUE(std::filesystem::exists(play.file("show.png")));
}

}  // namespace
