// Scene 06 played as a child would: bubbles only while cleaning and 25 apart,
// brush and glass going back when let go, the glass refused until the teeth
// are clean, one drink however often it is dropped, the restart, the idle
// hint for the brush and then for the glass, four screens, and the scene
// run by the app itself.
#include "games/06/drow_06.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/testing/temp_dir.h"
#include "framework/idle_hint.h"
#include "games/testing/drag_check.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"
#include "painting/testing/headless_run.h"
#include "painting/testing/paint_fixture.h"

namespace {

using engine::Object;
using engine::Vec2;
using framework_testing::Screen;
using painting_testing::GameSceneFixture;

constexpr Vec2 kMouth{0, -130};
// The teeth, in layout units: both rows of the mouth.
constexpr Vec2 kTeethMin{-215, -245}, kTeethMax{215, 0};

class BrushTheTeeth : public GameSceneFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    startScene("06", GetParam());
    game = world().findFirst<Drow_06>();
    ASSERT_NE(game, nullptr);
    brush = at("Canvas/Game/yashua");
    glass = at("Canvas/Game/shui");
    brushHome = brush->anchoredPosition();
    glassHome = glass->anchoredPosition();
  }
  // Finger positions that carry the brush head (100 right of and 30 above
  // the brush's middle, which the finger holds) along `heads`.
  std::vector<Vec2> head(const std::vector<Vec2>& heads) const {
    std::vector<Vec2> out;
    for (Vec2 h : heads) out.push_back(h - Drow_06::kHead);
    return out;
  }
  void brushAll() {
    stroke(brush->anchoredPosition(), head(painting_testing::zigzag(kTeethMin, kTeethMax, 40)), 20);
  }
  // Presses on the glass, carries it to `to` (its middle) and lets go.
  void carryGlass(Vec2 to) { stroke(glass->anchoredPosition(), {to}, 30); }
  float alpha(const char* path) { return at(path)->getComponent<engine::Image>()->color.a; }
  size_t liveBubbles() {
    size_t n = 0;
    for (auto& b : game->paopaos) n += b.get() != nullptr;
    return n;
  }

  Drow_06* game = nullptr;
  Object* brush = nullptr;
  Object* glass = nullptr;
  Vec2 brushHome, glassHome;
};

TEST_P(BrushTheTeeth, BubblesComeOnlyWhileCleaningAndKeepTheirDistance) {
  EXPECT_TRUE(playing("Audio/6/1"));
  // Over the face beside the mouth there is nothing to clean.
  stroke(brushHome, head({{420, -500}, {420, 200}}), 20, {1080, 1920}, false);
  EXPECT_EQ(game->colorA, 0);
  EXPECT_TRUE(game->paopaos.empty());
  EXPECT_EQ(game->yashua->sprite, game->num);
  // Along the upper teeth: bubbles, foam on the brush, the brushing sound.
  moveAlong(head({{150, -40}, {-150, -40}}), 20);
  EXPECT_GT(game->colorA, 0);
  ASSERT_GE(game->paopaos.size(), 3u);
  EXPECT_EQ(game->yashua->sprite, game->drow);
  EXPECT_TRUE(playing("Audio/6/2"));
  for (size_t i = 1; i < game->paopaos.size(); ++i) {
    Vec2 a = game->paopaos[i - 1]->anchoredPosition(), b = game->paopaos[i]->anchoredPosition();
    EXPECT_GT(engine::distance(a, b), 25) << i;
    EXPECT_EQ(game->paopaos[i]->parent(), game->object());
  }
  EXPECT_EQ(game->p.get(), game->paopaos.back().get());
  size_t bubbles = game->paopaos.size();
  // Let go, the brush jumps home without a streak of foam; the foam on the
  // brush goes half a second after the last scrub.
  letGo();
  EXPECT_EQ(game->paopaos.size(), bubbles);
  runFor(0.55f);
  EXPECT_EQ(game->yashua->sprite, game->num);
  // In the corner of the lips, where there are no teeth, nothing foams.
  float cleaned = game->colorA;
  stroke(brushHome,
         head({{420, -500}, {420, 200}, {-280, 200}, {-280, 40}, {-280, 20}, {-300, 30}}), 10);
  EXPECT_EQ(game->colorA, cleaned);
  EXPECT_EQ(game->paopaos.size(), bubbles);
  // The bubbles swell and shrink.
  Object* first = game->paopaos.front().get();
  EXPECT_NE(first->localScale().x, 1.f);
}

TEST_P(BrushTheTeeth, TheBrushGoesBackWhenLetGo) {
  stroke(brushHome, head({{0, -40}, {100, -40}}), 20, {1080, 1920}, false);
  EXPECT_NE(brush->anchoredPosition(), brushHome);
  EXPECT_TRUE(playing("Audio/6/2"));
  letGo();
  EXPECT_NEAR(brush->anchoredPosition().x, brushHome.x, 0.01);
  EXPECT_NEAR(brush->anchoredPosition().y, brushHome.y, 0.01);
  EXPECT_FALSE(playing("Audio/6/2"));
}

TEST_P(BrushTheTeeth, TheGlassIsRefusedUntilTheTeethAreClean) {
  EXPECT_EQ(alpha("Canvas/Game/shui"), 0);
  EXPECT_EQ(alpha("Canvas/Game/zhuangshi"), 1);
  press(pixelOfLayout(glassHome));
  frame();
  EXPECT_EQ(alpha("Canvas/Game/shui"), 1) << "touched, the glass shows full";
  EXPECT_EQ(alpha("Canvas/Game/shui/water"), 1);
  EXPECT_EQ(alpha("Canvas/Game/zhuangshi"), 0);
  release(pixelOfLayout(glassHome));
  frame();
  carryGlass(kMouth);
  EXPECT_NEAR(glass->anchoredPosition().x, glassHome.x, 0.01) << "back where it was";
  EXPECT_NEAR(glass->anchoredPosition().y, glassHome.y, 0.01);
  EXPECT_EQ(alpha("Canvas/Game/shui"), 0);
  EXPECT_EQ(alpha("Canvas/Game/zhuangshi"), 1);
  EXPECT_FALSE(playing("Audio/6/4"));
  EXPECT_EQ(game->zui->sprite, game->numzui);
}

TEST_P(BrushTheTeeth, CleanTeethThenADrinkThenTheRestart) {
  brushAll();
  ASSERT_TRUE(game->isEndEraser) << "coverage " << game->fate << " of " << game->rate;
  EXPECT_EQ(liveBubbles(), 0u) << "the foam goes with the dirt";
  EXPECT_TRUE(game->paopaos.empty());
  EXPECT_FALSE(playing("Audio/6/2"));
  EXPECT_NE(world().find("xiao"), nullptr) << "a sparkle over the clean teeth";
  EXPECT_FALSE(game->iswin) << "not over yet: the rinse is to come";
  // Let go away from the mouth: back it goes, even with clean teeth.
  carryGlass({300, 300});
  EXPECT_NEAR(glass->anchoredPosition().x, glassHome.x, 0.01);
  // On the mouth: the drink.
  carryGlass(kMouth);
  EXPECT_TRUE(playing("Audio/6/4"));
  EXPECT_EQ(glass->anchoredPosition(), Drow_06::kDrinkAt);
  EXPECT_EQ(game->zui->sprite, game->drink);
  EXPECT_EQ(game->zui->object()->size(), game->drink->nativeSize());
  auto* water = at("Canvas/Game/shui/water")->getComponent<engine::Image>();
  runFor(1);
  EXPECT_LT(water->fillAmount, 0.9f);
  EXPECT_GT(water->fillAmount, 0.1f);
  EXPECT_LT(game->zui->object()->localScale().x, 1.f) << "the mouth sucks at the straw";
  // Dropped again while drinking, the glass stays at the mouth.
  carryGlass(kMouth + Vec2{40, 0});
  EXPECT_EQ(glass->anchoredPosition(), Drow_06::kDrinkAt);
  runFor(1.1f);
  // Back: the mouth at rest, the glass gone, the mug back, a sparkle.
  EXPECT_EQ(game->zui->sprite, game->numzui);
  EXPECT_EQ(alpha("Canvas/Game/shui"), 0);
  EXPECT_EQ(alpha("Canvas/Game/zhuangshi"), 1);
  EXPECT_TRUE(game->iswin);
  EXPECT_FALSE(game->t.isPlaying());
  runFor(5.1f);
  Drow_06* fresh = world().findFirst<Drow_06>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, game);
  EXPECT_FALSE(fresh->isEndEraser);
  EXPECT_TRUE(at("Canvas/Game/cover")->activeSelf());
}

TEST_P(BrushTheTeeth, TheRateIsMostOfTheTeeth) {
  EXPECT_GT(game->opaqueShare(), game->rate);
  EXPECT_GE(game->rate, 0.8 * game->opaqueShare());
}

TEST_P(BrushTheTeeth, EverythingTheChildTouchesIsOnScreenAndClearOfTheBar) {
  // The face is only looked at; what the child touches keeps clear of the bar too.
  games_testing::expectOnScreen(engine(), {at("Canvas/Game/face")});
  games_testing::expectOnScreenBesideTheBar(
      engine(), {at("Canvas/Game/yashua"), at("Canvas/Game/zhuangshi"), at("Canvas/Game/zui")});
}

// --- rubbing the picture, edges, corners and cancelled touches --------------------

TEST_P(BrushTheTeeth, BrushAndGlassLetGoAtAnyEdgeGoHomeAndTheTeethStillGetClean) {
  for (const auto& edge : games_testing::screenEdges()) {
    games_testing::dropAtEdge(engine(), *brush, edge);
    EXPECT_NEAR(brush->anchoredPosition().x, brushHome.x, 0.01) << edge.name;
    EXPECT_NEAR(brush->anchoredPosition().y, brushHome.y, 0.01) << edge.name;
    games_testing::expectReachable(engine(), *brush, edge.name);
    games_testing::dropAtEdge(engine(), *glass, edge);
    EXPECT_NEAR(glass->anchoredPosition().x, glassHome.x, 0.01) << edge.name;
    EXPECT_NEAR(glass->anchoredPosition().y, glassHome.y, 0.01) << edge.name;
    EXPECT_TRUE(games_testing::soundPlaying(kMissSound)) << edge.name;
    games_testing::expectReachable(engine(), *glass, edge.name);
  }
  brushAll();
  ASSERT_TRUE(game->isEndEraser) << "coverage " << game->fate;
  carryGlass(kMouth);
  EXPECT_EQ(glass->anchoredPosition(), Drow_06::kDrinkAt);
  runFor(2.1f);
  EXPECT_TRUE(game->iswin);
}

TEST_P(BrushTheTeeth, AFingerOnTheTeethBringsTheBrushAndItGoesHomeAfter) {
  stroke(kMouth, {kMouth + Vec2{120, 0}}, 20, {1080, 1920}, /*releaseAtEnd=*/false);
  EXPECT_NEAR((brush->anchoredPosition() + Drow_06::kHead).x, kMouth.x + 120, 0.5f)
      << "the brush head under the finger";
  EXPECT_NEAR((brush->anchoredPosition() + Drow_06::kHead).y, kMouth.y, 0.5f);
  EXPECT_GT(game->colorA, 0);
  letGo();
  EXPECT_NEAR(brush->anchoredPosition().x, brushHome.x, 0.01) << "home where it rested";
  EXPECT_NEAR(brush->anchoredPosition().y, brushHome.y, 0.01);
}

TEST_P(BrushTheTeeth, ACancelledTouchOverTheMouthSendsTheGlassHome) {
  if (engine().deviceType() == engine::DeviceType::Desktop)
    GTEST_SKIP() << "a mouse is never cancelled";
  brushAll();
  ASSERT_TRUE(game->isEndEraser);
  stroke(glassHome, {kMouth}, 30, {1080, 1920}, /*releaseAtEnd=*/false);
  engine().input().touchCancel(0, pixelOfLayout(kMouth));
  frame();
  EXPECT_FALSE(game->move);
  EXPECT_NEAR(glass->anchoredPosition().x, glassHome.x, 0.01) << "a cancel is no drink";
  EXPECT_NEAR(glass->anchoredPosition().y, glassHome.y, 0.01);
  EXPECT_FALSE(game->t.isActive());
  EXPECT_EQ(alpha("Canvas/Game/zhuangshi"), 1);
}

// --- the idle hint -----------------------------------------------------------------

class BrushTheTeethHint : public BrushTheTeeth {
 protected:
  void SetUp() override {
    BrushTheTeeth::SetUp();
    hint = world().findFirst<IdleHint>();
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->hand.get(), nullptr);
  }
  Vec2 centreOf(const Object& o) {
    engine::Rect r = engine::screenRectOf(engine(), o);
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  // The hand's fingertip (its pivot) in screen pixels.
  Vec2 fingertip() {
    Object* hand = hint->hand->object();
    return engine::viewOf(engine(), *hand).worldToScreen(hand->worldPosition());
  }
  // Where the fingertip went in the rest of a showing, from the moment it
  // pressed: its distance from the line from `from` to `to` at the most,
  // where it was as the carry ended (the last frame before the rub would
  // begin) and at the end, and how long the showing lasted.
  struct Track {
    float offLine = 0;
    Vec2 carried, last;
    float length = 0;
  };
  Track followShowing(Vec2 from, Vec2 to) {
    Track t;
    Vec2 d = to - from;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    while (hint->showing()) {
      t.length = hint->shownFor();
      if (t.length >= 0.5f) {
        Vec2 p = fingertip() - from;
        t.offLine = std::max(t.offLine, std::abs(p.x * d.y - p.y * d.x) / len);
        t.last = fingertip();
      }
      if (t.length < 1.595f) t.carried = fingertip();
      frame();
    }
    return t;
  }
  IdleHint* hint = nullptr;
};

TEST_P(BrushTheTeethHint, BeforeTheTeethAreCleanTheBrushRubsThem) {
  runFor(5.1f);
  ASSERT_TRUE(hint->showing());
  EXPECT_EQ(hint->shownTarget(), brush);
  EXPECT_TRUE(hint->showsRub());
  Vec2 from = centreOf(*brush), to = centreOf(*at("Canvas/Game/cover"));
  Track t = followShowing(from, to);
  EXPECT_NEAR(t.carried.x, to.x, 3);
  EXPECT_NEAR(t.carried.y, to.y, 3);
  EXPECT_GT(t.offLine, 30) << "the hand rubs to and fro over the teeth";
  EXPECT_NEAR(t.length, hint->showLength(true, true), 0.05f);
}

TEST_P(BrushTheTeethHint, OnceTheTeethAreCleanTheGlassGoesToTheMouth) {
  brushAll();
  ASSERT_TRUE(game->isEndEraser) << "coverage " << game->fate;
  EXPECT_EQ(game->HintStep(), 1);
  runFor(4.8f);
  EXPECT_FALSE(hint->showing());
  runFor(0.4f);
  ASSERT_TRUE(hint->showing());
  EXPECT_EQ(hint->shownTarget(), glass) << "not the brush";
  EXPECT_TRUE(hint->showsDrag());
  EXPECT_FALSE(hint->showsRub());
  Object* mouth = at("Canvas/Game/kou");
  Vec2 from = centreOf(*glass), to = centreOf(*mouth);
  while (hint->shownFor() < 0.5f) frame();
  EXPECT_NEAR(fingertip().x, from.x, 3) << "the fingertip presses on the glass";
  EXPECT_NEAR(fingertip().y, from.y, 3);
  EXPECT_EQ(brush->localEuler().z, 0) << "the brush keeps still";
  Track t = followShowing(from, to);
  EXPECT_NEAR(t.carried.x, to.x, 3) << "and carries it to the mouth";
  EXPECT_NEAR(t.carried.y, to.y, 3);
  EXPECT_LT(t.offLine, 3) << "straight there, with no rub";
  EXPECT_NEAR(t.last.x, to.x, 3);
  EXPECT_NEAR(t.last.y, to.y, 3);
  EXPECT_NEAR(t.length, hint->showLength(true, false), 0.05f);
  EXPECT_NEAR(glass->anchoredPosition().x, glassHome.x, 0.01) << "only the hand moves";
  EXPECT_NEAR(glass->anchoredPosition().y, glassHome.y, 0.01);
  EXPECT_FALSE(playing("Audio/6/4"));

  // The next quiet spell shows the glass again, and the child can follow it.
  runFor(5.1f);
  EXPECT_EQ(hint->shownTarget(), glass);
  carryGlass(kMouth);
  EXPECT_FALSE(hint->showing());
  EXPECT_TRUE(playing("Audio/6/4"));
}

INSTANTIATE_TEST_SUITE_P(Screens, BrushTheTeethHint,
                         ::testing::Values(Screen{1080, 1920}, Screen{1080, 2400},
                                           Screen{1440, 1920, engine::DeviceType::Handheld},
                                           Screen{1536, 2048}));

INSTANTIATE_TEST_SUITE_P(Screens, BrushTheTeeth,
                         ::testing::Values(Screen{1080, 1920}, Screen{1080, 2400},
                                           Screen{1440, 1920, engine::DeviceType::Handheld},
                                           Screen{1536, 2048}));

// --- the app itself ---------------------------------------------------------------

TEST(BrushTheTeethApp, PlaysFromTheFirstScrubToTheRestart) {
  games_testing::PlayThrough play;
  auto px = [](Vec2 p) { return Vec2{540 + p.x, 960 + p.y}; };
  const Vec2 brushHome{250, -640}, glassHome{-266, -546};
  std::vector<Vec2> path;
  for (Vec2 h : painting_testing::zigzag(kTeethMin, kTeethMax, 40))
    path.push_back(px(h - Drow_06::kHead));
  painting_testing::InputScript script(0.5);
  script.press(px(brushHome)).along(path, 20).release().wait(0.5);
  double brushed = script.time();
  script.press(px(glassHome)).along({px(kMouth)}, 30).release();
  auto ev = play.run("06", script.time() + 7.5, script.text(), {"--screen", "1080x1920"});
  EXPECT_TRUE(ev.problems().empty()) << ev.problems().front();
  auto clean = ev.logged("完成");
  ASSERT_EQ(clean.size(), 1u);
  EXPECT_LT(clean[0], brushed);
  EXPECT_FALSE(ev.sound("Audio/6/2").empty());
  ASSERT_EQ(ev.sound("Audio/6/4").size(), 1u);
  EXPECT_GT(ev.sound("Audio/6/4")[0], brushed);
  EXPECT_EQ(ev.sound("Audio/6/1").size(), 2u) << "at the start and after the restart";
  EXPECT_EQ(ev.scenes(), (std::vector<std::string>{"06", "06"}));
}

}  // namespace
