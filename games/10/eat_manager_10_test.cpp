// Scene 10 played as a child would: pieces dragged to the lion over two and
// more cycles, the sound of the picture shown at each touch, drops beside the
// lion, a pool too small for its pieces, and the scene run by the app itself.
#include "games/10/eat_manager_10.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/testing/run_playroom.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/scene_io.h"
#include "framework/audio_manager.h"
#include "framework/testing/scene_fixture.h"
#include "games/testing/drag_check.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::SceneFixture;
using framework_testing::Screen;

std::string pictureOf(const Object* piece) {
  auto* image = piece->getComponent<engine::Image>();
  return image && image->sprite ? image->sprite->path() : "";
}

class FeedTheLion : public games_testing::GameFixture,
                    public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    // Games are reached through the title, which makes the sound service.
    game = open<EatManager_10>("10", GetParam());
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->foods.size(), 5u);
  }

  std::vector<Object*> pieces() const {
    std::vector<Object*> out;
    for (auto& f : game->foods) out.push_back(f->object());
    return out;
  }
  std::set<std::string> shown() const {
    std::set<std::string> out;
    for (Object* p : pieces()) out.insert(pictureOf(p));
    return out;
  }
  // Presses on the piece, carries it in a few steps and lets go at `to`
  // (reference units from the screen centre). Returns the clip that the
  // touch played.
  std::string carry(Object* piece, Vec2 to) {
    Vec2 from = piece->anchoredPosition();
    press(pixelOf(from));
    frame();
    auto* clip = AudioManager::Main()->Audio().get();
    std::string heard = clip && AudioManager::Main()->audio->isPlaying() ? clip->path() : "";
    for (float f : {0.3f, 0.7f, 1.f}) {
      moveTo(pixelOf(from + (to - from) * f));
      frame();
    }
    release(pixelOf(to));
    frame();
    return heard;
  }
  // Feeds every piece to the lion, checking each touch's sound.
  void feedAll() {
    for (Object* piece : pieces()) {
      std::string picture = pictureOf(piece);
      ASSERT_FALSE(picture.empty());
      EXPECT_EQ(carry(piece, kLion), "Audio/10/" + picture.substr(picture.rfind('/') + 1));
    }
  }

  const Vec2 kLion{0, 360};
  EatManager_10* game = nullptr;
};

TEST_P(FeedTheLion, SecondCycleDealsWhatTheFirstLeftThenAllAgain) {
  std::set<std::string> all;
  for (auto& s : game->foodsprites) all.insert(s->path());
  ASSERT_EQ(all.size(), 10u);
  std::set<std::string> first = shown();
  ASSERT_EQ(first.size(), 5u) << "no picture twice in one cycle";

  feedAll();
  frame();
  // Everything eaten: every piece is back home with one of the five left over.
  std::set<std::string> second = shown();
  std::set<std::string> left;
  std::set_difference(all.begin(), all.end(), first.begin(), first.end(),
                      std::inserter(left, left.end()));
  EXPECT_EQ(second, left);
  EXPECT_EQ(game->isdone, 0);
  EXPECT_EQ(game->foodnow.size(), 10u) << "refilled with every picture";
  for (auto& f : game->foods) EXPECT_EQ(f->object()->anchoredPosition(), f->mypos);

  feedAll();
  frame();
  // The third cycle draws from all ten: five shown, the other five still in the pool.
  std::set<std::string> third = shown();
  EXPECT_EQ(third.size(), 5u);
  std::set<std::string> rest;
  for (auto& s : game->foodnow) rest.insert(s->path());
  std::set<std::string> both = third;
  both.insert(rest.begin(), rest.end());
  EXPECT_EQ(both, all);
}

TEST_P(FeedTheLion, EatenPieceLeavesTheBoardAndTheLionChews) {
  Object* piece = pieces()[2];
  carry(piece, kLion);
  EXPECT_EQ(game->isdone, 1);
  EXPECT_GT(piece->anchoredPosition().y, 2000) << "parked out of sight";
  EXPECT_TRUE(game->shizi->isPlaying("chi"));
  runFor(1.2f);
  EXPECT_TRUE(game->shizi->isPlaying("hd")) << "back to its idle bob after chewing";
}

TEST_P(FeedTheLion, DropBesideTheLionSendsThePieceBack) {
  Object* piece = pieces()[0];
  engine::Vec3 home = piece->worldPosition();
  std::string picture = pictureOf(piece);
  carry(piece, {420, 80});
  EXPECT_EQ(game->isdone, 0);
  EXPECT_NEAR(piece->worldPosition().x, home.x, 0.01);
  EXPECT_NEAR(piece->worldPosition().y, home.y, 0.01);
  EXPECT_EQ(pictureOf(piece), picture);
  EXPECT_FALSE(game->shizi->isPlaying("chi"));
  // The touch brought it to the top of the pile.
  EXPECT_EQ(piece->siblingIndex(), static_cast<int>(piece->parent()->childCount()) - 1);
}

TEST_P(FeedTheLion, EverythingFitsOnTheScreenBesideTheBar) {
  std::vector<Object*> parts = pieces();
  parts.push_back(world().find("Canvas")->findChild("shizitou"));
  parts.push_back(world().find("Canvas")->findChild("blanket"));
  games_testing::expectOnScreenBesideTheBar(engine(), parts);
}

// --- edges, corners and cancelled touches ---------------------------------------

TEST_P(FeedTheLion, APieceLetGoAtAnyEdgeGoesHomeAndTheLionIsStillFed) {
  Object* piece = pieces()[0];
  const engine::Vec3 home = piece->worldPosition();
  for (const auto& edge : games_testing::screenEdges()) {
    games_testing::dropAtEdge(engine(), *piece, edge);
    EXPECT_NEAR(piece->worldPosition().x, home.x, 0.01) << edge.name;
    EXPECT_NEAR(piece->worldPosition().y, home.y, 0.01) << edge.name;
    EXPECT_TRUE(games_testing::soundPlaying(kMissSound)) << edge.name << ": the gentle miss";
    EXPECT_EQ(game->isdone, 0) << edge.name;
    games_testing::expectReachable(engine(), *piece, edge.name);
    runFor(0.5f);
  }
  // Still won: every piece to the lion brings the next cycle.
  feedAll();
  frame();
  EXPECT_EQ(game->isdone, 0);
  for (auto& f : game->foods) EXPECT_EQ(f->object()->anchoredPosition(), f->mypos);
}

TEST_P(FeedTheLion, APickedUpPieceSquashesAndIsHeard) {
  Object* piece = pieces()[3];
  const float rest = piece->localScale().x;
  press(pixelOf(piece->anchoredPosition()));
  frame();
  EXPECT_TRUE(games_testing::soundPlaying(kPickupSound));
  frames(4);
  EXPECT_LT(piece->localScale().x, rest * 0.95f) << "squashed at once";
  runFor(0.5f);
  EXPECT_NEAR(piece->localScale().x, rest, 1e-3) << "and back to its size while carried";
  release(pixelOf(piece->anchoredPosition()));
  frame();
}

TEST_P(FeedTheLion, ACancelledTouchOverTheLionSendsThePieceHome) {
  if (desktop()) GTEST_SKIP() << "a mouse is never cancelled";
  Object* piece = pieces()[1];
  const engine::Vec3 home = piece->worldPosition();
  press(pixelOf(piece->anchoredPosition()));
  frame();
  moveTo(pixelOf(kLion));
  frame();
  engine().input().touchCancel(0, pixelOf(kLion));
  frame();
  EXPECT_FALSE(game->move);
  EXPECT_EQ(game->isdone, 0) << "a cancel feeds nobody";
  EXPECT_NEAR(piece->worldPosition().x, home.x, 0.01);
  EXPECT_NEAR(piece->worldPosition().y, home.y, 0.01);
  EXPECT_TRUE(games_testing::soundPlaying(kMissSound));
  // The next press elsewhere does not carry it off.
  press(pixelOf({420, 80}));
  frame();
  moveTo(pixelOf({300, 0}));
  frame();
  release(pixelOf({300, 0}));
  frame();
  EXPECT_NEAR(piece->worldPosition().x, home.x, 0.01);
  EXPECT_NEAR(piece->worldPosition().y, home.y, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Screens, FeedTheLion,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Desktop},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1440, 1920, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Desktop}));

// --- a pool too small for its pieces ----------------------------------------------

struct PoolCase {
  int pictures;
  int pieces;
};

class ShortPool : public SceneFixture, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(ShortPool, DealingNeverDrawsFromAnEmptyPool) {
  makeEngine();
  const char* names[] = {"apple", "banana", "carrot"};
  Object* canvas = makeCanvas();
  Object* holder = world().createObject("Game", canvas);
  holder->setRectLayout(engine::RectLayout{});
  auto* game = holder->addComponent<EatManager_10>();
  for (int i = 0; i < GetParam().pictures; ++i)
    game->foodsprites.push_back(engine().resources().sprite(std::string("Sprite/10/") + names[i]));
  game->foodnow = game->foodsprites;  // as awake would have filled it
  for (int i = 0; i < GetParam().pieces; ++i) {
    Object* piece = makeElement(holder, "food" + std::to_string(i), {i * 200.f - 400, -600});
    piece->addComponent<Food_10>();
  }
  std::vector<std::string> warnings;
  engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
    if (level >= engine::LogLevel::Warning) warnings.emplace_back(text);
  });
  frame();
  ASSERT_EQ(game->foods.size(), static_cast<size_t>(GetParam().pieces));
  // Three whole cycles, dealt without a crash; with pictures every piece shows one.
  for (int cycle = 0; cycle < 3; ++cycle) {
    for (auto& f : game->foods) {
      EXPECT_EQ(f->myimage->sprite != nullptr, GetParam().pictures > 0);
      f->object()->setAnchoredPosition({0, 5000});
    }
    game->isdone = static_cast<int>(game->foods.size());
    frame();
    EXPECT_EQ(game->isdone, 0);
  }
  bool short_ = GetParam().pictures < 2 * GetParam().pieces;
  EXPECT_EQ(warnings.empty(), !short_);
  if (short_) {
    ASSERT_EQ(warnings.size(), 1u) << "said once, not at every deal";
    EXPECT_NE(warnings[0].find("EatManager_10"), std::string::npos) << warnings[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShortPool,
                         ::testing::Values(PoolCase{3, 5}, PoolCase{1, 4}, PoolCase{0, 2},
                                           PoolCase{3, 1}));

// --- the app itself ------------------------------------------------------------------

class AppRun : public ::testing::TestWithParam<std::string> {};

TEST_P(AppRun, ScenePlaysHeadlessWithEveryResource) {
  games_testing::PlayThrough play;
  int w = 0, h = 0;
  ASSERT_EQ(std::sscanf(GetParam().c_str(), "%dx%d", &w, &h), 2);
  float k = std::min(w / 1080.f, h / 1920.f);
  auto px = [&](float x, float y) {
    return std::to_string(int(w / 2.f + x * k)) + " " + std::to_string(int(h / 2.f + y * k));
  };
  // The middle piece of the front row to the lion, then the left one beside it.
  games_testing::Events ev = play.run(
      "10", 3,
      "0.5 down " + px(0, -440) + "\n0.6 move " + px(0, 0) + "\n0.7 move " + px(0, 360) +
          "\n0.8 up " + px(0, 360) + "\n1.5 down " + px(-300, -440) + "\n1.6 move " + px(-420, 80) +
          "\n1.7 up " + px(-420, 80) + "\n",
      {"--screen", GetParam(), "--seed", "3", "--screenshot", "2.5:" + play.file("shot.png")});
  // Started straight in the game, the run still has its sound service.
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  auto dump = play.dump();
  std::map<std::string, nlohmann::json> byPath;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    byPath[o["path"]] = o;
    if (o.contains("children"))
      for (auto& c : o["children"]) walk(c);
  };
  for (auto& o : dump["objects"]) walk(o);
  EXPECT_GT(byPath["Canvas/Game/food2"]["anchoredPosition"][1].get<float>(), 2000) << "eaten";
  EXPECT_NEAR(byPath["Canvas/Game/food1"]["anchoredPosition"][0].get<float>(), -300, 0.5)
      << "dropped beside the lion, so back home";
  EXPECT_TRUE(std::filesystem::exists(play.file("shot.png")));
}

// On a 1080 x 1920 handheld a layout point is a pixel from the middle.
struct ScriptCase {
  const char* what;
  const char* script;
  bool eaten;  // the middle piece, food2, ends in the lion
  int misses;  // gentle miss sounds
};

class FeedTheLionScripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(FeedTheLionScripts, PlaysAsTheFingersDo) {
  games_testing::PlayThrough play;
  app_testing::Events events = play.run("10", 1.6, GetParam().script, {"--device", "handheld"});
  Vec2 at = play.dumpedPosition("Canvas/Game/food2");
  if (GetParam().eaten)
    EXPECT_GT(at.y, 2000) << "eaten";
  else
    EXPECT_NEAR(at.y, -440, 0.5) << "back home";
  EXPECT_NEAR(at.x, 0, 0.5);
  EXPECT_GE(events.sound(kPickupSound).size(), 1u) << "heard when picked up";
  EXPECT_EQ(events.sound(kMissSound).size(), static_cast<size_t>(GetParam().misses));
}

INSTANTIATE_TEST_SUITE_P(Handheld, FeedTheLionScripts,
                         ::testing::Values(
                             // Finger 0 carries the middle piece to the lion while finger 1 rests
                             // on the blanket and lets go half way: the lion still eats.
                             ScriptCase{"two fingers",
                                        "0.5 down 540 520\n0.5 down 140 300 1\n0.6 move 540 800\n"
                                        "0.7 move 540 1100 0\n0.7 up 140 300 1\n0.8 move 540 1320\n"
                                        "0.9 up 540 1320\n",
                                        true, 0},
                             // The touch is cancelled over the lion: no meal, the piece goes home,
                             // and the next press, on the blanket, does not carry it off (were the
                             // drag still alive, that finger's way would bring it to the lion).
                             ScriptCase{"a cancel over the lion",
                                        "0.5 down 540 520\n0.6 move 540 900\n0.7 move 540 1320\n"
                                        "0.8 cancel 540 1320\n1.0 down 540 300\n1.1 move 540 800\n"
                                        "1.2 move 540 1290\n1.3 up 540 1290\n",
                                        false, 1}),
                         [](const auto& info) {
                           return std::string(info.param.eaten ? "TwoFingers" : "Cancel");
                         });

INSTANTIATE_TEST_SUITE_P(Screens, AppRun,
                         ::testing::Values("1080x1920", "1080x2400", "1440x1920", "1536x2048"));

}  // namespace
