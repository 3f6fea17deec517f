// Scene 57, the faces, as a child plays it: each part shows its own face
// (one at a time) with one of the four hit sounds and a wobble, taps within
// half a second are ignored entirely, taps beside the parts and a second
// finger change nothing, a board with fewer faces than parts keeps the face
// shown, the layout on three screens, and a play-through of the executable.
#include "games/57/manager_57.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/testing/temp_dir.h"
#include "framework/get_hand.h"
#include "games/testing/sound_board.h"

namespace {

using engine::Object;
using framework_testing::Screen;

const std::vector<std::string> kParts = {"eyes", "ear", "nose", "mouth", "tongue", "hand"};
const std::vector<std::string> kFaces = {"star-struck", "shushing",   "sneezing",
                                         "grinning",    "tongue_out", "hugging"};

class FacesTest : public games_testing::BoardFixture {
 protected:
  void openFaces(Screen s = {}) {
    manager = openBoard<Manager_57>("57", s);
    ASSERT_NE(manager, nullptr);
    parts = buttonsWith<GetClick>();
    ASSERT_EQ(parts.size(), kParts.size());
  }
  std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (auto& f : manager->faces)
      if (f && f->activeSelf()) out.push_back(f->name());
    return out;
  }
  // Sources playing one of the shared hit sounds.
  int hitsPlaying() {
    int n = 0;
    for (int i = 1; i <= 4; ++i) n += playing(clip("Audio/Hit/" + std::to_string(i)));
    return n;
  }
  bool wobbling(const Object& o) { return o.localScale() != engine::Vec3(1, 1, 1); }
  Manager_57* manager = nullptr;
  std::vector<Object*> parts;
};

TEST_F(FacesTest, EachPartShowsItsOwnFaceAloneWithAHitSoundAndAWobble) {
  openFaces();
  EXPECT_EQ(shown(), std::vector<std::string>{"smiling"}) << "a smile to begin with";
  for (size_t i = 0; i < kParts.size(); ++i) {
    SCOPED_TRACE(kParts[i]);
    EXPECT_EQ(parts[i]->name(), kParts[i]);
    EXPECT_EQ(parts[i]->siblingIndex(), static_cast<int>(i));
    tapOn(*parts[i]);
    EXPECT_EQ(shown(), std::vector<std::string>{kFaces[i]});
    EXPECT_EQ(hitsPlaying(), 1);
    frames(3);
    EXPECT_TRUE(wobbling(*parts[i]));
    runFor(0.55f);
    EXPECT_FALSE(wobbling(*parts[i])) << "back at rest";
  }
}

TEST_F(FacesTest, TapsWithinHalfASecondAreIgnoredEntirely) {
  openFaces();
  tapOn(*parts[0]);
  runFor(0.37f);  // the longest hit sound is over, the rest is not
  ASSERT_EQ(hitsPlaying(), 0);
  for (Object* p : {parts[3], parts[5]}) {
    tapOn(*p);  // two frames each
    EXPECT_EQ(hitsPlaying(), 0) << p->name();
    EXPECT_FALSE(wobbling(*p)) << p->name();
  }
  EXPECT_EQ(shown(), std::vector<std::string>{kFaces[0]});
  EXPECT_FALSE(manager->canclick);
  runFor(0.1f);
  EXPECT_TRUE(manager->canclick);
  tapOn(*parts[3]);
  EXPECT_EQ(shown(), std::vector<std::string>{kFaces[3]});
  EXPECT_EQ(hitsPlaying(), 1);
}

TEST_F(FacesTest, TheMusicStopsAndTapsBesideThePartsOrOnTheFaceChangeNothing) {
  openFaces({1080, 1920, engine::DeviceType::Handheld});
  EXPECT_FALSE(audio->audio->isPlaying());
  engine::Rect a = engine::screenRectOf(engine(), *parts[0]);
  engine::Rect b = engine::screenRectOf(engine(), *parts[1]);
  engine::Rect d = engine::screenRectOf(engine(), *parts[3]);
  tap({(a.x + a.w + b.x) / 2, a.center().y});  // between two parts
  tap({a.center().x, (a.y + d.y + d.h) / 2});  // between the rows
  tap(engine::screenRectOf(engine(), *world().find("Canvas/faces")).center());
  EXPECT_EQ(shown(), std::vector<std::string>{"smiling"});
  EXPECT_TRUE(manager->canclick);
  EXPECT_EQ(hitsPlaying(), 0);
  // Two fingers: the first finger's part answers, the second is ignored.
  engine().input().touchDown(0, centreOf(*parts[2]));
  engine().input().touchDown(1, centreOf(*parts[4]));
  frame();
  engine().input().touchUp(1, centreOf(*parts[4]));
  engine().input().touchUp(0, centreOf(*parts[2]));
  frame();
  EXPECT_EQ(shown(), std::vector<std::string>{kFaces[2]});
}

TEST_F(FacesTest, ThePartsAndTheFaceFitEveryScreenClearOfTheBar) {
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    openFaces(s);
    expectPlayable(parts, 250);
    Object* faces = world().find("Canvas/faces");
    games_testing::expectOnScreenBesideTheBar(engine(), {faces});
    for (Object* p : parts)
      EXPECT_FALSE(games_testing::overlap(engine::screenRectOf(engine(), *p),
                                          engine::screenRectOf(engine(), *faces)))
          << p->name();
  }
}

// A board of its own with fewer faces than parts.
class FacesContent : public framework_testing::SceneFixture {};

TEST_F(FacesContent, APartWithoutAFaceKeepsTheFaceShownAndSaysSoOnce) {
  engine::testing::TempDir assets;
  assets.write("Scenes/few.json", R"({"objects": [
      {"name": "Game", "components": [{"type": "Manager_57", "faces": ["faces/f0", "faces/f1"]}]},
      {"name": "faces", "children": [{"name": "f0", "active": false}, {"name": "f1", "active": false}]},
      {"name": "parts", "children": [{"name": "p0"}, {"name": "p1"}, {"name": "p2"}]}]})");
  std::vector<std::string> lines;
  engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
    if (level >= engine::LogLevel::Warning && text.find("Manager_57") != std::string_view::npos)
      lines.emplace_back(text);
  });
  makeEngine({}, assets.path());
  ASSERT_TRUE(engine().scenes().loadNow("few"));
  frame();
  auto* m = world().findFirst<Manager_57>();
  Object* row = world().find("parts");
  auto shownNames = [&] {
    std::vector<std::string> out;
    for (auto& c : world().find("faces")->children())
      if (c->activeSelf()) out.push_back(c->name());
    return out;
  };
  struct Step {
    int part;
    std::vector<std::string> shown;
  };
  for (const Step& s : std::vector<Step>{{1, {"f1"}}, {2, {"f1"}}, {0, {"f0"}}, {2, {"f0"}}}) {
    m->SetClick(row->child(static_cast<size_t>(s.part)));
    EXPECT_EQ(shownNames(), s.shown) << "after part " << s.part;
    EXPECT_FALSE(m->canclick) << "part " << s.part << " was answered";
    runFor(0.55f);
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("p2"), std::string::npos) << lines[0];
}

// Through the executable: every part, a mash on the nose, taps beside the
// parts, then home; the four hit sounds all come up and the dump at the end
// shows the last face alone.
TEST_F(FacesTest, PlayThroughFromTheFirstTapToTheHomeButton) {
  openFaces();
  std::vector<engine::Rect> at;
  for (Object* p : parts) at.push_back(engine::screenRectOf(engine(), *p));
  engine::Rect home = engine::screenRectOf(engine(), *world().find("LevelMenu")->findChild("home"));
  using games_testing::tapLine;
  std::string script;
  double t = 1;
  for (int round = 0; round < 3; ++round)
    for (const engine::Rect& r : at) {
      script += tapLine(t, r);
      t += 0.7;
    }
  // Mashing the nose: a tap every 0.1 s for two seconds.
  for (int i = 0; i < 20; ++i) script += tapLine(t + 0.1 * i, at[2]);
  t += 2.5;
  script += std::to_string(t) + " tap 540 1000\n";  // on the big face
  script += tapLine(t + 1, at[3]);
  const double end = t + 2;
  games_testing::PlayThrough play;
  games_testing::Events ev = play.run("57", end, script, {"--seed", "57"});
  EXPECT_EQ(ev.problemsInFirstScene(), std::vector<std::string>{});
  std::vector<std::string> hits = ev.soundsStarted("Audio/Hit/");
  // Eighteen taps on the parts, about four of the twenty on the nose, the
  // mouth at the end.
  EXPECT_GE(hits.size(), 18u + 3 + 1);
  EXPECT_LE(hits.size(), 18u + 5 + 1);
  EXPECT_EQ(std::set<std::string>(hits.begin(), hits.end()),
            (std::set<std::string>{"Audio/Hit/1", "Audio/Hit/2", "Audio/Hit/3", "Audio/Hit/4"}));
  std::vector<std::string> shownAtEnd;
  std::vector<nlohmann::json> todo = play.dump()["objects"];
  while (!todo.empty()) {
    nlohmann::json o = todo.back();
    todo.pop_back();
    if (o.value("path", "").starts_with("Canvas/faces/") && o.value("active", true))
      shownAtEnd.push_back(o.value("name", ""));
    if (o.contains("children"))
      for (const nlohmann::json& c : o["children"]) todo.push_back(c);
  }
  EXPECT_EQ(shownAtEnd, std::vector<std::string>{"grinning"});

  games_testing::PlayThrough again;
  games_testing::Events home2 = again.run("57", 3, tapLine(1, at[0]) + tapLine(2, home));
  EXPECT_EQ(home2.scenes(), (std::vector<std::string>{"57", "MenuGame"}));
}

}  // namespace
