// Scene 30 played as a child would: a set of one kind hangs on the tree; a
// tapped fruit drops to the grass, at the same height whichever branch it
// hung from, and walks off; a picked fruit tapped again only shakes the
// tree; the last one brings a set of another kind at once, and a scene with
// one kind deals it again; taps beside the fruit and a second finger; and
// the scene run by the app itself, which never reloads.
#include "games/30/manager_30.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/armature.h"
#include "engine/events.h"
#include "engine/ui.h"
#include "framework/idle_hint.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

// The time from a tap until the fruit has landed and walked off. `number` goes up at the end of
// the walk, not at the tap, so tests wait this long before they check it.
constexpr float kGone = Guozi_30::kDropSeconds + Guozi_30::kWalkSeconds;

class FruitTree : public games_testing::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    // The event log has to be open before the scene loads, so that sounds from the first frame on
    // are written to the same `ev.jsonl` that `sounds()` reads.
    game = open<Manager_30>("30", {.screen = GetParam(), .beforeLoad = [this] {
                                     ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                                   }});
    ASSERT_NE(game, nullptr);
    for (auto& g : game->guozis) fruits.push_back(g->object());
    ASSERT_EQ(fruits.size(), 6u);
    ASSERT_GE(game->sprites.size(), 2u);
    ASSERT_NE(game->tree.get(), nullptr);
  }
  Guozi_30* guozi(Object* f) { return f->getComponent<Guozi_30>(); }
  // The fruit object stays on its branch after a tap and the falling copy is its child, so this
  // still gives the branch position for a second tap.
  Vec2 at(Object* f) { return pixelOf(f->anchoredPosition()); }
  engine::Image* picture(Object* f) { return f->getComponent<engine::Image>(); }
  // Every fruit hangs, opaque, as one kind; returns that kind.
  int expectOneKindHanging() {
    // `range` counts from 0, while the kind in clip names, `number` and `name` counts from 1:
    // range 2 means number 3, name "3" and picture `sprites[2]`.
    const int k = game->range + 1;
    for (Object* f : fruits) {
      EXPECT_FALSE(guozi(f)->isclick) << f->path();
      EXPECT_EQ(guozi(f)->number, k) << f->path();
      EXPECT_EQ(guozi(f)->name, std::to_string(k)) << f->path();
      EXPECT_EQ(picture(f)->sprite.get(), game->sprites[static_cast<size_t>(k - 1)].get());
      EXPECT_EQ(picture(f)->color.a, 1) << f->path();
    }
    return k;
  }
  // Closes the log before reading it, so call this at the end of a test: sounds started later are
  // not in the file.
  std::vector<std::string> sounds() {
    engine().events().close();
    return games_testing::Events::read(dir.path() / "ev.jsonl").soundsStarted("Audio/30/");
  }

  engine::testing::TempDir dir;
  Manager_30* game = nullptr;
  // Copied from `guozis` in SetUp. The indices used in the tests stay valid although a tap
  // reorders the children in the scene.
  std::vector<Object*> fruits;
};

TEST_P(FruitTree, ATappedFruitDropsToTheSameHeightAsEveryOtherAndWalksOff) {
  const int k = expectOneKindHanging();
  Object* high = fruits[1];  // the top of the tree
  Object* low = fruits[3];   // a low branch
  // The two start heights must differ clearly, or landing at the same height would prove nothing.
  ASSERT_GT(high->anchoredPosition().y, low->anchoredPosition().y + 200);
  const size_t bursts = game->object()->childCount();
  tap(at(high));
  // The gap sets the two fruits 0.3 s apart, so the checks below can catch the moment when one has
  // walked off and the other has not.
  runFor(0.3f);
  tap(at(low));
  for (Object* f : {high, low}) {
    Guozi_30* g = guozi(f);
    EXPECT_TRUE(g->isclick);
    EXPECT_EQ(picture(f)->color.a, 0) << "the picture on the tree is gone";
    ASSERT_NE(g->guozi.get(), nullptr) << "a copy drops";
    EXPECT_EQ(g->guozi->parent(), f);
    ASSERT_NE(g->anim.get(), nullptr);
    EXPECT_EQ(g->anim->lastClipName(), fmt::format("zhang{}", k));
  }
  EXPECT_EQ(game->object()->childCount(), bursts + 2) << "a sparkle at each fruit";
  EXPECT_EQ(fruits.back()->parent()->children().back().get(), low) << "the picked one in front";
  runFor(Guozi_30::kDropSeconds + 0.05f);
  // Both have landed (the second just now): the same height on the screen.
  const float yHigh = engine::screenRectOf(engine(), *guozi(high)->guozi).y;
  // The first fruit is already walking here while the second has just landed, so the comparison
  // also shows that the walk keeps the landing height.
  const float yLow = engine::screenRectOf(engine(), *guozi(low)->guozi).y;
  EXPECT_NEAR(yHigh, yLow, 1) << "every fruit lands on the same grass";
  // The copy's position is relative to its fruit, so the two are added to get its height in the
  // scene. With a scene object 1920 high the sum must be 1920 / -2.5 = -768; a fruit hanging at
  // 200 then needs a copy at -968.
  EXPECT_NEAR(low->anchoredPosition().y + guozi(low)->guozi->localPosition().y,
              game->object()->size().y / -2.5f, 0.5)
      << "two fifths of the screen below its middle";
  EXPECT_GE(yLow, 0) << "on the screen";
  EXPECT_EQ(guozi(low)->anim->lastClipName(), fmt::format("zou{}", k));
  // The first fruit is now about 0.05 s past the end of its walk and the second still has about
  // 0.25 s to go, so the count is 1. The 0.3 s below brings the second one home.
  runFor(Guozi_30::kWalkSeconds - 0.3f);  // the first tap came 0.3 s earlier
  EXPECT_EQ(game->number, 1) << "the first has walked off";
  EXPECT_EQ(guozi(high)->guozi.get(), nullptr) << "and is gone";
  runFor(0.3f);
  EXPECT_EQ(game->number, 2);
  std::vector<std::string> s = sounds();
  ASSERT_EQ(s.size(), 2u);
  for (const std::string& clip : s) {
    // Which call plays is not fixed, so the clip is looked up in the set of all names of this
    // kind, numbered from 1: for kind 2 they start at `Audio/30/2_1`.
    std::set<std::string> calls;
    for (int i = 1; i <= Guozi_30::kCalls; ++i) calls.insert(fmt::format("Audio/30/{}_{}", k, i));
    EXPECT_TRUE(calls.count(clip)) << clip << " is one of the kind's four calls";
  }
}

TEST_P(FruitTree, APickedFruitTappedAgainOnlyShakesTheTree) {
  EXPECT_EQ(game->tree->sprite.get(), game->tree2.get()) << "at rest";
  tap(at(fruits[0]));
  EXPECT_EQ(game->tree->sprite.get(), game->tree1.get()) << "shaking";
  // Kept for comparing identity, never dereferenced. The comparison after the second tap needs the
  // first copy to be still dropping or walking by then.
  Object* copy = guozi(fruits[0])->guozi.get();
  runFor(Manager_30::kShakeSeconds + 0.1f);
  EXPECT_EQ(game->tree->sprite.get(), game->tree2.get()) << "still again after a second";
  tap(at(fruits[0]));
  EXPECT_EQ(game->tree->sprite.get(), game->tree1.get()) << "shakes again";
  EXPECT_EQ(guozi(fruits[0])->guozi.get(), copy) << "no second copy";
  // Waits the full time from the second tap, so a second drop, had there been one, would be
  // counted by now.
  runFor(kGone);
  EXPECT_EQ(game->number, 1) << "counted once";
  EXPECT_EQ(sounds().size(), 1u) << "one call";
}

TEST_P(FruitTree, TheLastFruitBringsASetOfAnotherKindAtOnceAndEachCountsOnce) {
  int last = expectOneKindHanging();
  for (int set = 0; set < 4; ++set) {
    for (Object* f : fruits) {
      tap(at(f));
      // If the second tap counted too, the count would pass six or the next set would come early.
      tap(at(f));  // a double tap
    }
    // All six are picked but the last is still on its way, so the old kind must still be in place.
    EXPECT_EQ(game->range + 1, last) << "not before the last has gone";
    runFor(kGone + 0.1f);
    EXPECT_EQ(game->number, 0) << "six gone, the count starts again";
    const int k = expectOneKindHanging();
    EXPECT_NE(k, last) << "set " << set + 2 << " is of another kind";
    last = k;
  }
  EXPECT_EQ(world().findFirst<Manager_30>(), game) << "the scene goes on, no reload";
}

TEST_P(FruitTree, WithOneKindTheNextSetIsOfTheSameKind) {
  // Sets up the state after the only kind has been dealt: index 0 is both the last one and the
  // sole choice, so a draw insisting on a different index could not end.
  game->sprites.resize(1);
  game->lastrange = 0;
  game->SetNew();
  EXPECT_EQ(game->range, 0) << "the only kind again, rather than a hang";
  expectOneKindHanging();
}

TEST_P(FruitTree, TapsOnTheTreeAndTheGrassAndASecondFingerDropNothingElse) {
  tap(pixelOf({0, -300}));     // the trunk
  tap(pixelOf({-400, -800}));  // the grass
  // Halfway between two fruits, where a touch area reaching too far would catch the tap.
  tap(pixelOf((fruits[0]->anchoredPosition() + fruits[1]->anchoredPosition()) * 0.5f));
  for (Object* f : fruits) EXPECT_FALSE(guozi(f)->isclick) << f->path();
  // A mouse has no second finger, so the rest runs on touch screens only.
  if (desktop()) return;
  engine().input().touchDown(0, at(fruits[0]));
  frame();
  // The second finger lands while the first is still down and lifts before it. The frames in
  // between let the game handle these steps one at a time.
  engine().input().touchDown(1, at(fruits[2]));
  frame();
  engine().input().touchUp(1, at(fruits[2]));
  engine().input().touchUp(0, at(fruits[0]));
  frame();
  EXPECT_TRUE(guozi(fruits[0])->isclick);
  EXPECT_FALSE(guozi(fruits[2])->isclick) << "the second finger is not the pointer";
}

TEST_P(FruitTree, TheHintShowsTheFirstFruitStillHanging) {
  auto* hint = world().findFirst<IdleHint>();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->liveTarget(), fruits[0]);
  tap(at(fruits[0]));
  tap(at(fruits[2]));
  EXPECT_EQ(hint->liveTarget(), fruits[1]) << "not the picked ones, though they moved in front";
}

TEST_P(FruitTree, TheFruitIsOnScreenBesideTheBarAndBigEnough) {
  games_testing::expectOnScreenBesideTheBar(engine(), fruits);
  for (Object* f : fruits) {
    EXPECT_GE(f->size().x, 200) << f->path();
    EXPECT_GE(f->size().y, 200) << f->path();
  }
  tap(at(fruits[5]));
  // Checked just after landing, at the start of the walk, since the walk itself takes the copy
  // away.
  runFor(Guozi_30::kDropSeconds + 0.05f);
  games_testing::expectOnScreen(engine(), {guozi(fruits[5])->guozi.get()});
}

INSTANTIATE_TEST_SUITE_P(Screens, FruitTree,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Desktop}));

// --- the app itself ------------------------------------------------------------------

TEST(FruitTreeApp, PicksTheTreeBareAndItBearsAgainWithoutAReloadHeadless) {
  games_testing::PlayThrough play;
  // 1080 by 1920: the centre at (540, 960); every fruit tapped twice, and a
  // press on the grass that drags away.
  std::string script = "0.3 down 300 150\n0.4 move 900 300\n0.5 up 900 300\n";
  // Fruits are tapped 0.3 s apart, with the repeat 0.1 s after the first tap. The last pair falls
  // at 2.3 and 2.4, `t` ends at 2.6, and the run gets 6.6 s, time for the last fruit to go and the
  // new set to appear.
  float t = 0.8f;
  const int spots[6][2] = {{-270, 470}, {0, 600}, {270, 470}, {-270, 200}, {0, 330}, {270, 200}};
  // The offsets are added to the centre without a flip, so y grows upward in the script: {0, 600}
  // becomes a tap at 540 1560.
  for (const auto& s : spots) {
    script += fmt::format("{:.2f} tap {} {}\n{:.2f} tap {} {}\n", t, 540 + s[0], 960 + s[1],
                          t + 0.1f, 540 + s[0], 960 + s[1]);
    t += 0.3f;
  }
  games_testing::Events ev =
      play.run("30", t + 4, script, {"--screenshot", "2:" + play.file("shot.png")});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  EXPECT_EQ(ev.soundsStarted("Audio/30/").size(), 6u) << "one call per fruit";
  EXPECT_EQ(ev.scenes(), std::vector<std::string>{"30"}) << "no reload";
  // The new set hangs: six opaque fruit of one kind.
  nlohmann::json dump = play.dump();
  std::set<std::string> kinds;
  int hanging = 0;
  // A stack instead of recursion. It holds pointers into `dump`, which must therefore stay alive
  // and unchanged during the walk.
  std::vector<const nlohmann::json*> todo;
  for (const nlohmann::json& o : dump["objects"]) todo.push_back(&o);
  while (!todo.empty()) {
    const nlohmann::json& o = *todo.back();
    todo.pop_back();
    for (const nlohmann::json& c : o["children"]) todo.push_back(&c);
    // `rfind` with position 0 is a prefix test. Children are pushed before it, so a path that
    // fails does not cut off what lies below. Objects under a fruit match too, so a leftover copy
    // with an opaque Image would raise the count.
    if (o.value("path", "").rfind("Canvas/Game/guozi", 0) != 0) continue;
    for (const nlohmann::json& c : o["components"])
      if (c.value("type", "") == "Image") {
        kinds.insert(c.value("sprite", ""));
        hanging += c["color"][3].get<float>() == 1.f;
      }
  }
  EXPECT_EQ(hanging, 6);
  EXPECT_EQ(kinds.size(), 1u);
}

}  // namespace
