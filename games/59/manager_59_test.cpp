// Scene 59, the picture board, as a child plays it: each animal button says
// its animal and shows its own picture (exactly one at a time), the broom
// hides it and a second sweep does nothing more, a quick second tap still
// switches the picture while its sound and wiggle are suppressed, a board
// with fewer pictures than buttons shows what it has, the layout on three
// screens, and a play-through of the executable.
#include "games/59/manager_59.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/testing/temp_dir.h"
#include "framework/sing.h"
#include "games/testing/sound_board.h"

namespace {

using engine::Object;
using framework_testing::Screen;

// The order is that of the buttons: entry i names both the animal of button i and child i of
// `change`, while its sound is number i + 1.
const std::vector<std::string> kAnimals = {"cow",  "pig",  "dog",      "duck",   "horse", "rooster",
                                           "frog", "lion", "elephant", "monkey", "cat",   "mouse"};

class PictureBoardTest : public games_testing::BoardFixture {
 protected:
  // May be called again for another screen, as it fetches the controller and buttons anew. A
  // failed ASSERT leaves only this helper, not the test that called it.
  void openBoard59(Screen s = {}) {
    manager = openBoard<Manager_59>("59", s);
    ASSERT_NE(manager, nullptr);
    buttons = buttonsWith<Song>();
    ASSERT_EQ(buttons.size(), 13u);
  }
  // Lists every picture whose own active flag is set, in child order, so a picture left on by
  // mistake shows up as an extra name.
  std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (auto& c : manager->change->children())
      if (c->activeSelf()) out.push_back(c->name());
    return out;
  }
  Manager_59* manager = nullptr;
  std::vector<Object*> buttons;
};

TEST_F(PictureBoardTest, EachButtonSaysItsAnimalAndShowsItsPictureAlone) {
  openBoard59();
  EXPECT_EQ(shown(), std::vector<std::string>{}) << "the frame starts empty";
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(kAnimals[i]);
    // SetClick chooses the picture by sibling index, so a button moved in the scene would show the
    // wrong animal. This pins the order down.
    EXPECT_EQ(buttons[i]->siblingIndex(), i);
    tapOn(*buttons[i]);
    EXPECT_EQ(manager->number, i);
    EXPECT_EQ(shown(), std::vector<std::string>{kAnimals[i]});
    EXPECT_EQ(audio->Audio(), clip("Audio/59/" + std::to_string(i + 1)));
    EXPECT_TRUE(audio->audio->isPlaying());
    runFor(0.55f);
  }
}

TEST_F(PictureBoardTest, TheBroomHidesThePictureAndASecondSweepDoesNothingMore) {
  openBoard59();
  tapOn(*buttons[7]);
  runFor(0.6f);
  tapOn(*buttons[12]);
  EXPECT_EQ(manager->number, Manager_59::kClearIndex);
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_EQ(audio->Audio(), clip("Audio/59/13")) << "the sweep's whoosh";
  // Clearing hides the picture but keeps the handle. The second sweep therefore just switches off
  // the lion, which is already off.
  ASSERT_NE(manager->lastopen.get(), nullptr) << "it still points at the lion";
  EXPECT_EQ(manager->lastopen->name(), "lion");
  runFor(0.6f);
  tapOn(*buttons[12]);
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_EQ(manager->lastopen->name(), "lion");
  // A new animal after the sweep shows alone.
  runFor(0.6f);
  // SetClick hides the lion once more through the kept handle, then shows the dog and makes it the
  // new lastopen.
  tapOn(*buttons[2]);
  EXPECT_EQ(shown(), std::vector<std::string>{"dog"});
}

TEST_F(PictureBoardTest, AQuickSecondTapSwitchesWhileItsSoundIsSuppressed) {
  openBoard59();
  std::vector<std::string> songs;
  // Song lines in the log tell which taps really played. The third tap adds none, yet SetClick
  // still switches the picture, because it does not depend on what song() did.
  engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view text) {
    if (text.ends_with(" is song")) songs.emplace_back(text);
  });
  tapOn(*buttons[0]);
  tapOn(*buttons[1]);
  tapOn(*buttons[0]);  // within the cow's busy time
  EXPECT_EQ(shown(), std::vector<std::string>{"cow"}) << "the picture follows the last tap";
  EXPECT_EQ(songs, (std::vector<std::string>{"59/1 is song", "59/2 is song"}));
  EXPECT_EQ(audio->Audio(), clip("Audio/59/2")) << "the pig's name goes on";
}

TEST_F(PictureBoardTest, TapsBesideTheButtonsChangeNothing) {
  openBoard59({1080, 1920, engine::DeviceType::Handheld});
  tapOn(*buttons[4]);
  engine::Rect a = engine::screenRectOf(engine(), *buttons[4]);
  engine::Rect b = engine::screenRectOf(engine(), *buttons[5]);
  runFor(0.6f);
  // The middle of the gap between the right edge of one button and the left edge of the next. With
  // edges at 300 and 340 the tap lands at 320.
  tap({(a.x + a.w + b.x) / 2, a.center().y});                      // between two buttons
  tap(engine::screenRectOf(engine(), *manager->change).center());  // on the big picture
  EXPECT_EQ(shown(), std::vector<std::string>{"horse"});
  // SetClick overwrites number on every call with an object, so an unchanged 4 shows that neither
  // tap reached a button.
  EXPECT_EQ(manager->number, 4);
}

TEST_F(PictureBoardTest, EveryButtonIsBigAndClearOfTheBarOnEachScreen) {
  // Each round opens the board again, so the button pointers and rectangles belong to the screen
  // being checked.
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    openBoard59(s);
    expectPlayable(buttons, 200);
    games_testing::expectOnScreenBesideTheBar(engine(), {manager->change.get()});
    for (Object* b : buttons)
      EXPECT_FALSE(games_testing::overlap(engine::screenRectOf(engine(), *b),
                                          engine::screenRectOf(engine(), *manager->change)))
          << b->name();
  }
}

// A board of its own with fewer pictures than buttons.
class PictureBoardContent : public framework_testing::SceneFixture {};

TEST_F(PictureBoardContent, FewerPicturesThanButtonsShowWhatItHasAndNeverIndexPast) {
  engine::testing::TempDir assets;
  std::string buttons;
  // Writes thirteen buttons, b0 to b12, as siblings in that order, so that a button's number is
  // also the sibling index SetClick reads. The comma goes before each entry except the first.
  for (int i = 0; i < 13; ++i)
    buttons += std::string(i ? ", " : "") + R"({"name": "b)" + std::to_string(i) +
               R"(", "components": [{"type": "Song"}]})";
  assets.write("Scenes/few.json", R"({"objects": [
      {"name": "Game", "components": [{"type": "Manager_59", "change": "pictures"}]},
      {"name": "pictures", "children": [
        {"name": "p0", "active": false}, {"name": "p1", "active": false}, {"name": "p2", "active": false}]},
      {"name": "buttons", "children": [)" +
                                      buttons + "]}]}");
  std::vector<std::string> lines;
  // The sink has to be in place before the scene loads, because the warning comes from the
  // controller's start().
  engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
    if (level >= engine::LogLevel::Warning && text.find("Manager_59") != std::string_view::npos)
      lines.emplace_back(text);
  });
  makeEngine({}, assets.path());
  ASSERT_TRUE(engine().scenes().loadNow("few"));
  frame();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("3 pictures"), std::string::npos) << lines[0];
  auto* m = world().findFirst<Manager_59>();
  Object* row = world().find("buttons");
  auto shownNames = [&] {
    std::vector<std::string> out;
    for (auto& c : world().find("pictures")->children())
      if (c->activeSelf()) out.push_back(c->name());
    return out;
  };
  struct Step {
    int button;
    std::vector<std::string> shown;
  };
  // The steps build on each other. Button 7 finds no child and returns before lastopen is touched,
  // so p1 stays; button 2 replaces it with p2; 12 hides that; 5 has nothing to show; and 0 brings
  // up p0.
  for (const Step& s : std::vector<Step>{{1, {"p1"}},
                                         {7, {"p1"}},  // no picture: only its sound
                                         {11, {"p1"}},
                                         {2, {"p2"}},
                                         {12, {}},
                                         {5, {}},
                                         {0, {"p0"}}}) {
    // Calls the controller directly, with no touch involved, so only the choice of picture is
    // tested.
    m->SetClick(row->child(static_cast<size_t>(s.button)));
    EXPECT_EQ(shownNames(), s.shown) << "after button " << s.button;
    // The number follows the button even when it has no picture, since it is stored before the
    // lookup.
    EXPECT_EQ(m->number, s.button);
  }
}

TEST_F(PictureBoardContent, WithoutPicturesItSaysSoOnceAndTheButtonsStillPlay) {
  engine::testing::TempDir assets;
  assets.write("Scenes/none.json", R"({"objects": [
      {"name": "Game", "components": [{"type": "Manager_59"}]},
      {"name": "b", "components": [{"type": "Song"}]}]})");
  std::vector<std::string> lines;
  engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error && text.find("Manager_59") != std::string_view::npos)
      lines.emplace_back(text);
  });
  makeEngine({}, assets.path());
  ASSERT_TRUE(engine().scenes().loadNow("none"));
  frame();
  auto* m = world().findFirst<Manager_59>();
  m->SetClick(world().find("b"));
  m->SetClick(world().find("b"));
  // Counted after both clicks: start() reports the absent pictures once, and SetClick passes over
  // them without logging.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no change"), std::string::npos) << lines[0];
  EXPECT_TRUE(world().find("b")->getComponent<Song>()->needback) << "it played";
}

// Through the executable: animals in turn, the broom twice, a quick
// double tap, then home; the dump at the end shows the last animal alone.
TEST_F(PictureBoardTest, PlayThroughFromTheFirstTapToTheHomeButton) {
  // The board is opened here only to read where the buttons and the home button lie. The taps
  // themselves are played by the separate run below.
  openBoard59();
  std::vector<engine::Rect> at;
  for (Object* b : buttons) at.push_back(engine::screenRectOf(engine(), *b));
  engine::Rect home = engine::screenRectOf(engine(), *world().find("LevelMenu")->findChild("home"));
  using games_testing::tapLine;
  // Seven taps but six sounds: the duck's second tap, 0.2 s after its first, falls within its busy
  // time. Entry 8 is the elephant with sound 9, and entry 12 the broom with sound 13.
  std::string script = tapLine(1, at[0]) + tapLine(2, at[8]) + tapLine(3, at[12]) +
                       tapLine(4, at[12]) + tapLine(5, at[3]) + tapLine(5.2, at[3]) +
                       tapLine(6, at[10]);
  games_testing::PlayThrough play;
  games_testing::Events ev = play.run("59", 7.5, script, {"--seed", "59"});
  EXPECT_EQ(ev.problemsInFirstScene(), std::vector<std::string>{});
  EXPECT_EQ(ev.soundsStarted("Audio/59/"),
            (std::vector<std::string>{"Audio/59/1", "Audio/59/9", "Audio/59/13", "Audio/59/13",
                                      "Audio/59/4", "Audio/59/11"}));
  std::vector<std::string> shownAtEnd;
  nlohmann::json dump = play.dump();
  std::vector<nlohmann::json> todo = dump["objects"];
  // Walks the whole object tree with a list of its own instead of recursion. The order of the
  // visits does not matter, as only one name is expected.
  while (!todo.empty()) {
    // Has to be a copy: pop_back destroys the element, and its children are still read further
    // down.
    nlohmann::json o = todo.back();
    todo.pop_back();
    // The slash at the end leaves out `change` itself and takes only what lies below it. An object
    // with no "active" entry counts as active.
    if (o.value("path", "").starts_with("Canvas/change/") && o.value("active", true))
      shownAtEnd.push_back(o.value("name", ""));
    if (o.contains("children"))
      for (const nlohmann::json& c : o["children"]) todo.push_back(c);
  }
  EXPECT_EQ(shownAtEnd, std::vector<std::string>{"cat"});

  // And home leads to the menu.
  games_testing::PlayThrough again;
  // Going home needs a run of its own, since the dump of the first one has to be taken with the
  // board still open.
  games_testing::Events home2 = again.run("59", 3, tapLine(1, at[0]) + tapLine(2, home));
  EXPECT_EQ(home2.scenes(), (std::vector<std::string>{"59", "MenuGame"}));
}

}  // namespace
