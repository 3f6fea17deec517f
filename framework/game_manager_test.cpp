// The game state: the daily settings and their keys, the random game, the
// timed callback, the armature restart and the platform tests.
#include "framework/game_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/armature.h"
#include "engine/settings.h"
#include "engine/testing/temp_dir.h"
#include "framework/testing/scene_fixture.h"

namespace {

using engine::Object;
using engine::Settings;
using framework_testing::SceneFixture;

// --- persisted settings ------------------------------------------------------

// Settings kept in a file, so each case can check what a later run would
// read back (every write must reach the disk at once).
class GameManagerSettingsTest : public SceneFixture {
 protected:
  void SetUp() override { makeEngine({}, {}, dir.path()); }
  Settings& settings() { return engine().settings(); }
  // What the next run of the app would find on disk.
  Settings onDisk() const { return Settings(dir.path() / "settings.json"); }
  // Values start at 100 so that a loaded value cannot be mistaken for its slot number: slot 17
  // holds 117. Nothing here asks for a save, so the cases that use this read the live settings and
  // not onDisk().
  void storeSlots(int count) {
    for (int k = 0; k < count; ++k) settings().setInt(GameManager::slotKey(k), 100 + k);
  }

  engine::testing::TempDir dir;
};

// With nothing stored, the rating key reads 0, which counts as true, and the load ends at slot 0
// with the list still empty.
TEST_F(GameManagerSettingsTest, FirstRunHasNoDayAndNoPromptDue) {
  EXPECT_EQ(gm().lastday(), "");
  EXPECT_TRUE(gm().ishaopingteday());
  gm().LoadRandomButton(0);
  EXPECT_TRUE(gm().randombutton.empty());
}

TEST_F(GameManagerSettingsTest, OnlyMinusOneMeansThePromptIsDue) {
  struct Case {
    int stored;
    bool expected;
  };
  // The value 7 rules out a getter that tests for 1, and -2 rules out one that tests the sign.
  for (Case c : {Case{0, true}, Case{1, true}, Case{-1, false}, Case{7, true}, Case{-2, true}}) {
    settings().setInt("HaoPing", c.stored);
    EXPECT_EQ(gm().ishaopingteday(), c.expected) << "stored " << c.stored;
  }
}

TEST_F(GameManagerSettingsTest, RatingFlagIsStoredAsOneOrMinusOneAndSavedAtOnce) {
  gm().ishaopingteday(false);
  EXPECT_FALSE(gm().ishaopingteday());
  // The fallback 0 is a value neither write stores, so a key missing on disk fails both disk
  // checks instead of passing by chance.
  EXPECT_EQ(onDisk().getInt("HaoPing", 0), -1);
  gm().ishaopingteday(true);
  EXPECT_TRUE(gm().ishaopingteday());
  EXPECT_EQ(onDisk().getInt("HaoPing", 0), 1);
}

TEST_F(GameManagerSettingsTest, LastdayIsSavedAtOnce) {
  gm().lastday("12/23/26");
  EXPECT_EQ(gm().lastday(), "12/23/26");
  // A second Settings object reads the file here, so a value that was set but held only in memory
  // would fail.
  EXPECT_EQ(onDisk().getString("Lastday"), "12/23/26");
}

TEST_F(GameManagerSettingsTest, SavedOrderReachesTheDiskAndLoadsBackInOrder) {
  std::vector<int> order;
  // 37 and 60 share no factor, so this gives each number from 0 to 59 exactly once, in a scrambled
  // order: 0, 37, 14, 51 and so on. Saving slot numbers instead of entries, or sorting them, would
  // therefore show.
  for (int k = 0; k < 60; ++k) order.push_back((k * 37) % 60);
  gm().randombutton = order;
  gm().SaveRandomButton();
  Settings next = onDisk();
  // The key is spelled out here instead of built with slotKey(), so a change of the key format
  // fails this case. Such a change would leave orders already stored on devices unread.
  for (int k = 0; k < 60; ++k) ASSERT_EQ(next.getInt("Slot_" + std::to_string(k), -1), order[k]);
  // The daily keys are separate from the slots.
  EXPECT_FALSE(next.hasKey("Lastday"));

  // Loading appends, so without this clear the list would hold 120 entries and the comparison
  // would fail.
  gm().randombutton.clear();
  gm().LoadRandomButton(0);
  EXPECT_EQ(gm().randombutton, order);
}

TEST_F(GameManagerSettingsTest, LoadStopsAtTheFirstMissingSlot) {
  struct Case {
    int stored;    // slots 0 .. stored-1 are stored
    int gap;       // this slot is then removed (-1: none)
    size_t count;  // entries loaded from slot 0
  };
  // Loading depends on an unbroken run of keys. With slot 17 removed, slots 0 to 16 load and give
  // 17 entries, although 18 to 59 are still stored. A gap at slot 0 gives none.
  for (Case c :
       {Case{0, -1, 0}, Case{60, -1, 60}, Case{60, 0, 0}, Case{60, 17, 17}, Case{60, 59, 59}}) {
    // The cases share one store, so each starts from an empty one. Otherwise slots left by a
    // longer case could lengthen the load of a shorter one.
    settings().deleteAll();
    storeSlots(c.stored);
    if (c.gap >= 0) settings().deleteKey(GameManager::slotKey(c.gap));
    gm().randombutton.clear();
    gm().LoadRandomButton(0);
    // This has to be an ASSERT, because the loop below indexes the list up to the expected count
    // and would read past the end of a shorter one.
    ASSERT_EQ(gm().randombutton.size(), c.count) << "stored " << c.stored << ", gap " << c.gap;
    for (size_t k = 0; k < c.count; ++k) EXPECT_EQ(gm().randombutton[k], 100 + static_cast<int>(k));
  }
}

TEST_F(GameManagerSettingsTest, LoadAppendsBehindWhatTheListHolds) {
  storeSlots(3);
  gm().randombutton = {9, 8};
  gm().LoadRandomButton(0);
  EXPECT_EQ(gm().randombutton, (std::vector<int>{9, 8, 100, 101, 102}));
  // Starting at slot 1 skips the value 100, so just 101 and 102 are added. Entries already present
  // are neither replaced nor checked for duplicates.
  gm().LoadRandomButton(1);
  EXPECT_EQ(gm().randombutton, (std::vector<int>{9, 8, 100, 101, 102, 101, 102}));
}

// --- the random game ---------------------------------------------------------

class RandomLevalTest : public SceneFixture {
 protected:
  void SetUp() override { makeEngine(); }
};

TEST_F(RandomLevalTest, GivesAnEmptyNameWhenThereIsNothingToChoose) {
  // The lists hold no entry, one empty entry and three empty entries. The draw has to return in
  // all of them, so it cannot simply repeat until it meets a non-empty name.
  for (std::vector<std::string> list : {std::vector<std::string>{}, {""}, {"", "", ""}}) {
    gm().randomlevels = list;
    EXPECT_EQ(gm().RandomLeval(), "") << list.size() << " empty entries";
  }
}

TEST_F(RandomLevalTest, SkipsEmptyEntriesAndCanDrawEveryGame) {
  gm().randomlevels = {"", "10", "", "17", "", "", "24"};
  std::set<std::string> seen;
  // With three equally likely names, the chance that 300 draws miss a given one is (2/3) to the
  // power 300, which is practically zero. The exact set comparison also shows that "" never came
  // out.
  for (int i = 0; i < 300; ++i) seen.insert(gm().RandomLeval());
  EXPECT_EQ(seen, (std::set<std::string>{"10", "17", "24"}));
}

TEST_F(RandomLevalTest, FollowsTheWeightOfRepeatedNames) {
  // The menu appends one name per button at each load of the daily order,
  // so a name listed three times is drawn about three times as often.
  gm().randomlevels = {"a", "b", "b", "b"};
  int b = 0;
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) b += gm().RandomLeval() == "b";
  // Three of the four entries are "b", so the expected share is 0.75. Over 4000 draws the standard
  // deviation is about 0.007, so the tolerance of 0.04 is nearly six of them and a chance failure
  // is very unlikely.
  EXPECT_NEAR(b / double(draws), 0.75, 0.04);
}

// --- the timed callback ------------------------------------------------------

class WaitTest : public SceneFixture {
 protected:
  void SetUp() override {
    makeEngine();
    holder = world().createObject("holder");
    // The routine belongs to this component and so lives as long as `holder`, which the
    // destruction case relies on.
    runner = holder->addComponent<Probe>();
  }
  // An empty component is enough, since the tests need it just to call startRoutine().
  struct Probe : engine::Component {};
  Object* holder = nullptr;
  engine::Component* runner = nullptr;
};

TEST_F(WaitTest, RunsTheActionOnceAfterTheTime) {
  int calls = 0;
  float at = -1;
  // The lambda refers to locals of this test, which is sound because the frames that can run it
  // are all stepped before the test returns.
  runner->startRoutine(GameManager::Wait(0.5f, [&] {
    ++calls;
    at = world().time().time;
  }));
  // 0.45 seconds stops just short of the wait. The further second goes well past it, so a repeated
  // call would be counted too.
  runFor(0.45f);
  EXPECT_EQ(calls, 0);
  runFor(1);
  EXPECT_EQ(calls, 1);
  // The action can run only when a frame is stepped, so its time is compared with a tolerance of
  // one and a half frames.
  EXPECT_NEAR(at, 0.5f, 1.5f * kFrame);
}

TEST_F(WaitTest, EndsWithTheObjectThatRunsIt) {
  int calls = 0;
  runner->startRoutine(GameManager::Wait(0.5f, [&] { ++calls; }));
  // One frame passes first, so the object is destroyed in the middle of the wait and not before it
  // has begun.
  frame();
  holder->destroy();
  runFor(1);
  EXPECT_EQ(calls, 0);
}

// --- the armature restart ----------------------------------------------------

class AnimPlayTest : public SceneFixture {
 protected:
  // "cat" is placed between two siblings, at index 1, so a copy that was merely appended would be
  // noticed. Its own settings, clip "hd" looping forever, differ from what the cases ask for. The
  // two frames let the armature start before a case restarts it.
  void SetUp() override {
    makeEngine();
    parent = world().createObject("stage");
    world().createObject("before", parent);
    Object* a = world().createObject("cat", parent);
    world().createObject("after", parent);
    auto* arm = a->addComponent<engine::Armature>();
    arm->sprite = engine().resources().sprite("Sprite/Lizi/star");
    arm->clip = "hd";
    arm->playTimes = 0;
    anim.reset(arm);
    frames(2);
  }
  std::vector<Object*> childrenNamed(const std::string& name) {
    std::vector<Object*> out;
    // A destroyed object stays among the children until the frame ends, so it is filtered out
    // here.
    for (auto& c : parent->children())
      if (c->name() == name && !c->destroyed()) out.push_back(c.get());
    return out;
  }
  Object* parent = nullptr;
  engine::Ref<engine::Armature> anim;
};

TEST_F(AnimPlayTest, ReplacesTheObjectInPlaceAndPlaysTheClip) {
  // After AnimPlay this pointer is used for comparison alone, since the object behind it is on its
  // way out.
  Object* old = anim->object();
  gm().AnimPlay(anim, "dj", 1);
  ASSERT_TRUE(anim);
  EXPECT_NE(anim->object(), old);
  // No frame has run yet, so the clip has to be playing by the time AnimPlay returns.
  EXPECT_TRUE(anim->isPlaying("dj"));
  EXPECT_EQ(gm().gameanim.get(), anim->object());
  frame();  // the old object is released at the end of the frame
  auto cats = childrenNamed("cat");
  ASSERT_EQ(cats.size(), 1u);
  EXPECT_EQ(cats[0], anim->object());
  EXPECT_EQ(cats[0]->siblingIndex(), 1);
  EXPECT_EQ(parent->child(2)->name(), "after");
}

TEST_F(AnimPlayTest, KeepsPlayingTheGivenClipAfterTheCopyStarts) {
  // The copy carries the scene's start clip ("hd"); the clip asked for
  // must not be replaced by it when the copy starts.
  gm().AnimPlay(anim, "dj", 1);
  frame();
  EXPECT_TRUE(anim->isPlaying("dj"));
  // The copy carries a play count of 0, which loops forever. Silence after a second shows that the
  // requested count of 1 took its place.
  runFor(1);
  EXPECT_FALSE(anim->isPlaying());
}

// The reference is already dead when AnimPlay receives it, so the call must neither use it nor put
// a new object in its place.
TEST_F(AnimPlayTest, LeavesAGoneArmatureAlone) {
  anim->object()->destroy();
  gm().AnimPlay(anim, "dj", 1);
  EXPECT_FALSE(anim);
}

// --- one game state per engine -----------------------------------------------

TEST(GameManagerServiceTest, EachEngineHasAFreshGameStateOfItsOwn) {
  engine::EngineConfig config;
  {
    engine::Engine first(config);
    GameManager& gm = GameManager::Main();
    EXPECT_EQ(&gm, &first.service<GameManager>());
    gm.levels = {"01", "03"};
    gm.randomlevels = {"03"};
    gm.cangogame = false;
    gm.randombutton = {2, 1};
    // This refers to an object in the first engine's world, so state carried over to the second
    // engine would be visible in gameanim below.
    gm.gameanim.reset(first.world().createObject("anim"));
    ASSERT_TRUE(gm.gameanim);
  }
  // The block above has closed, so the first engine is gone before this one is made and Main() can
  // mean just the second.
  engine::Engine second(config);
  GameManager& gm = GameManager::Main();
  EXPECT_EQ(&gm, &second.service<GameManager>());
  EXPECT_TRUE(gm.levels.empty());
  EXPECT_TRUE(gm.randomlevels.empty());
  EXPECT_TRUE(gm.cangogame);
  EXPECT_TRUE(gm.randombutton.empty());
  EXPECT_FALSE(gm.gameanim) << "nothing of the engine that went";
  EXPECT_FALSE(gm.levelmenu);
  EXPECT_EQ(gm.RandomLeval(), "") << "no game left over to draw";
}

// --- platform facts ----------------------------------------------------------

TEST(GameManagerPlatformTest, EveryChineseVariantCountsAsChinese) {
  struct Case {
    const char* code;
    bool chinese;
  };
  // Both separators occur, "zh-CN" and "zh_HK", so the check cannot depend on a hyphen. The
  // language comes from the configuration, hence a new engine for each case.
  for (Case c : {Case{"zh", true}, Case{"zh-CN", true}, Case{"zh-TW", true}, Case{"zh_HK", true},
                 Case{"en", false}, Case{"ja", false}}) {
    engine::EngineConfig config;
    config.languageCode = c.code;
    engine::Engine e(config);
    EXPECT_EQ(GameManager::Main().ischinese(), c.chinese) << c.code;
  }
}

TEST(GameManagerPlatformTest, OnlyADesktopIsAPc) {
  for (auto device : {engine::DeviceType::Desktop, engine::DeviceType::Handheld}) {
    engine::EngineConfig config;
    config.device = device;
    engine::Engine e(config);
    EXPECT_EQ(GameManager::Main().ispc(), device == engine::DeviceType::Desktop);
  }
}

}  // namespace
