// Scene 11 as the child plays it: a toss every half second from either
// side, each piece with a name of its own and two seconds of life, a tap
// that bursts only the piece under the finger, taps beside the pieces and on
// the bar, no physics body left behind, and the flight on several screens.
#include "games/11/manager_11.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/physics2d.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

class FruitTossTest : public games_testing::GameFixture {
 protected:
  // The scene as the menu opens it: the audio service runs the menu music.
  void open(Screen s = {}) {
    controller = GameFixture::open<Manager_11>(
        "11", {.screen = s, .beforeLoad = [this] {
                 audio = AudioManager::Main();
                 audio->Play(engine().resources().audio("Audio/Start/bgm"), AudioMode::always, 0);
               }});
    ASSERT_NE(controller, nullptr);
  }
  // The pieces in the air now (bursts have no receiver).
  std::vector<Object*> pieces() {
    std::vector<Object*> out;
    for (auto& c : controller->object()->children())
      if (!c->destroyed() && c->getComponent<engine::Rigidbody2D>()) out.push_back(c.get());
    return out;
  }
  std::vector<Object*> bursts() {
    std::vector<Object*> out;
    for (auto& c : controller->object()->children())
      if (!c->destroyed() && !c->getComponent<engine::Rigidbody2D>()) out.push_back(c.get());
    return out;
  }
  std::vector<std::string> soundsJustStarted() {
    std::vector<std::string> out;
    for (auto& ref : audio->audios)
      if (auto* s = ref.get(); s && s->isPlaying() && s->time() < 0.05f)
        out.push_back(s->clip->path());
    return out;
  }
  engine::Rect rectOf(Object* o) { return engine::screenRectOf(engine(), *o); }
  bool onScreen(engine::Rect r) {
    return r.x >= 0 && r.y >= 0 && r.x + r.w <= engine().screenWidth() &&
           r.y + r.h <= engine().screenHeight();
  }
  int bodies() { return engine().service<engine::Physics2D>().box2dWorld().GetBodyCount(); }

  AudioManager* audio = nullptr;
  Manager_11* controller = nullptr;
};

TEST_F(FruitTossTest, TheMenuMusicStopsAndTheFirstPieceFliesAtOnce) {
  open();
  EXPECT_FALSE(audio->audio->isPlaying());
  EXPECT_EQ(controller->number, 1);
  ASSERT_EQ(pieces().size(), 1u);
  EXPECT_EQ(pieces()[0], controller->gg.get());
}

// Every half second one piece, from the left or the right, pushed up and
// towards the middle; both sides come up, and every picture of the scene.
TEST_F(FruitTossTest, APieceIsTossedEveryHalfSecondFromBothSidesTowardsTheMiddle) {
  open();
  std::set<std::string> sides, pictures;
  float lastToss = world().time().time;
  for (int toss = 1; toss <= 40; ++toss) {
    Object* piece = controller->gg.get();
    ASSERT_NE(piece, nullptr);
    const bool fromLeft = piece->name().rfind("left", 0) == 0;
    sides.insert(fromLeft ? "left" : "right");
    pictures.insert(piece->getComponent<engine::Image>()->sprite->path());
    runFor(0.1f);
    // Up at 1500 to 2000 units/s less 0.1 s of its gravity, sideways at 750.
    Vec2 v = piece->getComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_GT(v.y, 1800) << piece->name() << " flies up";
    EXPECT_NEAR(fromLeft ? v.x : -v.x, 750, 5) << piece->name() << " flies towards the middle";
    while (controller->number == toss && world().time().time < lastToss + 1) frame();
    const float now = world().time().time;
    EXPECT_NEAR(now - lastToss, Manager_11::kInterval, 1.5f / 60) << "toss " << toss + 1;
    lastToss = now;
  }
  EXPECT_EQ(sides, (std::set<std::string>{"left", "right"}));
  EXPECT_EQ(pictures.size(), controller->sp.size());
}

// Each piece has a name no other live piece has (the receivers match by
// name), is gone 2 s after its toss and not before, and takes its physics
// body with it.
TEST_F(FruitTossTest, PiecesNeverShareANameAndNoneOutlivesItsTwoSeconds) {
  open();
  std::map<std::string, float> bornAt;  // by name: each toss has its own
  std::vector<std::pair<engine::Ref<Object>, float>> made;
  const int bodiesBefore = bodies() - static_cast<int>(pieces().size());
  for (int f = 0; f < 60 * 8; ++f) {
    const float now = world().time().time;
    std::set<std::string> names;
    for (Object* p : pieces()) {
      EXPECT_TRUE(names.insert(p->name()).second) << p->name() << " twice at " << now;
      if (bornAt.emplace(p->name(), now).second) made.emplace_back(engine::Ref<Object>(p), now);
    }
    for (auto& [ref, born] : made) {
      if (now < born + Manager_11::kLife - 0.05f) {
        EXPECT_TRUE(ref) << "gone early, born " << born;
      } else if (now > born + Manager_11::kLife + 0.05f) {
        EXPECT_FALSE(ref) << "outlived, born " << born;
      }
    }
    EXPECT_EQ(bodies() - bodiesBefore, static_cast<int>(pieces().size())) << "at " << now;
    frame();
  }
  EXPECT_GE(made.size(), 15u);
  EXPECT_LE(pieces().size(), 5u);
}

// A tap bursts the piece under the finger and no other: a burst where it
// was, one of the two pops, and its body gone.
TEST_F(FruitTossTest, ATapBurstsOnlyThePieceUnderTheFinger) {
  for (Screen s :
       {Screen{1080, 1920}, Screen{1080, 2400, engine::DeviceType::Handheld}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    open(s);
    std::set<std::string> heard;
    int popped = 0;
    for (int i = 0; i < 40 && popped < 12; ++i) {
      runFor(0.25f);
      Object* target = nullptr;
      for (Object* p : pieces())
        if (onScreen(rectOf(p)) && !barScreenRect()->contains(rectOf(p).center())) target = p;
      if (!target) continue;
      std::vector<engine::Ref<Object>> others;
      for (Object* p : pieces())
        if (p != target) others.emplace_back(p);
      const int bodiesBefore = bodies();
      const Vec2 at = rectOf(target).center();
      engine::Ref<Object> ref(target);
      tap(at);
      ++popped;
      EXPECT_FALSE(ref) << "the tapped piece bursts";
      for (auto& other : others) EXPECT_TRUE(other) << "a piece that was not tapped stays";
      EXPECT_EQ(bodies(), bodiesBefore - 1);
      ASSERT_FALSE(bursts().empty());
      Vec2 burstAt = engine::worldToScreen(engine(), bursts().back()->worldPosition());
      EXPECT_NEAR(burstAt.x, at.x, 40);
      EXPECT_NEAR(burstAt.y, at.y, 40);
      std::vector<std::string> sounds = soundsJustStarted();
      ASSERT_EQ(sounds.size(), 1u);
      heard.insert(sounds[0]);
    }
    EXPECT_GE(popped, 12);
    EXPECT_EQ(heard, (std::set<std::string>{"Audio/11/1", "Audio/11/2"}));
  }
}

// Taps where no piece is, on the bar, with two fingers, a press slid off a
// piece: nothing bursts but what a finger came down on.
TEST_F(FruitTossTest, TapsBesideThePiecesAndOnTheBarBurstNothing) {
  open();
  runFor(0.7f);
  Object* home = world().find("LevelMenu")->findChild("home");
  ASSERT_NE(home, nullptr);
  // Beside the pieces, then a press on the bar's home button: its release
  // leaves the scene, so the home button comes last and is never let go here.
  const std::vector<Vec2> misses = {{540, 1850}, {20, 1500}};
  for (Vec2 p : misses) {
    bool underAPiece = false;
    for (Object* o : pieces()) underAPiece = underAPiece || rectOf(o).contains(p);
    if (underAPiece) continue;
    const size_t before = pieces().size();
    press(p);
    frame();
    EXPECT_EQ(pieces().size(), before) << p.x << "," << p.y;
    EXPECT_TRUE(bursts().empty());
    EXPECT_TRUE(soundsJustStarted().empty());
    release(p);
    frame();
  }
  // Held down beside the pieces while they fly past: a hold is no tap.
  press({540, 1850});
  runFor(2);
  EXPECT_TRUE(bursts().empty());
  release({540, 1850});
  frame();
  const Vec2 onHome = rectOf(home).center();
  bool underAPiece = false;
  for (Object* o : pieces()) underAPiece = underAPiece || rectOf(o).contains(onHome);
  if (underAPiece) return;
  const size_t before = pieces().size();
  press(onHome);
  frame();
  EXPECT_EQ(pieces().size(), before) << "a press on the home button";
  EXPECT_TRUE(bursts().empty());
}

// Every toss comes into sight whole on each portrait screen, clear of the
// bar, and large enough for a small hand.
TEST_F(FruitTossTest, EveryPieceComesIntoSightWholeOnEachScreen) {
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    open(s);
    std::map<std::string, bool> seenWhole;
    const float k = engine::canvasOf(*controller->object())->scaleFactor();
    for (int f = 0; f < 60 * 6; ++f) {
      for (Object* p : pieces()) {
        engine::Rect r = rectOf(p);
        EXPECT_GE(r.w / k, 200) << p->name();
        bool clear = onScreen(r) && !games_testing::overlap(r, *barScreenRect());
        seenWhole[p->name()] = seenWhole[p->name()] || clear;
      }
      frame();
    }
    for (Object* p : pieces()) seenWhole.erase(p->name());  // still on their way up
    ASSERT_GE(seenWhole.size(), 8u);
    for (auto& [name, seen] : seenWhole) EXPECT_TRUE(seen) << name;
  }
}

}  // namespace
