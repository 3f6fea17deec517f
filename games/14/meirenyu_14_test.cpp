// Scene 14 as the child plays it: the song started and stopped at once, the
// mouth that keeps moving after the song has run out, the fish under the
// finger and their draw order, taps on her face, on the bar and with a
// second finger, and the mermaid on several screens.
#include "games/14/meirenyu_14.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/armature.h"
#include "engine/audio.h"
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

class Mermaid : public games_testing::GameFixture {
 protected:
  void open(Screen s = {}) {
    game = GameFixture::open<Meirenyu_14>(
        "14", {.screen = s, .beforeLoad = [this] {
                 ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                 audio = AudioManager::Main();
                 audio->Play(engine().resources().audio("Audio/Start/bgm"), AudioMode::always, 0);
               }});
    ASSERT_NE(game, nullptr);
    ren = game->object()->findChild(Meirenyu_14::kSinger);
    ASSERT_NE(ren, nullptr);
  }
  void tapHer() { tap(engine::screenRectOf(engine(), *ren).center()); }
  int events(const std::string& clip, const std::string& action) {
    return static_cast<int>(
        games_testing::Events::read(dir.path() / "ev.jsonl").sound(clip, action).size());
  }
  bool songPlays() {
    return audio->audio->isPlaying() && audio->Audio() &&
           audio->Audio()->path() == Meirenyu_14::kSong;
  }
  bool mouthShows() { return game->zui->object()->activeInHierarchy(); }
  bool notesShow() { return game->yinfu->activeInHierarchy(); }
  std::vector<std::string> childNames() {
    std::vector<std::string> out;
    for (auto& c : game->object()->children())
      if (!c->destroyed()) out.push_back(c->name());
    return out;
  }

  engine::testing::TempDir dir;
  AudioManager* audio = nullptr;
  Meirenyu_14* game = nullptr;
  Object* ren = nullptr;
};

TEST_F(Mermaid, SheStartsSilentAndTheMenuMusicStops) {
  open();
  EXPECT_FALSE(audio->audio->isPlaying());
  EXPECT_FALSE(game->issong);
  EXPECT_EQ(game->renyulian->sprite, game->notsong);
  EXPECT_FALSE(mouthShows());
  EXPECT_FALSE(notesShow());
}

TEST_F(Mermaid, ATapStartsHerSongAndATapWhileSheSingsStopsItAtOnce) {
  open();
  tapHer();
  EXPECT_TRUE(game->issong);
  EXPECT_TRUE(songPlays());
  EXPECT_EQ(game->renyulian->sprite, game->song);
  EXPECT_TRUE(mouthShows());
  EXPECT_TRUE(notesShow());
  runFor(2);
  ASSERT_TRUE(songPlays());
  // The press alone stops her, in its own frame.
  press(engine::screenRectOf(engine(), *ren).center());
  frame();
  EXPECT_FALSE(game->issong);
  EXPECT_FALSE(audio->audio->isPlaying()) << "the song stops in the frame of the tap";
  EXPECT_EQ(game->renyulian->sprite, game->notsong);
  EXPECT_FALSE(mouthShows());
  EXPECT_FALSE(notesShow());
  release(engine::screenRectOf(engine(), *ren).center());
  frame();
  EXPECT_EQ(events(Meirenyu_14::kSong, "start"), 1);
  EXPECT_EQ(events(Meirenyu_14::kSong, "stop"), 1);
  // And the next tap sings again from the start.
  tapHer();
  EXPECT_TRUE(songPlays());
  EXPECT_LT(audio->audio->time(), 0.1f);
}

TEST_F(Mermaid, AfterTheSongRunsOutTheMouthKeepsMovingAndTheNotesStayUntilTheNextTap) {
  open();
  tapHer();
  const float length = audio->Audio()->length();
  ASSERT_GT(length, 3);
  runFor(length + 0.5f);
  EXPECT_FALSE(audio->audio->isPlaying()) << "the song is played once, not repeated";
  EXPECT_EQ(events(Meirenyu_14::kSong, "start"), 1);
  EXPECT_TRUE(game->issong);
  EXPECT_TRUE(notesShow());
  // The mouth still changes frame every 0.1 s: frame k of the game time.
  std::set<const engine::Sprite*> seen;
  for (int i = 0; i < 12; ++i) {
    frames(3);
    const auto want = static_cast<size_t>(
        std::fmod(std::floor(world().time().time / Meirenyu_14::kFrameSeconds), 4.0));
    ASSERT_TRUE(mouthShows());
    EXPECT_EQ(game->zui->sprite, game->songsprite[want]) << "at " << world().time().time;
    EXPECT_EQ(game->zui->object()->size(), game->zui->sprite->nativeSize());
    seen.insert(game->zui->sprite.get());
  }
  EXPECT_EQ(seen.size(), game->songsprite.size()) << "every frame came round";
  tapHer();
  EXPECT_FALSE(game->issong);
  EXPECT_FALSE(mouthShows());
  EXPECT_FALSE(notesShow());
}

TEST_F(Mermaid, AFishLeapsUnderTheFingerJustAboveTheSeaAndGoesAfterItsTime) {
  open(Screen{1080, 1920, DeviceType::Handheld});
  const Vec2 taps[] = {{200, 500}, {850, 700}, {900, 1400}};
  std::vector<engine::Ref<Object>> fish;
  for (Vec2 p : taps) {
    tap(p);
    Object* f = game->gg.get();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->parent(), game->object());
    EXPECT_EQ(f->siblingIndex(), 1);
    Vec2 at = engine::worldToScreen(engine(), f->worldPosition());
    EXPECT_NEAR(at.x, p.x, 1);
    EXPECT_NEAR(at.y, p.y, 1);
    auto* a = f->child(0)->getComponent<engine::Armature>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isPlaying("dj1") || a->isPlaying("dj2")) << a->lastClipName();
    fish.emplace_back(f);
  }
  // Each new fish right above the sea, below every fish before it and her.
  EXPECT_EQ(childNames(), (std::vector<std::string>{"hai", fish[2]->name(), fish[1]->name(),
                                                    fish[0]->name(), "ren", "yinfu"}));
  EXPECT_EQ(events(Meirenyu_14::kLeapSound, "start"), 3);
  // The first goes 1.5 s after its tap, the others a few frames later.
  runFor(Meirenyu_14::kFishLife - 4 * kFrame - 0.1f);
  EXPECT_TRUE(fish[0]);
  runFor(0.15f);
  EXPECT_FALSE(fish[0]);
  runFor(0.2f);
  EXPECT_EQ(childNames(), (std::vector<std::string>{"hai", "ren", "yinfu"}));
}

TEST_F(Mermaid, BothLeapsComeUp) {
  open();
  std::set<std::string> clips;
  for (int i = 0; i < 30; ++i) {
    tap({200, 500});
    clips.insert(game->gg->child(0)->getComponent<engine::Armature>()->lastClipName());
  }
  EXPECT_EQ(clips, (std::set<std::string>{"dj1", "dj2"}));
}

TEST_F(Mermaid, HerFaceIsHerTheBarAndASecondFingerAreNot) {
  open(Screen{1080, 1920, DeviceType::Handheld});
  // Her face and mouth take no touch of their own: a tap there is a tap on her.
  tap(engine::screenRectOf(engine(), *game->renyulian->object()).center());
  EXPECT_TRUE(game->issong);
  EXPECT_EQ(game->gg.get(), nullptr) << "no fish from a tap on her";
  // One finger holds on the sea, a second taps her: one fish, the song goes on.
  engine().input().touchDown(0, {150, 400});
  frame();
  engine().input().touchDown(1, engine::screenRectOf(engine(), *ren).center());
  frame();
  engine().input().touchUp(1, engine::screenRectOf(engine(), *ren).center());
  frame();
  engine().input().touchUp(0, {150, 400});
  frame();
  EXPECT_TRUE(game->issong);
  EXPECT_EQ(childNames().size(), 4u) << "one fish";
  pressTheBarsHome();
  EXPECT_TRUE(game->issong);
  EXPECT_EQ(childNames().size(), 4u) << "no fish from the bar";
}

TEST_F(Mermaid, SheIsWholeLargeAndClearOfTheBarOnEachScreen) {
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    open(s);
    games_testing::expectOnScreenBesideTheBar(engine(), {ren, game->renyulian->object()});
    EXPECT_GE(ren->size().x, 200);
    engine::Rect sea = engine::screenRectOf(engine(), *game->object()->findChild("hai"));
    EXPECT_LE(sea.x, 0);
    EXPECT_LE(sea.y, 0);
    EXPECT_GE(sea.x + sea.w, static_cast<float>(s.width));
    EXPECT_GE(sea.y + sea.h, static_cast<float>(s.height));
  }
}

}  // namespace
