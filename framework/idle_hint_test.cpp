// The idle hint on a small scene: it waits for five untouched seconds, stays
// away while the child plays, drags or has won, leaves at the first touch,
// lets taps through to the game, skips targets that are gone, follows the
// game's step through its targets, and rubs only where a target asks.
#include "framework/idle_hint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render.h"
#include "engine/ui.h"
#include "framework/take_event.h"
#include "framework/testing/scene_fixture.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::SceneFixture;
using framework_testing::Screen;

class QuietGame : public TakeEvent {
  ENGINE_COMPONENT(QuietGame, TakeEvent)
 public:
  void SetClick(Object*) override {}
  void SetClickOver(Object*) override {}
  void MoveEnd(Object*) override {}
  void FatherUpdate() override {}
  int HintStep() const override { return step; }
  int step = 0;  // the step of the game under way
};
ENGINE_REGISTER_COMPONENT(QuietGame)

Vec2 centreOf(engine::Engine& e, const Object& o) {
  engine::Rect r = engine::screenRectOf(e, o);
  return {r.x + r.w / 2, r.y + r.h / 2};
}

class IdleHintTest : public SceneFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    makeEngine(GetParam());
    game = world().createObject("Game")->addComponent<QuietGame>();
    Object* canvas = makeCanvas();
    toy = makeElement(canvas, "toy", {-200, -300});
    spare = makeElement(canvas, "spare", {250, -300});
    goal = makeElement(canvas, "goal", {0, 400}, {400, 400});
    button = toy->addComponent<engine::Button>();
    button->addListener([this] { ++clicks; });

    // The hint's own canvas, as the scenes have it: no raycaster.
    Object* layer = world().createObject("IdleHint");
    layer->setRectLayout(engine::RectLayout{});
    layer->addComponent<engine::Canvas>()->renderMode = engine::CanvasRenderMode::Overlay;
    layer->addComponent<engine::CanvasScaler>();
    Object* h = world().createObject("hand", layer);
    engine::RectLayout r;
    r.pivot = {0.77f, 0.94f};
    r.sizeDelta = {200, 200};
    h->setRectLayout(r);
    h->addComponent<engine::Image>();
    hint = layer->addComponent<IdleHint>();
    hint->targets = {engine::Ref<Object>(toy), engine::Ref<Object>(spare)};
    frame();
  }
  Object* hand() { return world().find("IdleHint/hand"); }
  // The hand's pivot, on its fingertip, in screen pixels.
  Vec2 fingertip() {
    return engine::viewOf(engine(), *hand()).worldToScreen(hand()->worldPosition());
  }
  void tapAt(Vec2 p) {
    press(p);
    frame();
    release(p);
    frame();
  }
  float turnOf(const Object* o) const { return o->localEuler().z; }
  // Steps until the hand has been out for `seconds` (it must be out).
  void runUntilShownFor(float seconds) {
    ASSERT_TRUE(hint->showing());
    while (hint->showing() && hint->shownFor() < seconds) frame();
  }
  // Steps until the showing under way is over, for at most `limit` seconds.
  void runUntilHidden(float limit = 5) {
    for (float t = 0; hint->showing() && t < limit; t += kFrame) frame();
  }

  QuietGame* game = nullptr;
  IdleHint* hint = nullptr;
  Object* toy = nullptr;
  Object* spare = nullptr;
  Object* goal = nullptr;
  engine::Button* button = nullptr;
  int clicks = 0;
};

TEST_P(IdleHintTest, ShowsTheTapAfterFiveQuietSecondsThenComesBack) {
  runFor(4.9f);
  EXPECT_FALSE(hint->showing());
  EXPECT_FALSE(hand()->activeInHierarchy());
  runFor(0.2f);
  ASSERT_TRUE(hint->showing());
  EXPECT_EQ(hint->shownTarget(), toy);
  EXPECT_TRUE(hand()->activeInHierarchy());
  runUntilShownFor(0.45f);
  EXPECT_GT(std::abs(turnOf(toy)), 1) << "the toy wiggles";
  runUntilShownFor(0.6f);
  // The fingertip is on the toy when it presses.
  Vec2 tip = fingertip(), aim = centreOf(engine(), *toy);
  EXPECT_NEAR(tip.x, aim.x, 3);
  EXPECT_NEAR(tip.y, aim.y, 3);

  float shown = 0;
  while (hint->showing()) {
    shown = hint->shownFor();
    frame();
  }
  EXPECT_NEAR(shown, hint->showLength(false), 0.05f) << "the gesture is shown once";
  EXPECT_NEAR(turnOf(toy), 0, 1e-4) << "the toy is back as it was";
  runFor(4.8f);
  EXPECT_FALSE(hint->showing());
  runFor(0.4f);
  EXPECT_TRUE(hint->showing()) << "another quiet spell brings it back";
}

TEST_P(IdleHintTest, StaysAwayWhileTheChildPlays) {
  Vec2 elsewhere = pixelOf({0, 0});
  for (int i = 0; i < 7; ++i) {
    runFor(3);
    EXPECT_FALSE(hint->showing()) << "after " << 3 * (i + 1) << " s";
    tapAt(elsewhere);
  }
  // A finger held still is play too.
  press(elsewhere);
  runFor(7);
  EXPECT_FALSE(hint->showing());
  release(elsewhere);
  frame();
  runFor(5.1f);
  EXPECT_TRUE(hint->showing());
}

TEST_P(IdleHintTest, LeavesAtTheFirstTouchAndLetsTheTapThrough) {
  runFor(5.4f);
  ASSERT_TRUE(hint->showing());
  ASSERT_NE(turnOf(toy), 0);
  // The finger lands on the toy, right under the hand.
  Vec2 p = centreOf(engine(), *toy);
  press(p);
  frame();
  EXPECT_FALSE(hint->showing());
  EXPECT_FALSE(hand()->activeInHierarchy());
  EXPECT_NEAR(turnOf(toy), 0, 1e-4);
  release(p);
  frame();
  EXPECT_EQ(clicks, 1) << "the game got the tap";
}

TEST_P(IdleHintTest, NeverDuringADragOrAfterTheWin) {
  game->Setmove(spare);  // a drag held still
  runFor(8);
  EXPECT_TRUE(game->move);
  EXPECT_FALSE(hint->showing());
  game->move = false;
  runFor(5.1f);
  ASSERT_TRUE(hint->showing());
  game->iswin = true;
  frame();
  EXPECT_FALSE(hint->showing()) << "a win sends it away";
  runFor(10);
  EXPECT_FALSE(hint->showing());
}

// A controller of its own kind counts as won once its ending is scheduled.
class OwnEnding : public engine::Component {
  ENGINE_COMPONENT(OwnEnding, engine::Component)
 public:
  void Reset() {}
  static void describe(engine::TypeBuilder<OwnEnding>& t) { t.method("Reset", &OwnEnding::Reset); }
};
ENGINE_REGISTER_COMPONENT(OwnEnding)

TEST_P(IdleHintTest, NeverWhileAnotherKindOfGameEnds) {
  auto* ending = world().createObject("ending")->addComponent<OwnEnding>();
  hint->controller.reset(ending);
  ending->invoke("Reset", 7);
  runFor(6.9f);
  EXPECT_FALSE(hint->showing()) << "the ending is under way";
  runFor(5.2f);
  EXPECT_TRUE(hint->showing()) << "the next game";
}

TEST_P(IdleHintTest, SkipsTargetsThatAreGoneOrOffTheScreen) {
  toy->setActive(false);
  runFor(5.1f);
  EXPECT_EQ(hint->shownTarget(), spare);
  tapAt(pixelOf({0, 0}));

  // Gone mid-show: the hand goes too, and the next showing has none to show.
  runFor(5.1f);
  ASSERT_EQ(hint->shownTarget(), spare);
  spare->destroy();
  frame();
  EXPECT_FALSE(hint->showing());
  EXPECT_FALSE(hand()->activeInHierarchy());
  runFor(8);
  EXPECT_FALSE(hint->showing());

  // A target moved off the screen waits there until it comes back.
  toy->setActive(true);
  toy->setAnchoredPosition({-1500, -300});
  runFor(8);
  EXPECT_FALSE(hint->showing());
  toy->setAnchoredPosition({-200, -300});
  runFor(1.1f);
  EXPECT_EQ(hint->shownTarget(), toy);
}

TEST_P(IdleHintTest, DragCarriesTheHandFromTheTargetToItsGoal) {
  hint->goals = {engine::Ref<Object>(goal)};
  runFor(5.1f);
  runUntilShownFor(0.45f);
  Vec2 tip = fingertip(), at = centreOf(engine(), *toy);
  EXPECT_NEAR(tip.x, at.x, 3);
  EXPECT_NEAR(tip.y, at.y, 3);
  runUntilShownFor(1.65f);
  tip = fingertip();
  Vec2 to = centreOf(engine(), *goal);
  EXPECT_NEAR(tip.x, to.x, 3);
  EXPECT_NEAR(tip.y, to.y, 3);
  EXPECT_NEAR(toy->anchoredPosition().x, -200, 1e-3) << "only the hand moves";
  runUntilHidden();
  EXPECT_FALSE(hint->showing());

  // With its goal gone the toy waits, rather than show a tap; the spare,
  // which has no goal, is tapped.
  goal->destroy();
  runFor(5.1f);
  EXPECT_EQ(hint->shownTarget(), spare);
}

TEST_P(IdleHintTest, OffersTheTargetsFromTheGamesStepOn) {
  game->step = 1;
  runFor(5.1f);
  ASSERT_TRUE(hint->showing());
  EXPECT_EQ(hint->shownTarget(), spare) << "the toy belongs to the step before";
  EXPECT_EQ(hint->liveTarget(), spare);
  runUntilHidden();
  // Past the last target there is nothing to show.
  game->step = 2;
  runFor(8);
  EXPECT_FALSE(hint->showing());
  EXPECT_EQ(hint->liveTarget(), nullptr);
  // Back at the first step, the toy again.
  game->step = 0;
  runFor(1.1f);
  EXPECT_EQ(hint->shownTarget(), toy);
}

TEST_P(IdleHintTest, RubsOnlyWhereTheTargetAsks) {
  hint->goals = {engine::Ref<Object>(goal), engine::Ref<Object>(goal)};
  hint->rubs = {HintRub{true}, HintRub{false}};
  EXPECT_TRUE(hint->rubsAt(0));
  EXPECT_FALSE(hint->rubsAt(1));
  runFor(5.1f);
  ASSERT_EQ(hint->shownTarget(), toy);
  EXPECT_TRUE(hint->showsRub());
  // At the first rub's far end the fingertip is well beside the goal.
  runUntilShownFor(1.725f);
  Vec2 to = centreOf(engine(), *goal);
  EXPECT_GT(std::abs(fingertip().x - to.x), 20);
  float shown = 0;
  while (hint->showing()) {
    shown = hint->shownFor();
    frame();
  }
  EXPECT_NEAR(shown, hint->showLength(true, true), 0.05f);

  game->step = 1;
  runFor(5.1f);
  ASSERT_EQ(hint->shownTarget(), spare);
  EXPECT_TRUE(hint->showsDrag());
  EXPECT_FALSE(hint->showsRub());
  runUntilShownFor(2.0f);
  EXPECT_NEAR(fingertip().x, to.x, 3) << "it stays on the goal";
  EXPECT_NEAR(fingertip().y, to.y, 3);
  while (hint->showing()) {
    shown = hint->shownFor();
    frame();
  }
  EXPECT_NEAR(shown, hint->showLength(true, false), 0.05f);
  EXPECT_LT(hint->showLength(true, false), hint->showLength(true, true));

  // Targets past the end of `rubs` take `rub`.
  hint->rubs = {HintRub{false}};
  hint->rub = true;
  EXPECT_FALSE(hint->rubsAt(0));
  EXPECT_TRUE(hint->rubsAt(1));
  runFor(5.1f);
  ASSERT_EQ(hint->shownTarget(), spare);
  EXPECT_TRUE(hint->showsRub());
}

INSTANTIATE_TEST_SUITE_P(Screens, IdleHintTest,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Desktop},
                                           Screen{1536, 2048, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Handheld}));

}  // namespace
