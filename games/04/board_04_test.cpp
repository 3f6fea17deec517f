// Scene 04, the band, as a child plays it: every instrument plays its own
// sound and wiggles, a quick second tap is ignored, a new instrument cuts
// the one before, taps beside the instruments and with two fingers, the
// layout on three screens, and a play-through of the executable from the
// first tap to the home button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input.h"
#include "framework/sing.h"
#include "games/testing/sound_board.h"

namespace {

using engine::Object;
using framework_testing::Screen;

const std::vector<std::string> kInstruments = {"drum",    "long_drum", "maracas", "bell",
                                               "trumpet", "guitar",    "violin",  "saxophone"};

class BandTest : public games_testing::BoardFixture {
 protected:
  void openBand(Screen s = {}) {
    ASSERT_NE(openBoard<Sing>("04", s), nullptr);
    buttons = buttonsWith<Song>();
    ASSERT_EQ(buttons.size(), kInstruments.size());
  }
  std::vector<Object*> buttons;
};

TEST_F(BandTest, EachInstrumentPlaysItsOwnSoundOnTheMainSourceAndWiggles) {
  openBand();
  for (size_t i = 0; i < kInstruments.size(); ++i) {
    SCOPED_TRACE(kInstruments[i]);
    Object* b = buttons[i];
    EXPECT_EQ(b->name(), "4/" + kInstruments[i]);
    auto sound = clip("Audio/4/" + kInstruments[i]);
    ASSERT_NE(sound, nullptr);
    EXPECT_GT(sound->length(), 0.3f);
    tapOn(*b);
    EXPECT_EQ(audio->Audio(), sound);
    EXPECT_TRUE(audio->audio->isPlaying());
    EXPECT_EQ(sourcesPlaying(), 1) << "one instrument at a time";
    EXPECT_TRUE(b->getComponent<Song>()->needback);
    runFor(0.6f);
  }
}

TEST_F(BandTest, TheWigglesDifferAndEveryInstrumentComesBackToRest) {
  openBand();
  std::vector<ClcikType> kinds;
  for (Object* b : buttons) {
    kinds.push_back(b->getComponent<Song>()->clickType);
    const engine::Vec3 at = b->localPosition();
    tapOn(*b);
    runFor(0.6f);
    EXPECT_EQ(b->localPosition(), at) << b->name();
    EXPECT_EQ(b->localScale(), engine::Vec3(1, 1, 1)) << b->name();
    EXPECT_NEAR(b->localEuler().z, 0, 1e-4) << b->name();
  }
  for (ClcikType k : {ClcikType::Scale, ClcikType::Position, ClcikType::Rotation})
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), k), kinds.end()) << static_cast<int>(k);
}

TEST_F(BandTest, TheScenesMusicStopsAndTapsBesideTheInstrumentsPlayNothing) {
  openBand();
  EXPECT_FALSE(audio->audio->isPlaying());
  // Between the two columns and between two rows.
  engine::Rect a = engine::screenRectOf(engine(), *buttons[0]);
  engine::Rect b = engine::screenRectOf(engine(), *buttons[1]);
  engine::Rect c = engine::screenRectOf(engine(), *buttons[2]);
  tap({(a.x + a.w + b.x) / 2, a.center().y});
  tap({a.center().x, (a.y + c.y + c.h) / 2});
  EXPECT_EQ(sourcesPlaying(), 0);
  for (Object* o : buttons) EXPECT_FALSE(o->getComponent<Song>()->needback) << o->name();
}

TEST_F(BandTest, TwoFingersAtOncePlayTheFirstFingersInstrument) {
  openBand({1080, 1920, engine::DeviceType::Handheld});
  engine::Vec2 drum = centreOf(*buttons[0]), bell = centreOf(*buttons[3]);
  engine().input().touchDown(0, drum);
  engine().input().touchDown(1, bell);
  frame();
  engine().input().touchUp(1, bell);
  engine().input().touchUp(0, drum);
  frame();
  EXPECT_EQ(audio->Audio(), clip("Audio/4/drum"));
  EXPECT_FALSE(buttons[3]->getComponent<Song>()->needback);
  // The second finger alone, once the first is up, plays its own.
  runFor(0.2f);
  tap(bell);
  EXPECT_EQ(audio->Audio(), clip("Audio/4/bell"));
}

TEST_F(BandTest, EveryInstrumentIsBigAndClearOfTheBarOnEachScreen) {
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    openBand(s);
    expectPlayable(buttons, 300);
    // No two instruments overlap, so a tap never plays the wrong one.
    for (size_t i = 0; i < buttons.size(); ++i)
      for (size_t j = i + 1; j < buttons.size(); ++j)
        EXPECT_FALSE(games_testing::overlap(engine::screenRectOf(engine(), *buttons[i]),
                                            engine::screenRectOf(engine(), *buttons[j])))
            << buttons[i]->name() << " and " << buttons[j]->name();
  }
}

// Through the executable: each instrument in turn, a double tap, mashing,
// taps beside them, then the bar's home button.
TEST_F(BandTest, PlayThroughFromTheFirstTapToTheHomeButton) {
  openBand();
  std::vector<engine::Rect> at;
  for (Object* b : buttons) at.push_back(engine::screenRectOf(engine(), *b));
  engine::Rect home = engine::screenRectOf(engine(), *world().find("LevelMenu")->findChild("home"));

  std::string script;
  double t = 1;
  for (const engine::Rect& r : at) {
    script += games_testing::tapLine(t, r);
    t += 0.8;
  }
  // A double tap on the drum 0.2 s apart plays once; a tap 0.7 s later plays again.
  script += games_testing::tapLine(t, at[0]) + games_testing::tapLine(t + 0.2, at[0]);
  script += games_testing::tapLine(t + 0.9, at[0]);
  // Mashing the bell for two seconds, a tap every 0.1 s.
  t += 2;
  for (int i = 0; i < 20; ++i) script += games_testing::tapLine(t + 0.1 * i, at[3]);
  t += 3;
  // Beside the instruments: the middle of the screen between the columns.
  script += std::to_string(t) + " tap 540 1250\n";
  script += games_testing::tapLine(t + 1, home);

  games_testing::PlayThrough play;
  games_testing::Events ev = play.run("04", t + 3, script, {"--seed", "4"});
  EXPECT_EQ(ev.problemsInFirstScene(), std::vector<std::string>{});
  std::vector<std::string> started = ev.soundsStarted("Audio/4/");
  ASSERT_GE(started.size(), kInstruments.size() + 2);
  for (size_t i = 0; i < kInstruments.size(); ++i)
    EXPECT_EQ(started[i], "Audio/4/" + kInstruments[i]);
  EXPECT_EQ(started[kInstruments.size()], "Audio/4/drum");
  EXPECT_EQ(started[kInstruments.size() + 1], "Audio/4/drum") << "after the busy time";
  // Twenty taps in two seconds: about one every half second gets through.
  std::vector<std::string> bells(started.begin() + kInstruments.size() + 2, started.end());
  EXPECT_GE(bells.size(), 3u);
  EXPECT_LE(bells.size(), 5u);
  for (const std::string& s : bells) EXPECT_EQ(s, "Audio/4/bell");
  EXPECT_EQ(ev.scenes(), (std::vector<std::string>{"04", "MenuGame"})) << "home leads to the menu";
}

}  // namespace
