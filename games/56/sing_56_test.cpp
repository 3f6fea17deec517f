// Scene 56, the xylophone, as a child plays it: each bar sounds its own
// note on a free source so bars overlap, a quick second tap is ignored,
// each tap floats a note up from its bar that fades out within a second and
// is removed, a minute of mashing leaves no notes behind, notes never take
// a tap, the board's reference size, a note template without a picture,
// the layout on three screens, and a play-through of the executable.
#include "games/56/sing_56.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui.h"
#include "games/testing/sound_board.h"

namespace {

using engine::Object;
using framework_testing::Screen;

class XylophoneTest : public games_testing::BoardFixture {
 protected:
  void openXylophone(Screen s = {}) {
    controller = openBoard<Sing_56>("56", s);
    ASSERT_NE(controller, nullptr);
    bars.clear();
    for (int i = 1; i <= 8; ++i) {
      bars.push_back(world().find("Canvas/Game/" + std::to_string(i)));
      ASSERT_NE(bars.back(), nullptr) << i;
    }
  }
  Song_56* song(int i) { return bars[i]->getComponent<Song_56>(); }
  std::vector<Object*> notes() {
    std::vector<Object*> out;
    for (auto& c : world().find("Canvas/Game")->children())
      if (c->name() == Song_56::kNoteName && !c->destroyed()) out.push_back(c.get());
    return out;
  }
  Sing_56* controller = nullptr;
  std::vector<Object*> bars;
};

TEST_F(XylophoneTest, EachBarSoundsItsNoteAndBarsTappedTogetherOverlap) {
  openXylophone();
  EXPECT_EQ(controller->screensetsize, Sing_56::kBoardSize);
  EXPECT_FALSE(audio->audio->isPlaying()) << "the music stopped";
  for (int i = 0; i < 8; ++i) {
    ASSERT_NE(clip("Audio/56/" + std::to_string(i + 1)), nullptr);
    tapOn(*bars[i]);
  }
  // Eight taps in sixteen frames: every note still rings.
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(playing(clip("Audio/56/" + std::to_string(i + 1))), 1) << i + 1;
  EXPECT_EQ(sourcesPlaying(), 8);
}

TEST_F(XylophoneTest, AQuickSecondTapIsIgnoredUntilTheBarIsBack) {
  openXylophone();
  tapOn(*bars[2]);
  runFor(0.2f);
  tapOn(*bars[2]);
  EXPECT_EQ(playing(clip("Audio/56/3")), 1);
  EXPECT_EQ(notes().size(), 1u) << "no note for an ignored tap";
  EXPECT_TRUE(song(2)->needback);
  runFor(0.35f);
  EXPECT_FALSE(song(2)->needback);
  tapOn(*bars[2]);
  EXPECT_EQ(playing(clip("Audio/56/3")), 2) << "the new note rings beside the old one";
  EXPECT_EQ(notes().size(), 2u);
}

TEST_F(XylophoneTest, ANoteFloatsUpFromItsTemplatesPlaceAndFadesOutWithinASecond) {
  openXylophone();
  tapOn(*bars[0]);
  std::vector<Object*> n = notes();
  ASSERT_EQ(n.size(), 1u);
  Object* note = n[0];
  engine::Ref<Object> ref(note);
  engine::Vec2 start = note->anchoredPosition();
  std::ifstream file(PLAYROOM_SOURCE_DIR "/assets/Prefab/56/yinfu1.json");
  nlohmann::json t = nlohmann::json::parse(file);
  // Made in the press frame, it has risen a frame or two since.
  const nlohmann::json& from = t["object"]["rect"]["anchoredPosition"];
  EXPECT_EQ(start.x, from[0].get<float>()) << "it keeps the template's place";
  EXPECT_GE(start.y, from[1].get<float>());
  EXPECT_LT(start.y, from[1].get<float>() + 60);
  auto* image = note->getComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->raycastTarget);
  runFor(0.5f);
  EXPECT_GT(note->anchoredPosition().y, start.y + 100) << "it rises";
  EXPECT_NEAR(note->anchoredPosition().x, start.x, 1e-3) << "straight up";
  EXPECT_GT(image->color.a, 0.05f);
  EXPECT_LT(image->color.a, 0.95f);
  runFor(0.55f);
  EXPECT_FALSE(ref) << "gone once faded";
  EXPECT_TRUE(notes().empty());
}

TEST_F(XylophoneTest, AMinuteOfMashingLeavesNoNotesBehind) {
  openXylophone({1080, 1920, engine::DeviceType::Handheld});
  size_t most = 0;
  // Sixty seconds of a finger hopping over the bars, a tap every few frames.
  for (int i = 0; i < 1250; ++i) {
    tapOn(*bars[(i * 5) % 8]);
    frames(i % 3);
    most = std::max(most, notes().size());
  }
  ASSERT_GE(world().time().time, 60.f);
  // Each bar floats at most two notes a second, each gone within one.
  EXPECT_LE(most, 8u * 2u);
  EXPECT_GE(most, 4u);
  runFor(1.1f);
  EXPECT_TRUE(notes().empty());
  for (Object* b : bars) {
    EXPECT_EQ(b->localScale(), engine::Vec3(1, 1, 1)) << b->name();
    EXPECT_NEAR(b->localEuler().z, 0, 1e-4) << b->name();
  }
}

TEST_F(XylophoneTest, ANoteOverABarNeverTakesItsTap) {
  openXylophone();
  // Bar 1's note rises over bar 2: a tap on it there reaches bar 2.
  tapOn(*bars[0]);
  Object* note = notes().at(0);
  runFor(0.3f);
  engine::Vec2 at = engine::screenRectOf(engine(), *note).center();
  ASSERT_TRUE(engine::screenRectOf(engine(), *bars[1]).contains(at));
  tap(at);
  EXPECT_EQ(playing(clip("Audio/56/2")), 1);
}

TEST_F(XylophoneTest, EveryBarFitsEachScreenClearOfTheBar) {
  for (Screen s : {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    openXylophone(s);
    games_testing::expectOnScreenBesideTheBar(engine(), bars);
    // Eight bars stacked on a portrait screen: each a little under 200
    // units tall and most of the screen wide.
    const float k = pixelsPerReferenceUnit();
    for (Object* b : bars) {
      engine::Rect r = engine::screenRectOf(engine(), *b);
      EXPECT_GE(r.h / k, 185) << b->name();
      EXPECT_GE(r.w / k, 600) << b->name();
    }
    for (size_t i = 0; i + 1 < bars.size(); ++i)
      EXPECT_FALSE(games_testing::overlap(engine::screenRectOf(engine(), *bars[i]),
                                          engine::screenRectOf(engine(), *bars[i + 1])))
          << i + 1;
  }
}

class XylophoneContent : public framework_testing::SceneFixture {};

TEST_F(XylophoneContent, ANoteWithoutAPictureStillGoesAfterASecond) {
  engine::testing::TempDir assets;
  assets.write("Prefab/bare.json",
               R"({"object": {"name": "bare", "rect": {"sizeDelta": [10, 10]}}})");
  assets.write("Scenes/odd.json", R"({"objects": [
      {"name": "Game", "components": [{"type": "Sing_56"}]},
      {"name": "Canvas", "rect": {"sizeDelta": [1300, 2311]}, "children": [
        {"name": "1", "rect": {"sizeDelta": [100, 100]},
         "components": [{"type": "Song_56", "yinfu": "Prefab/bare"}]}]}]})");
  std::vector<std::string> lines;
  engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
    if (level >= engine::LogLevel::Warning && text.find("Song_56") != std::string_view::npos)
      lines.emplace_back(text);
  });
  makeEngine({}, assets.path());
  ASSERT_TRUE(engine().scenes().loadNow("odd"));
  frame();
  auto* s = world().find("Canvas/1")->getComponent<Song_56>();
  for (int i = 0; i < 3; ++i) {
    s->song();
    runFor(0.6f);
  }
  EXPECT_EQ(lines.size(), 1u) << "said once";
  runFor(0.5f);
  EXPECT_EQ(world().find("Canvas")->children().size(), 1u) << "only the bar is left";
}

// Through the executable: a run up the bars, a chord of three fingers,
// mashing the lowest bar, quiet, then home; the dump taken during the quiet
// holds no note.
TEST_F(XylophoneTest, PlayThroughFromTheFirstTapToTheHomeButton) {
  openXylophone();
  std::vector<engine::Rect> at;
  for (Object* b : bars) at.push_back(engine::screenRectOf(engine(), *b));
  using games_testing::tapLine;
  std::string script;
  for (int i = 0; i < 8; ++i) script += tapLine(1 + 0.15 * i, at[i]);
  // Three fingers at once on bars 1, 3 and 5: the first finger plays.
  auto xy = [](engine::Rect r) {
    return std::to_string(static_cast<int>(r.center().x)) + " " +
           std::to_string(static_cast<int>(r.center().y));
  };
  script += "3.0 down " + xy(at[0]) + " 0\n3.0 down " + xy(at[2]) + " 1\n3.0 down " + xy(at[4]) +
            " 2\n3.1 up " + xy(at[0]) + " 0\n3.1 up " + xy(at[2]) + " 1\n3.1 up " + xy(at[4]) +
            " 2\n";
  for (int k = 0; k < 20; ++k) script += tapLine(4 + 0.1 * k, at[0]);
  games_testing::PlayThrough play;
  games_testing::Events ev = play.run("56", 8, script, {"--seed", "56", "--device", "handheld"});
  EXPECT_EQ(ev.problemsInFirstScene(), std::vector<std::string>{});
  std::vector<std::string> started = ev.soundsStarted("Audio/56/");
  ASSERT_GE(started.size(), 9u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(started[i], "Audio/56/" + std::to_string(i + 1));
  EXPECT_EQ(started[8], "Audio/56/1") << "the first finger of the chord";
  size_t mashed = started.size() - 9;
  EXPECT_GE(mashed, 3u);
  EXPECT_LE(mashed, 5u) << "about one every half second";
  // Up to seven bars rang at once during the run.
  EXPECT_EQ(ev.sound("Audio/56/1", "stop").size() + ev.sound("Audio/56/1", "end").size(),
            ev.sound("Audio/56/1").size());
  // The dump at the end, after the quiet: every object, and no note among them.
  std::vector<nlohmann::json> todo = play.dump()["objects"];
  int objects = 0;
  while (!todo.empty()) {
    nlohmann::json o = todo.back();
    todo.pop_back();
    ++objects;
    EXPECT_NE(o.value("name", ""), Song_56::kNoteName) << o.value("path", "");
    if (o.contains("children"))
      for (const nlohmann::json& c : o["children"]) todo.push_back(c);
  }
  EXPECT_GT(objects, 8);
}

}  // namespace
