// Scene 29 played as a child would: four vegetables of one kind named after
// their kind and hole; a tapped one plays its note once, jumps out in front
// of the ground and walks off; the fourth brings four of another kind, the
// holes drawn in the same order again, and a scene with one kind deals it
// again; taps beside the holes and a second finger; and the scene run by
// the app itself, which never reloads.
#include "games/29/manager_29.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature.h"
#include "engine/events.h"
#include "engine/ui.h"
#include "framework/idle_hint.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::Screen;

class Vegetables : public games_testing::GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    game = open<Manager_29>("29", {.screen = GetParam(), .beforeLoad = [this] {
                                     ASSERT_TRUE(engine().events().open(dir.path() / "ev.jsonl"));
                                   }});
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->poss.size(), 4u);
    for (auto& h : game->poss) holes.push_back(h.get());
    ASSERT_GE(game->shucais.size(), 2u);
  }
  // The vegetable growing in hole i (0 to 3), or null.
  ShuCai_29* veg(size_t i) {
    for (auto& c : holes[i]->children())
      if (auto* v = c->getComponent<ShuCai_29>(); v && !c->destroyed()) return v;
    return nullptr;
  }
  Vec2 at(size_t i) { return pixelOf(holes[i]->anchoredPosition()); }
  // The names of the holes' parent's children, in draw order.
  std::vector<std::string> drawOrder() {
    std::vector<std::string> names;
    for (auto& c : holes[0]->parent()->children()) names.push_back(c->name());
    return names;
  }
  // Every hole holds a vegetable of the set's kind, both named k_1 to k_4.
  int expectASet() {
    const int k = game->range + 1;
    for (size_t i = 0; i < 4; ++i) {
      const std::string name = fmt::format("{}_{}", k, i + 1);
      EXPECT_EQ(holes[i]->name(), name);
      ShuCai_29* v = veg(i);
      if (!v) {
        ADD_FAILURE() << "no vegetable in hole " << i + 1;
        continue;
      }
      EXPECT_EQ(v->object()->name(), name);
      EXPECT_EQ(v->number, static_cast<int>(i) + 1);
      EXPECT_FALSE(v->isclick);
      if (!v->anim) {
        ADD_FAILURE() << "no armature in hole " << i + 1;
        continue;
      }
      EXPECT_TRUE(v->anim->isPlaying(fmt::format("hd{}", i + 1))) << "it peeks out of its hole";
    }
    return k;
  }
  std::vector<std::string> sounds() {
    engine().events().close();
    return games_testing::Events::read(dir.path() / "ev.jsonl").soundsStarted("Audio/29/");
  }

  engine::testing::TempDir dir;
  Manager_29* game = nullptr;
  std::vector<Object*> holes;
};

TEST_P(Vegetables, ATappedOneJumpsOutInFrontWithItsNoteOnceAndWalksOff) {
  const int k = expectASet();
  ShuCai_29* v = veg(2);
  tap(at(2));
  tap(at(2));  // twice
  EXPECT_TRUE(v->isclick);
  EXPECT_EQ(v->manager.get(), game);
  EXPECT_EQ(holes[2]->parent()->children().back().get(), holes[2]) << "its hole in front";
  EXPECT_TRUE(v->anim->isPlaying("zhang3"));
  runFor(1.0f);
  EXPECT_EQ(v->anim->lastClipName(), "zou3") << "walking after the jump";
  EXPECT_GT(v->object()->localPosition().x, 0) << "on its way to the side";
  runFor(ShuCai_29::kWalkSeconds);
  EXPECT_EQ(veg(2), nullptr) << "gone";
  EXPECT_EQ(game->number, 1) << "counted once";
  for (size_t i : {0u, 1u, 3u}) EXPECT_FALSE(veg(i)->isclick);
  EXPECT_EQ(sounds(), std::vector<std::string>{fmt::format("Audio/29/{}_3", k)})
      << "its note, once for two taps";
}

TEST_P(Vegetables, TheFourthBringsAnotherKindAndTheHolesDrawnAsBefore) {
  const std::vector<std::string> order0 = drawOrder();
  int last = expectASet();
  for (int set = 0; set < 4; ++set) {
    for (size_t i : {3u, 0u, 2u, 1u}) tap(at(i));  // any order
    runFor(0.5f);
    EXPECT_EQ(game->range + 1, last) << "not before the last has gone";
    runFor(2.5f);
    EXPECT_EQ(game->number, 0);
    const int k = expectASet();
    EXPECT_NE(k, last) << "set " << set + 2 << " is of another kind";
    last = k;
    // The same draw order, with the new names.
    std::vector<std::string> order = drawOrder();
    ASSERT_EQ(order.size(), order0.size());
    for (size_t i = 0; i < order.size(); ++i)
      if (order0[i].rfind("ground", 0) == 0) {
        EXPECT_EQ(order[i], order0[i]) << "child " << i;
      }
  }
  // Back row behind the middle ground, the front row before it.
  Object* parent = holes[0]->parent();
  auto index = [&](Object* o) {
    for (size_t i = 0; i < parent->childCount(); ++i)
      if (parent->child(i) == o) return static_cast<int>(i);
    return -1;
  };
  Object* mid = parent->child(3);
  EXPECT_EQ(mid->name(), "ground_mid");
  EXPECT_LT(index(holes[0]), 3);
  EXPECT_LT(index(holes[1]), 3);
  EXPECT_GT(index(holes[2]), 3);
  EXPECT_GT(index(holes[3]), 3);
  EXPECT_EQ(world().findFirst<Manager_29>(), game) << "the scene goes on, no reload";
}

TEST_P(Vegetables, WithOneKindTheNextSetIsOfTheSameKind) {
  for (size_t i = 0; i < 4; ++i) tap(at(i));
  runFor(0.5f);
  game->shucais.resize(1);
  game->lastrange = 0;
  runFor(2.5f);
  EXPECT_EQ(game->range, 0) << "the only kind again, rather than a hang";
  expectASet();
}

TEST_P(Vegetables, TapsBesideTheHolesAndASecondFingerSendNobodyElse) {
  tap(pixelOf({0, 30}));      // between the rows
  tap(pixelOf({0, -860}));    // low on the grass
  tap(pixelOf({-480, 700}));  // the sky
  for (size_t i = 0; i < 4; ++i) EXPECT_FALSE(veg(i)->isclick) << i;
  if (desktop()) return;
  engine().input().touchDown(0, at(0));
  frame();
  engine().input().touchDown(1, at(3));
  frame();
  engine().input().touchUp(1, at(3));
  engine().input().touchUp(0, at(0));
  frame();
  EXPECT_TRUE(veg(0)->isclick);
  EXPECT_FALSE(veg(3)->isclick) << "the second finger is not the pointer";
}

TEST_P(Vegetables, TheHintShowsTheFirstHoleWhoseVegetableWaits) {
  auto* hint = world().findFirst<IdleHint>();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->liveTarget(), holes[0]);
  tap(at(0));
  tap(at(2));
  EXPECT_EQ(hint->liveTarget(), holes[1]);
}

TEST_P(Vegetables, TheHolesAreOnScreenBesideTheBarAndBigEnough) {
  games_testing::expectOnScreenBesideTheBar(engine(), holes);
  for (Object* h : holes) {
    EXPECT_GE(h->size().x, 200) << h->name();
    EXPECT_GE(h->size().y, 200) << h->name();
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, Vegetables,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Desktop}));

// --- the app itself ------------------------------------------------------------------

TEST(VegetablesApp, SendsAFullSetOffAndAnotherGrowsWithoutAReloadHeadless) {
  games_testing::PlayThrough play;
  // 1080 by 1920: the centre at (540, 960); every hole tapped twice, and a
  // press on the grass that drags away.
  std::string script = "0.3 down 540 200\n0.4 move 900 300\n0.5 up 900 300\n";
  float t = 0.8f;
  const int spots[4][2] = {{-250, 280}, {250, 280}, {-250, -400}, {250, -400}};
  for (const auto& s : spots) {
    script += fmt::format("{:.2f} tap {} {}\n{:.2f} tap {} {}\n", t, 540 + s[0], 960 + s[1],
                          t + 0.1f, 540 + s[0], 960 + s[1]);
    t += 0.4f;
  }
  games_testing::Events ev =
      play.run("29", t + 4, script, {"--screenshot", "2:" + play.file("shot.png")});
  EXPECT_EQ(ev.problems(), std::vector<std::string>{});
  std::vector<std::string> notes = ev.soundsStarted("Audio/29/");
  ASSERT_EQ(notes.size(), 4u) << "one note per vegetable";
  for (int hole = 1; hole <= 4; ++hole)
    EXPECT_EQ(notes[static_cast<size_t>(hole - 1)].substr(notes[0].size() - 2),
              fmt::format("_{}", hole));
  EXPECT_EQ(ev.scenes(), std::vector<std::string>{"29"}) << "no reload";
  nlohmann::json dump = play.dump();
  // A new set grows: every hole holds a vegetable again.
  int grown = 0;
  std::vector<const nlohmann::json*> todo;
  for (const nlohmann::json& o : dump["objects"]) todo.push_back(&o);
  while (!todo.empty()) {
    const nlohmann::json& o = *todo.back();
    todo.pop_back();
    for (const nlohmann::json& c : o["children"]) todo.push_back(&c);
    for (const nlohmann::json& c : o["components"]) grown += c.value("type", "") == "ShuCai_29";
  }
  EXPECT_EQ(grown, 4);
}

}  // namespace
