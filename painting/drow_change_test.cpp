// The drawing games with changing pictures: the next picture is never the
// one just finished (two alternate, a single one comes back fresh instead of
// the choice looping for ever); the finished picture waits, slides away and
// a fresh cover slides in; nothing paints while it waits or slides; each
// incoming picture brings its own threshold or keeps the last; the working
// sound stops at a release.
#include "painting/drow_change.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/testing/scene_fixture.h"
#include "painting/testing/paint_fixture.h"

namespace {

using engine::Object;
using engine::Vec2;
using framework_testing::SceneFixture;
using painting_testing::countClear;
using painting_testing::makePicture;

class ChangeProbe : public DrowChange {
  ENGINE_COMPONENT(ChangeProbe, DrowChange)
 public:
  std::vector<std::optional<float>> rates;  // rateFor by index; past its end: none
  int wins = 0, changes = 0;
  using DrowChange::slideDone;

 protected:
  float slideRow() const override { return -150; }
  const char* workingSound() const override { return "Audio/21/1"; }
  std::optional<float> rateFor(int index) const override {
    return index < static_cast<int>(rates.size()) ? rates[index] : std::nullopt;
  }
  void winOwn() override { ++wins; }
  void changeOwn() override { ++changes; }
};
ENGINE_REGISTER_COMPONENT(ChangeProbe)

constexpr int kSide = 100;

class ChangeTest : public SceneFixture {
 protected:
  // n holders side by side in the slide row, each with an opaque 100 x 100
  // cover as its first child, shown at the middle of a 1080 x 1920 canvas.
  void build(int n) {
    makeEngine();
    framework_testing::makeServices(engine());
    Object* canvas = makeCanvas();
    game = world().createObject("game", canvas)->addComponent<ChangeProbe>();
    for (int i = 0; i < n; ++i) {
      Object* holder = makeElement(canvas, "holder" + std::to_string(i), {0, -150}, {kSide, kSide});
      Object* cover = world().createObject("cover", holder);
      engine::RectLayout r;
      r.sizeDelta = {kSide, kSide};
      cover->setRectLayout(r);
      auto* raw = cover->addComponent<engine::RawImage>();
      auto fresh = makePicture(kSide, kSide, [](int, int) { return true; });
      raw->texture = fresh;
      game->holders.emplace_back(holder);
      game->covers.push_back(fresh);
      if (i == 0) game->uiTex.reset(raw);
    }
    game->mousedrow = true;
    game->rate = 50;  // a single press in the middle clears 78 %
    frame();
  }
  // A press in the middle of the picture on show, and its release.
  void paintOnce() {
    Vec2 p{540, 960 - 150};
    press(p);
    frame();
    release(p);
    frame();
  }
  // Paints the picture on show until it is finished, then waits for the slide.
  void finishAndChange() {
    int before = game->wins;
    paintOnce();
    ASSERT_EQ(game->wins, before + 1);
    // A lone picture slides out and in again: two slides.
    float slides = game->holders.size() == 1 ? 2.f : 1.f;
    runFor(DrowChange::kWaitSeconds + slides * DrowChange::kSlideSeconds +
           DrowChange::kCanDrowDelay + 0.1f);
    ASSERT_TRUE(game->candrow);
    ASSERT_FALSE(game->isEndEraser);
  }
  ChangeProbe* game = nullptr;
};

TEST_F(ChangeTest, TheNextPictureIsNeverTheOneJustFinishedAndTwoAlternate) {
  build(2);
  EXPECT_EQ(game->range, 1);
  EXPECT_EQ(game->holders[1]->anchoredPosition(), Vec2(-DrowChange::kOffScreen, -150));
  for (int i = 1; i <= 4; ++i) {
    finishAndChange();
    EXPECT_EQ(game->nowindex, i % 2);
    EXPECT_EQ(game->now.get(), game->holders[i % 2].get());
    EXPECT_EQ(game->range, (i + 1) % 2);
  }
}

TEST_F(ChangeTest, AmongSeveralEveryOtherPictureComesAndNeverTheOneOnShow) {
  build(4);
  std::set<int> seen;
  for (int i = 0; i < 12; ++i) {
    int was = game->nowindex;
    finishAndChange();
    EXPECT_NE(game->nowindex, was);
    EXPECT_NE(game->range, game->nowindex);
    seen.insert(game->nowindex);
  }
  EXPECT_EQ(seen.size(), 4u) << "every picture came at least once in twelve changes";
}

TEST_F(ChangeTest, ASingleHolderComesBackWithAFreshCoverInsteadOfLoopingForEver) {
  build(1);
  EXPECT_EQ(game->range, 0);
  Object* holder = game->holders[0].get();
  EXPECT_EQ(holder->anchoredPosition(), Vec2(0, -150)) << "the picture on show stays on show";
  paintOnce();
  ASSERT_TRUE(game->isEndEraser);
  runFor(DrowChange::kWaitSeconds + DrowChange::kSlideSeconds * 0.6f);
  EXPECT_GT(holder->anchoredPosition().x, 500) << "it slides away to the right first";
  // Out and in again: two slides.
  runFor(DrowChange::kSlideSeconds * 1.4f + DrowChange::kCanDrowDelay + 0.2f);
  EXPECT_EQ(holder->anchoredPosition(), Vec2(0, -150));
  EXPECT_TRUE(holder->child(0)->activeSelf());
  EXPECT_EQ(countClear(*game->MyTex), 0) << "a fresh cover";
  EXPECT_TRUE(game->candrow);
  finishAndChange();
  EXPECT_EQ(game->wins, 2);
}

TEST_F(ChangeTest, AHiddenCoverComesBackFreshAndTheOldPaintingIsGone) {
  build(2);
  paintOnce();  // holder 0 finished, its cover hidden
  Object* firstCover = game->holders[0]->child(0);
  EXPECT_FALSE(firstCover->activeSelf());
  runFor(DrowChange::kWaitSeconds + DrowChange::kSlideSeconds + DrowChange::kCanDrowDelay + 0.1f);
  finishAndChange();  // holder 1 finished, holder 0 back
  EXPECT_EQ(game->nowindex, 0);
  EXPECT_TRUE(firstCover->activeSelf());
  auto* raw = firstCover->getComponent<engine::RawImage>();
  EXPECT_EQ(raw->texture, game->MyTex);
  EXPECT_EQ(countClear(*game->MyTex), 0);
  EXPECT_EQ(countClear(*game->covers[0]), 0) << "the fresh cover itself is never painted";
  EXPECT_EQ(game->colorA, 0);
}

TEST_F(ChangeTest, NothingPaintsWhileTheFinishedPictureWaitsOrSlides) {
  build(2);
  paintOnce();
  ASSERT_TRUE(game->isEndEraser);
  const float wonAt = world().time().time;
  auto until = [&](float sinceWin) { runFor(wonAt + sinceWin - world().time().time); };
  until(1);
  float cleared = game->colorA;
  paintOnce();
  EXPECT_EQ(game->colorA, cleared) << "during the wait";
  EXPECT_EQ(game->wins, 1);
  until(DrowChange::kWaitSeconds + 0.3f);
  ASSERT_FALSE(game->candrow) << "sliding";
  EXPECT_TRUE(game->changing());
  paintOnce();
  EXPECT_EQ(countClear(*game->raw->texture), 0) << "during the slide";
  until(DrowChange::kWaitSeconds + DrowChange::kSlideSeconds + 0.05f);
  EXPECT_FALSE(game->isEndEraser);
  EXPECT_FALSE(game->candrow) << "until a moment after the slide";
  until(DrowChange::kWaitSeconds + DrowChange::kSlideSeconds + DrowChange::kCanDrowDelay + 0.05f);
  EXPECT_TRUE(game->candrow);
  paintOnce();
  EXPECT_EQ(game->wins, 2);
}

TEST_F(ChangeTest, EachIncomingPictureBringsItsThresholdOrKeepsTheLast) {
  build(2);
  game->rates = {std::optional<float>(60), std::nullopt};
  finishAndChange();  // holder 1 comes: no threshold of its own
  EXPECT_EQ(game->rate, 50);
  EXPECT_EQ(game->changes, 1);
  finishAndChange();  // holder 0 comes: 60
  EXPECT_EQ(game->rate, 60);
  EXPECT_EQ(game->changes, 2);
}

TEST_F(ChangeTest, TheWorkingSoundStopsAtTheRelease) {
  build(2);
  game->rate = 99;  // not finished by a stroke
  auto clip = engine().resources().audio("Audio/21/1");
  auto playing = [&] {
    for (auto& ref : AudioManager::Main()->audios)
      if (auto* s = ref.get(); s && s->isPlaying() && s->clip == clip) return true;
    return false;
  };
  Vec2 p{520, 960 - 150};
  press(p);
  frame();
  moveTo(p + Vec2{40, 0});
  frame();
  EXPECT_TRUE(playing());
  release(p + Vec2{40, 0});
  frame();
  EXPECT_FALSE(playing());
}

}  // namespace
