// Scene 45, dress-up, as a child plays it: each outfit dresses the rabbit
// alone and loops its own music on the main source, the ball bounces only
// in the sporty outfits (not after a change to another even when the one
// before allowed it), the ball rests again four seconds after its last tap,
// an outfit button tapped twice within half a second reacts once, taps
// beside everything and a second finger change nothing, a button without
// its outfit, the layout on three screens, and a play-through of the
// executable.
#include "games/45/manager_45.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/testing/temp_dir.h"
#include "games/testing/sound_board.h"

namespace {

using engine::Object;
using framework_testing::Screen;

// One name serves three lookups: the button's object name, the name of the worn outfit in `tuzi`,
// and the clip's file under "Audio/45/". All three must agree for a row to pass.
struct Outfit {
  std::string name;
  bool ball;  // lets the ball play
};
// The first test checks after its loop that the coat's music still plays, so the coat has to stay
// last. The row count must also equal the number of `yifu_45` buttons in the scene.
const std::vector<Outfit> kOutfits = {{"tshirt", true}, {"jersey", true},  {"swimsuit", true},
                                      {"dress", false}, {"kimono", false}, {"coat", false}};

// A test calls openDressUp() before it uses any other helper, because the pointers below are null
// or empty until then and belong to the scene opened last.
class DressUpTest : public games_testing::BoardFixture {
 protected:
  void openDressUp(Screen s = {}) {
    manager = openBoard<Manager_45>("45", s);
    ASSERT_NE(manager, nullptr);
    buttons = buttonsWith<yifu_45>();
    ASSERT_EQ(buttons.size(), kOutfits.size());
    ball = world().findFirst<diaoqiu_45>();
    ASSERT_NE(ball, nullptr);
  }
  // Lists the active outfits in `tuzi` order, skipping null entries. Comparing the result with a
  // one-name vector therefore checks both that this outfit is on and that no other is.
  std::vector<std::string> worn() {
    std::vector<std::string> out;
    for (auto& o : manager->tuzi)
      if (o && o->activeSelf()) out.push_back(o->name());
    return out;
  }
  // An unknown name records a failure and still returns the first button, so callers can
  // dereference the result without a check of their own.
  Object* button(const std::string& name) {
    for (Object* b : buttons)
      if (b->name() == name) return b;
    ADD_FAILURE() << "no button " << name;
    return buttons[0];
  }
  void tapBall() { tapOn(*ball->object()); }
  Manager_45* manager = nullptr;
  std::vector<Object*> buttons;
  diaoqiu_45* ball = nullptr;
};

TEST_F(DressUpTest, EachOutfitDressesTheRabbitAloneAndLoopsItsOwnMusic) {
  openDressUp();
  EXPECT_EQ(worn(), std::vector<std::string>{"tshirt"}) << "dressed to begin with";
  EXPECT_FALSE(audio->audio->isPlaying()) << "the music stops when the scene starts";
  for (const Outfit& o : kOutfits) {
    SCOPED_TRACE(o.name);
    Object* b = button(o.name);
    tapOn(*b);
    EXPECT_EQ(worn(), std::vector<std::string>{o.name});
    EXPECT_EQ(manager->isdiuqiu, o.ball);
    EXPECT_EQ(audio->Audio(), clip("Audio/45/" + o.name));
    EXPECT_TRUE(audio->loop);
    EXPECT_EQ(sourcesPlaying(), 1) << "one music at a time";
    // A few frames let the wobble move the scale off 1; after the 0.55 s that follow it must be
    // back at exactly 1, as the comparison has no tolerance.
    frames(3);
    EXPECT_NE(b->localScale().x, 1.f) << "it wobbles";
    runFor(0.55f);
    EXPECT_EQ(b->localScale(), engine::Vec3(1, 1, 1));
  }
  // The last music keeps going past its end.
  const float length = clip("Audio/45/coat")->length();
  // Waiting half a second longer than the whole clip tells looping from a single play, which would
  // have ended by then.
  runFor(length + 0.5f);
  EXPECT_EQ(audio->Audio(), clip("Audio/45/coat"));
  EXPECT_TRUE(audio->audio->isPlaying());
}

TEST_F(DressUpTest, TheBallPlaysOnlyWhileASportyOutfitIsWorn) {
  openDressUp();
  struct Step {
    std::string outfit;
    bool plays;
  };
  // Each outfit after a sporty one, so a ball that remembered would show.
  for (const Step& s : std::vector<Step>{{"jersey", true},
                                         {"dress", false},
                                         {"swimsuit", true},
                                         {"kimono", false},
                                         {"tshirt", true},
                                         {"coat", false}}) {
    SCOPED_TRACE(s.outfit);
    tapOn(*button(s.outfit));
    // The ball is tapped only 0.1 s after the change, so the new outfit's rule has to hold at
    // once.
    runFor(0.1f);
    tapBall();
    EXPECT_EQ(ball->anim->isPlaying("hd2"), s.plays);
    // Outlasts a full play, so the next step starts with the ball at rest whether or not this one
    // set it bouncing.
    runFor(diaoqiu_45::kPlayTime + 0.2f);
    EXPECT_TRUE(ball->anim->isPlaying("hd1")) << "resting again";
  }
}

TEST_F(DressUpTest, TheBallRestsFourSecondsAfterItsLastTap) {
  openDressUp();
  EXPECT_TRUE(ball->anim->isPlaying("hd1"));
  tapBall();
  ASSERT_TRUE(ball->anim->isPlaying("hd2"));
  runFor(2);
  tapBall();  // the play starts over
  // With taps at 0 s and 2 s, this reaches 4.5 s: past the first tap's end at 4 s, but before the
  // second's at 6 s. The next wait reaches 6.1 s, when the ball must rest.
  runFor(2.5f);
  EXPECT_TRUE(ball->anim->isPlaying("hd2")) << "the first tap's four seconds do not cut it short";
  runFor(1.6f);
  EXPECT_TRUE(ball->anim->isPlaying("hd1"));
}

TEST_F(DressUpTest, AnOutfitTappedTwiceWithinHalfASecondReactsOnce) {
  openDressUp();
  tapOn(*button("dress"));
  runFor(0.25f);
  tapOn(*button("dress"));
  // A restart would have put the playing position back near zero; a value above 0.2 s shows that
  // the clip from the first tap is still running.
  EXPECT_GT(audio->audio->time(), 0.2f) << "the music did not start again";
  // The lock sits on the button's own component, which is why the kimono can be chosen while the
  // dress is still locked.
  EXPECT_FALSE(button("dress")->getComponent<yifu_45>()->canclick);
  // Another outfit is free at once.
  tapOn(*button("kimono"));
  EXPECT_EQ(worn(), std::vector<std::string>{"kimono"});
  EXPECT_EQ(audio->Audio(), clip("Audio/45/kimono"));
  // Brings the time since the first dress tap to about 0.55 s, just past its half second, so this
  // dress tap counts and its music starts from the beginning.
  runFor(0.3f);
  tapOn(*button("dress"));
  EXPECT_EQ(worn(), std::vector<std::string>{"dress"});
  EXPECT_LT(audio->audio->time(), 0.1f);
}

TEST_F(DressUpTest, TapsBesideTheButtonsOnTheRabbitOrWithASecondFingerChangeNothing) {
  openDressUp({1080, 1920, engine::DeviceType::Handheld});
  engine::Rect a = engine::screenRectOf(engine(), *buttons[0]);
  engine::Rect b = engine::screenRectOf(engine(), *buttons[1]);
  // Aims at the middle of the gap between two neighbours: with a.x = 100, a.w = 200 and b.x = 340
  // the tap lands at x = 320. This needs the first button to lie left of the second.
  tap({(a.x + a.w + b.x) / 2, a.center().y});
  tap(engine::screenRectOf(engine(), *world().find("Canvas/rabbit/head")).center());
  EXPECT_EQ(worn(), std::vector<std::string>{"tshirt"});
  EXPECT_EQ(sourcesPlaying(), 0);
  // Finger 0 holds the coat while finger 1 presses and releases the dress, so the coat alone may
  // be chosen.
  engine().input().touchDown(0, centreOf(*button("coat")));
  engine().input().touchDown(1, centreOf(*button("dress")));
  frame();
  engine().input().touchUp(1, centreOf(*button("dress")));
  engine().input().touchUp(0, centreOf(*button("coat")));
  frame();
  EXPECT_EQ(worn(), std::vector<std::string>{"coat"});
}

TEST_F(DressUpTest, TheButtonsTheBallAndTheRabbitFitEveryScreenClearOfTheBar) {
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    openDressUp(s);
    std::vector<Object*> targets = buttons;
    targets.push_back(ball->object());
    expectPlayable(targets, 250);
    games_testing::expectOnScreenBesideTheBar(
        engine(), {world().find("Canvas/rabbit/head"), world().find("Canvas/rabbit/tuzi")});
    // Starting j at i + 1 compares each pair once and never a target with itself: six buttons and
    // the ball make 21 pairs.
    for (size_t i = 0; i < targets.size(); ++i)
      for (size_t j = i + 1; j < targets.size(); ++j)
        EXPECT_FALSE(games_testing::overlap(engine::screenRectOf(engine(), *targets[i]),
                                            engine::screenRectOf(engine(), *targets[j])))
            << targets[i]->name() << " and " << targets[j]->name();
  }
}

class DressUpContent : public framework_testing::SceneFixture {};

TEST_F(DressUpContent, AButtonWithoutItsOutfitKeepsTheRabbitDressedAndSaysSoOnce) {
  engine::testing::TempDir assets;
  // A minimal scene: button "b" allows the ball but names no outfit, and the ball has no animator.
  // Both gaps are deliberate.
  assets.write("Scenes/odd.json", R"({"objects": [
      {"name": "Game", "components": [{"type": "Manager_45", "tuzi": ["tuzi/a"]}],
       "children": [{"name": "b", "components": [{"type": "yifu_45", "isdiuqiu": true}]},
                    {"name": "ball", "components": [{"type": "diaoqiu_45"}]}]},
      {"name": "tuzi", "children": [{"name": "a"}]}]})");
  std::vector<std::string> lines;
  // The sink is in place before the engine is made, so warnings during loading count too. It
  // writes into `lines`, which is declared first and so outlives it.
  engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
    if (level >= engine::LogLevel::Warning && text.find("yifu_45") != std::string_view::npos)
      lines.emplace_back(text);
  });
  makeEngine({}, assets.path());
  ASSERT_TRUE(engine().scenes().loadNow("odd"));
  frame();
  auto* m = world().findFirst<Manager_45>();
  for (int i = 0; i < 2; ++i) {
    m->SetClick(world().find("Game/b"));
    m->SetClick(world().find("Game/ball"));  // no animation: nothing to play
    // Longer than the half-second lock, so the second round's click on "b" is not dropped as a
    // double tap; the single logged line then comes from the message being given once.
    runFor(0.6f);
  }
  EXPECT_TRUE(m->isdiuqiu);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no yifu"), std::string::npos) << lines[0];
}

// Through the executable: the swimsuit and the ball, the coat and the ball
// (which stays), a double tap on the dress, then home; each music starts
// once a choice, and the dump shows the dress alone.
TEST_F(DressUpTest, PlayThroughFromTheFirstTapToTheHomeButton) {
  // This scene is opened only to measure where the buttons lie; the taps themselves go to the
  // executable through the script.
  openDressUp();
  auto rectOf = [&](const std::string& name) {
    return engine::screenRectOf(engine(), *button(name));
  };
  engine::Rect ballAt = engine::screenRectOf(engine(), *ball->object());
  engine::Rect home = engine::screenRectOf(engine(), *world().find("LevelMenu")->findChild("home"));
  using games_testing::tapLine;
  // The two dress taps are 0.2 s apart, inside the half-second lock, so four outfit taps should
  // start only three pieces of music.
  const std::string script = tapLine(1, rectOf("swimsuit")) + tapLine(1.5, ballAt) +
                             tapLine(2.5, rectOf("coat")) + tapLine(3, ballAt) +
                             tapLine(4, rectOf("dress")) + tapLine(4.2, rectOf("dress"));
  games_testing::PlayThrough play;
  games_testing::Events ev = play.run("45", 5, script, {"--seed", "45"});
  EXPECT_EQ(ev.problemsInFirstScene(), std::vector<std::string>{});
  EXPECT_EQ(ev.soundsStarted("Audio/45/"),
            (std::vector<std::string>{"Audio/45/swimsuit", "Audio/45/coat", "Audio/45/dress"}));
  std::vector<std::string> wornAtEnd;
  std::vector<nlohmann::json> todo = play.dump()["objects"];
  while (!todo.empty()) {
    // Takes a copy, because pop_back() destroys the element and the pushes below may move the
    // vector's storage.
    nlohmann::json o = todo.back();
    todo.pop_back();
    // The trailing slash leaves out the "tuzi" object itself, and an object without an "active"
    // entry counts as active.
    if (o.value("path", "").starts_with("Canvas/rabbit/tuzi/") && o.value("active", true))
      wornAtEnd.push_back(o.value("name", ""));
    if (o.contains("children"))
      for (const nlohmann::json& c : o["children"]) todo.push_back(c);
  }
  EXPECT_EQ(wornAtEnd, std::vector<std::string>{"dress"});

  games_testing::PlayThrough again;
  // A separate run for the home button, so that leaving the scene does not disturb the dump
  // checked above.
  games_testing::Events home2 = again.run("45", 3, tapLine(1, rectOf("jersey")) + tapLine(2, home));
  EXPECT_EQ(home2.scenes(), (std::vector<std::string>{"45", "MenuGame"}));
}

}  // namespace
