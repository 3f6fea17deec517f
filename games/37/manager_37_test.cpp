// Scene 37, the cakes, as a child plays it: one sequence of pictures runs
// through every cake whichever is tapped, each tap puffs where the cake is
// with its sound, mashing answers every tap and leaves no puffs behind,
// taps beside the cakes and a second finger change nothing, a picnic with
// three pictures or none, the layout on three screens, and a play-through
// of the executable.
#include "games/37/manager_37.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui.h"
#include "framework/get_hand.h"
#include "games/testing/sound_board.h"

namespace {

using engine::Object;
using framework_testing::Screen;

// Taps the scene's cakes and compares index, sprites, puffs and sounds with what one shared
// sequence should give. CakesTest plays the real scene and must call openCakes first, since that
// fills manager and cakes. CakesContent writes a tiny scene into a temporary folder and calls
// SetClick directly. The last test turns the cakes' screen rectangles into a script of timed taps
// for the executable and reads back its events and final dump. The picture after tap number n is
// kPictures[n % 8], so this list must keep the order of the scene's dangaos.
const std::vector<std::string> kPictures = {"birthday", "shortcake", "cupcake",  "pie",
                                            "pudding",  "doughnut",  "mooncake", "cookie"};

class CakesTest : public games_testing::BoardFixture {
 protected:
  // A failed ASSERT leaves only this helper, and the calling test goes on. The order of cakes
  // matters: the play-through takes cakes[i] to be the object named cake(i + 1).
  void openCakes(Screen s = {}) {
    manager = openBoard<Manager_37>("37", s);
    ASSERT_NE(manager, nullptr);
    cakes = buttonsWith<GetClick>();
    ASSERT_EQ(cakes.size(), 6u);
  }
  // A missing Image and an Image without a sprite both give an empty string, so a bare cake can be
  // compared like any other.
  std::string pictureOf(const Object& cake) {
    auto* image = cake.getComponent<engine::Image>();
    return image && image->sprite ? image->sprite->path() : "";
  }
  // Slot k belongs to cakes[k], which lets a test compare the whole board before and after a tap
  // in one check.
  std::vector<std::string> pictures() {
    std::vector<std::string> out;
    for (Object* c : cakes) out.push_back(pictureOf(*c));
    return out;
  }
  // Counts in the whole world, not just under the controller, so 0 means that no burst is left
  // anywhere.
  int puffs() { return static_cast<int>(world().findAll<engine::ParticleSystem>().size()); }
  Manager_37* manager = nullptr;
  std::vector<Object*> cakes;
};

TEST_F(CakesTest, OneSequenceRunsThroughEveryCakeWhicheverIsTapped) {
  openCakes();
  ASSERT_EQ(manager->dangaos.size(), kPictures.size());
  for (size_t i = 0; i < kPictures.size(); ++i)
    EXPECT_EQ(manager->dangaos[i]->path(), "Sprite/37/" + kPictures[i]);
  // Cakes in a jumble, more taps than pictures: the sequence wraps.
  const std::vector<int> taps = {0, 3, 5, 1, 1, 4, 2, 0, 5, 3};
  for (size_t n = 0; n < taps.size(); ++n) {
    SCOPED_TRACE(n);
    Object* cake = cakes[static_cast<size_t>(taps[n])];
    std::vector<std::string> before = pictures();
    tapOn(*cake);
    // SetClick moves the index before it sets the picture, so the first tap shows picture 1, not
    // 0. The eighth tap (n = 7) gives 8 % 8 = 0 and wraps to birthday; the tenth gives 2, cupcake.
    const size_t expected = (n + 1) % kPictures.size();
    EXPECT_EQ(manager->index, static_cast<int>(expected));
    EXPECT_EQ(pictureOf(*cake), "Sprite/37/" + kPictures[expected]);
    // The tapped slot takes over the cake's present picture, so the comparison below can fail only
    // through one of the other five cakes.
    before[static_cast<size_t>(taps[n])] = pictureOf(*cake);
    EXPECT_EQ(pictures(), before) << "only the tapped cake changed";
  }
}

TEST_F(CakesTest, EachTapPuffsOverItsCakeWithItsSound) {
  openCakes();
  EXPECT_FALSE(audio->audio->isPlaying()) << "the music stops";
  // With no particle system in the scene beforehand, the single one found after the tap must be
  // the puff.
  ASSERT_EQ(puffs(), 0);
  tapOn(*cakes[4]);
  auto systems = world().findAll<engine::ParticleSystem>();
  ASSERT_EQ(systems.size(), 1u);
  Object* puff = systems[0]->object();
  EXPECT_EQ(puff->parent(), manager->object()) << "under the controller";
  EXPECT_NEAR(puff->worldPosition().x, cakes[4]->worldPosition().x, 1e-3);
  EXPECT_NEAR(puff->worldPosition().y, cakes[4]->worldPosition().y, 1e-3);
  EXPECT_FLOAT_EQ(puff->localScale().x, Manager_37::kPuffScale);
  EXPECT_EQ(playing(clip("Audio/Lizi/yan")), 1);
}

TEST_F(CakesTest, MashingAnswersEveryTapAndLeavesNoPuffsBehind) {
  openCakes();
  // No extra time runs between the taps, so a busy period would show as an index lagging behind i
  // + 1. The last tap leaves 30 % 8 = 6.
  for (int i = 0; i < 30; ++i) {
    tapOn(*cakes[2]);
    EXPECT_EQ(manager->index, (i + 1) % 8);
  }
  // Asks for at least one puff rather than 30, because early ones may have ended while the later
  // taps were made.
  EXPECT_GE(puffs(), 1);
  runFor(3);
  EXPECT_EQ(puffs(), 0) << "every puff is gone";
}

TEST_F(CakesTest, TapsBesideTheCakesAndASecondFingerChangeNothing) {
  openCakes({1080, 1920, engine::DeviceType::Handheld});
  const std::vector<std::string> before = pictures();
  engine::Rect a = engine::screenRectOf(engine(), *cakes[0]);
  engine::Rect b = engine::screenRectOf(engine(), *cakes[1]);
  engine::Rect c = engine::screenRectOf(engine(), *cakes[2]);
  // Takes the middle of the gap between the right edge of cakes[0] and the left edge of cakes[1],
  // so those two must stand side by side. With edges at 400 and 600 the tap lands at 500.
  tap({(a.x + a.w + b.x) / 2, a.center().y});  // between the columns
  // Here cakes[2] must have the smaller y. If it spans 500 to 800 and cakes[0] begins at 900, the
  // tap lands at 850.
  tap({a.center().x, (c.y + c.h + a.y) / 2});  // between the rows
  EXPECT_EQ(pictures(), before);
  EXPECT_EQ(manager->index, 0);
  EXPECT_EQ(puffs(), 0);
  engine().input().touchDown(0, centreOf(*cakes[0]));
  engine().input().touchDown(1, centreOf(*cakes[3]));
  frame();
  // The second finger lifts first, while the first still holds its cake, so a click wrongly
  // granted to it would raise the index to 2 by the end.
  engine().input().touchUp(1, centreOf(*cakes[3]));
  engine().input().touchUp(0, centreOf(*cakes[0]));
  frame();
  EXPECT_EQ(manager->index, 1) << "one finger, one change";
  EXPECT_EQ(pictureOf(*cakes[3]), before[3]);
}

TEST_F(CakesTest, TheCakesFitEveryScreenClearOfTheBar) {
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    openCakes(s);
    expectPlayable(cakes, 300);
    // Starting j at i + 1 checks each pair once and never a cake against itself: 15 pairs for 6
    // cakes.
    for (size_t i = 0; i < cakes.size(); ++i)
      for (size_t j = i + 1; j < cakes.size(); ++j)
        EXPECT_FALSE(games_testing::overlap(engine::screenRectOf(engine(), *cakes[i]),
                                            engine::screenRectOf(engine(), *cakes[j])))
            << cakes[i]->name() << " and " << cakes[j]->name();
  }
}

// Picnics of their own: three pictures, and none.
class CakesContent : public framework_testing::SceneFixture {
 protected:
  // The argument is pasted into the scene as JSON, so it must be a complete array, brackets
  // included, with [] for no pictures. Both child Images start without a sprite, so pictureOf
  // gives an empty string until a tap sets one.
  Manager_37* load(const std::string& dangaos) {
    for (const char* name : {"pie", "cupcake", "cookie"})
      assets.write(std::string("Sprite/37/") + name + ".svg",
                   R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                   R"(<rect width="8" height="8" fill="#f90"/></svg>)");
    assets.write("Scenes/picnic.json", R"({"objects": [
        {"name": "Game", "components": [{"type": "Manager_37", "dangaos": )" +
                                           dangaos + R"(}],
         "children": [{"name": "a", "components": [{"type": "Image"}]},
                      {"name": "b", "components": [{"type": "Image"}]}]}]})");
    makeEngine({}, assets.path());
    EXPECT_TRUE(engine().scenes().loadNow("picnic"));
    frame();
    return world().findFirst<Manager_37>();
  }
  std::string pictureOf(const std::string& path) {
    auto& s = world().find(path)->getComponent<engine::Image>()->sprite;
    return s ? s->path() : "";
  }
  engine::testing::TempDir assets;
};

TEST_F(CakesContent, WithThreePicturesTapsOnDifferentCakesShowOneTwoZeroOne) {
  Manager_37* m = load(R"(["Sprite/37/pie", "Sprite/37/cupcake", "Sprite/37/cookie"])");
  ASSERT_NE(m, nullptr);
  struct Step {
    std::string cake, picture;
  };
  // Traces the wrap with three pictures: the index goes from 0 to 1, then 2, then back to 0
  // because 2 + 1 is not below 3, then 1. The cakes alternate, so an index kept for each cake
  // would fail at the second step.
  for (const Step& s : std::vector<Step>{{"Game/a", "Sprite/37/cupcake"},
                                         {"Game/b", "Sprite/37/cookie"},
                                         {"Game/a", "Sprite/37/pie"},
                                         {"Game/b", "Sprite/37/cupcake"}}) {
    m->SetClick(world().find(s.cake));
    EXPECT_EQ(pictureOf(s.cake), s.picture) << s.cake;
  }
}

TEST_F(CakesContent, WithoutPicturesTheCakesOnlyPuffAndItSaysSoOnce) {
  std::vector<std::string> lines;
  // The sink has to be in place before load, because the message comes from start() and would
  // otherwise be missed.
  engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error && text.find("Manager_37") != std::string_view::npos)
      lines.emplace_back(text);
  });
  Manager_37* m = load("[]");
  ASSERT_NE(m, nullptr);
  for (int i = 0; i < 3; ++i) m->SetClick(world().find("Game/a"));
  EXPECT_EQ(m->index, 0);
  EXPECT_EQ(pictureOf("Game/a"), "");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no dangaos"), std::string::npos) << lines[0];
}

// Through the executable: each cake in turn, a mash on one, a tap beside
// them, then home; one puff sound a tap on a cake, and the dump at the end
// shows the pictures the sequence left.
TEST_F(CakesTest, PlayThroughFromTheFirstTapToTheHomeButton) {
  // This board only supplies the rectangles and the starting pictures. The taps hit the cakes in
  // the executable only if it lays them out on a screen of the same size.
  openCakes();
  std::vector<engine::Rect> at;
  for (Object* c : cakes) at.push_back(engine::screenRectOf(engine(), *c));
  engine::Rect home = engine::screenRectOf(engine(), *world().find("LevelMenu")->findChild("home"));
  const std::vector<std::string> start = pictures();
  using games_testing::tapLine;
  std::string script;
  double t = 1;
  for (const engine::Rect& r : at) {
    script += tapLine(t, r);
    t += 0.6;
  }
  // The six single taps run from 1 s to 4 s, leaving t at 4.6, so these five fall between 4.6 s
  // and 5.2 s. The tap beside the cakes follows at 6.1 s and the run ends at 8.1 s.
  for (int i = 0; i < 5; ++i) script += tapLine(t + 0.15 * i, at[1]);  // mashing: taps 7 to 11
  t += 1.5;
  script += std::to_string(t) + " tap 540 " + std::to_string(at[0].y + at[0].h + 40) + "\n";
  games_testing::PlayThrough play;
  games_testing::Events ev = play.run("37", t + 2, script, {"--seed", "37"});
  EXPECT_EQ(ev.problemsInFirstScene(), std::vector<std::string>{});
  EXPECT_EQ(ev.soundsStarted("Audio/Lizi/yan").size(), 11u);
  // Taps 1 to 6 gave cake i picture i+1; taps 7 to 11 left cake 2 with 11 % 8.
  std::vector<std::string> expected = start;
  for (size_t i = 0; i < at.size(); ++i) expected[i] = "Sprite/37/" + kPictures[(i + 1) % 8];
  expected[1] = "Sprite/37/" + kPictures[11 % 8];
  std::vector<std::string> dumped;
  std::vector<nlohmann::json> todo = play.dump()["objects"];
  while (!todo.empty()) {
    // Copied before pop_back, which destroys the element that back() refers to.
    nlohmann::json o = todo.back();
    todo.pop_back();
    const std::string path = o.value("path", "");
    if (path.starts_with("Canvas/Game/cake"))
      for (const nlohmann::json& c : o["components"])
        if (c.value("type", "") == "Image")
          dumped.push_back(path.substr(std::string("Canvas/Game/").size()) + " " +
                           c.value("sprite", ""));
    if (o.contains("children"))
      for (const nlohmann::json& c : o["children"]) todo.push_back(c);
  }
  // The walk meets the cakes in no useful order. Sorting by text matches want, which is built from
  // cake1 upwards, as long as the numbers have one digit.
  std::sort(dumped.begin(), dumped.end());
  std::vector<std::string> want;
  for (size_t i = 0; i < at.size(); ++i)
    want.push_back("cake" + std::to_string(i + 1) + " " + expected[i]);
  EXPECT_EQ(dumped, want);

  // Going home leaves scene 37, so it needs a run of its own; the dump above must still hold the
  // cakes.
  games_testing::PlayThrough again;
  games_testing::Events home2 = again.run("37", 3, tapLine(1, at[0]) + tapLine(2, home));
  EXPECT_EQ(home2.scenes(), (std::vector<std::string>{"37", "MenuGame"}));
}

}  // namespace
