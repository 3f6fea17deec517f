// Sound clips, sources and listeners: lengths, playing by the game clock,
// restarts, loops, enabling and disabling, the mixer's channels and the
// events file. Test sounds are written here; the device is SDL's dummy one.
#include "engine/audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/wav_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using engine::testing::writeWav;
using engine::testing::writeWavFrames;

// The tests move the game clock by hand in steps of this size, so a second of play is 60 calls to
// frame() and takes no real second.
constexpr float kFrame = 1 / 60.f;
// Thirty frames. The tests check just before and just after that count, since at exactly 30 the
// rounding of the summed steps could decide either way.
constexpr float kBeep = 0.5f;  // seconds of Audio/test/beep

class AudioTest : public ::testing::Test {
 protected:
  // The last argument 0 keeps a driver that the environment already names. This runs once, before
  // the first fixture opens audio.
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

  // Messages that are logged once per process are made loggable again first, so that an earlier
  // test cannot swallow one this test counts. The beep and the events file lie in a folder of the
  // test's own, which doubles as the engine's assets folder.
  explicit AudioTest(bool muted = true) {
    resetLogOnce();
    writeWav(dir.path() / "Audio/test/beep.wav", kBeep);
    EngineConfig c;
    c.assetsDir = dir.path();
    c.eventsFile = dir.path() / "events.jsonl";
    engine = std::make_unique<Engine>(c);
    installAudio(*engine, muted);
  }

  AudioSystem& audio() { return engine->service<AudioSystem>(); }

  // The clip is left null when the path has no sound, which some tests ask for on purpose. The
  // pointer returned belongs to an object of the engine's world and is not to be used after
  // engine.reset().
  AudioSource* source(const std::string& name, Object* parent = nullptr,
                      std::string_view clip = "Audio/test/beep") {
    auto* s = engine->world().createObject(name, parent)->addComponent<AudioSource>();
    s->clip = engine->resources().audio(clip);
    return s;
  }

  void runFor(float seconds) {
    // Rounds to whole frames, because a quotient such as 0.1 / kFrame may land just under 6 and
    // truncation would lose a frame. So 0.1 s is 6 frames and 0.25 s is 15.
    for (int n = static_cast<int>(std::lround(seconds / kFrame)); n > 0; --n) engine->frame(kFrame);
  }
  float now() { return engine->world().time().time; }

  // The "sound" lines of the events file so far.
  std::vector<Json> soundEvents() const {
    // The file is opened and read from the top on each call, mostly while the engine still has it
    // in use, so the tests also depend on each event being written out by the time it is asked
    // for. A line that is not whole JSON makes the parse throw.
    std::vector<Json> out;
    std::ifstream in(dir.path() / "events.jsonl");
    for (std::string line; std::getline(in, line);) {
      Json j = Json::parse(line);
      if (j["type"] == "sound") out.push_back(j);
    }
    return out;
  }
  std::vector<std::string> actions() const {
    std::vector<std::string> out;
    for (auto& e : soundEvents()) out.push_back(e["action"]);
    return out;
  }

  // Declared before the engine so that it is destroyed after it: the engine still writes to the
  // events file in this folder while shutting down.
  engine::testing::TempDir dir;
  std::unique_ptr<Engine> engine;
};

// The same, heard through the (dummy) device: sources get mixer channels.
class AudioMixingTest : public AudioTest {
 protected:
  AudioMixingTest() : AudioTest(/*muted=*/false) {}
  void SetUp() override {
    // The device is opened in the constructor, so by now it is known whether that worked. Skipping
    // here keeps the test body from running.
    if (!audio().deviceOpen()) GTEST_SKIP() << "no audio device, not even SDL's dummy one";
  }
  // SDL_mixer takes a volume of -1 as a question: it returns the current volume and changes
  // nothing.
  static int mixerVolume(int channel) { return Mix_Volume(channel, -1); }
};

// --- clips ------------------------------------------------------------------

struct WavCase {
  const char* name;
  int rate;
  int channels;
  double seconds;
};

const WavCase kWavCases[] = {
    {"mono22k", 22050, 1, 0.5},
    {"stereo44k", 44100, 2, 1.25},
    {"mono8k", 8000, 1, 0.1},
    {"mono48k", 48000, 1, 0.75},  // resampled to the device's rate
};

TEST_F(AudioTest, ClipLengthIsSamplesOverRateWhateverTheFormat) {
  for (const WavCase& w : kWavCases) {
    SCOPED_TRACE(w.name);
    writeWav(dir.path() / "Audio/formats" / (std::string(w.name) + ".wav"), w.seconds, w.rate,
             w.channels);
    // Clips are asked for by their path below the assets folder, without the extension.
    auto clip = engine->resources().audio(std::string("Audio/formats/") + w.name);
    ASSERT_TRUE(clip);
    // Resampling may add or drop a few frames at the ends.
    EXPECT_NEAR(clip->length(), w.seconds, 0.002);
    // Samples are decoded only with an open device; without one the clip still has its length, and
    // the rest of this test holds either way.
    EXPECT_EQ(clip->data != nullptr, audio().deviceOpen());

    float measured = 0;
    std::string error;
    ASSERT_TRUE(measureAudioFile(clip->file(), measured, error)) << error;
    // The header's count is not resampled, so this can be far stricter than the check on the
    // decoded clip: less than one frame at 48 kHz.
    EXPECT_NEAR(measured, w.seconds, 1e-5);
  }
}

TEST_F(AudioTest, OggHeadersGiveTheSameLengthAsDecoding) {
  if (!audio().deviceOpen()) GTEST_SKIP() << "decoding needs the device";
  std::vector<fs::path> oggs;
  // Looks in the repository's own assets, not the test's folder, for real encoded files.
  for (auto& e : fs::recursive_directory_iterator(fs::path(PLAYROOM_SOURCE_DIR) / "assets/Audio"))
    if (e.path().extension() == ".ogg") oggs.push_back(e.path());
  if (oggs.empty()) GTEST_SKIP() << "no Ogg sounds in assets/Audio";
  // Directory order is unspecified; sorting makes every run pick the same six files.
  std::sort(oggs.begin(), oggs.end());
  oggs.resize(std::min<size_t>(oggs.size(), 6));
  for (const fs::path& file : oggs) {
    SCOPED_TRACE(file.string());
    // Each file is copied over the same name, so a clip kept from the round before would be
    // compared with the wrong file. That round's `clip` has gone out of scope by now, and the trim
    // makes the next request read the new copy.
    fs::copy_file(file, dir.path() / "Audio/test/ogg.ogg", fs::copy_options::overwrite_existing);
    engine->resources().trim(0);  // the file changed: read it again
    auto clip = engine->resources().audio("Audio/test/ogg");
    ASSERT_TRUE(clip);
    float measured = 0;
    std::string error;
    ASSERT_TRUE(measureAudioFile(file, measured, error)) << error;
    EXPECT_GT(measured, 0);
    EXPECT_NEAR(measured, clip->length(), 0.002);
  }
}

struct BrokenCase {
  const char* name;
  std::string contents;
};

TEST_F(AudioTest, BrokenOrMissingSoundIsLoggedOnceByFileAndYieldsNoClip) {
  // The length counts the zero bytes in; without it the string would end after "RIFF\x24", five
  // characters.
  std::string wavHeaderOnly = std::string("RIFF\x24\0\0\0WAVEfmt ", 16);
  const BrokenCase cases[] = {
      {"text", "this is not a sound"},
      {"header_only", wavHeaderOnly},
      {"bad_ogg", std::string("OggS\0\2garbage", 13)},
  };
  std::vector<std::string> lines;
  // Gathers errors only, so a warning does not upset the counts. `lines` is declared before the
  // sink and so outlives it.
  ScopedLogSink sink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) lines.emplace_back(text);
  });
  for (const BrokenCase& b : cases) {
    SCOPED_TRACE(b.name);
    lines.clear();
    fs::path file = dir.write(std::string("Audio/broken/") + b.name + ".wav", b.contents);
    std::string path = std::string("Audio/broken/") + b.name;
    // Asked for twice: both requests must fail, but the second must not log again. The count below
    // is asserted, since lines[0] is read right after it.
    EXPECT_FALSE(engine->resources().audio(path));
    EXPECT_FALSE(engine->resources().audio(path));
    ASSERT_EQ(lines.size(), 1u);
    // The log must name the full path on disk, not just the path the clip was asked for by.
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];

    float seconds = 0;
    std::string error;
    EXPECT_FALSE(measureAudioFile(file, seconds, error));
    EXPECT_FALSE(error.empty());
  }

  lines.clear();
  // A well-formed WAV with no frames. It counts as broken too, since a clip of length 0 would have
  // nothing to play.
  ASSERT_TRUE(writeWavFrames(dir.path() / "Audio/broken/silent.wav", 0));
  EXPECT_FALSE(engine->resources().audio("Audio/broken/silent"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no samples"), std::string::npos) << lines[0];

  lines.clear();
  EXPECT_FALSE(engine->resources().audio("Audio/test/nothing"));
  EXPECT_FALSE(engine->resources().audio("Audio/test/nothing"));
  ASSERT_EQ(lines.size(), 1u);
  // With no file to name, the message carries the path that was asked for.
  EXPECT_NE(lines[0].find("Audio/test/nothing"), std::string::npos) << lines[0];
}

// --- playing by the game clock -------------------------------------------

TEST_F(AudioTest, PlaysUntilTheGameClockPassesTheClipsEnd) {
  AudioSource* s = source("s");
  ASSERT_TRUE(s->clip);
  // Moves the clock off zero first, so that a time() counted from the engine's start instead of
  // from play() would show.
  runFor(0.1f);
  float started = now();
  s->play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0);
  // 28 frames, about 0.467 s into a clip of 0.5 s. The next 3 bring it to 31 frames, about 0.517
  // s, which skips over the exact end at 30.
  runFor(kBeep - 2 * kFrame);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), now() - started, 1e-4);
  runFor(3 * kFrame);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0);
  EXPECT_EQ(actions(), (std::vector<std::string>{"start", "end"}));
}

TEST_F(AudioTest, PlayingAgainRestartsFromTheStart) {
  AudioSource* s = source("s");
  s->play();
  runFor(0.4f);
  s->play();
  EXPECT_FLOAT_EQ(s->time(), 0);
  // 24 frames before the restart and 24 after make 0.8 s since the first play(), well past its end
  // at 0.5, but only 0.4 s since the second. The last 12 frames bring that to 0.6 s, and the
  // restarted clip is over.
  runFor(0.4f);  // past the first start's end
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.4f, 1e-3);
  runFor(0.2f);
  EXPECT_FALSE(s->isPlaying());
  // Restarting writes a "stop" for the cut-off play, so each "start" is paired with a "stop" or an
  // "end".
  EXPECT_EQ(actions(), (std::vector<std::string>{"start", "stop", "start", "end"}));
}

TEST_F(AudioTest, StopEndsAtOnceAndOnlyOnce) {
  AudioSource* s = source("s");
  s->play();
  runFor(0.1f);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0);
  s->stop();
  // Runs past the point where the clip would have ended, to show that a stopped source gets no
  // "end" as well.
  runFor(1);
  EXPECT_EQ(actions(), (std::vector<std::string>{"start", "stop"}));
}

TEST_F(AudioTest, LoopPlaysPastTheClipUntilStopped) {
  AudioSource* s = source("s");
  s->loop = true;
  s->play();
  // 2.1 s is four whole rounds of 0.5 s and 0.1 s of the fifth. time() gives the place within the
  // round, hence 0.1 below, and no round writes an event of its own.
  runFor(4 * kBeep + 0.1f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.1f, 1e-3);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(actions(), (std::vector<std::string>{"start", "stop"}));
}

TEST_F(AudioTest, PauseHoldsThePlaceAndTheEnd) {
  AudioSource* s = source("s");
  s->play();
  runFor(0.2f);
  s->pause();
  // Twice the clip's length, so the end would come now if the pause did not push it back.
  runFor(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  EXPECT_NEAR(s->time(), 0.2f, 1e-3);
  s->unPause();
  // 12 frames before the pause and 15 after make 27 of the clip's 30, with the paused second left
  // out. The 6 that follow reach 33 and end it. Neither pause() nor unPause() writes an event.
  runFor(0.25f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.45f, 1e-3);
  runFor(0.1f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(actions(), (std::vector<std::string>{"start", "end"}));
}

TEST_F(AudioTest, SixtyFourSourcesPlayAtOnce) {
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 64; ++i) sources.push_back(source("s" + std::to_string(i)));
  for (AudioSource* s : sources) s->play();
  // 24 frames in, all must play; 12 more make 36 and all must be over, having ended together in
  // one frame.
  runFor(kBeep - 0.1f);
  for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying()) << s->object()->name();
  runFor(0.2f);
  for (AudioSource* s : sources) EXPECT_FALSE(s->isPlaying()) << s->object()->name();
  // Ends are written in the order the sources started.
  auto events = soundEvents();
  // 64 starts and then 64 ends, so the end of source i stands at 64 + i.
  ASSERT_EQ(events.size(), 128u);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(events[64 + i]["action"], "end");
    EXPECT_EQ(events[64 + i]["source"], "s" + std::to_string(i));
  }
}

TEST_F(AudioTest, PlayWithoutClipOrOnAnInactiveSourceDoesNothing) {
  AudioSource* none = source("none", nullptr, "Audio/test/missing");
  EXPECT_FALSE(none->clip);
  none->play();
  EXPECT_FALSE(none->isPlaying());

  AudioSource* off = source("off");
  off->setEnabled(false);
  off->play();
  EXPECT_FALSE(off->isPlaying());
  // One frame passes before the events are read, so that a start put off until the next update
  // would show as well.
  runFor(kFrame);
  EXPECT_TRUE(soundEvents().empty());
}

// --- enabling and disabling ----------------------------------------------

struct ToggleCase {
  const char* name;
  // Turns the source (on object "child" below "parent") off or on.
  void (*set)(AudioSource& s, bool on);
};

const ToggleCase kToggles[] = {
    {"component", [](AudioSource& s, bool on) { s.setEnabled(on); }},
    {"object", [](AudioSource& s, bool on) { s.object()->setActive(on); }},
    {"parent", [](AudioSource& s, bool on) { s.object()->parent()->setActive(on); }},
};

TEST_F(AudioTest, BecomingEnabledPlaysWhenAskedTo) {
  Object* parent = engine->world().createObject("parent");
  for (const ToggleCase& t : kToggles) {
    SCOPED_TRACE(t.name);
    AudioSource* s = source(t.name, parent);
    s->playOnEnable = true;
    // source() adds the component while it is enabled, so setting the flag afterwards starts
    // nothing. The source has to be turned off first for the turning on to be a change that can
    // play it.
    t.set(*s, false);
    EXPECT_FALSE(s->isPlaying());
    t.set(*s, true);
    EXPECT_TRUE(s->isPlaying());
    s->stop();
    // The same round without the flag: becoming enabled must then leave the source silent.
    s->playOnEnable = false;
    t.set(*s, false);
    t.set(*s, true);
    EXPECT_FALSE(s->isPlaying());
    s->object()->destroy();
  }
}

TEST_F(AudioTest, SceneFileSourceWithPlayOnEnableStartsWhenLoaded) {
  // The test's folder is the engine's assets folder, so this is found as the scene "music".
  dir.write("Scenes/music.json", R"({"objects": [{"name": "radio", "components": [
      {"type": "AudioSource", "clip": "Audio/test/beep", "loop": true, "volume": 0.25,
       "playOnEnable": true}]}]})");
  ASSERT_TRUE(engine->scenes().loadNow("music"));
  auto* s = engine->world().findFirst<AudioSource>();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->isPlaying());
  // Four times the clip's length, so this also shows that `loop` was read from the file: without
  // it the source would have ended at 0.5 s and written an "end".
  runFor(2);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->volume, 0.25f);
  EXPECT_EQ(actions(), (std::vector<std::string>{"start"}));
}

TEST_F(AudioTest, DisablingOrDestroyingStops) {
  Object* parent = engine->world().createObject("parent");
  for (const ToggleCase& t : kToggles) {
    SCOPED_TRACE(t.name);
    AudioSource* s = source(t.name, parent);
    // Looping, so that the clip's own end cannot be what stops the source.
    s->loop = true;
    s->play();
    t.set(*s, false);
    EXPECT_FALSE(s->isPlaying());
    t.set(*s, true);
    EXPECT_FALSE(s->isPlaying());  // stopped, not paused
    s->object()->destroy();
  }
  AudioSource* doomed = source("doomed", parent);
  doomed->play();
  doomed->object()->destroy();
  runFor(kFrame);
  auto events = soundEvents();
  // A start and a stop for each of the three toggles and for the doomed source make 8. Enabling a
  // source again adds nothing, nor does destroying one that is already stopped.
  ASSERT_EQ(events.size(), 8u);
  EXPECT_EQ(events[7]["action"], "stop");
  // A source is named by its path from the root of the scene.
  EXPECT_EQ(events[7]["source"], "parent/doomed");
}

// --- the events file ------------------------------------------------------

TEST_F(AudioTest, EventsNameTheClipAndTheSourceAtTheGameTime) {
  Object* parent = engine->world().createObject("band");
  AudioSource* s = source("drum", parent);
  // 15 frames, which is where both the time 0.25 and the frame number 15 of the start event come
  // from.
  runFor(0.25f);
  s->play();
  runFor(1);
  auto events = soundEvents();
  ASSERT_EQ(events.size(), 2u);
  for (auto& e : events) {
    EXPECT_EQ(e["clip"], "Audio/test/beep");
    EXPECT_EQ(e["source"], "band/drum");
    EXPECT_TRUE(e["frame"].is_number_integer());
  }
  EXPECT_EQ(events[0]["action"], "start");
  EXPECT_NEAR(events[0]["t"].get<double>(), 0.25, 1e-4);
  EXPECT_EQ(events[0]["frame"], 15);
  // The end is noticed in the first frame at or past it.
  EXPECT_EQ(events[1]["action"], "end");
  // The clip is due to end at 0.25 + 0.5 = 0.75 s, at frame 45. Rounding may carry the end into
  // frame 46, so up to one frame more is accepted.
  EXPECT_GE(events[1]["t"].get<double>(), 0.75 - 1e-4);
  EXPECT_LT(events[1]["t"].get<double>(), 0.75 + kFrame);
}

TEST_F(AudioTest, ShutdownStopsWhatStillPlaysAtTheLastGameTime) {
  AudioSource* s = source("music");
  s->loop = true;
  s->play();
  runFor(1);
  // Read now, because now() goes through the engine that the next line destroys. The folder stays,
  // so the events can still be read afterwards.
  float last = now();
  engine.reset();
  auto events = soundEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]["action"], "stop");
  EXPECT_NEAR(events[1]["t"].get<double>(), last, 1e-4);
}

// --- without a device ---------------------------------------------------------

TEST(AudioWithoutDeviceTest, ClipsAreMeasuredAndPlayByTheClockUnheard) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied, because the text getenv points to may change once setenv is called.
  std::string saved = before ? before : "";
  // A driver SDL does not have, so opening the device fails. The test is a plain TEST because the
  // fixture would set up an engine with audio of its own first.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::testing::TempDir dir;
  writeWav(dir.path() / "Audio/test/beep.wav", kBeep);
  EngineConfig c;
  c.assetsDir = dir.path();
  {
    Engine e(c);
    installAudio(e);
    // Restored as soon as installAudio has tried the device, ahead of the skip and the assertion
    // that could leave the test early and pass the bad name on to later tests.
    if (before)
      setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
    if (e.service<AudioSystem>().deviceOpen()) GTEST_SKIP() << "audio was opened elsewhere";
    auto* s = e.world().createObject("s")->addComponent<AudioSource>();
    s->clip = e.resources().audio("Audio/test/beep");
    ASSERT_TRUE(s->clip);
    // The length comes from the header here, not from resampled samples, so it can be this close.
    EXPECT_NEAR(s->clip->length(), kBeep, 1e-5);
    s->play();
    EXPECT_EQ(s->channel(), -1);
    // 29 frames, about 0.483 s, and then 31, about 0.517 s: either side of the end, as in the
    // tests with the fixture.
    for (int i = 0; i < 29; ++i) e.frame(kFrame);
    EXPECT_TRUE(s->isPlaying());
    for (int i = 0; i < 2; ++i) e.frame(kFrame);
    EXPECT_FALSE(s->isPlaying());
  }
}

// Every launch must come up with its Ogg decoder; one that does not (here
// the mixer is told to leave it out) says so once, and its Ogg clips are
// still measured, so the games go on by the clock, unheard, instead of
// losing every clip.
TEST_F(AudioTest, AnOggDecoderThatCannotBeHadIsLoggedOnceAndOggClipsAreMeasured) {
  // The fixture's engine has already set up audio with the decoder allowed, so it goes before the
  // engines below set up theirs under the hint.
  engine.reset();
  resetLogOnce();
  fs::copy_file(fs::path(PLAYROOM_SOURCE_DIR) / "assets/Audio/3/2.ogg",
                dir.path() / "Audio/test/rain.ogg");
  std::vector<std::string> errors;
  ScopedLogSink sink([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  // Taken from the file's headers, so it needs no decoder and serves both rounds.
  float expected = 0;
  std::string why;
  ASSERT_TRUE(measureAudioFile(dir.path() / "Audio/test/rain.ogg", expected, why)) << why;
  // The round without the decoder comes first, so the second also shows that the failure does not
  // stick: the decoder is back and nothing is logged.
  for (bool withOgg : {false, true}) {
    SCOPED_TRACE(withOgg ? "with the Ogg decoder" : "without it");
    errors.clear();
    // Has to be set before installAudio, which is where the mixer looks for its decoders. It is
    // put back right after, before the skip below could leave it off for later tests.
    SDL_SetHint("SDL_MIXER_DISABLE_OGG", withOgg ? "0" : "1");
    EngineConfig c;
    c.assetsDir = dir.path();
    Engine e(c);
    installAudio(e, /*muted=*/false);
    SDL_SetHint("SDL_MIXER_DISABLE_OGG", "0");
    if (!e.service<AudioSystem>().deviceOpen())
      GTEST_SKIP() << "no audio device, not even SDL's dummy one";
    auto clip = e.resources().audio("Audio/test/rain");
    ASSERT_TRUE(clip) << (errors.empty() ? "" : errors.back());
    EXPECT_NEAR(clip->length(), expected, 0.002);
    // Null data beside a right length is what tells a measured clip from a decoded one.
    EXPECT_EQ(clip->data != nullptr, withOgg) << "decoded only with the decoder";
    if (withOgg) {
      // Compared with an empty list instead of a count, so that a failure prints the messages.
      EXPECT_EQ(errors, std::vector<std::string>{});
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("Ogg"), std::string::npos) << errors[0];
    }
  }
}

// --- the mixer --------------------------------------------------------------

TEST_F(AudioMixingTest, EverySourceSoundsOnAChannelOfItsOwn) {
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 64; ++i) sources.push_back(source("s" + std::to_string(i)));
  std::set<int> channels;
  for (AudioSource* s : sources) {
    // Looping keeps the mixer, which runs in real time on its own, from finishing an early source
    // and freeing its channel while later ones start.
    s->loop = true;
    s->play();
    ASSERT_GE(s->channel(), 0);
    EXPECT_TRUE(Mix_Playing(s->channel()));
    channels.insert(s->channel());
  }
  // A set drops duplicates, so equal sizes mean that no two sources share a channel.
  EXPECT_EQ(channels.size(), sources.size());
  for (AudioSource* s : sources) {
    // Kept before stop(), after which the source no longer knows its channel.
    int ch = s->channel();
    s->stop();
    EXPECT_EQ(s->channel(), -1);
    EXPECT_FALSE(Mix_Playing(ch));
  }
}

TEST_F(AudioMixingTest, ReplayedOneShotsReuseChannelsWhileTheMixerLagsBehind) {
  // Frames run far faster than real time here, so the mixer has not played
  // out any clip when the game clock ends it; channels must still be reused.
  writeWav(dir.path() / "Audio/test/tap.wav", 0.1);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 20; ++i)
    sources.push_back(source("s" + std::to_string(i), nullptr, "Audio/test/tap"));
  int highest = -1;
  // Two seconds of game time with a clip of 6 frames: the 20 sources start it more than 300 times
  // in all. A channel held until the mixer had really played it out would soon push the numbers
  // far beyond 32.
  for (int frame = 0; frame < 120; ++frame) {
    for (AudioSource* s : sources) {
      if (!s->isPlaying()) s->play();
      highest = std::max(highest, s->channel());
    }
    engine->frame(kFrame);
  }
  // All 20 sound together from the first frame and channels count from 0, so the highest must
  // reach at least 19.
  EXPECT_GE(highest, 19);
  EXPECT_LT(highest, 32);  // the first growth (16 to 32) covers 20 sources
}

TEST_F(AudioMixingTest, ChannelVolumeIsSourceTimesListener) {
  auto* listener = engine->world().createObject("ears")->addComponent<AudioListener>();
  listener->volume = 0.5f;
  AudioSource* s = source("s");
  s->loop = true;
  s->volume = 0.5f;
  s->play();
  // 0.5 * 0.5 is a quarter of SDL_mixer's full 128, so 32.
  EXPECT_EQ(mixerVolume(s->channel()), MIX_MAX_VOLUME / 4);
  listener->volume = 1;
  s->volume = 2;  // out of range: full volume
  // No play() in between: changed volumes reach a channel that is already sounding with the next
  // frame.
  engine->frame(kFrame);
  EXPECT_EQ(mixerVolume(s->channel()), MIX_MAX_VOLUME);
  // Losing the listener does not silence the scene: the source's own 0.25 is what counts, 32 of
  // 128 again.
  listener->setEnabled(false);
  s->volume = 0.25f;
  engine->frame(kFrame);
  EXPECT_EQ(mixerVolume(s->channel()), MIX_MAX_VOLUME / 4);
}

TEST_F(AudioMixingTest, MutingSilencesAndUnmutingBringsBackLoops) {
  AudioSource* music = source("music");
  music->loop = true;
  AudioSource* pop = source("pop");
  music->play();
  pop->play();
  // Remembered because muting takes the channel from the source, and the test still has to ask the
  // mixer whether that channel went quiet.
  int popChannel = pop->channel();
  ASSERT_GE(popChannel, 0);
  audio().setMuted(true);
  EXPECT_EQ(music->channel(), -1);
  EXPECT_FALSE(Mix_Playing(popChannel));
  EXPECT_TRUE(pop->isPlaying());  // by the clock, muted or not
  audio().setMuted(false);
  // No frame has run, so setMuted itself gives the loop a channel again. The one-shot gets none
  // and goes on by the clock, unheard, to its end.
  EXPECT_GE(music->channel(), 0);
  EXPECT_EQ(pop->channel(), -1);
}

TEST_F(AudioMixingTest, PausingHoldsTheChannel) {
  // SDL_mixer marks a channel paused with the tick count, and a count of 0
  // reads as not paused: in the first millisecond after SDL starts, a pause
  // does not show. No scene can pause that early; this test can.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  AudioSource* s = source("s");
  s->play();
  int ch = s->channel();
  s->pause();
  EXPECT_TRUE(Mix_Paused(ch));
  s->unPause();
  EXPECT_FALSE(Mix_Paused(ch));
  // The paused source keeps its channel, so resuming goes on in the same one instead of starting
  // the clip on another.
  EXPECT_EQ(s->channel(), ch);
}

}  // namespace
}  // namespace engine
