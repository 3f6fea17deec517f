// Scene 48 played as a child would: a kernel popped into a piece flung up
// and spinning, a kernel tapped twice, the faces, pieces that last 4 s, the
// thirty-first kernel with its double burst, clumsy hands, and the scene run
// by the app.
#include "games/48/manager_48.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/physics2d.h"
#include "engine/render.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/get_hand.h"
#include "framework/testing/scene_fixture.h"
#include "games/testing/clumsy_hands.h"
#include "games/testing/drag_check.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

// Plays the scene by taps at screen positions and checks the kernels, faces, pieces and recorded
// sounds that follow. The fixture's begin opens the scene on the screen given as parameter and
// gathers the kernels from the controller's children; the tests then tap, let time pass with frame
// or runFor, and read the controller's state. The sounds come from an events file that events()
// closes before reading, so a test asks for it after its last action. The app test at the end uses
// no fixture: it writes a script of timed taps and judges the run by its events alone.
class Popcorn : public games_testing::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  // An ASSERT inside begin only leaves begin; the wrapper carries the failure on, so that SetUp
  // stops too.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(begin()); }
  // Opens the scene afresh, with a new events file.
  void begin() {
    // A test may call begin again, and the pointers from the scene before must not stay in the
    // list.
    kernels.clear();
    // The file is opened before the scene loads, so that events from the loading itself are
    // recorded as well.
    game = open<Manager_48>("48", {.screen = GetParam(), .beforeLoad = [this] {
                                     ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                                   }});
    ASSERT_NE(game, nullptr);
    for (const auto& c : game->object()->children())
      if (c->getComponent<GetClick>()) kernels.push_back(c.get());
    // The win needs as many pops as max says; with fewer kernels in the scene the count could
    // never get there.
    ASSERT_EQ(static_cast<int>(kernels.size()), game->max);
    ASSERT_EQ(game->face.size(), 3u);
  }
  Vec2 middle(Object* o) { return games_testing::middleOf(engine(), *o); }
  // The one face shown, or -1 when none or several show.
  int faceShown() const {
    int shown = -1;
    for (int i = 0; i < 3; ++i)
      if (game->face[static_cast<size_t>(i)]->activeSelf()) {
        if (shown != -1) return -1;
        shown = i;
      }
    return shown;
  }
  std::vector<BaoMiHua_48*> pieces() const {
    std::vector<BaoMiHua_48*> out;
    // A piece already marked destroyed can still be among the children, so it is left out here.
    for (const auto& c : game->object()->children())
      if (auto* p = c->getComponent<BaoMiHua_48>(); p && !c->destroyed()) out.push_back(p);
    return out;
  }
  games_testing::Events events() {
    engine().events().close();
    return games_testing::Events::read(dir.path() / "ev.jsonl");
  }

  engine::testing::TempDir dir;
  Manager_48* game = nullptr;
  std::vector<Object*> kernels;
};

TEST_P(Popcorn, AKernelPopsIntoAPieceFlungUpAndSpinning) {
  EXPECT_EQ(game->screensetsize, Manager_48::kReferenceScreen);
  EXPECT_EQ(faceShown(), 0);
  Object* k = kernels[8];
  const Vec2 at = k->anchoredPosition();
  press(middle(k));
  frame();
  ASSERT_TRUE(game->m);
  Object* piece = game->m.get();
  EXPECT_FALSE(k->activeSelf());
  EXPECT_EQ(game->now, 1);
  frame();
  EXPECT_EQ(faceShown(), 1) << "pleased at the pop";
  // The piece has had time to move since it was made, so its place is compared with a margin of 60
  // units.
  EXPECT_NEAR(piece->anchoredPosition().x, at.x, 60) << "born at its kernel";
  EXPECT_NEAR(piece->anchoredPosition().y, at.y, 60);
  release(middle(k));
  auto* b = piece->getComponent<BaoMiHua_48>();
  const float turn0 = piece->localEuler().z;
  const float y0 = piece->anchoredPosition().y;
  runFor(0.4f);
  EXPECT_GT(piece->anchoredPosition().y, y0 + 200) << "flung up";
  // 250 degrees a second for 0.4 s is a turn of 100 degrees, accepted from 85 to 115 in either
  // direction.
  EXPECT_NEAR(std::abs(piece->localEuler().z - turn0), 250 * 0.4f, 15) << "250 degrees a second";
  EXPECT_EQ(b->spin(), b->range == 0 ? -250.f : 250.f);
  // 0.6 s have now passed since the face was checked, more than the 0.5 s that a pop keeps it
  // pleased.
  runFor(0.2f);
  EXPECT_EQ(faceShown(), 0) << "back to waiting half a second after the pop";
  EXPECT_EQ(events().sound(Manager_48::kPopSound).size(), 1u);
}

TEST_P(Popcorn, APoppedKernelTakesNoMoreTaps) {
  Object* k = kernels[20];
  const Vec2 p = middle(k);
  for (int i = 0; i < 5; ++i) tap(p);
  EXPECT_EQ(game->now, 1);
  EXPECT_EQ(pieces().size(), 1u);
  EXPECT_EQ(events().sound(Manager_48::kPopSound).size(), 1u);
}

TEST_P(Popcorn, EveryPieceIsFlungWithinItsRangeAndGoesAfterFourSeconds) {
  std::set<bool> sides;
  std::set<int> spins;
  std::vector<engine::Ref<Object>> born;
  for (Object* k : kernels) {
    tap(middle(k));
    ASSERT_TRUE(game->m);
    // The reference turns empty when its piece is destroyed, which lets the checks below ask about
    // pieces that are gone.
    born.emplace_back(game->m.get());
  }
  // One more frame makes sure the last piece has run its start; until then its force is zero and
  // would fail the lower limits.
  frame();
  for (BaoMiHua_48* p : pieces()) {
    const Vec2 f = p->force();
    EXPECT_GE(std::abs(f.x), BaoMiHua_48::kSideways[0]);
    EXPECT_LT(std::abs(f.x), BaoMiHua_48::kSideways[1]);
    EXPECT_GE(f.y, BaoMiHua_48::kUpwards[0]);
    EXPECT_LT(f.y, BaoMiHua_48::kUpwards[1]);
    EXPECT_EQ(f.x, std::floor(f.x));
    sides.insert(f.x < 0);
    spins.insert(p->range);
  }
  // Each piece draws its side and its spin separately, so a side or spin missing here would take
  // 31 equal draws in a row.
  EXPECT_EQ(sides.size(), 2u) << "both sides";
  EXPECT_EQ(spins, (std::set<int>{0, 1}));
  // The first piece was made 31 taps (62 frames) ago; it goes 4 s after its birth.
  runFor(BaoMiHua_48::kLife - 62 * kFrame - 0.1f);
  EXPECT_TRUE(born.front()) << "alive just before its four seconds";
  // The first wait ended 0.1 s short of the four seconds, and this one goes 0.05 s past them.
  runFor(0.15f);
  EXPECT_FALSE(born.front());
  // The last piece was born less than 62 frames after the first, so this wait outlasts it too.
  runFor(62 * kFrame);
  for (auto& p : born) EXPECT_FALSE(p) << "no piece outlives four seconds";
}

TEST_P(Popcorn, TheThirtyFirstKernelWinsWithADoubleBurst) {
  // Stops one short of the end: 30 of the 31 kernels, so the next tap is the deciding one.
  for (size_t i = 0; i + 1 < kernels.size(); ++i) tap(middle(kernels[i]));
  EXPECT_EQ(game->now, 30);
  EXPECT_FALSE(game->iswin);
  tap(middle(kernels.back()));
  EXPECT_TRUE(game->iswin);
  EXPECT_EQ(faceShown(), 2) << "finished";
  EXPECT_FALSE(pieces().empty()) << "the last pieces are still in the air";
  runFor(1);
  EXPECT_EQ(faceShown(), 2) << "the face stays, whatever the time";
  // With the second already run this makes 1.6 s since the win, just past the 1.5 s at which the
  // burst comes.
  runFor(Manager_48::kRestartAfter - 1 + 0.1f);
  bool doubled = false;
  // The burst is found as a child of the controller at scale 2; pieces of popcorn are passed over.
  for (const auto& c : game->object()->children())
    doubled |= !c->getComponent<BaoMiHua_48>() && std::abs(c->localScale().x - 2) < 1e-4f;
  EXPECT_TRUE(doubled) << "the ending's burst at scale 2";
  // The reset is due 4 s after the burst, 5.5 s after the win, and the clock now stands at about
  // 5.6 s.
  runFor(4);
  Manager_48* fresh = world().findFirst<Manager_48>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, game);
  EXPECT_EQ(fresh->now, 0);
  const games_testing::Events ev = events();
  EXPECT_EQ(ev.sound(Manager_48::kPopSound).size(), 31u);
  EXPECT_EQ(ev.sound("Audio/Lizi/da").size(), 1u);
}

TEST_P(Popcorn, ClumsyHandsPopOnlyTheKernelFirstPressed) {
  for (const games_testing::ClumsyHand& hand : games_testing::clumsyHands()) {
    SCOPED_TRACE(hand.name);
    if (hand.handheldOnly && desktop()) continue;
    // Each hand gets a scene of its own, so the count of exactly one pop belongs to that hand.
    ASSERT_NO_FATAL_FAILURE(begin());
    Object* a = kernels[10];
    Object* b = kernels[25];
    hand.play(engine(), middle(a), middle(b));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(game->now, 1);
  }
}

TEST_P(Popcorn, TapsOnTheBucketAndBesideThePanPopNothing) {
  for (Object* o : {world().find("Canvas/bucket"), world().find("Canvas/bg")}) {
    ASSERT_NE(o, nullptr);
    // The background is tapped a fifth of the screen height away from its middle, 384 pixels on a
    // screen 1920 high, to keep clear of the kernels.
    tap(middle(o) + Vec2{0, o->name() == "bg" ? engine().screenHeight() * 0.2f : 0});
  }
  EXPECT_EQ(game->now, 0);
  for (Object* k : kernels) EXPECT_TRUE(k->activeSelf());
}

TEST_P(Popcorn, KernelsAndBucketFitBesideTheBar) {
  std::vector<Object*> parts = kernels;
  parts.push_back(world().find("Canvas/bucket"));
  games_testing::expectOnScreenBesideTheBar(engine(), parts);
  // Thirty-one kernels side by side leave each 190 of the 1300 units across.
  const float k = pixelsPerReferenceUnit() * 1080 / 1300;
  // The factor 1080 / 1300 turns the fixture's scale, made for a width of 1080, into pixels per
  // unit of this scene. Asking for 189 leaves one unit for rounding.
  for (Object* o : kernels) EXPECT_GE(engine::screenRectOf(engine(), *o).w, 189 * k) << o->path();
}

INSTANTIATE_TEST_SUITE_P(Screens, Popcorn,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Desktop},
                                           Screen{1536, 2048, DeviceType::Handheld}));

// --- the app itself ------------------------------------------------------------------

TEST(PopcornApp, PopsEveryKernelAndFillsThePanAgainHeadless) {
  // Kernel centres on a 1080 by 1920 screen: the scene's rows of 6, 5, 6, 5,
  // 6 and 3, 200 units apart across and 180 up, in a 1300-unit layout.
  const float k = 1080.f / 1300.f;
  // Each entry holds a row's height from the middle of the screen and its number of kernels; the
  // numbers add up to 31.
  const int rows[][2] = {{-860, 6}, {-680, 5}, {-500, 6}, {-320, 5}, {-140, 6}, {40, 3}};
  std::string script = "0.3 tap 540 1500\n";  // the wall
  float t = 0.5f;
  bool first = true;
  for (const auto& [y, n] : rows)
    for (int j = 0; j < n; ++j) {
      // Centres the row on the middle: six kernels run from -500 to 500, five from -400 to 400.
      // The very first kernel, at -500 and -860, is tapped at pixel 125, 246.
      const float x = (j - (n - 1) / 2.f) * 200;
      const std::string at = fmt::format("{:.0f} {:.0f}", 540 + x * k, 960 + y * k);
      script += fmt::format("{:.2f} tap {}\n", t, at);
      // The first kernel is tapped again 0.1 s later; the 31 pops expected below show that this
      // one added nothing.
      if (first) script += fmt::format("{:.2f} tap {}\n", t + 0.1f, at);  // twice
      first = false;
      t += 0.25f;
    }
  games_testing::PlayThrough play;
  // The last tap falls at 8 s and t ends at 8.25, so the run lasts 15.25 s. The reset is due near
  // 13.5 s, which leaves time for the second load.
  games_testing::Events ev =
      play.run("48", t + 7, script, {"--screenshot", "2:" + play.file("shot.png")});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  int loads = 0;
  for (const std::string& scene : ev.scenes()) loads += scene == "48";
  EXPECT_EQ(loads, 2) << "the start and a fresh pan";
  EXPECT_EQ(ev.sound(Manager_48::kPopSound).size(), 31u);
  EXPECT_EQ(ev.sound("Audio/Lizi/da").size(), 1u);
}

}  // namespace
