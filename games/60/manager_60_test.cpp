// Scene 60 played as a child would: taps all over the counter stamp ice
// creams under the finger on every screen, newer over older, with the four
// tap sounds; mashing keeps the counter bounded; a second finger, a press on
// the bar; and the scene run by the app itself.
#include "games/60/manager_60.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/render.h"
#include "engine/ui.h"
#include "games/testing/drag_check.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

// Runs each TEST_P below once per screen listed at the end. Both pointers are borrowed from the
// open scene, so they hold only while it stays loaded.
class IceCreamStamps : public games_testing::GameFixture,
                       public ::testing::WithParamInterface<Screen> {
 protected:
  // A failed ASSERT here keeps the test body from running, so the bodies use game and layer
  // unchecked.
  void SetUp() override {
    game = open<Manager_60>("60", GetParam());
    ASSERT_NE(game, nullptr);
    layer = game->canvas.get();
    ASSERT_NE(layer, nullptr);
  }
  // Points all over the screen, clear of the bar in the top-left corner,
  // as fractions of its width and height from the bottom left.
  std::vector<Vec2> spots() {
    // On 1080 x 1920 the fraction {0.04, 0.03} becomes pixel (43.2, 57.6), close to the
    // bottom-left corner.
    const float w = static_cast<float>(engine().screenWidth());
    const float h = static_cast<float>(engine().screenHeight());
    std::vector<Vec2> out;
    for (Vec2 f : {Vec2{0.5f, 0.5f}, Vec2{0.04f, 0.03f}, Vec2{0.97f, 0.97f}, Vec2{0.96f, 0.05f},
                   Vec2{0.3f, 0.7f}, Vec2{0.8f, 0.25f}})
      out.push_back({f.x * w, f.y * h});
    return out;
  }
  engine::Image* imageOf(Object* stamp) {
    Object* picture = stamp ? stamp->child(0) : nullptr;
    return picture ? picture->getComponent<engine::Image>() : nullptr;
  }
  Manager_60* game = nullptr;
  Object* layer = nullptr;
};

TEST_P(IceCreamStamps, EachTapStampsAnIceCreamUnderTheFinger) {
  // Six taps stay far below kMaxStamps, so nothing fades and the deque, the layer's children and
  // this count must agree after each tap.
  int made = 0;
  for (Vec2 p : spots()) {
    SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
    tap(p);
    ++made;
    EXPECT_EQ(game->stampCount(), made);
    ASSERT_EQ(layer->childCount(), static_cast<size_t>(made));
    Object* stamp = game->t.get();
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp, layer->child(layer->childCount() - 1)) << "the newest lies over the others";
    engine::Image* image = imageOf(stamp);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_NE(std::find(game->sprites.begin(), game->sprites.end(), image->sprite),
              game->sprites.end());
    // Landing animates the stamp's scale and not the picture's size, so this holds before the
    // stamp has landed.
    EXPECT_EQ(image->object()->size(), image->sprite->nativeSize()) << "the picture's own size";
    bool sounded = false;
    for (int k = 1; k <= Manager_60::kHitSounds; ++k)
      sounded |= games_testing::soundPlaying("Audio/Hit/" + std::to_string(k));
    EXPECT_TRUE(sounded);
    // The scale tween takes 0.3 s and overshoots on the way; the rectangle is measured once it has
    // settled.
    runFor(0.4f);  // landed
    const engine::Rect r = engine::screenRectOf(engine(), *image->object());
    EXPECT_NEAR(r.x + r.w / 2, p.x, 1.5);
    EXPECT_NEAR(r.y + r.h / 2, p.y, 1.5);
  }
}

TEST_P(IceCreamStamps, EveryTapSoundAndPictureComesUp) {
  std::map<std::string, int> sounds;
  std::set<const engine::Sprite*> pictures;
  const Vec2 p = spots()[0];
  for (int i = 0; i < 50; ++i) {
    tap(p + Vec2{static_cast<float>(i % 7) * 20, 0});
    // Looks one past each end, 0 to 5, so a clip numbered outside 1 to 4 would add a key and break
    // the count of four below.
    for (int k = 0; k <= Manager_60::kHitSounds + 1; ++k)
      if (games_testing::soundPlaying("Audio/Hit/" + std::to_string(k)))
        ++sounds["Audio/Hit/" + std::to_string(k)];
    // Raw pointers are enough to tell pictures apart, since the controller's own list keeps the
    // sprites alive.
    pictures.insert(imageOf(game->t.get())->sprite.get());
    runFor(0.4f);  // each sound has ended before the next tap
  }
  // Must come before the loop below: operator[] on the map inserts missing keys, so afterwards the
  // size would be at least four whatever had played.
  EXPECT_EQ(sounds.size(), 4u);
  for (int k = 1; k <= 4; ++k) EXPECT_GT(sounds["Audio/Hit/" + std::to_string(k)], 0) << k;
  EXPECT_EQ(pictures.size(), game->sprites.size());
}

TEST_P(IceCreamStamps, MashingKeepsTheCounterBoundedAndTheNewestStamps) {
  const Vec2 p = spots()[0];
  // A hundred taps spread over a patch from 150 pixels left to 150 right of the middle and up to
  // 160 above it, so 40 stamps are pushed out.
  for (int i = 0; i < Manager_60::kMaxStamps + 40; ++i)
    tap(p + Vec2{static_cast<float>(i % 11) * 30 - 150, static_cast<float>(i % 5) * 40});
  // A stamp leaves the deque as soon as its fade starts, so this holds at once, while the layer
  // keeps the fading objects until they are destroyed.
  EXPECT_EQ(game->stampCount(), Manager_60::kMaxStamps);
  Object* newest = game->t.get();
  ASSERT_NE(newest, nullptr);
  runFor(Manager_60::kFadeSeconds + 0.2f);
  EXPECT_EQ(layer->childCount(), static_cast<size_t>(Manager_60::kMaxStamps))
      << "the oldest faded and went";
  EXPECT_EQ(layer->child(layer->childCount() - 1), newest);
  // Names count from 0, so a hundred taps make 0 to 99 and the 60 left are 40 to 99, the oldest as
  // first child.
  EXPECT_EQ(layer->child(0)->name(), "bingqiling40") << "the forty oldest are gone";
  // It goes on stamping.
  tap(spots()[4]);
  // The former newest stamp is still alive, so a different pointer really means a new stamp.
  EXPECT_NE(game->t.get(), newest);
  EXPECT_EQ(game->stampCount(), Manager_60::kMaxStamps);
}

TEST_P(IceCreamStamps, TheBarAndASecondFingerStampNothing) {
  Object* bar = world().find("LevelMenu");
  ASSERT_NE(bar, nullptr);
  engine::Rect home = engine::screenRectOf(engine(), *bar->child(0));
  // A press on the home button that slides off and is let go beside it.
  press({home.x + home.w / 2, home.y + home.h / 2});
  frame();
  // With y growing upwards, this point is a full button width right of the button's right edge and
  // a full height below its bottom edge.
  moveTo({home.x + home.w * 2, home.y - home.h});
  frame();
  release({home.x + home.w * 2, home.y - home.h});
  frame();
  EXPECT_EQ(game->stampCount(), 0);
  EXPECT_EQ(world().findFirst<Manager_60>(), game) << "still in the scene";
  // The rest drives touches by finger number, which the desktop screen does not use.
  if (desktop()) return;
  engine().input().touchDown(0, spots()[0]);
  frame();
  // Counted while the finger is still down: the press stamps, not the release.
  EXPECT_EQ(game->stampCount(), 1);
  engine().input().touchDown(1, spots()[4]);
  frame();
  engine().input().touchUp(1, spots()[4]);
  frame();
  EXPECT_EQ(game->stampCount(), 1) << "one stamp for the first finger only";
  // Finger 0 has been down since its stamp; the cancel ends that touch without a release.
  engine().input().touchCancel(0, spots()[0]);
  frame();
  tap(spots()[5]);
  EXPECT_EQ(game->stampCount(), 2) << "after a cancelled touch the next tap stamps";
}

INSTANTIATE_TEST_SUITE_P(Screens, IceCreamStamps,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Desktop},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Handheld}));

// --- the app itself ------------------------------------------------------------------

TEST(IceCreamStampsApp, StampsWhereTheChildTappedHeadless) {
  games_testing::PlayThrough play;
  // Screen pixels on 1080 x 1920, where a design unit is a pixel.
  const Vec2 taps[] = {{540, 960}, {200, 300}, {900, 1500}, {150, 1700}, {1000, 80}};
  std::string script;
  // Taps fall at 0.5, 0.8, 1.1, 1.4 and 1.7 s, so the last stamp has landed well before the
  // screenshot at 2.8.
  double t = 0.5;
  for (Vec2 p : taps) {
    script += fmt::format("{:.2f} tap {} {}\n", t, p.x, p.y);
    t += 0.3;
  }
  games_testing::Events ev = play.run(
      "60", 3, script,
      {"--device", "handheld", "--seed", "6", "--screenshot", "2.8:" + play.file("stamps.png")});
  // Comparing with an empty list, rather than asking for emptiness, prints the problems themselves
  // on failure.
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  std::vector<std::string> sounds = ev.soundsStarted();
  ASSERT_EQ(sounds.size(), std::size(taps)) << "a sound a stamp";
  for (const std::string& s : sounds) EXPECT_EQ(s.rfind("Audio/Hit/", 0), 0u) << s;
  for (size_t i = 0; i < std::size(taps); ++i) {
    // Stamps are numbered from 0 in tap order, so bingqiling1 must lie at the second tap, (200,
    // 300).
    Vec2 at = play.dumpedPosition("Canvas/stamps/bingqiling" + std::to_string(i));
    EXPECT_NEAR(at.x, taps[i].x, 0.5) << i;
    EXPECT_NEAR(at.y, taps[i].y, 0.5) << i;
  }
  EXPECT_TRUE(std::filesystem::exists(play.file("stamps.png")));
}

}  // namespace
