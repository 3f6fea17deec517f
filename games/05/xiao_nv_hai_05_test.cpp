// Scene 05 as the child plays it: a turn's open, closed and answer phases,
// taps while the hands are open or the answer shows, a guess that is right
// about half the time with either hand over many turns, the thing shown in
// the chosen hand also after a wrong guess, the girl's fresh copy at each
// clip, taps beside the hands and on the bar, and the girl on several
// screens.
#include "games/05/xiao_nv_hai_05.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/armature.h"
#include "engine/render.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/testing/scene_fixture.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

// Drives the scene in game time and checks it both through the game's public fields and through
// the sounds written to an events file. A test opens the scene, steps frames until havehand is
// set, taps a hand by name, then compares the hand sprites, the girl's clip and the sound counts.
// The random draw is read back from handrange and range after the tap, so the expected answer
// follows from it and no seed has to be known.
class WhichHand : public games_testing::GameFixture {
 protected:
  void open(Screen s = {}) {
    game = GameFixture::open<XiaoNvHai_05>(
        "05", {.screen = s, .beforeLoad = [this] {
                 // The events file has to be open before the scene loads, since start() already
                 // runs Takehand, whose first ask sound is counted.
                 ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
               }});
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->lefthand && game->righthand && game->girl);
  }
  Object* hand(const std::string& name) { return world().find("Canvas")->findChild(name); }
  void tapOn(const std::string& name) { tap(engine::screenRectOf(engine(), *hand(name)).center()); }
  std::string clip() { return game->girl ? game->girl->lastClipName() : ""; }
  // Returns at once if the hands are already closed. The limit is on the world's clock, not on one
  // wait, so it has to cover a whole test: 400 turns of about 3 s come to about 1200 s, well under
  // 3600.
  void untilClosed() {
    while (!game->havehand) {
      frame();
      ASSERT_LT(world().time().time, 3600) << "the hands never close";
    }
  }
  games_testing::Events events() { return games_testing::Events::read(dir.path() / "ev.jsonl"); }
  std::vector<Object*> bursts() {
    // SetClick hands the game's own object to Lizi, so a burst turns up among its children;
    // destroyed ones may still be listed and are left out.
    std::vector<Object*> out;
    for (auto& c : game->object()->children())
      if (!c->destroyed()) out.push_back(c.get());
    return out;
  }

  engine::testing::TempDir dir;
  XiaoNvHai_05* game = nullptr;
};

TEST_F(WhichHand, ATurnShowsEmptyOpenHandsThenClosesThemAfterASecond) {
  open();
  EXPECT_EQ(clip(), "hd1");
  EXPECT_TRUE(game->girl->isPlaying("hd1"));
  EXPECT_FALSE(game->havehand);
  EXPECT_EQ(game->lefthand->sprite, game->touming);
  EXPECT_EQ(game->righthand->sprite, game->touming);
  EXPECT_EQ(events().sound(XiaoNvHai_05::kAsk).size(), 1u);
  // Taps while the hands are open are ignored.
  tapOn("lefthand");
  tapOn("righthand");
  EXPECT_EQ(game->lefthand->sprite, game->touming);
  EXPECT_EQ(game->righthand->sprite, game->touming);
  EXPECT_EQ(clip(), "hd1");
  // Waits 0.85 s with the hands still open; 0.2 s more makes 1.05 s, just past kOpenSeconds.
  runFor(XiaoNvHai_05::kOpenSeconds - 0.15f);
  EXPECT_FALSE(game->havehand);
  runFor(0.2f);
  EXPECT_TRUE(game->havehand);
  EXPECT_TRUE(game->girl->isPlaying("hd2"));
  EXPECT_TRUE(events().sound(XiaoNvHai_05::kWrong).empty());
  EXPECT_TRUE(events().sound(XiaoNvHai_05::kRight).empty());
}

TEST_F(WhichHand, AGuessIsRightAboutHalfTheTimeWithEitherHandAndTheThingShowsInItsHand) {
  open(Screen{1080, 1920, DeviceType::Handheld});
  for (const char* tapped : {"lefthand", "righthand"}) {
    SCOPED_TRACE(tapped);
    const int turns = 200;
    int right = 0;
    std::set<const engine::Sprite*> shown;
    for (int i = 0; i < turns; ++i) {
      untilClosed();
      // Bursts from earlier turns may still be alive, so the check is on the increase, not on the
      // total.
      const size_t burstsBefore = bursts().size();
      tapOn(tapped);
      ASSERT_FALSE(game->havehand);
      engine::Image* holder = game->handrange == 0 ? game->lefthand.get() : game->righthand.get();
      engine::Image* other = game->handrange == 0 ? game->righthand.get() : game->lefthand.get();
      ASSERT_GE(game->range, 0);
      ASSERT_LT(game->range, static_cast<int>(game->wupins.size()));
      EXPECT_EQ(holder->sprite, game->wupins[static_cast<size_t>(game->range)]) << "turn " << i;
      EXPECT_EQ(holder->object()->size(), holder->sprite->nativeSize());
      EXPECT_EQ(other->sprite, game->touming);
      shown.insert(holder->sprite.get());
      // The same comparison as in SetClick: tapping lefthand with handrange 1 gives true == false,
      // so hd4 and no new burst are expected.
      const bool guessed = (std::string(tapped) == "lefthand") == (game->handrange == 0);
      EXPECT_EQ(clip(), guessed ? "hd3" : "hd4") << "turn " << i;
      if (guessed) {
        ++right;
        ASSERT_EQ(bursts().size(), burstsBefore + 1) << "a burst for a right guess";
        Object* burst = bursts().back();
        EXPECT_NEAR(burst->worldPosition().x, hand(tapped)->worldPosition().x, 0.5);
        EXPECT_NEAR(burst->worldPosition().y, hand(tapped)->worldPosition().y, 0.5);
      } else {
        EXPECT_EQ(bursts().size(), burstsBefore);
      }
      runFor(0.1f);
    }
    // A margin of 0.1 on 200 turns accepts about 80 to 120 right guesses. The standard deviation
    // of 200 fair draws is about 7, so the margin is nearly three of them.
    EXPECT_NEAR(right / static_cast<double>(turns), 0.5, 0.1);
    EXPECT_EQ(shown.size(), game->wupins.size()) << "every thing comes up";
  }
  games_testing::Events ev = events();
  EXPECT_EQ(ev.sound(XiaoNvHai_05::kRight).size() + ev.sound(XiaoNvHai_05::kWrong).size(), 400u);
}

TEST_F(WhichHand, TapsWhileTheAnswerShowsAreIgnoredAndTheNextTurnComesTwoSecondsLater) {
  open();
  untilClosed();
  tapOn("righthand");
  const float guessed = world().time().time;
  const int handrange = game->handrange, range = game->range;
  const std::string answer = clip();
  engine::Image* holder = handrange == 0 ? game->lefthand.get() : game->righthand.get();
  const auto thing = holder->sprite;
  // Six taps 0.2 s apart take about 1.2 s, inside the 2 s answer, so they end before the next
  // Takehand.
  for (int i = 0; i < 6; ++i) {
    tapOn(i % 2 ? "lefthand" : "righthand");
    runFor(0.2f);
  }
  EXPECT_EQ(game->handrange, handrange);
  EXPECT_EQ(game->range, range);
  EXPECT_EQ(clip(), answer);
  EXPECT_EQ(holder->sprite, thing);
  games_testing::Events ev = events();
  EXPECT_EQ(ev.sound(XiaoNvHai_05::kRight).size() + ev.sound(XiaoNvHai_05::kWrong).size(), 1u);
  // Two seconds after the guess: a new turn, hands open and empty again.
  runFor(guessed + XiaoNvHai_05::kAnswerSeconds - 0.1f - world().time().time);
  // About 1.9 s after the guess the answer still shows; the next 0.2 s cross the 2 s mark and
  // start the new turn.
  EXPECT_EQ(clip(), answer);
  runFor(0.2f);
  EXPECT_EQ(clip(), "hd1");
  EXPECT_EQ(game->lefthand->sprite, game->touming);
  EXPECT_EQ(game->righthand->sprite, game->touming);
  EXPECT_EQ(events().sound(XiaoNvHai_05::kAsk).size(), 2u);
  untilClosed();
  EXPECT_EQ(clip(), "hd2");
}

TEST_F(WhichHand, EachClipPlaysOnAFreshCopyOfTheGirlInHerPlace) {
  open();
  Object* canvas = world().find("Canvas");
  // Looked up anew at each use, because game->girl points to a new object after each clip and a
  // kept Object* would be stale.
  auto girlObject = [&] { return game->girl->object(); };
  const int index = girlObject()->siblingIndex();
  const Vec2 at = girlObject()->anchoredPosition();
  // A Ref reads as false once its object is destroyed, so it can still be tested after the hd2
  // copy has replaced this one.
  engine::Ref<Object> before(girlObject());
  untilClosed();
  EXPECT_FALSE(before) << "the copy of the open hands is gone";
  for (int turn = 0; turn < 3; ++turn) {
    tapOn("lefthand");
    frame();
    Object* now = girlObject();
    EXPECT_EQ(now->name(), "Armature");
    EXPECT_EQ(now->parent(), canvas);
    EXPECT_EQ(now->siblingIndex(), index) << "drawn under the hands still";
    EXPECT_EQ(now->anchoredPosition(), at);
    int girls = 0;
    for (auto& c : canvas->children()) girls += !c->destroyed() && c->name() == "Armature";
    EXPECT_EQ(girls, 1);
    untilClosed();
  }
}

TEST_F(WhichHand, TapsBesideTheHandsOrOnTheBarAreNoGuess) {
  open();
  untilClosed();
  engine::Rect left = engine::screenRectOf(engine(), *hand("lefthand"));
  // The points lie just outside the hands: 15 beside the left one, 15 past an edge of the right
  // one, then midway between the two.
  tap({left.x - 15, left.center().y});
  engine::Rect right = engine::screenRectOf(engine(), *hand("righthand"));
  tap({right.center().x, right.y + right.h + 15});
  tap({(left.x + left.w + right.x) / 2, left.center().y});  // her dress, between the hands
  pressTheBarsHome();
  EXPECT_TRUE(game->havehand);
  EXPECT_EQ(clip(), "hd2");
}

TEST_F(WhichHand, TheHandsAreLargeOverHerPalmsAndClearOfTheBarOnEachScreen) {
  // Width to height is 9:16, 9:20 and 3:4. Each round's open() sets game anew, so pointers from an
  // earlier screen must not be carried over.
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    open(s);
    std::vector<games_testing::Part> parts;
    for (const char* name : {"lefthand", "righthand"}) {
      Object* h = hand(name);
      EXPECT_GE(h->size().x, 200) << name;
      parts.push_back({name, engine::screenRectOf(engine(), *h)});
    }
    games_testing::expectRectsOnScreenBesideTheBar(engine(), parts);
    EXPECT_FALSE(games_testing::overlap(parts[0].rect, parts[1].rect));
    EXPECT_LT(parts[0].rect.center().x, parts[1].rect.center().x) << "the left hand on the left";
    // Each hand object lies over the girl's hand of that side.
    engine::Armature* girl = game->girl.get();
    for (auto [name, bone] : {std::pair{"lefthand", "lhand"}, std::pair{"righthand", "rhand"}}) {
      // The bone's origin is taken through the girl's space and the world to the screen, and must
      // land within a tenth of the hand's size from its centre: 20 for a hand 200 wide.
      auto m = girl->boneMatrix(bone);
      ASSERT_TRUE(m.has_value()) << bone;
      engine::Vec3 local = m->transformPoint({0, 0, 0});
      engine::Vec3 world = girl->object()->worldMatrix().transformPoint(local);
      Vec2 onScreen = engine::worldToScreen(engine(), world);
      engine::Rect r = engine::screenRectOf(engine(), *hand(name));
      EXPECT_NEAR(onScreen.x, r.center().x, r.w * 0.1f) << name;
      EXPECT_NEAR(onScreen.y, r.center().y, r.h * 0.1f) << name;
    }
  }
}

}  // namespace
