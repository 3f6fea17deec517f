// Scene 20 played as a child would: two taps hatch an egg, later taps make
// its animal wiggle, no animal comes twice in one game, the fourth hatch
// starts the fresh nest while a late egg still hatches, a scene with fewer
// animals than eggs, taps on the hay and two fingers, and the scene run by
// the app itself.
#include "games/20/dan_manager_20.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/armature.h"
#include "engine/events.h"
#include "engine/ui.h"
#include "framework/idle_hint.h"
#include "games/testing/drag_check.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

// Plays the egg scene as shipped or in an altered copy, and checks it through its components and
// the events log. openEggs() comes first: it fills game and eggs, the eggs in child order.
// events() closes the log before reading it, so a test calls it once, after the last sound it
// wants to count. The parameterized tests repeat on three screens, two more use altered nests, and
// the last runs the executable from a script of timed taps.
class Eggs : public games_testing::GameFixture {
 protected:
  // Opens scene 20 as shipped, or, with `scene` set, that scene text in a
  // copy of the assets whose other folders are the app's.
  void openEggs(Screen s, const std::string& scene = "") {
    // Stays empty for the shipped scene; only a scene text needs a folder of its own.
    std::filesystem::path assetsDir;
    if (!scene.empty()) {
      const std::filesystem::path real = std::filesystem::path(PLAYROOM_SOURCE_DIR) / "assets";
      // Everything but Scenes is linked rather than copied, so the altered 20.json is written into
      // the temporary folder and the real one stays as it is.
      for (const auto& entry : std::filesystem::directory_iterator(real))
        if (entry.path().filename() != "Scenes")
          std::filesystem::create_directory_symlink(entry.path(),
                                                    assets.path() / entry.path().filename());
      assets.write("Scenes/20.json", scene);
      assetsDir = assets.path();
    }
    game =
        open<DanManager_20>("20", {.screen = s, .assets = assetsDir, .beforeLoad = [this] {
                                     // The log opens before the scene loads, so what happens
                                     // during loading is recorded too.
                                     ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                                   }});
    ASSERT_NE(game, nullptr);
    eggs.clear();
    for (auto& child : game->object()->children())
      if (child->getComponent<Dan_20>()) eggs.push_back(child.get());
  }
  // The shipped scene with its list of animals cut to `animals` and
  // `extraEggs` more eggs copied from the first.
  static std::string variant(size_t animals, int extraEggs) {
    std::ifstream in(PLAYROOM_SOURCE_DIR "/assets/Scenes/20.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    // This relies on the layout of the shipped scene: the second object holds the child "Game",
    // whose first component carries dongwus.
    for (auto& child : doc["objects"][1]["children"]) {
      if (child["name"] != "Game") continue;
      auto& list = child["components"][0]["dongwus"];
      // Keeps the first `animals` entries. The number must not exceed the list's length; with 6 of
      // 6 the erased range is empty.
      list.erase(list.begin() + static_cast<long>(animals), list.end());
      for (int i = 0; i < extraEggs; ++i) {
        // A copy by value, because push_back below may move the array that holds the first egg.
        nlohmann::json egg = child["children"][0];
        // Each extra egg needs its own name, since the press receivers answer by name.
        egg["name"] = fmt::format("extra{}", i + 1);
        // The extras stand at x -300 and 0, at a height between the two rows of shipped eggs, so
        // they can be tapped apart from them.
        egg["rect"]["anchoredPosition"] = {-300 + 300 * i, -40};
        child["children"].push_back(egg);
      }
    }
    return doc.dump();
  }
  Dan_20* dan(Object* egg) { return egg->getComponent<Dan_20>(); }
  Vec2 at(Object* egg) { return pixelOf(egg->anchoredPosition()); }
  engine::Armature* armature(Object* egg) {
    Dongwu_20* d = dan(egg)->dongwu.get();
    return d ? d->anim.get() : nullptr;
  }
  games_testing::Events events() {
    engine().events().close();
    return games_testing::Events::read(dir.path() / "ev.jsonl");
  }

  engine::testing::TempDir dir, assets;
  DanManager_20* game = nullptr;
  std::vector<Object*> eggs;
};

// The scene is already open when a test body starts, with exactly four eggs, so the tests can
// index eggs directly.
class EggsOnScreens : public Eggs, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    openEggs(GetParam());
    ASSERT_EQ(eggs.size(), 4u);
  }
};

TEST_P(EggsOnScreens, TheFirstTapCracksTheSecondHatchesAndLaterTapsMakeItWiggle) {
  Object* egg = eggs[1];
  auto* picture = egg->getComponent<engine::Image>();
  tap(at(egg));
  EXPECT_TRUE(dan(egg)->ishit);
  EXPECT_FALSE(dan(egg)->iswin);
  EXPECT_EQ(picture->sprite, dan(egg)->liekai) << "the cracked egg";
  EXPECT_EQ(dan(egg)->dongwu.get(), nullptr) << "nobody out yet";
  EXPECT_TRUE(games_testing::soundPlaying(Dan_20::kCrackSound));
  EXPECT_EQ(game->number, 0);
  // The extra 0.05 s makes sure the wobble has run out before the angle is read.
  runFor(Dan_20::kWobbleSeconds + 0.05f);
  EXPECT_NEAR(egg->localEuler().z, 0, 0.01) << "straight again after its wobble";

  tap(at(egg));
  EXPECT_TRUE(dan(egg)->iswin);
  EXPECT_EQ(game->number, 1);
  EXPECT_FLOAT_EQ(picture->color.a, 0) << "the whole egg is gone";
  Object* shell = egg->findChild("ke");
  ASSERT_NE(shell, nullptr);
  EXPECT_TRUE(shell->activeSelf());
  Dongwu_20* animal = dan(egg)->dongwu.get();
  ASSERT_NE(animal, nullptr);
  EXPECT_EQ(egg->child(0), animal->object()) << "first child: behind the shell";
  // The shell was child 0 until the animal was put in front of it in the list; a higher index is
  // drawn later, so over the animal.
  EXPECT_GT(shell->siblingIndex(), 0);
  EXPECT_NEAR(animal->object()->localPosition().y, animal->Pos.y, 0.01);
  ASSERT_NE(armature(egg), nullptr);
  EXPECT_TRUE(armature(egg)->isPlaying("chu")) << "coming out";
  const std::string call = fmt::format("Audio/20/{}", animal->object()->name().substr(0, 1));
  // The animal's letter in the prefix keeps the crack sound, "Audio/20/1", out of this list.
  std::vector<std::string> calls = events().soundsStarted(call);
  ASSERT_EQ(calls.size(), 1u) << "its own call, " << call << "1 to 4";
  // Comparing strings works here because the names differ only in the last digit: a call ending in
  // 3 lies between those ending in 1 and 4.
  EXPECT_TRUE(calls[0] >= call + "1" && calls[0] <= call + "4") << calls[0];

  runFor(armature(egg)->clipDuration("chu") + 0.1f);
  EXPECT_TRUE(armature(egg)->isPlaying("hd")) << "then it idles";
  tap(at(egg));
  EXPECT_TRUE(armature(egg)->isPlaying("dj")) << "a tap on the hatched egg wiggles it";
  EXPECT_EQ(game->number, 1) << "and hatches nothing more";
  // "dj" plays once, so after its length update() finds the armature at rest and starts the idle
  // again.
  runFor(armature(egg)->clipDuration("dj") + 0.1f);
  EXPECT_TRUE(armature(egg)->isPlaying("hd"));
}

TEST_P(EggsOnScreens, EveryEggOfAGameHatchesADifferentAnimalAndTheFourthStartsOver) {
  std::set<std::string> seen;
  for (Object* egg : eggs) {
    tap(at(egg));
    tap(at(egg));
    ASSERT_NE(dan(egg)->dongwu.get(), nullptr) << egg->path();
    seen.insert(dan(egg)->dongwu->object()->name());
  }
  EXPECT_EQ(seen.size(), eggs.size()) << "no animal twice";
  EXPECT_EQ(game->number, 4);
  EXPECT_TRUE(game->iswin);
  // Six animals less the four drawn leaves two.
  EXPECT_EQ(game->dongwus.size(), 2u) << "the four used are out of the list";
  // The eggs still answer while the fresh nest is on its way.
  tap(at(eggs[0]));
  EXPECT_TRUE(armature(eggs[0])->isPlaying("dj"));
  // 4.3 s and the tap's own frames stay short of the 5 s pause; the 0.8 s after that bring it to
  // at least 5.1 s.
  runFor(4.3f);
  ASSERT_EQ(world().findFirst<DanManager_20>(), game) << "not before 5 s";
  runFor(0.8f);
  DanManager_20* fresh = world().findFirst<DanManager_20>();
  ASSERT_NE(fresh, nullptr);
  // game and eggs belong to the nest that was replaced, so from here only the address is compared
  // and the checks go through fresh.
  EXPECT_NE(fresh, game);
  EXPECT_EQ(fresh->number, 0);
  EXPECT_EQ(fresh->dongwus.size(), 6u) << "every animal again";
  EXPECT_EQ(events().sound("Audio/Lizi/da").size(), 1u);
}

TEST_P(EggsOnScreens, MashingAnEggTapsOnTheHayAndASecondFingerHatchOnlyWhatIsTapped) {
  tap(pixelOf({0, -100}));  // between the rows
  tap(pixelOf({0, 230}));   // between the first two eggs
  for (Object* egg : eggs) EXPECT_FALSE(dan(egg)->ishit) << egg->path();
  // Six taps are one crack, one hatch and four wiggles, so number may rise only once.
  for (int i = 0; i < 6; ++i) tap(at(eggs[2]));
  EXPECT_EQ(game->number, 1) << "one hatch however often it is tapped";
  EXPECT_FALSE(dan(eggs[3])->ishit);
  // The two-finger part needs touch input, so the desktop screen ends here.
  if (desktop()) return;
  engine().input().touchDown(0, at(eggs[0]));
  frame();
  engine().input().touchDown(1, at(eggs[1]));
  frame();
  engine().input().touchUp(1, at(eggs[1]));
  engine().input().touchUp(0, at(eggs[0]));
  frame();
  EXPECT_TRUE(dan(eggs[0])->ishit);
  EXPECT_FALSE(dan(eggs[1])->ishit) << "the second finger is not the pointer";
}

TEST_P(EggsOnScreens, TheHintShowsTheFirstEggStillToHatch) {
  auto* hint = world().findFirst<IdleHint>();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->liveTarget(), eggs[0]);
  tap(at(eggs[0]));
  // The hint follows iswin and not ishit, so it stays on an egg until the second tap.
  EXPECT_EQ(hint->liveTarget(), eggs[0]) << "cracked, not hatched";
  tap(at(eggs[0]));
  EXPECT_EQ(hint->liveTarget(), eggs[1]);
}

TEST_P(EggsOnScreens, EggsAndTheirAnimalsFitBesideTheBar) {
  games_testing::expectOnScreenBesideTheBar(engine(), eggs);
  for (Object* egg : eggs) {
    EXPECT_GE(egg->size().x, 200) << egg->path();
    tap(at(egg));
    tap(at(egg));
  }
  // Gives the animals a second to come out before their places on the screen are measured.
  runFor(1);
  std::vector<Object*> animals;
  for (Object* egg : eggs) animals.push_back(dan(egg)->dongwu->object());
  games_testing::expectOnScreenBesideTheBar(engine(), animals);
}

INSTANTIATE_TEST_SUITE_P(Screens, EggsOnScreens,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Desktop}));

// --- other nests ---------------------------------------------------------------------

TEST_F(Eggs, AFifthEggStillHatchesDuringThePauseBeforeTheFreshNest) {
  // All six animals and one extra egg: after four hatches two animals are left, so the fifth egg
  // draws without a refill.
  openEggs({1080, 1920, DeviceType::Handheld}, variant(6, 1));
  ASSERT_EQ(eggs.size(), 5u);
  for (size_t i = 0; i < 4; ++i) {
    tap(at(eggs[i]));
    tap(at(eggs[i]));
  }
  ASSERT_TRUE(game->iswin);
  // Two seconds into the 5 s pause the old nest is still there to be tapped.
  runFor(2);
  tap(at(eggs[4]));
  tap(at(eggs[4]));
  EXPECT_TRUE(dan(eggs[4])->iswin);
  ASSERT_NE(dan(eggs[4])->dongwu.get(), nullptr) << "an animal comes out of it too";
  EXPECT_EQ(game->number, 5);
  // 2 s and 3.2 s make 5.2 s since the win. If the fifth hatch began the pause anew, the fresh
  // nest would come only at about 7 s and the next check would fail.
  runFor(3.2f);
  EXPECT_NE(world().findFirst<DanManager_20>(), game) << "the fresh nest comes on time";
  EXPECT_EQ(events().sound("Audio/Lizi/da").size(), 1u) << "one ending only";
}

TEST_F(Eggs, WithFewerAnimalsThanEggsEveryEggStillHatchesOne) {
  // Two animals for six eggs means the list is used up three times, so the refill in GetDongWu()
  // is needed for the third and the fifth egg.
  openEggs({1080, 1920, DeviceType::Handheld}, variant(2, 2));
  ASSERT_EQ(eggs.size(), 6u);
  std::vector<std::string> names;
  for (Object* egg : eggs) {
    tap(at(egg));
    tap(at(egg));
    ASSERT_TRUE(dan(egg)->iswin) << egg->path();
    ASSERT_NE(dan(egg)->dongwu.get(), nullptr) << egg->path() << " hatched empty";
    names.push_back(dan(egg)->dongwu->object()->name());
  }
  // Eggs 0 and 1 share one round of the list and eggs 2 and 3 the next. Eggs 1 and 2 are not
  // compared, as the refill allows the same animal twice running.
  EXPECT_NE(names[0], names[1]) << "both animals come before one comes again";
  EXPECT_NE(names[2], names[3]);
  EXPECT_EQ(game->number, 6);
  EXPECT_TRUE(events().problems().empty());
}

// --- the app itself ------------------------------------------------------------------

TEST(EggsApp, HatchesTheNestAndStartsOverHeadless) {
  games_testing::PlayThrough play;
  // 1080 by 1920, centre (540, 960): each egg tapped three times (crack,
  // hatch, wiggle), after a tap on the hay.
  std::string script = "0.3 tap 540 860\n";
  float t = 0.6f;
  for (auto [x, y] : {std::pair{-250, 230}, {250, 230}, {-250, -420}, {250, -420}})
    for (int i = 0; i < 3; ++i) {
      // The offsets are from the screen's centre: the first egg, at (-250, 230), is tapped at
      // (290, 1190).
      script += fmt::format("{:.2f} tap {} {}\n", t, 540 + x, 960 + y);
      t += 0.35f;
    }
  // The twelve taps leave t at 4.8, so the run lasts 10.8 s. The fourth hatch is the eleventh tap,
  // at 4.1 s, and the fresh nest follows near 9.1 s, well before the end.
  games_testing::Events ev =
      play.run("20", t + 6, script, {"--screenshot", "3:" + play.file("shot.png")});
  int loads = 0;
  for (const std::string& scene : ev.scenes()) loads += scene == "20";
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  EXPECT_EQ(ev.sound(Dan_20::kCrackSound).size(), 4u);
  std::set<char> animals;
  // "Audio/20/" is nine characters long, so clip[9] is the animal's letter; the crack sound has a
  // digit there and is skipped.
  for (const std::string& clip : ev.soundsStarted("Audio/20/"))
    if (clip != Dan_20::kCrackSound) animals.insert(clip[9]);
  EXPECT_EQ(animals.size(), 4u) << "four different animals called";
  EXPECT_EQ(loads, 2) << "the start and the fresh nest";
}

}  // namespace
