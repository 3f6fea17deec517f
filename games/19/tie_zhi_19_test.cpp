// Scene 19 as the child plays it: a sticker under the finger with a tap
// sound, stickers stuck over stickers, every picture and sound coming up,
// taps the board must not answer (the bar, a second finger), mashing that
// the board bounds, and the board on several screens.
#include "games/19/tie_zhi_19.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/render.h"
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

// Opens the scene on a chosen screen, sends taps and touches through the engine's input and checks
// the stickers, pictures and pooled sounds that come of them. open() fills audio, game and board,
// so it has to run before the helpers are used and again for each new screen. The tests read the
// newest sticker from game->t and count the live children of board, and let time run before they
// check what the pop or the fade changes.
class Stickers : public games_testing::GameFixture {
 protected:
  void open(Screen s = {}) {
    // The music has to be playing before the scene loads, or the controller's start() would have
    // nothing to stop.
    game = GameFixture::open<TieZhi_19>(
        "19", {.screen = s, .beforeLoad = [this] {
                 audio = AudioManager::Main();
                 audio->Play(engine().resources().audio("Audio/Start/bgm"), AudioMode::always, 0);
               }});
    ASSERT_NE(game, nullptr);
    board = world().find("Canvas")->findChild("canvas");
    ASSERT_NE(board, nullptr);
  }
  std::vector<Object*> stickers() {
    std::vector<Object*> out;
    // A destroyed child can still be in its parent's list, so it is skipped; a sticker that is
    // still fading counts.
    for (auto& c : board->children())
      if (!c->destroyed()) out.push_back(c.get());
    return out;
  }
  // The clips the pool started in the last frames.
  std::vector<std::string> soundsJustStarted() {
    std::vector<std::string> out;
    // A clip that has played for 0.05 s or longer belongs to an earlier tap and is left out, even
    // if it is still sounding.
    for (auto& ref : audio->audios)
      if (auto* s = ref.get(); s && s->isPlaying() && s->time() < 0.05f)
        out.push_back(s->clip->path());
    return out;
  }

  AudioManager* audio = nullptr;
  TieZhi_19* game = nullptr;
  Object* board = nullptr;
};

TEST_F(Stickers, TheMenuMusicStopsWhenTheBoardOpens) {
  open();
  EXPECT_FALSE(audio->audio->isPlaying());
  EXPECT_TRUE(stickers().empty());
}

TEST_F(Stickers, EachTapSticksAStickerUnderTheFingerWithATapSound) {
  for (Screen s : {Screen{1080, 1920, DeviceType::Handheld}, Screen{1080, 2400},
                   Screen{1536, 2048, DeviceType::Handheld}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    open(s);
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    // On 1080 by 1920 these are (540, 960), (60, 60), (1020, 640) and (360, 1320): the middle,
    // close to a corner, close to a side, and one more inside.
    const Vec2 taps[] = {{w / 2, h / 2}, {60, 60}, {w - 60, h / 3}, {w / 3, h - 600}};
    int n = 0;
    for (Vec2 p : taps) {
      SCOPED_TRACE(testing::PrintToString(p.x) + "," + testing::PrintToString(p.y));
      tap(p);
      ++n;
      Object* made = game->t.get();
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(made->parent(), board);
      // The pop scales the sticker up from 0.4, so its final scale can be checked only once the
      // tween has run out.
      runFor(TieZhi_19::kPopSeconds);
      engine::Rect r = engine::screenRectOf(engine(), *made);
      EXPECT_NEAR(r.x + r.w / 2, p.x, 1);
      EXPECT_NEAR(r.y + r.h / 2, p.y, 1);
      auto* image = made->getComponent<engine::Image>();
      ASSERT_TRUE(image && image->sprite);
      EXPECT_EQ(made->size(), image->sprite->nativeSize()) << "at its own size";
      EXPECT_GE(image->sprite->nativeSize().x, 200);
      EXPECT_EQ(made->localScale().x, 1.f) << "the pop has ended";
      EXPECT_EQ(static_cast<int>(stickers().size()), n);
    }
  }
}

TEST_F(Stickers, ATapSoundsOneOfTheFourTapsOnAFreeSource) {
  open();
  std::set<std::string> heard;
  // With four clips drawn evenly, the chance that 40 taps miss one of them is about 4 * 0.75^40,
  // or 0.004 percent.
  for (int i = 0; i < 40; ++i) {
    tap({540, 900});
    std::vector<std::string> now = soundsJustStarted();
    ASSERT_EQ(now.size(), 1u) << "tap " << i;
    heard.insert(now[0]);
    // Time has to pass here so that this clip leaves the 0.05 s window of soundsJustStarted()
    // before the next tap is counted.
    frames(2);
  }
  EXPECT_EQ(heard,
            (std::set<std::string>{"Audio/Hit/1", "Audio/Hit/2", "Audio/Hit/3", "Audio/Hit/4"}));
}

TEST_F(Stickers, StickersGoOnTopOfStickersAndEveryPictureComesUp) {
  open();
  std::set<const engine::Sprite*> shown;
  // 120 stays below the two hundred the pile keeps, so nothing fades and the counts below are
  // exact.
  for (int i = 0; i < 120; ++i) {
    tap({540, 960});
    Object* made = game->t.get();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->siblingIndex(), static_cast<int>(stickers().size()) - 1) << "drawn on top";
    shown.insert(made->getComponent<engine::Image>()->sprite.get());
  }
  EXPECT_EQ(stickers().size(), 120u) << "a tap on a sticker sticks another one";
  EXPECT_EQ(shown.size(), game->sprites.size());
  for (auto& s : game->sprites) EXPECT_TRUE(shown.count(s.get())) << s->path();
}

TEST_F(Stickers, TheBarASecondFingerAndADragStickNoExtraSticker) {
  open(Screen{1080, 1920, DeviceType::Handheld});
  // One finger holds, a second one taps beside it: one sticker, the first.
  engine().input().touchDown(0, {300, 900});
  // Each change of touch gets a frame of its own, so finger 0 is already the pointer when finger 1
  // comes down.
  frame();
  engine().input().touchDown(1, {800, 400});
  frame();
  engine().input().touchUp(1, {800, 400});
  frame();
  // The first finger slides away and lifts: still the one sticker.
  for (float x : {400.f, 500.f, 600.f}) {
    engine().input().touchMove(0, {x, 900});
    frame();
  }
  engine().input().touchUp(0, {600, 900});
  frame();
  ASSERT_EQ(stickers().size(), 1u);
  runFor(TieZhi_19::kPopSeconds);
  // 300 is where the finger came down; a sticker placed at the lift would be centred at 600.
  EXPECT_NEAR(engine::screenRectOf(engine(), *stickers()[0]).center().x, 300, 1);
  pressTheBarsHome();
  EXPECT_EQ(stickers().size(), 1u) << "the bar's button is not the board";
}

TEST_F(Stickers, MashingKeepsTheNewestTwoHundredAndTheOldestFadeAway) {
  open(Screen{1080, 1920, DeviceType::Handheld});
  std::vector<engine::Ref<Object>> made;
  for (int i = 0; i < 260; ++i) {
    // The two cycles of 9 and 13 share no factor, so 117 different points come up before one
    // repeats; tap 10 lands on (200, 1300).
    tap({100.f + static_cast<float>(i % 9) * 100, 300.f + static_cast<float>(i % 13) * 100});
    // Held as Ref, since the oldest stickers are destroyed during the run and the check at the end
    // asks which handles still hold one.
    made.emplace_back(game->t.get());
    ASSERT_LE(stickers().size(), static_cast<size_t>(PlacedPile::kDefaultKeep) + 60)
        << "after " << i + 1 << " taps";
  }
  // The last taps have only just pushed stickers out of the pile, so their fade must finish before
  // the count settles at two hundred.
  runFor(PlacedPile::kDefaultFade + 0.1f);
  EXPECT_EQ(stickers().size(), static_cast<size_t>(PlacedPile::kDefaultKeep));
  for (int i = 0; i < 260; ++i) EXPECT_EQ(static_cast<bool>(made[i]), i >= 60) << i;
}

TEST_F(Stickers, TheBoardFillsEachScreenAndTheHintPointsInsideIt) {
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    open(s);
    // The background may hang over the edges but must leave no gap, while the board has to match
    // the screen within a pixel.
    engine::Rect bg = engine::screenRectOf(engine(), *world().find("Canvas")->findChild("bg"));
    EXPECT_LE(bg.x, 0);
    EXPECT_LE(bg.y, 0);
    EXPECT_GE(bg.x + bg.w, static_cast<float>(s.width));
    EXPECT_GE(bg.y + bg.h, static_cast<float>(s.height));
    engine::Rect area = engine::screenRectOf(engine(), *board);
    EXPECT_NEAR(area.w, static_cast<float>(s.width), 1) << "the whole width takes stickers";
    EXPECT_NEAR(area.h, static_cast<float>(s.height), 1);
    games_testing::expectOnScreenBesideTheBar(engine(),
                                              {world().find("Canvas")->findChild("middle")});
  }
}

}  // namespace
