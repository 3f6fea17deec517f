// The generic sound board: a tap plays the button's own sound on the main
// source and wiggles it, a second tap within the busy time is ignored, a
// tap on another button cuts the first sound, each wiggle kind returns the
// button exactly to its rest, a button hidden while busy is free again, and
// the board silences the music when it starts.
#include "framework/sing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/get_hand.h"
#include "framework/testing/scene_fixture.h"

namespace {

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using framework_testing::SceneFixture;

class BoardTest : public SceneFixture {
 protected:
  // A board of two buttons that play two of the shared effects.
  void build(ClcikType type = ClcikType::Scale) {
    makeEngine();
    audio = makeServices();
    ASSERT_NE(audio, nullptr);
    controller = world().createObject("controller")->addComponent<Sing>();
    Object* canvas = makeCanvas();
    chime = button(canvas, "Fx/chime", {-300, 0}, type);
    bell = button(canvas, "Fx/bell", {300, 0}, type);
    frame();
  }
  Object* button(Object* canvas, const std::string& name, Vec2 at, ClcikType type) {
    Object* o = makeElement(canvas, name, at, {300, 300});
    o->addComponent<GetClick>();
    o->addComponent<Song>()->clickType = type;
    return o;
  }
  void tapOn(Vec2 at) {
    press(pixelOf(at));
    frame();
    release(pixelOf(at));
    frame();
  }
  AudioManager::Clip clip(const std::string& path) { return engine().resources().audio(path); }
  // Sources of the service that play `c` now.
  int playing(const AudioManager::Clip& c) {
    int n = 0;
    for (auto& s : audio->audios)
      if (s && s->clip == c && s->isPlaying()) ++n;
    return n;
  }

  AudioManager* audio = nullptr;
  Sing* controller = nullptr;
  Object* chime = nullptr;
  Object* bell = nullptr;
};

// The debug lines of the songs, collected while the test runs.
struct SongLines {
  std::vector<std::string> lines;
  engine::ScopedLogSink sink{[this](engine::LogLevel, std::string_view text) {
    if (text.ends_with(" is song")) lines.emplace_back(text);
  }};
};

TEST_F(BoardTest, ATapPlaysTheButtonsOwnSoundOnTheMainSourceAndWiggles) {
  build();
  SongLines log;
  tapOn({-300, 0});
  EXPECT_EQ(audio->Audio(), clip("Audio/Fx/chime"));
  EXPECT_TRUE(audio->audio->isPlaying());
  EXPECT_EQ(log.lines, std::vector<std::string>{"Fx/chime is song"});
  frames(5);
  EXPECT_NE(chime->localScale().x, 1.f) << "it wiggles";
  EXPECT_EQ(bell->localScale().x, 1.f);
}

TEST_F(BoardTest, ASecondTapWithinTheBusyTimePlaysNothingMore) {
  build();
  SongLines log;
  tapOn({-300, 0});
  runFor(0.2f);
  tapOn({-300, 0});
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_GT(audio->audio->time(), 0.2f) << "the sound was not started again";
  EXPECT_TRUE(chime->getComponent<Song>()->needback);
  // Once the busy time is over the next tap plays again.
  runFor(0.35f);
  EXPECT_FALSE(chime->getComponent<Song>()->needback);
  tapOn({-300, 0});
  EXPECT_EQ(log.lines.size(), 2u);
  EXPECT_LT(audio->audio->time(), 0.1f);
}

TEST_F(BoardTest, ATapOnAnotherButtonCutsTheFirstSoundAndBothWiggle) {
  build();
  SongLines log;
  tapOn({-300, 0});
  frames(3);
  tapOn({300, 0});
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Fx/chime is song", "Fx/bell is song"}));
  EXPECT_EQ(audio->Audio(), clip("Audio/Fx/bell"));
  EXPECT_EQ(playing(clip("Audio/Fx/chime")), 0) << "the main source was taken over";
  EXPECT_EQ(playing(clip("Audio/Fx/bell")), 1);
  frames(2);
  EXPECT_NE(chime->localScale().x, 1.f);
  EXPECT_NE(bell->localScale().x, 1.f);
}

TEST_F(BoardTest, EachWiggleShakesItsOwnPropertyAndEndsAtRest) {
  struct Case {
    ClcikType type;
    float scale, move, turn;  // the largest change seen of each
  };
  for (ClcikType type : {ClcikType::Scale, ClcikType::Position, ClcikType::Rotation}) {
    SCOPED_TRACE(static_cast<int>(type));
    build(type);
    const Vec3 at = chime->localPosition();
    Case seen{type, 0, 0, 0};
    tapOn({-300, 0});
    for (int i = 0; i < 25; ++i) {
      frame();
      Vec3 d = chime->localPosition() - at;
      seen.scale = std::max(seen.scale, std::abs(chime->localScale().x - 1));
      seen.move = std::max(seen.move, std::sqrt(d.x * d.x + d.y * d.y));
      seen.turn = std::max(seen.turn, std::abs(chime->localEuler().z));
    }
    EXPECT_EQ(seen.scale > 0.02f, type == ClcikType::Scale);
    EXPECT_LE(seen.scale, 0.25f * 1.5f);
    EXPECT_EQ(seen.move > 1, type == ClcikType::Position);
    EXPECT_LE(seen.move, 10 * 1.5f);
    EXPECT_EQ(seen.turn > 1, type == ClcikType::Rotation);
    EXPECT_LE(seen.turn, 15 * 1.5f);
    runFor(0.5f);
    EXPECT_EQ(chime->localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(chime->localPosition(), at);
    EXPECT_NEAR(chime->localEuler().z, 0, 1e-4);
  }
}

TEST_F(BoardTest, MashingNeverLetsTheButtonDrift) {
  build(ClcikType::Position);
  const Vec3 at = chime->localPosition();
  // A wiggle still running when the next tap is let through jumps to its end
  // first, however the taps fall against the busy time.
  for (int i = 0; i < 40; ++i) {
    tapOn({-300, 0});
    frames(i % 7);
  }
  runFor(0.6f);
  EXPECT_EQ(chime->localPosition(), at);
  engine::TweenHandle running = Wiggle(chime, ClcikType::Scale);
  frames(3);
  engine::TweenHandle next = Wiggle(chime, ClcikType::Scale, running);
  EXPECT_FALSE(running.isActive());
  runFor(0.6f);
  EXPECT_FALSE(next.isActive());
  EXPECT_EQ(chime->localScale(), Vec3(1, 1, 1));
}

TEST_F(BoardTest, AButtonHiddenWhileBusyIsFreeWhenShownAgain) {
  build();
  SongLines log;
  tapOn({-300, 0});
  chime->setActive(false);
  runFor(1);
  chime->setActive(true);
  frame();
  tapOn({-300, 0});
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(BoardTest, TheBoardStopsTheMusicWhenItStarts) {
  makeEngine();
  audio = makeServices();
  ASSERT_NE(audio, nullptr);
  audio->Play(clip("Audio/Start/bgm"), AudioMode::loop, 0);
  frame();
  ASSERT_TRUE(audio->audio->isPlaying());
  world().createObject("controller")->addComponent<Sing>();
  frame();
  frame();
  EXPECT_FALSE(audio->audio->isPlaying());
  EXPECT_FALSE(audio->loop) << "the loop does not bring it back";
  frames(3);
  EXPECT_FALSE(audio->audio->isPlaying());
}

TEST_F(BoardTest, AButtonWhoseSoundIsMissingStillWigglesAndTheBoardGoesOn) {
  build();
  Object* odd = button(world().find("Canvas"), "Fx/no_such_sound", {0, 500}, ClcikType::Scale);
  frame();
  std::vector<std::string> errors;
  engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
    if (level >= engine::LogLevel::Warning) errors.emplace_back(text);
  });
  tapOn({0, 500});
  frames(3);
  EXPECT_NE(odd->localScale().x, 1.f);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no_such_sound"), std::string::npos) << errors[0];
  tapOn({300, 0});
  EXPECT_EQ(audio->Audio(), clip("Audio/Fx/bell"));
}

}  // namespace
