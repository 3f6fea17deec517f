// Scene 28, the toy piano, as a child plays it: the eight keys play the
// scale from C to C in order, the three pictures play their tunes, a new
// key cuts the tune or note before it, a quick second tap is ignored, a
// glissando across the keys, the layout on three screens, and a
// play-through of the executable from the first tap to the home button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/sing.h"
#include "games/testing/sound_board.h"

namespace {

using engine::Object;
using framework_testing::Screen;

const std::vector<std::string> kTunes = {"star", "lamb", "boat"};

class PianoTest : public games_testing::BoardFixture {
 protected:
  void openPiano(Screen s = {}) {
    ASSERT_NE(openBoard<Sing>("28", s), nullptr);
    keys.clear();
    tunes.clear();
    for (int i = 1; i <= 8; ++i) {
      keys.push_back(world().find("Canvas/Game/28/" + std::to_string(i)));
      ASSERT_NE(keys.back(), nullptr) << "key " << i;
    }
    for (const std::string& t : kTunes) {
      tunes.push_back(world().find("Canvas/Game/28/" + t));
      ASSERT_NE(tunes.back(), nullptr) << t;
    }
  }
  std::vector<Object*> keys, tunes;
};

TEST_F(PianoTest, TheKeysPlayTheScaleFromLeftToRightEachHigherThanTheLast) {
  openPiano();
  float left = -1;
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i + 1);
    engine::Rect r = engine::screenRectOf(engine(), *keys[i]);
    EXPECT_GT(r.x, left) << "keys run left to right";
    left = r.x;
    tapOn(*keys[i]);
    EXPECT_EQ(audio->Audio(), clip("Audio/28/" + std::to_string(i + 1)));
    EXPECT_TRUE(audio->audio->isPlaying());
    runFor(0.55f);
  }
}

TEST_F(PianoTest, EachPictureStartsItsTuneAndAKeyCutsIt) {
  openPiano();
  for (size_t i = 0; i < kTunes.size(); ++i) {
    SCOPED_TRACE(kTunes[i]);
    auto tune = clip("Audio/28/" + kTunes[i]);
    ASSERT_NE(tune, nullptr);
    EXPECT_GT(tune->length(), 2.f) << "a tune, not a note";
    tapOn(*tunes[i]);
    EXPECT_EQ(audio->Audio(), tune);
    runFor(1);
    EXPECT_TRUE(audio->audio->isPlaying()) << "it goes on";
    tapOn(*keys[i]);
    EXPECT_EQ(playing(tune), 0) << "the key cut the tune";
    EXPECT_EQ(sourcesPlaying(), 1);
    runFor(0.6f);
  }
}

TEST_F(PianoTest, AGlissandoAcrossTheKeysPlaysEveryKeyOnceAndEndsOnTheLast) {
  openPiano({1080, 1920, engine::DeviceType::Handheld});
  // A finger that taps key after key quickly, one every three frames: all
  // eight within the busy time of the first.
  for (Object* k : keys) {
    tapOn(*k);
    frame();
  }
  for (Object* k : keys) EXPECT_TRUE(k->getComponent<Song>()->needback) << k->name();
  EXPECT_EQ(audio->Audio(), clip("Audio/28/8"));
  EXPECT_EQ(sourcesPlaying(), 1);
  // Back over the last two at once: they are still busy and play nothing.
  tapOn(*keys[6]);
  tapOn(*keys[7]);
  EXPECT_EQ(audio->Audio(), clip("Audio/28/8"));
  EXPECT_LT(audio->audio->time(), 0.2f) << "the last key is not cut by its neighbour";
}

TEST_F(PianoTest, TheKeysAndPicturesFitEveryScreenClearOfTheBar) {
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    openPiano(s);
    // Eight keys side by side on a portrait screen cannot each be 200
    // wide; they make up for it in height.
    games_testing::expectOnScreenBesideTheBar(engine(), keys);
    const float k = pixelsPerReferenceUnit();
    for (Object* key : keys) {
      engine::Rect r = engine::screenRectOf(engine(), *key);
      EXPECT_GE(r.w / k, 120) << key->name();
      EXPECT_GE(r.h / k, 800) << key->name();
    }
    expectPlayable(tunes, 250);
  }
}

TEST_F(PianoTest, PlayThroughFromTheFirstTapToTheHomeButton) {
  openPiano();
  std::vector<engine::Rect> at;
  for (Object* o : keys) at.push_back(engine::screenRectOf(engine(), *o));
  std::vector<engine::Rect> pictures;
  for (Object* o : tunes) pictures.push_back(engine::screenRectOf(engine(), *o));
  engine::Rect home = engine::screenRectOf(engine(), *world().find("LevelMenu")->findChild("home"));

  std::string script;
  double t = 1;
  for (const engine::Rect& r : at) {
    script += games_testing::tapLine(t, r);
    t += 0.6;
  }
  // The star's tune, a double tap on it that changes nothing, then the lamb
  // cuts it.
  script += games_testing::tapLine(t, pictures[0]) + games_testing::tapLine(t + 0.15, pictures[0]);
  script += games_testing::tapLine(t + 1.5, pictures[1]);
  t += 3;
  // A drag along the keys let go early: down on one key, up off the piano.
  script += std::to_string(t) + " down " + std::to_string(int(at[2].center().x)) + " " +
            std::to_string(int(at[2].center().y)) + "\n";
  script +=
      std::to_string(t + 0.1) + " move 540 1300\n" + std::to_string(t + 0.2) + " up 540 1300\n";
  script += games_testing::tapLine(t + 1.5, home);

  games_testing::PlayThrough play;
  games_testing::Events ev = play.run("28", t + 3.5, script, {"--seed", "28"});
  EXPECT_EQ(ev.problemsInFirstScene(), std::vector<std::string>{});
  EXPECT_EQ(ev.soundsStarted("Audio/28/"),
            (std::vector<std::string>{"Audio/28/1", "Audio/28/2", "Audio/28/3", "Audio/28/4",
                                      "Audio/28/5", "Audio/28/6", "Audio/28/7", "Audio/28/8",
                                      "Audio/28/star", "Audio/28/lamb", "Audio/28/3"}))
      << "the press on a key plays it even when the finger slides away";
  std::vector<double> cut = ev.sound("Audio/28/star", "stop");
  ASSERT_FALSE(cut.empty()) << "the lamb stopped the star's tune";
  EXPECT_EQ(ev.scenes(), (std::vector<std::string>{"28", "MenuGame"}));
}

}  // namespace
