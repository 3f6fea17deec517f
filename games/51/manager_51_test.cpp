// Scene 51 played as a child would: the mouth that opens while a thing is
// held, exactly one falling copy for every release (a plain tap, a drop at
// any edge, a cancelled touch) that is gone once it has faded, the new thing
// drawn each time, the "yum yum" of the lollipop, and the app itself.
#include "games/51/manager_51.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/testing/run_playroom.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui.h"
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

// Each test opens scene 51 afresh and drives it with simulated touches, then compares what the
// scene holds with the rules of the game. SetUp loads the scene and checks the parts that the
// helpers dereference, so a test can use them directly. The tests read state through thing(),
// copies(), mouthOpen() and mouthShut(), and take screen points from middleOf before a press,
// since a held thing moves. Sounds are read from an event log that is opened before the scene
// loads. The last test runs the whole app from a script instead and inspects its final dump.
class TheMouth : public games_testing::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    // The log has to be open before the scene loads, or sounds started during loading would be
    // missing. A failed ASSERT inside the lambda returns from the lambda alone, not from SetUp.
    game = open<Manager_51>("51", {.screen = GetParam(), .beforeLoad = [this] {
                                     ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                                   }});
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->zhijin.size(), 6u);
    ASSERT_NE(game->canvas.get(), nullptr);
    ASSERT_NE(game->zhangzui.get(), nullptr);
    ASSERT_NE(game->bizui.get(), nullptr);
  }

  // The things on show now.
  std::vector<Object*> shown() const {
    std::vector<Object*> out;
    for (auto& t : game->zhijin)
      if (t->activeSelf()) out.push_back(t.get());
    return out;
  }
  // Null stands for two failures, nothing shown and several things shown, so a non-null result
  // also proves that exactly one is on show.
  Object* thing() const {
    auto s = shown();
    return s.size() == 1 ? s[0] : nullptr;
  }
  // Shows thing k as if it had been drawn.
  void show(int k) {
    // Range is set along with the active flags because the two must agree: the tests expect the
    // shown thing to be zhijin[range]. k must be a valid index.
    for (auto& t : game->zhijin) t->setActive(false);
    game->zhijin[static_cast<size_t>(k)]->setActive(true);
    game->range = k;
  }
  // The canvas field holds the falling copies and nothing else, so its child count is the number
  // still fading. It is 0 when the scene opens.
  size_t copies() const { return game->canvas->childCount(); }
  // Both pictures are checked, so a scene showing both or neither counts as neither open nor shut.
  // For that reason mouthShut() says more than !mouthOpen().
  bool mouthOpen() const { return game->zhangzui->activeSelf() && !game->bizui->activeSelf(); }
  bool mouthShut() const { return !game->zhangzui->activeSelf() && game->bizui->activeSelf(); }
  // Closing the log before reading ends the recording, so call this once, after the last touch of
  // a test.
  int starts(const std::string& clip) {
    engine().events().close();
    return static_cast<int>(
        games_testing::Events::read(dir.path() / "ev.jsonl").sound(clip).size());
  }

  engine::testing::TempDir dir;
  Manager_51* game = nullptr;
};

TEST_P(TheMouth, StartsWithOneThingOnTheTableAndTheMouthShut) {
  ASSERT_NE(thing(), nullptr);
  // Range must already match at the start, not just after the first release.
  EXPECT_EQ(thing(), game->zhijin[static_cast<size_t>(game->range)].get());
  EXPECT_TRUE(mouthShut());
  EXPECT_EQ(copies(), 0u);
}

TEST_P(TheMouth, HoldingAThingOpensTheMouthAndLettingGoShutsIt) {
  Object* t = thing();
  ASSERT_NE(t, nullptr);
  games_testing::Finger f(engine());
  // Both points are fixed before the press; afterwards the thing follows the finger and its middle
  // would no longer be the starting point.
  const Vec2 from = games_testing::middleOf(engine(), *t);
  const Vec2 to = games_testing::middleOf(engine(), *game->bizui);
  f.down(from);
  EXPECT_TRUE(mouthOpen()) << "open at the press";
  // k is the share of the whole way, measured from the start and not from the last point: 0.3 is
  // 30% along and 1 lands exactly on the mouth.
  for (float k : {0.3f, 0.6f, 1.f}) {
    f.move(from + (to - from) * k);
    EXPECT_TRUE(mouthOpen()) << "open while it is held";
  }
  // Time passes here without a move, so a mouth that stayed open only while the finger travelled
  // would fail.
  f.step(20);
  EXPECT_TRUE(mouthOpen());
  f.up(to);
  EXPECT_TRUE(mouthShut());
}

// Every way a release can come leaves one copy where the thing was let go,
// sends the thing home and shows one thing again.
struct Release {
  const char* name;
  // Set for a cancelled touch, which the test skips when the finger reports a desktop.
  bool handheldOnly;
  void (*play)(games_testing::Finger& f, Vec2 from, Vec2 mouth);
};
const Release kReleases[] = {
    {"a plain tap without moving", false,
     [](games_testing::Finger& f, Vec2 from, Vec2) {
       f.down(from);
       f.up(from);
     }},
    {"carried to the mouth", false,
     [](games_testing::Finger& f, Vec2 from, Vec2 mouth) {
       f.down(from);
       for (float k : {0.25f, 0.5f, 0.75f, 1.f}) f.move(from + (mouth - from) * k);
       f.up(mouth);
     }},
    {"let go early, half way", false,
     [](games_testing::Finger& f, Vec2 from, Vec2 mouth) {
       f.down(from);
       f.move(from + (mouth - from) * 0.5f);
       f.up(from + (mouth - from) * 0.5f);
     }},
    {"a long press", false,
     [](games_testing::Finger& f, Vec2 from, Vec2) {
       f.down(from);
       // Thirty steps count as half a second in the test below, so 90 steps hold the thing for 1.5
       // s.
       f.step(90);
       f.up(from);
     }},
    {"the touch is cancelled over the mouth", true,
     [](games_testing::Finger& f, Vec2 from, Vec2 mouth) {
       f.down(from);
       f.move(mouth);
       // The touch ends with cancel and no up, and must still leave a copy and send the thing
       // home.
       f.cancel(mouth);
     }},
};

TEST_P(TheMouth, EveryReleaseLeavesExactlyOneCopyThatIsGoneOnceItHasFaded) {
  games_testing::Finger f(engine());
  // The cases share one scene without reopening it. Each must end with no copies left, or the
  // count of exactly one would fail for the next case.
  for (const Release& r : kReleases) {
    SCOPED_TRACE(r.name);
    if (r.handheldOnly && f.desktop()) continue;
    // Fetched anew for each case because a release draws another thing. The pointer is still used
    // after the release, when t may be hidden, to check that it went home.
    Object* t = thing();
    ASSERT_NE(t, nullptr);
    const engine::Vec3 home = t->worldPosition();
    const std::string name = t->name();
    const Vec2 mouth = games_testing::middleOf(engine(), *game->bizui);
    r.play(f, games_testing::middleOf(engine(), *t), mouth);
    // Fatal on failure, because child(0) below needs a copy to be there.
    ASSERT_EQ(copies(), 1u);
    Object* copy = game->canvas->child(0);
    EXPECT_NE(copy->name(), name) << "receivers match by name: the copy has its own";
    EXPECT_EQ(copy->getComponent<engine::Image>()->sprite,
              t->getComponent<engine::Image>()->sprite);
    // A copy made from the thing may carry its receivers along, so each one found must be
    // disabled. Together with the raycast check this keeps a copy from taking presses meant for
    // the thing beneath it.
    for (GetHand* receiver : copy->getComponents<GetHand>())
      EXPECT_FALSE(receiver->enabled()) << "the copy takes no touch";
    EXPECT_FALSE(copy->getComponent<engine::Image>()->raycastTarget);
    EXPECT_NEAR(t->worldPosition().x, home.x, 0.01) << "the thing is back home";
    EXPECT_NEAR(t->worldPosition().y, home.y, 0.01);
    EXPECT_FALSE(game->move);
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_TRUE(mouthShut());
    // It falls while it fades.
    const float y0 = copy->localPosition().y;
    const float a0 = copy->getComponent<engine::Image>()->color.a;
    f.step(30);
    ASSERT_EQ(copies(), 1u) << "still fading half way";
    EXPECT_LT(copy->localPosition().y, y0 - 50);
    EXPECT_LT(copy->getComponent<engine::Image>()->color.a, a0);
    // The 30 steps above already used 0.5 s of the fade. The rest plus 0.05 s of slack brings the
    // total to kFadeSeconds + 0.05.
    runFor(Manager_51::kFadeSeconds - 0.5f + 0.05f);
    EXPECT_EQ(copies(), 0u) << "gone when the fade ends";
  }
}

TEST_P(TheMouth, TheCopyFallsFromWhereTheThingWasLetGo) {
  games_testing::Finger f(engine());
  Object* t = thing();
  const Vec2 from = games_testing::middleOf(engine(), *t);
  const Vec2 mouth = games_testing::middleOf(engine(), *game->bizui);
  f.down(from);
  for (float k : {0.25f, 0.5f, 0.75f, 1.f}) f.move(from + (mouth - from) * k);
  f.up(mouth);
  ASSERT_EQ(copies(), 1u);
  Object* copy = game->canvas->child(0);
  const Vec2 at = games_testing::middleOf(engine(), *copy);
  EXPECT_NEAR(at.x, mouth.x, 2) << "straight down";
  // The height may be off by 40 pixels but x by just 2, because falling changes the height and
  // must leave x alone.
  EXPECT_NEAR(at.y, mouth.y, 40) << "over the mouth, not at home";
  const float x = copy->localPosition().x;
  f.step(20);
  EXPECT_NEAR(copy->localPosition().x, x, 0.01);
  // Screen y grows upwards, so a fall makes it smaller. Twenty steps, a third of a second, must
  // lower the copy by more than 40 pixels.
  EXPECT_LT(games_testing::middleOf(engine(), *copy).y, at.y - 40) << "falling (y up)";
}

TEST_P(TheMouth, QuickReleasesEachLeaveTheirOwnCopyAndAllGo) {
  games_testing::Finger f(engine());
  // No time is let pass between the taps, so earlier copies are still fading and the count after
  // tap i is i.
  for (int i = 1; i <= 4; ++i) {
    Object* t = thing();
    ASSERT_NE(t, nullptr);
    Vec2 at = games_testing::middleOf(engine(), *t);
    f.down(at);
    f.up(at);
    EXPECT_EQ(copies(), static_cast<size_t>(i));
  }
  // A set drops duplicates, so four entries prove four different names. Receivers match by name,
  // and two copies sharing one could be confused.
  std::set<std::string> names;
  for (size_t i = 0; i < copies(); ++i) names.insert(game->canvas->child(i)->name());
  EXPECT_EQ(names.size(), 4u);
  // Measured from the last release, one full fade covers the older copies too.
  runFor(Manager_51::kFadeSeconds + 0.05f);
  EXPECT_EQ(copies(), 0u);
}

TEST_P(TheMouth, ACopyOverTheTableDoesNotStopTheNextThingBeingPickedUp) {
  games_testing::Finger f(engine());
  Object* t = thing();
  const Vec2 at = games_testing::middleOf(engine(), *t);
  f.down(at);
  f.up(at);  // the copy lies right over the new thing
  ASSERT_EQ(copies(), 1u);
  // The press goes to the same point, where the first copy lies above the new thing. It has to
  // pass through the copy for move to become true.
  f.down(at);
  EXPECT_TRUE(game->move) << "the new thing is in hand";
  EXPECT_TRUE(mouthOpen());
  f.up(at);
  EXPECT_EQ(copies(), 2u);
}

TEST_P(TheMouth, TheLollipopSaysYumAndEveryOtherThingSparkles) {
  games_testing::Finger f(engine());
  // The lollipop last, so its "yum yum" cannot still be heard at another's.
  for (int k = static_cast<int>(game->zhijin.size()) - 1; k >= 0; --k) {
    SCOPED_TRACE(game->zhijin[static_cast<size_t>(k)]->name());
    // Overrides the random draw made by the previous release, so that each thing gets its turn.
    show(k);
    Object* t = thing();
    // The sparkle is added under the game object, not the canvas, so its children are counted just
    // before and after the press.
    const size_t before = game->object()->childCount();
    f.down(games_testing::middleOf(engine(), *t));
    const bool talker = k == Manager_51::kTalker;
    EXPECT_EQ(game->object()->childCount(), before + (talker ? 0u : 1u)) << "one sparkle";
    EXPECT_EQ(games_testing::soundPlaying(Manager_51::kTalk), talker);
    f.up(games_testing::middleOf(engine(), *t));
  }
  // One start over the whole test also shows that the release does not repeat the sound. This
  // closes the log, so it comes last.
  EXPECT_EQ(starts(Manager_51::kTalk), 1);
}

TEST_P(TheMouth, EveryThingComesUpInTimeAndOnlyOneAtATime) {
  std::set<int> seen;
  // The draw is random, so the loop stops as soon as all six have come up. If the draw is even,
  // the chance of missing one in 200 tries is 6 * (5/6)^200, far below one in a trillion.
  for (int i = 0; i < 200 && seen.size() < game->zhijin.size(); ++i) {
    game->Change();
    ASSERT_EQ(shown().size(), 1u);
    ASSERT_EQ(thing(), game->zhijin[static_cast<size_t>(game->range)].get());
    seen.insert(game->range);
  }
  EXPECT_EQ(seen.size(), game->zhijin.size());
  // With one thing the draw always gives it.
  game->zhijin.resize(1);
  // A draw that refused to repeat the last thing would have nothing left to pick from a single
  // entry.
  for (int i = 0; i < 5; ++i) {
    game->Change();
    EXPECT_EQ(game->range, 0);
  }
}

TEST_P(TheMouth, EverythingFitsOnTheScreenBesideTheBar) {
  std::vector<Object*> parts{game->bizui.get()};
  // Hidden things are measured as well, since any of them can be the next one drawn.
  for (auto& t : game->zhijin) parts.push_back(t.get());
  games_testing::expectOnScreenBesideTheBar(engine(), parts);
  for (auto& t : game->zhijin) {
    engine::Rect r = engine::screenRectOf(engine(), *t);
    const float scale = engine().screenHeight() / 1920.f;
    // The 200 units belong to a 1080 by 1920 layout and scale with the tighter side. At 1536 by
    // 2048 the ratios are 1.42 and 1.07, so the least size is about 213 pixels; at 1080 by 2400 it
    // stays 200.
    EXPECT_GE(std::min(r.w, r.h), 200 * std::min(scale, engine().screenWidth() / 1080.f))
        << "a thing a small hand can take";
  }
}

TEST_P(TheMouth, LetGoAtAnyEdgeTheThingComesHomeInReach) {
  for (const auto& edge : games_testing::screenEdges()) {
    Object* t = thing();
    ASSERT_NE(t, nullptr);
    const engine::Vec3 home = t->worldPosition();
    // Copies from earlier edges may still be fading, so the count is compared with the one before
    // this drop.
    const size_t before = copies();
    games_testing::dropAtEdge(engine(), *t, edge);
    EXPECT_EQ(copies(), before + 1) << edge.name;
    EXPECT_NEAR(t->worldPosition().x, home.x, 0.01) << edge.name;
    EXPECT_NEAR(t->worldPosition().y, home.y, 0.01) << edge.name;
    EXPECT_TRUE(mouthShut()) << edge.name;
    // This checks the newly drawn thing, while the position checks above are about the one that
    // was dropped.
    games_testing::expectReachable(engine(), *thing(), edge.name);
  }
}

TEST_P(TheMouth, ClumsyHandsNeverLeaveTheMouthOpenOrAThingAstray) {
  for (const auto& hand : games_testing::clumsyHands()) {
    if (hand.handheldOnly && desktop()) continue;
    SCOPED_TRACE(hand.name);
    Object* t = thing();
    ASSERT_NE(t, nullptr);
    // Home is read again for each hand, because the thing on show may differ from the last round.
    const engine::Vec3 home = t->worldPosition();
    hand.play(engine(), games_testing::middleOf(engine(), *t),
              games_testing::middleOf(engine(), *game->bizui));
    EXPECT_TRUE(mouthShut());
    EXPECT_FALSE(game->move);
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_NEAR(t->worldPosition().x, home.x, 0.01);
    EXPECT_NEAR(t->worldPosition().y, home.y, 0.01);
  }
}

// The handheld screen is the one that runs the cases marked handheldOnly; the desktop screens skip
// them.
INSTANTIATE_TEST_SUITE_P(Screens, TheMouth,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Desktop},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Desktop}));

// --- the app itself ------------------------------------------------------------------

TEST(TheMouthApp, FeedsTheMouthHeadlessAndLeavesNoCopyBehind) {
  games_testing::PlayThrough play;
  // The thing lies at (540, 400) on 1080x1920, the mouth at (540, 1290):
  // carried drops, plain taps, a tap beside the thing, two fingers.
  std::string script;
  // Even rounds carry the thing to the mouth and odd rounds tap it, 0.6 s apart. Round 0 presses
  // at 0.50, moves at 0.60 and lets go at 0.70; round 5 is a tap at 3.50.
  for (int i = 0; i < 6; ++i) {
    float t = 0.5f + i * 0.6f;
    if (i % 2)
      script += fmt::format("{:.2f} tap 540 400\n", t);
    else
      script += fmt::format("{:.2f} down 540 400\n{:.2f} move 540 900\n{:.2f} up 540 1290\n", t,
                            t + 0.1f, t + 0.2f);
  }
  script += "4.40 tap 150 400\n";
  // Finger 1 comes down and lifts while the first finger still holds the thing. The first lets go
  // at 4.90, which leaves 2.1 s of the 7 s run for the copies to fade.
  script += "4.60 down 540 400\n4.65 down 900 1500 1\n4.80 up 900 1500 1\n4.90 up 540 1290\n";
  games_testing::Events ev =
      play.run("51", 7, script, {"--screenshot", "0.7:" + play.file("shot.png")});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  std::vector<std::string> scenes = ev.scenes();
  EXPECT_EQ(scenes, std::vector<std::string>{"51"}) << "the game never reloads";
  EXPECT_TRUE(std::filesystem::exists(play.file("shot.png")));
  // Two seconds after the last release every copy has faded and gone.
  nlohmann::json dump = play.dump();
  // A std::function, because the lambda calls itself by name. It searches depth first and returns
  // a pointer into dump, which must outlive the result.
  std::function<const nlohmann::json*(const nlohmann::json&)> find =
      [&](const nlohmann::json& o) -> const nlohmann::json* {
    if (o.value("path", "") == "Canvas/falling") return &o;
    if (o.contains("children"))
      for (const nlohmann::json& c : o["children"])
        if (const nlohmann::json* f = find(c)) return f;
    return nullptr;
  };
  const nlohmann::json* layer = nullptr;
  for (const nlohmann::json& o : dump["objects"])
    if (!layer) layer = find(o);
  // The layer itself has to be found, or an absent child list would prove nothing.
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(!layer->contains("children") || (*layer)["children"].empty());
}

}  // namespace
