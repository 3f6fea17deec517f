// Scene 40, the singers, as a child plays them: each bobs from the start, a
// tap makes it dance once and sing its own song, a tap mid-song restarts
// both from the beginning, several sing at once, the bob comes back after
// the dance, mashing leaves exactly one copy of each character, a singer
// without its character, the layout on three screens, and a play-through
// of the executable.
#include "games/40/sing_40.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature.h"
#include "engine/log.h"
#include "engine/testing/temp_dir.h"
#include "games/testing/sound_board.h"

namespace {

using engine::Object;
using framework_testing::Screen;

// Checks scene 40 at three levels. SingersTest opens the real scene, collects the four Song_40
// components in this list's order and taps their buttons, then looks at the armature clips and the
// audio service's sources. SingersContent writes small scenes of its own into a temporary folder
// to try a character with no armature and one with no idle clip. The last test uses the opened
// scene only to learn where to tap, then runs the app with a script and reads its events.
const std::vector<std::string> kSingers = {"frog", "chick", "cat", "bear"};

class SingersTest : public games_testing::BoardFixture {
 protected:
  // Can be called again within one test, as the screen test does: the list is cleared first, so no
  // pointers from the scene opened before are kept.
  void openSingers(Screen s = {}) {
    ASSERT_NE(openBoard<Sing_40>("40", s), nullptr);
    singers.clear();
    for (const std::string& n : kSingers) {
      Object* o = world().find("Canvas/Game/" + n);
      ASSERT_NE(o, nullptr) << n;
      singers.push_back(o->getComponent<Song_40>());
      ASSERT_NE(singers.back(), nullptr) << n;
    }
  }
  // The source that plays `c`, or null.
  engine::AudioSource* sourceOf(const AudioManager::Clip& c) {
    // A source counts only while it is playing, since one that has finished may still hold its
    // clip; empty slots in the list are skipped.
    for (auto& s : audio->audios)
      if (s && s->clip == c && s->isPlaying()) return s.get();
    return nullptr;
  }
  std::vector<Song_40*> singers;
};

TEST_F(SingersTest, EverySingerBobsFromTheStartAndTheMusicStops) {
  openSingers();
  frames(2);
  for (Song_40* s : singers) {
    ASSERT_NE(s->anim.get(), nullptr) << s->object()->name();
    EXPECT_TRUE(s->anim->isPlaying("hd")) << s->object()->name();
  }
  // This is the service's own main source, which Sing_40::start() stops, not one of the sources in
  // audios that carry the songs.
  EXPECT_FALSE(audio->audio->isPlaying());
}

TEST_F(SingersTest, ATapDancesOnceAndSingsThenTheBobComesBack) {
  openSingers();
  for (Song_40* s : singers) {
    SCOPED_TRACE(s->object()->name());
    ASSERT_NE(s->audio, nullptr);
    // Each object is named after its song, so the frog must carry Audio/40/frog; a clip given to
    // the wrong singer fails here.
    EXPECT_EQ(s->audio, clip("Audio/40/" + s->object()->name()));
    tapOn(*s->object());
    EXPECT_TRUE(s->anim->isPlaying("dj"));
    EXPECT_NE(sourceOf(s->audio), nullptr) << "it sings";
    float dance = s->anim->clipDuration("dj");
    ASSERT_GT(dance, 0.f);
    // The extra 0.1 s leaves time for update() to see that "dj" has ended and start "hd" again.
    runFor(dance + 0.1f);
    EXPECT_TRUE(s->anim->isPlaying("hd")) << "back to its bob";
  }
}

TEST_F(SingersTest, ATapMidSongRestartsTheDanceAndTheSongFromTheBeginning) {
  openSingers();
  Song_40* frog = singers[0];
  tapOn(*frog->object());
  // Lets the song run past 1 s, so that a time below 0.1 s after the next tap can only mean a
  // restart.
  runFor(1.2f);
  engine::AudioSource* first = sourceOf(frog->audio);
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->time(), 1.f);
  // AnimPlay puts a new copy in the character's place and anim then points to it, so the old
  // handle is kept here for the comparison below.
  engine::Ref<engine::Armature> before = frog->anim;
  tapOn(*frog->object());
  engine::AudioSource* again = sourceOf(frog->audio);
  ASSERT_NE(again, nullptr);
  EXPECT_LT(again->time(), 0.1f) << "from the beginning";
  // Click() stops the clip before it adds it again; without that stop the first song would play on
  // under the second.
  EXPECT_EQ(playing(frog->audio), 1) << "one song, not two";
  EXPECT_TRUE(frog->anim->isPlaying("dj"));
  EXPECT_NE(frog->anim.get(), before.get()) << "a fresh dance";
  // Taps are not gated: a double tap restarts it twice.
  frames(2);
  tapOn(*frog->object());
  EXPECT_LT(sourceOf(frog->audio)->time(), 0.1f);
  EXPECT_EQ(playing(frog->audio), 1);
}

TEST_F(SingersTest, SeveralSingAtOnce) {
  openSingers();
  for (Song_40* s : singers) tapOn(*s->object());
  for (Song_40* s : singers) EXPECT_EQ(playing(s->audio), 1) << s->object()->name();
  EXPECT_EQ(sourcesPlaying(), 4);
}

TEST_F(SingersTest, MashingLeavesOneCopyOfEachCharacter) {
  openSingers({1080, 1920, engine::DeviceType::Handheld});
  for (int i = 0; i < 60; ++i) {
    // Only the frog and the chick are tapped, in turn, with 0, 1 or 2 frames between taps, so some
    // taps come with no frame in between.
    tapOn(*singers[i % 2]->object());
    frames(i % 3);
  }
  // Gives the last dances time to end and the idle loops time to return before the copies are
  // counted.
  runFor(1.5f);
  EXPECT_EQ(world().findAll<engine::Armature>(true).size(), kSingers.size());
  for (Song_40* s : singers) {
    // The character is the button's only child, so a second child would be a copy that a restart
    // left behind.
    EXPECT_EQ(s->object()->children().size(), 1u) << s->object()->name();
    EXPECT_TRUE(s->anim->isPlaying("hd"));
  }
  // At most two because two singers were tapped; fewer is fine, as a song may have ended by now.
  EXPECT_LE(sourcesPlaying(), 2);
}

TEST_F(SingersTest, EverySingerIsBigAndClearOfTheBarOnEachScreen) {
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    openSingers(s);
    std::vector<Object*> buttons;
    for (Song_40* x : singers) buttons.push_back(x->object());
    expectPlayable(buttons, 400);
    // The picture lies within the button that answers for it.
    for (Song_40* x : singers) {
      engine::Rect b = engine::screenRectOf(engine(), *x->object());
      engine::Rect a = engine::screenRectOf(engine(), *x->anim->object());
      // Compares the left and right edges only, with half a pixel allowed for rounding.
      EXPECT_GE(a.x, b.x - 0.5f);
      EXPECT_LE(a.x + a.w, b.x + b.w + 0.5f);
    }
  }
}

class SingersContent : public framework_testing::SceneFixture {};

TEST_F(SingersContent, ASingerWithoutItsCharacterLogsOnceAndStillSings) {
  engine::testing::TempDir assets;
  framework_testing::writeSilentWav(assets, "Audio/40/la.wav", 1);
  assets.write("Scenes/odd.json", R"({"objects": [
      {"name": "Game", "components": [{"type": "Sing_40"}]},
      {"name": "x", "components": [{"type": "Song_40", "audio": "Audio/40/la"}]}]})");
  assets.write("Prefab/AudioManager.json",
               R"({"object": {"name": "AudioManager", "components": [
                   {"type": "AudioSource"}, {"type": "AudioManager"}]}})");
  std::vector<std::string> lines;
  // Collects error lines only, so the count below is not disturbed by warnings or information.
  engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error) lines.emplace_back(text);
  });
  makeEngine({}, assets.path());
  AudioManager* service = makeServices();
  ASSERT_NE(service, nullptr);
  ASSERT_TRUE(engine().scenes().loadNow("odd"));
  frames(3);
  auto* x = world().find("x")->getComponent<Song_40>();
  // With no anim, Click() skips the dance but still goes on to the audio service, so the song has
  // to start.
  x->Click();
  frames(3);
  // One line after several frames and a tap: start() reports the fault once, and update() and
  // Click() pass over the missing character in silence.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no anim"), std::string::npos) << lines[0];
  bool sings = false;
  for (auto& s : service->audios) sings |= s && s->clip == x->audio && s->isPlaying();
  EXPECT_TRUE(sings);
}

TEST_F(SingersContent, ACharacterWithoutItsIdleLoopIsNotCopiedEveryFrame) {
  engine::testing::TempDir assets;
  // The armature has "dj", 0.2 s long, but no "hd", so clipDuration("hd") is negative and start()
  // logs instead of playing.
  assets.write("Anim/40/stiff.json", R"({"bones": [{"name": "root"}],
      "clips": [{"name": "dj", "duration": 0.2, "bones": {}}]})");
  assets.write("Scenes/odd.json", R"({"objects": [
      {"name": "Game", "components": [{"type": "Sing_40"}]},
      {"name": "x", "components": [{"type": "Song_40", "anim": "x/anim"}],
       "children": [{"name": "anim", "components": [{"type": "Armature", "armature": "Anim/40/stiff"}]}]}]})");
  std::vector<std::string> lines;
  engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
    // This test sets up no audio service, so only lines that name Song_40 are counted and errors
    // from elsewhere do not matter.
    if (level == engine::LogLevel::Error && text.find("Song_40") != std::string_view::npos)
      lines.emplace_back(text);
  });
  makeEngine({}, assets.path());
  ASSERT_TRUE(engine().scenes().loadNow("odd"));
  frames(2);
  auto* x = world().find("x")->getComponent<Song_40>();
  engine::Ref<engine::Armature> before = x->anim;
  frames(10);
  // The armature is idle in all these frames, the state in which update() would restart the loop;
  // the missing clip is what holds it back.
  EXPECT_EQ(x->anim.get(), before.get()) << "left alone";
  // Its dance still plays once, and then it stands still again.
  x->Click();
  EXPECT_TRUE(x->anim->isPlaying("dj"));
  // Twice the length of the 0.2 s dance, so it is surely over when the handle is taken.
  runFor(0.4f);
  engine::Ref<engine::Armature> after = x->anim;
  frames(10);
  EXPECT_EQ(x->anim.get(), after.get());
  EXPECT_EQ(world().find("x")->children().size(), 1u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("hd"), std::string::npos) << lines[0];
}

// Through the executable: the frog, the chick beside it, the frog again
// mid-song, two fingers, then home.
TEST_F(SingersTest, PlayThroughFromTheFirstTapToTheHomeButton) {
  openSingers();
  std::vector<engine::Rect> at;
  for (Song_40* s : singers) at.push_back(engine::screenRectOf(engine(), *s->object()));
  engine::Rect home = engine::screenRectOf(engine(), *world().find("LevelMenu")->findChild("home"));
  using games_testing::tapLine;
  // The frog is tapped at 1 s and 2.5 s and the chick at 1.5 s, so the frog's restart falls while
  // the chick sings.
  std::string script = tapLine(1, at[0]) + tapLine(1.5, at[1]) + tapLine(2.5, at[0]);
  // Beside every singer: the gap in the middle of the screen.
  script += "3.5 tap 540 960\n";
  script += tapLine(6, home);
  games_testing::PlayThrough play;
  games_testing::Events ev = play.run("40", 8, script, {"--seed", "40"});
  EXPECT_EQ(ev.problemsInFirstScene(), std::vector<std::string>{});
  // Three starts for three taps on singers: the tap in the gap at 3.5 s must add none.
  EXPECT_EQ(ev.soundsStarted("Audio/40/"),
            (std::vector<std::string>{"Audio/40/frog", "Audio/40/chick", "Audio/40/frog"}));
  std::vector<double> frogStops = ev.sound("Audio/40/frog", "stop");
  ASSERT_FALSE(frogStops.empty());
  // The first tap also calls Stop(), but no frog song is playing then, so the first stop event
  // belongs to the tap at 2.5 s.
  EXPECT_NEAR(frogStops[0], 2.5, 0.1) << "the second tap stopped the first song";
  EXPECT_EQ(ev.sound("Audio/40/chick", "stop"), std::vector<double>{})
      << "the chick sang on beside the frog";
  std::vector<double> chickEnds = ev.sound("Audio/40/chick", "end");
  ASSERT_EQ(chickEnds.size(), 1u);
  // Started at 1.5 s, so its end is due one clip length later; an earlier end would mean the
  // frog's restart had cut it short.
  EXPECT_NEAR(chickEnds[0], 1.5 + clip("Audio/40/chick")->length(), 0.1) << "to its end";
  EXPECT_EQ(ev.scenes(), (std::vector<std::string>{"40", "MenuGame"}));
}

}  // namespace
