// Armature files and playback: play counts against stored bone values at a
// fixed step, the complete event, switching clips, bad content, copies,
// drawing, and the shared clips for one-picture characters.
#include "engine/armature.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

// Two bones: "arm" hangs off "root" at (10, 20), turned 30 degrees.
// "wave" swings the arm +40 degrees (eased in and out) and back (linear),
// twice by default; "slide" moves the root 100 units right in half a
// second; "blink" fades the hand and swaps its picture.
const char* kRig = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "y": 20, "rotation": 30}
  ],
  "slots": [
    {"name": "body", "bone": "root", "sprite": "Sprite/box", "order": 1},
    {"name": "hand", "bone": "arm", "sprite": "Sprite/dot", "order": 0, "pivot": [0, 0], "offset": [5, 0]}
  ],
  "clips": [
    {"name": "wave", "duration": 1, "playTimes": 2, "bones": {"arm": {"rotate": [
      {"time": 0, "value": 0, "ease": "quadInOut"}, {"time": 0.5, "value": 40}, {"time": 1, "value": 0}]}}},
    {"name": "slide", "duration": 0.5, "bones": {"root": {"translate": [
      {"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [100, 0]}]}}},
    {"name": "blink", "duration": 1, "slots": {"hand": {
      "alpha": [{"time": 0, "value": 1}, {"time": 1, "value": 0}],
      "sprite": [{"time": 0, "value": "Sprite/dot"}, {"time": 0.5, "value": "Sprite/box"}]}}}
  ]
})";

// The two sizes, 40 x 60 here and 8 x 8 below, are what the drawing test works its corner
// positions out from.
const char* kBox =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="60"><rect width="40" height="60" fill="#0f0"/></svg>)";
const char* kDot =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><circle cx="4" cy="4" r="4" fill="#f00"/></svg>)";

constexpr float kDt = 0.125f;  // exact in binary, so clip ends fall on a frame

// Gives each test an engine over a temporary assets folder holding the rig and its two pictures,
// and collects the errors logged. The order of the members matters: config() reads `dir` while
// `engine` is being built, and on the way out the sink goes before the list it writes to, and the
// engine before its folder.
class ArmatureTest : public ::testing::Test {
 protected:
  ArmatureTest() {
    // Errors logged once are remembered beyond a single test, so without this an earlier test
    // could swallow a message that a later one counts.
    resetLogOnce();
    // The engine already exists when this body runs. That works because armature files are read on
    // first need, which also lets tests add further files later.
    dir.write("Anim/rig.json", kRig);
    dir.write("Sprite/box.svg", kBox);
    dir.write("Sprite/dot.svg", kDot);
  }
  EngineConfig config() {
    EngineConfig c;
    c.assetsDir = dir.path();
    return c;
  }
  // Sets no default clip, so the rig stands in its rest pose until a test calls play().
  Armature* makeRig(const char* name = "rig") {
    auto* a = engine->world().createObject(name)->addComponent<Armature>();
    a->armature = "Anim/rig";
    return a;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(kDt);
  }
  // The local angle with the rest pose included, so 30 means that "wave" adds nothing. The
  // optional is not checked, so the armature must have a bone "arm".
  float armRotation(Armature* a) { return a->bonePose("arm")->rotation; }

  testing::TempDir dir;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>(config());
  std::vector<std::string> errors;
  // Keeps errors alone; warnings and notes do not count towards the tests' error totals.
  ScopedLogSink sink{[this](LogLevel level, std::string_view t) {
    if (level == LogLevel::Error) errors.emplace_back(t);
  }};
};

// --- play counts: 0, −1 and n, against stored arm angles -----------------------

struct PlayCase {
  const char* label;
  int times;
  // One play of "wave" lasts 1 s, which is 8 frames of 0.125 s, so a count of n ends at frame 8n.
  int framesToEnd;  // 0: never ends
};
void PrintTo(const PlayCase& c, std::ostream* os) {
  *os << c.label;
}

class ArmaturePlayCount : public ArmatureTest, public ::testing::WithParamInterface<PlayCase> {};

// The arm's angle after each 0.125 s frame of "wave" (rest 30): eased up to
// 70 by 0.5 s, linearly back to 30 at 1 s, where a new loop starts.
const float kWaveAngles[] = {35, 50, 65, 70, 60, 50, 40};

TEST_P(ArmaturePlayCount, PlaysTheCountWithTheStoredPoseAndCompletesOnce) {
  const PlayCase& c = GetParam();
  Armature* a = makeRig();
  std::vector<std::string> completed;
  a->onComplete.push_back([&](const std::string& clip) { completed.push_back(clip); });
  ASSERT_TRUE(a->play("wave", c.times));
  EXPECT_FLOAT_EQ(armRotation(a), 30) << "a play starts on the first key";
  // Runs one clip length past the end, to catch a second complete event or a pose that moves on.
  // The endless case runs 40 frames, five full loops, without completing.
  const int total = c.framesToEnd ? c.framesToEnd + 8 : 40;
  for (int f = 1; f <= total; ++f) {
    // The event is due within the very frame in which the clip ends: for one play, `completed` is
    // empty after frame 7 and holds one name after frame 8.
    frames(1);
    bool ended = c.framesToEnd && f >= c.framesToEnd;
    ASSERT_EQ(a->isPlaying(), !ended) << c.label << ", frame " << f;
    ASSERT_EQ(a->isPlaying("wave"), !ended);
    // Frames 3 and 11 both read index 2, 65 degrees: 0.375 s is three quarters of the way to the
    // key at 0.5, where quadInOut gives 0.875, and 30 + 0.875 * 40 = 65. Multiples of 8 need their
    // own branch, as their index would be −1; there the angle is 30, whether a loop restarts or
    // the last play ends.
    float expected = ended ? 30 : (f % 8 == 0 ? 30 : kWaveAngles[f % 8 - 1]);
    ASSERT_NEAR(armRotation(a), expected, 1e-3) << c.label << ", frame " << f;
    ASSERT_EQ(completed.size(), ended ? 1u : 0u) << c.label << ", frame " << f;
  }
  EXPECT_EQ(a->lastClipName(), "wave");
  if (c.framesToEnd) {
    // A play that has ended still reports its finished loops: 16 frames give 2.
    EXPECT_EQ(a->loopsDone(), c.framesToEnd / 8);
  }
}

// With −1 the clip's "playTimes" of 2 applies, hence 16 frames; the counts 1 and 3 override it.
INSTANTIATE_TEST_SUITE_P(ArmatureCounts, ArmaturePlayCount,
                         ::testing::Values(PlayCase{"for ever", 0, 0},
                                           PlayCase{"the clip's own count (2)", -1, 16},
                                           PlayCase{"once", 1, 8}, PlayCase{"three times", 3, 24}),
                         [](const auto& info) { return "times" + std::to_string(info.index); });

TEST_F(ArmatureTest, TimeScaleSpeedsTheClockAndZeroHoldsIt) {
  Armature* a = makeRig();
  a->play("wave", 1);
  a->timeScale = 2;
  frames(1);
  // Halfway to the key at 0.5 s, quadInOut gives one half, so the arm has turned 20 of its 40
  // degrees from 30.
  EXPECT_NEAR(armRotation(a), 50, 1e-3) << "0.25 s into the clip after one 0.125 s frame";
  // A scale of 0 freezes the clock without stopping the play, so three more frames leave the arm
  // where it was.
  a->timeScale = 0;
  frames(3);
  EXPECT_NEAR(armRotation(a), 50, 1e-3);
}

TEST_F(ArmatureTest, CompleteHandlerCanChainAnotherClipAndEachFiresOnce) {
  Armature* a = makeRig();
  std::vector<std::string> completed;
  // Calls play() from inside the event, while the armature is still working through the frame that
  // ended "slide".
  a->onComplete.push_back([&](const std::string& clip) {
    completed.push_back(clip);
    if (clip == "slide") a->play("wave", 1);
  });
  a->play("slide", 1);
  // "slide" lasts 0.5 s, so its end falls on the fourth frame.
  frames(4);
  EXPECT_EQ(completed, (std::vector<std::string>{"slide"}));
  EXPECT_TRUE(a->isPlaying("wave")) << "the handler's play starts at once";
  // Without the switch the root would stand at 100, the slide's last key. "wave" has no track for
  // the root, which is therefore back at its rest x of 0 before another frame runs.
  EXPECT_FLOAT_EQ(a->bonePose("root")->x, 0) << "the slide's offset is gone with its clip";
  frames(8);
  EXPECT_EQ(completed, (std::vector<std::string>{"slide", "wave"}));
  // A further clip length with nothing playing shows that neither event comes again.
  frames(8);
  EXPECT_EQ(completed.size(), 2u);
}

TEST_F(ArmatureTest, SwitchingClipsMidPlayRestartsFromRestWithoutCompletingTheFirst) {
  Armature* a = makeRig();
  std::vector<std::string> completed;
  a->onComplete.push_back([&](const std::string& clip) { completed.push_back(clip); });
  a->play("wave", 1);
  frames(3);
  ASSERT_NEAR(armRotation(a), 65, 1e-3);
  a->play("slide", 1);
  // Read before another frame runs, so play() itself must pose the bones; the 65 degrees reached
  // by "wave" must not linger.
  EXPECT_FLOAT_EQ(armRotation(a), 30) << "bones the new clip leaves alone return to rest";
  EXPECT_TRUE(a->isPlaying("slide"));
  EXPECT_FALSE(a->isPlaying("wave"));
  // 100 units in 0.5 s at a linear pace make 25 units a frame.
  const float slideX[] = {25, 50, 75, 100};
  for (float x : slideX) {
    frames(1);
    EXPECT_NEAR(a->bonePose("root")->x, x, 1e-3);
  }
  EXPECT_FALSE(a->isPlaying());
  // The cut-short "wave" is absent from the list, although it was started first.
  EXPECT_EQ(completed, (std::vector<std::string>{"slide"}));
  EXPECT_EQ(a->lastClipName(), "slide");
  // Playing the running clip again starts it over.
  a->play("wave", 1);
  frames(2);
  // Two frames had brought the clock to 0.25 s; playing the same clip must set it back rather than
  // carry on.
  a->play("wave", 1);
  EXPECT_FLOAT_EQ(a->clipTime(), 0);
}

TEST_F(ArmatureTest, StopHoldsThePoseAndNeverCompletes) {
  Armature* a = makeRig();
  int completes = 0;
  a->onComplete.push_back([&](const std::string&) { ++completes; });
  a->play("wave", 1);
  frames(2);
  a->stop();
  // Ten frames would have carried "wave" past its end at frame 8, so a clock that kept running
  // would show up both in the angle and in the count.
  frames(10);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_NEAR(armRotation(a), 50, 1e-3);
  EXPECT_EQ(completes, 0);
}

TEST_F(ArmatureTest, SlotTracksFadeAndSwapPictures) {
  Armature* a = makeRig();
  // Pictures are compared by address, which relies on the resources handing out the same Sprite
  // whenever a path is asked for.
  const Sprite* dot = engine->resources().sprite("Sprite/dot").get();
  const Sprite* box = engine->resources().sprite("Sprite/box").get();
  a->play("blink", 1);
  frames(2);
  // Alpha runs linearly from 1 to 0 in one second, so 0.25 s gives 0.75. The dot still shows, as
  // the box's key is at 0.5.
  EXPECT_NEAR(a->slotAlpha("hand"), 0.75f, 1e-5);
  EXPECT_EQ(a->slotSprite("hand"), dot);
  frames(2);
  EXPECT_NEAR(a->slotAlpha("hand"), 0.5f, 1e-5);
  // Exactly 0.5 s has passed, so this also pins down that a key counts from its own time and not
  // from the frame after.
  EXPECT_EQ(a->slotSprite("hand"), box) << "a sprite key takes over at its own time";
  EXPECT_EQ(a->slotSprite("body"), box) << "other slots keep their picture";
}

// --- bad content -------------------------------------------------------------

TEST_F(ArmatureTest, MissingClipIsLoggedOnceWithFileAndNameAndNothingPlays) {
  Armature* a = makeRig();
  // An endless clip is running first, so the failed play() has something to stop.
  a->play("wave", 0);
  frames(2);
  EXPECT_FALSE(a->play("jump"));
  EXPECT_FALSE(a->play("jump"));
  EXPECT_FALSE(a->isPlaying());
  // A failed play() does not replace the name of the last clip that did start.
  EXPECT_EQ(a->lastClipName(), "wave");
  // Two failed calls give one line, because the message is the same both times.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("rig.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"jump\""), std::string::npos) << errors[0];
  // The arm stays where "wave" left it; it neither moves on nor returns to rest.
  float held = armRotation(a);
  frames(3);
  EXPECT_FLOAT_EQ(armRotation(a), held);
}

// One broken file and the words its log line must contain, so that an author can find the fault
// from the log.
struct BadRig {
  const char* label;
  const char* text;
  const char* mustMention;
};
void PrintTo(const BadRig& c, std::ostream* os) {
  *os << c.label;
}

class ArmatureBadFile : public ArmatureTest, public ::testing::WithParamInterface<BadRig> {};

TEST_P(ArmatureBadFile, IsLoggedOnceAndDrawsAndPlaysNothing) {
  dir.write("Anim/bad.json", GetParam().text);
  auto* a = engine->world().createObject("bad")->addComponent<Armature>();
  a->armature = "Anim/bad";
  // With a default clip set, the component tries to play by itself when it starts, before the
  // explicit calls below.
  a->clip = "wave";
  frames(3);
  // play(), data() and draw() each need the armature's data. They all meet the same failed load,
  // and together they may leave just the one error counted below.
  EXPECT_FALSE(a->play("wave"));
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(a->data(), nullptr);
  DrawList list;
  View view;
  // Drawn by hand into an empty list, so anything found in it would have come from this armature.
  DrawContext ctx{list, view};
  a->draw(ctx);
  EXPECT_EQ(list.size(), 0u);
  ASSERT_EQ(errors.size(), 1u) << GetParam().label;
  EXPECT_NE(errors[0].find("bad"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().mustMention), std::string::npos) << errors[0];
}

// The cases fail at different stages: parsing, the bone list, a parent, a slot's bone, a key's
// ease and a plain number. The last one checks the full wording, in which the bone goes by its
// name rather than its index.
INSTANTIATE_TEST_SUITE_P(
    ArmatureFiles, ArmatureBadFile,
    ::testing::Values(
        BadRig{"not json", "{\"bones\": [", "not valid JSON"},
        BadRig{"no bones", R"({"slots": []})", "\"bones\""},
        BadRig{"unknown parent", R"({"bones": [{"name": "a", "parent": "ghost"}]})", "\"ghost\""},
        BadRig{"slot on no bone",
               R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})",
               "slot \"s\""},
        BadRig{
            "bad ease",
            R"({"bones": [{"name": "a"}], "clips": [{"name": "wave", "bones": {"a": {"rotate": [{"time": 0, "value": 1, "ease": "bouncy"}]}}}]})",
            "bouncy"},
        BadRig{"text for a number", R"({"bones": [{"name": "a", "x": "ten"}]})",
               "bone \"a\", \"x\" should be a number, not a string"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ArmatureTest, MissingFileIsLoggedOnceForManyArmatures) {
  for (int i = 0; i < 3; ++i) {
    auto* a = engine->world().createObject("x")->addComponent<Armature>();
    a->armature = "Anim/nothing/here";
    // Asks for a clip as well: the failed start must not add a second line about "hd" to the one
    // about the file.
    a->clip = "hd";
  }
  frames(2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Anim/nothing/here"), std::string::npos);
}

TEST_F(ArmatureTest, TrackOnAnUnknownBoneIsLeftOutAndTheRestPlays) {
  dir.write("Anim/partly.json",
            R"({"bones": [{"name": "a"}], "clips": [{"name": "go", "duration": 1,
    "bones": {"a": {"translate": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [0, 8]}]},
              "tail": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}}}]})");
  auto* a = engine->world().createObject("p")->addComponent<Armature>();
  a->armature = "Anim/partly";
  ASSERT_TRUE(a->play("go"));
  frames(4);
  // Four frames are 0.5 s, half of the clip, so "a" has risen 4 of its 8 units. The dropped "tail"
  // track does not hold it back.
  EXPECT_NEAR(a->bonePose("a")->y, 4, 1e-4);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"tail\""), std::string::npos) << errors[0];
}

TEST_F(ArmatureTest, ClipLibrariesLendTheirClipsAndTheFilesOwnWin) {
  // The real shared clips are copied out of the source tree, so the test follows changes made to
  // them.
  std::ifstream common(std::filesystem::path(PLAYROOM_SOURCE_DIR) / "assets/Anim/common.json");
  dir.write("Anim/common.json", std::string(std::istreambuf_iterator<char>(common), {}));
  // Names one library that exists and one that does not, and has its own "hd", which clashes with
  // the shared one.
  dir.write("Anim/cat.json", R"({"bones": [{"name": "root"}, {"name": "tail", "parent": "root"}],
    "clipLibraries": ["Anim/common", "Anim/gone"],
    "clips": [{"name": "hd", "duration": 3, "playTimes": 0,
               "bones": {"tail": {"rotate": [{"time": 0, "value": 0}, {"time": 3, "value": 30}]}}}]})");
  auto* a = engine->world().createObject("cat")->addComponent<Armature>();
  a->armature = "Anim/cat";
  // Loads the shared file as an armature in its own right, to get the expected "tiao" duration
  // from the file instead of writing it down here.
  auto lib = engine->service<ArmatureService>().load("Anim/common");
  ASSERT_NE(lib, nullptr);
  EXPECT_FLOAT_EQ(a->clipDuration("hd"), 3) << "the file's own idle replaces the shared one";
  EXPECT_FLOAT_EQ(a->clipDuration("tiao"), lib->findClip("tiao")->duration);
  ASSERT_TRUE(a->play("tiao"));
  float top = 0;
  for (int i = 0; i < 8; ++i) {
    // Moves the clock directly, without engine frames: eight steps of 0.05 s cover 0.4 s. The root
    // rests at y 0, so a positive top means that it was lifted.
    a->advance(0.05f);
    top = std::max(top, a->bonePose("root")->y);
  }
  EXPECT_GT(top, 0) << "the shared hop lifts the root bone";
  // The missing library costs one line. Shared tracks for bones that this cat lacks would add
  // none, since borrowed clips are bound quietly.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Anim/gone"), std::string::npos) << errors[0];
}

// --- copies --------------------------------------------------------------------

TEST_F(ArmatureTest, ACopyStartsFreshOnItsDefaultClip) {
  Armature* a = makeRig();
  a->clip = "wave";
  a->playTimes = 1;
  a->color = {1, 0.5f, 0.5f, 1};
  int sourceCompletes = 0;
  a->onComplete.push_back([&](const std::string&) { ++sourceCompletes; });
  frames(3);
  // Puts the original on another clip than its default, with "wave" cut short, so a copy that took
  // over the running state would be found out.
  a->play("slide", 0);
  frames(1);
  Object* copy = cloneObject(*a->object(), nullptr);
  ASSERT_NE(copy, nullptr);
  auto* b = copy->getComponent<Armature>();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->onComplete.empty()) << "handlers belong to the original";
  EXPECT_EQ(b->color, a->color);
  // One frame both starts the copy's default clip and moves it on, so its clock reads exactly one
  // step and its arm 35 degrees.
  frames(1);
  EXPECT_TRUE(b->isPlaying("wave"))
      << "the copy plays its own default clip, not the original's slide";
  EXPECT_FLOAT_EQ(b->clipTime(), kDt);
  EXPECT_NEAR(armRotation(b), 35, 1e-3);
  EXPECT_FLOAT_EQ(b->bonePose("root")->x, 0);
  EXPECT_TRUE(a->isPlaying("slide"));
  // Makes eight frames for the copy in all, the length of the single play that it took over from
  // `playTimes`.
  frames(7);
  EXPECT_FALSE(b->isPlaying());
  // The copy's play has completed and the original's "wave" was cut short, so a call here would
  // mean that the copy still held the original's handler.
  EXPECT_EQ(sourceCompletes, 0);
}

// --- drawing --------------------------------------------------------------------

TEST_F(ArmatureTest, DrawsSlotsInDrawOrderThroughTheBoneChainAndObject) {
  Armature* a = makeRig();
  Object* o = a->object();
  o->setLocalPosition({100, 50, 5});
  o->setLocalScale({2, 2, 1});
  a->color = {1, 1, 1, 0.5f};
  DrawList list;
  View view;                       // one unit per pixel; world (0, 0) at screen (540, 960)
  DrawContext ctx{list, view, 5};  // the renderer's depth for an object at z 5
  // No frame has run and no clip is set, so this draws the rest pose, with the data loaded on
  // demand.
  a->draw(ctx);
  ASSERT_EQ(list.size(), 2u);
  // The hand (order 0) comes first: its pivot corner sits 5 units along the
  // arm, which is at (10, 20) turned 30 degrees; all doubled by the object.
  const auto& hand = list.batches()[0];
  float c = std::cos(30 * kDegToRad), s = std::sin(30 * kDegToRad);
  // Worked through: 5 units along 30 degrees are (4.33, 2.5), added to the arm's place make
  // (14.33, 22.5), doubled (28.66, 45), and moved by the object and the view come to (668.66,
  // 1055).
  Vec2 expected{540 + 100 + 2 * (10 + 5 * c), 960 + 50 + 2 * (20 + 5 * s)};
  EXPECT_NEAR(hand.vertices[0].position.x, expected.x, 1e-3);
  EXPECT_NEAR(hand.vertices[0].position.y, expected.y, 1e-3);
  // Its right edge runs 8 units (the dot's width) along the turned arm.
  Vec2 right = hand.vertices[1].position - hand.vertices[0].position;
  // The dot's 8 units are doubled by the object to 16, then split by the arm's angle.
  EXPECT_NEAR(right.x, 16 * c, 1e-3);
  EXPECT_NEAR(right.y, 16 * s, 1e-3);
  EXPECT_FLOAT_EQ(hand.depth, 5);
  // The component's tint alpha of 0.5 times the slot's own alpha of 1.
  EXPECT_FLOAT_EQ(hand.vertices[0].color.a, 0.5f);
  // The body is centred on the root: a 40 x 60 box, doubled.
  const auto& body = list.batches()[1];
  // The root sits on the object, at (640, 1010) on screen. The default pivot centres the picture,
  // and half of the doubled 80 x 120 box is 40 by 60. Vertices 0 and 2 are opposite corners.
  EXPECT_NEAR(body.vertices[0].position.x, 640 - 40, 1e-3);
  EXPECT_NEAR(body.vertices[0].position.y, 1010 - 60, 1e-3);
  EXPECT_NEAR(body.vertices[2].position.x, 640 + 40, 1e-3);
  EXPECT_NEAR(body.vertices[2].position.y, 1010 + 60, 1e-3);
}

// --- one-picture characters and the shared clips ---------------------------------

class ArmatureSpriteTest : public ::testing::Test {
 protected:
  ArmatureSpriteTest() { resetLogOnce(); }
  static EngineConfig config() {
    EngineConfig c;
    // Uses the project's real assets, because one-picture armatures take their clips from the
    // shared library there.
    c.assetsDir = std::filesystem::path(PLAYROOM_SOURCE_DIR) / "assets";
    return c;
  }
  Engine engine{config()};
  // Made in memory, so no picture file is needed. Its native size of 100 x 200 is independent of
  // the 4 x 4 texture, and 200 is the height that the tests below scale by.
  std::shared_ptr<Sprite> picture = std::make_shared<Sprite>(
      std::make_shared<Texture>(4, 4), IntRect{0, 0, 4, 4}, Vec2{100, 200}, "Sprite/test/duck");
  // Leaves `armature` empty, which is what makes the component use the picture.
  Armature* makeDuck() {
    auto* a = engine.world().createObject("duck")->addComponent<Armature>();
    a->sprite = picture;
    return a;
  }
};

TEST_F(ArmatureSpriteTest, AtRestThePictureIsCentredOnTheObject) {
  Armature* a = makeDuck();
  DrawList list;
  View view;
  DrawContext ctx{list, view};
  a->draw(ctx);
  ASSERT_EQ(list.size(), 1u);
  const auto& v = list.batches()[0].vertices;
  // The root lies 100 below the object and the picture stands on it, so the corners come out 50
  // and 100 either side of the centre.
  EXPECT_NEAR(v[0].position.x, 540 - 50, 1e-3);
  EXPECT_NEAR(v[0].position.y, 960 - 100, 1e-3);
  EXPECT_NEAR(v[2].position.x, 540 + 50, 1e-3);
  EXPECT_NEAR(v[2].position.y, 960 + 100, 1e-3);
}

struct CommonClip {
  const char* name;
  bool loops;
};
void PrintTo(const CommonClip& c, std::ostream* os) {
  *os << c.name;
}

class ArmatureCommonClips : public ArmatureSpriteTest,
                            public ::testing::WithParamInterface<CommonClip> {};

// Every shared clip must hand over to the next without a jump: a one-shot
// ends on the rest pose, a loop ends where it starts; and it must move.
TEST_P(ArmatureCommonClips, EndsAtRestOrLoopsSeamlesslyAndMoves) {
  const CommonClip& c = GetParam();
  Armature* a = makeDuck();
  ASSERT_TRUE(a->play(c.name)) << c.name;
  float duration = a->clipDuration(c.name);
  ASSERT_GT(duration, 0.2f);
  // The reference points into data held by the component, so the armature must keep the same
  // picture while it is in use.
  const BoneData& rest = a->data()->bones[0];
  float maxChange = 0;
  const int steps = 240;
  for (int i = 0; i < steps; ++i) {
    // 240 equal steps add up to one play of the clip, whatever its length.
    a->advance(duration / steps);
    auto p = *a->bonePose("root");
    // Brings the different units to one scale, so that a single threshold fits. The 0.01 asked for
    // below is met by 2 units of height, 0.9 degrees or 1% of scale.
    maxChange = std::max({maxChange, std::fabs(p.y - rest.y) / 200,
                          std::fabs(p.rotation - rest.rotation) / 90,
                          std::fabs(p.scaleX - rest.scaleX), std::fabs(p.scaleY - rest.scaleY)});
    // Gentle: nothing leaves the picture's own size range wildly.
    ASSERT_LT(std::fabs(p.rotation), 20) << c.name;
    ASSERT_LT(p.scaleY, 1.4f) << c.name;
  }
  EXPECT_GT(maxChange, 0.01f) << c.name << " barely moves";
  // After one full play a looping clip is still running, while a one-shot has used up its count.
  EXPECT_EQ(a->isPlaying(), c.loops) << c.name;
  auto end = *a->bonePose("root");
  // For a loop, the clock has wrapped to its start, so these checks show that it begins at rest.
  // For a one-shot they show that its last pose is the rest pose.
  EXPECT_NEAR(end.x, rest.x, 1e-3) << c.name;
  EXPECT_NEAR(end.y, rest.y, 1e-3) << c.name;
  EXPECT_NEAR(end.rotation, rest.rotation, 1e-3) << c.name;
  EXPECT_NEAR(end.scaleX, 1, 1e-3) << c.name;
  EXPECT_NEAR(end.scaleY, 1, 1e-3) << c.name;
}

INSTANTIATE_TEST_SUITE_P(ArmatureShared, ArmatureCommonClips,
                         ::testing::Values(CommonClip{"hd", true}, CommonClip{"dj", false},
                                           CommonClip{"zhang", false}, CommonClip{"zou", true},
                                           CommonClip{"chi", false}, CommonClip{"tiao", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArmatureSpriteTest, JumpLiftsThePictureByAFractionOfItsHeight) {
  Armature* a = makeDuck();
  a->play("tiao");
  // Starts far below the range because the root's y stays negative through the hop; starting from
  // 0 would hide a peak of −40.
  float top = -1e9f;
  // Samples 0.8 s in steps of 0.01 s, fine enough to come within the 0.5 units allowed of the true
  // peak.
  for (int i = 0; i < 80; ++i) {
    a->advance(0.01f);
    top = std::max(top, a->bonePose("root")->y);
  }
  // The root rests at the picture's foot (−100); the hop is 0.3 heights.
  EXPECT_NEAR(top, -100 + 0.3f * 200, 0.5f);
}

}  // namespace
}  // namespace engine
