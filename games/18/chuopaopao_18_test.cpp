// Scene 18 played as a child would: every bubble pops once however often it
// is tapped, with its flash and one of three snaps, breathing bubbles stop
// at their pop, taps between bubbles and a second finger, the hint on the
// first whole bubble, the fresh sheet after the last pop, and the scene run
// by the app itself.
#include "games/18/chuopaopao_18.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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

class BubbleWrap : public games_testing::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    game =
        open<Chuopaopao_18>("18", {.screen = GetParam(), .beforeLoad = [this] {
                                     ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                                   }});
    ASSERT_NE(game, nullptr);
    bubbles.clear();
    for (auto& child : game->object()->children())
      if (child->getComponent<PaoPao_18>()) bubbles.push_back(child.get());
    ASSERT_GE(bubbles.size(), 12u);
  }
  Vec2 at(Object* bubble) { return pixelOf(bubble->anchoredPosition()); }
  PaoPao_18* pao(Object* bubble) { return bubble->getComponent<PaoPao_18>(); }
  engine::Image* picture(Object* bubble) { return bubble->getComponent<engine::Image>(); }
  // The clips started so far under "Audio/18/".
  std::vector<std::string> pops() {
    engine().events().close();
    return games_testing::Events::read(dir.path() / "ev.jsonl").soundsStarted("Audio/18/");
  }

  engine::testing::TempDir dir;
  Chuopaopao_18* game = nullptr;
  std::vector<Object*> bubbles;
};

TEST_P(BubbleWrap, EveryBubbleRegistersAndShowsOneOfTheSheetsPictures) {
  EXPECT_EQ(game->p.size(), bubbles.size());
  std::set<const engine::Sprite*> sheet;
  for (auto& s : game->sp) sheet.insert(s.get());
  for (Object* b : bubbles) {
    EXPECT_EQ(pao(b)->c.get(), game) << b->path();
    EXPECT_TRUE(sheet.count(picture(b)->sprite.get())) << b->path();
    EXPECT_FALSE(b->child(0)->activeSelf()) << "not popped yet: " << b->path();
    EXPECT_FALSE(pao(b)->isclick);
  }
}

TEST_P(BubbleWrap, EachBubblePopsOnceHoweverOftenItIsTappedThenAFreshSheetComes) {
  for (size_t i = 0; i < bubbles.size(); ++i) {
    Object* b = bubbles[i];
    // Mashing: one to three taps on the same bubble.
    const int taps = 1 + static_cast<int>(i % 3);
    tap(at(b));
    EXPECT_TRUE(pao(b)->isclick) << b->path();
    EXPECT_TRUE(b->child(0)->activeSelf()) << "the popped picture shows";
    EXPECT_FLOAT_EQ(picture(b)->color.a, 0) << "the whole bubble is gone";
    EXPECT_NE(b->findChild("jing"), nullptr) << "a flash at the pop";
    for (int t = 1; t < taps; ++t) tap(at(b));
    EXPECT_EQ(game->po, static_cast<int>(i + 1)) << "after " << taps << " taps on " << b->path();
    if (i + 1 < bubbles.size()) {
      EXPECT_FALSE(game->iswin);
    }
  }
  EXPECT_TRUE(game->iswin) << "the last pop starts the fresh sheet";
  const std::vector<std::string> snaps = pops();
  EXPECT_EQ(snaps.size(), bubbles.size()) << "one snap per pop, none for a repeated tap";
  for (const std::string& s : snaps)
    EXPECT_TRUE(s == "Audio/18/1" || s == "Audio/18/2" || s == "Audio/18/3") << s;
  runFor(0.6f);
  for (Object* b : bubbles) EXPECT_EQ(b->findChild("jing"), nullptr) << "the flash is over";
  runFor(4.2f);
  ASSERT_EQ(world().findFirst<Chuopaopao_18>(), game) << "not reloaded before 5 s";
  runFor(0.4f);
  Chuopaopao_18* fresh = world().findFirst<Chuopaopao_18>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, game);
  EXPECT_EQ(fresh->po, 0);
}

TEST_P(BubbleWrap, TapsBetweenBubblesAndASecondFingerPopNothingExtra) {
  Object* a = bubbles[0];
  Object* b = bubbles[1];
  // Between two bubbles of a row, and below the sheet.
  Vec2 gap = pixelOf((a->anchoredPosition() + b->anchoredPosition()) * 0.5f);
  tap(gap);
  tap(pixelOf({0, -880}));
  EXPECT_EQ(game->po, 0);
  EXPECT_TRUE(pops().empty());
  if (desktop()) return;
  // A finger resting on the first bubble while another taps the second.
  engine().input().touchDown(0, at(a));
  frame();
  engine().input().touchDown(1, at(b));
  frame();
  engine().input().touchUp(1, at(b));
  engine().input().touchUp(0, at(a));
  frame();
  EXPECT_TRUE(pao(a)->isclick);
  EXPECT_EQ(game->po, 1) << "the first finger is the pointer";
}

TEST_P(BubbleWrap, BreathingStopsAtThePopAndAboutOneBubbleInFiveBreathes) {
  // Several sheets, so the one-in-five is seen on enough bubbles.
  int breathing = 0, total = 0;
  for (int sheet = 0; sheet < 6; ++sheet) {
    for (Object* b : bubbles) {
      ++total;
      if (!pao(b)->t.isActive()) continue;
      ++breathing;
      runFor(0.3f);
      EXPECT_LT(b->localScale().x, 1.f) << "breathing in";
      EXPECT_GE(b->localScale().x, PaoPao_18::kBreatheScale - 1e-3f);
      tap(at(b));
      EXPECT_FALSE(pao(b)->t.isPlaying()) << "a popped bubble holds still";
    }
    SetUp();
  }
  EXPECT_GT(breathing, total / 20);
  EXPECT_LT(breathing, total / 2);
}

TEST_P(BubbleWrap, TheHintShowsTheFirstWholeBubble) {
  auto* hint = world().findFirst<IdleHint>();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->liveTarget(), bubbles[0]);
  tap(at(bubbles[0]));
  tap(at(bubbles[2]));
  EXPECT_EQ(hint->liveTarget(), bubbles[1]);
  tap(at(bubbles[1]));
  EXPECT_EQ(hint->liveTarget(), bubbles[3]);
}

TEST_P(BubbleWrap, EveryBubbleIsOnScreenBesideTheBarAndBigEnough) {
  games_testing::expectOnScreenBesideTheBar(engine(), bubbles);
  for (Object* b : bubbles) {
    EXPECT_GE(b->size().x, 200) << b->path();
    EXPECT_GE(b->size().y, 200) << b->path();
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, BubbleWrap,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Desktop}));

// --- the app itself ------------------------------------------------------------------

TEST(BubbleWrapApp, PopsTheWholeSheetAndReloadsHeadless) {
  games_testing::PlayThrough play;
  // Every bubble of the 4 by 5 sheet (1080 by 1920: centre at 540, 960),
  // the first tapped twice; then a wait for the fresh sheet.
  std::string script = "0.5 tap 540 40\n";
  float t = 0.8f;
  for (int y : {400, 160, -80, -320, -560})
    for (int x : {-375, -125, 125, 375}) {
      script += fmt::format("{:.2f} tap {} {}\n", t, 540 + x, 960 + y);
      t += 0.15f;
    }
  script += fmt::format("{:.2f} tap 165 1360\n", t);
  games_testing::Events ev =
      play.run("18", t + 6.5, script, {"--screenshot", "2:" + play.file("shot.png")});
  int loads = 0;
  for (const std::string& scene : ev.scenes()) loads += scene == "18";
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  EXPECT_EQ(ev.soundsStarted("Audio/18/").size(), 20u) << "one snap per bubble";
  EXPECT_EQ(loads, 2) << "the start and the fresh sheet";
  EXPECT_EQ(ev.sound("Audio/Lizi/da").size(), 1u) << "the big burst before it";
}

}  // namespace
