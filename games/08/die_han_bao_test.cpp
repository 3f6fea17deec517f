// Scene 08 as the child plays it: the tap gate, the ten pieces and where
// they land, eight different ingredients, the ending and the reload, taps on
// the in-game bar, short or empty ingredient lists, and the layout on
// several portrait screens.
#include "games/08/die_han_bao.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/scene_io.h"
#include "framework/audio_manager.h"
#include "framework/testing/scene_fixture.h"
#include "games/testing/layout_check.h"
#include "games/testing/play_through.h"

namespace {

using engine::Object;
using engine::Vec2;
using framework_testing::SceneFixture;
using framework_testing::Screen;

// Each test calls open() first, because `burger` stays null until then. The pointer belongs to the
// scene that is open: a second open() replaces it, and a reload puts another controller in the
// scene without updating it.
class BurgerTest : public games_testing::GameFixture {
 protected:
  // The scene as the menu opens it: the audio service already runs.
  void open(Screen s = {}, std::filesystem::path assets = {}, const char* scene = "08") {
    burger = GameFixture::open<DieHanBao>(scene, {.screen = s, .assets = assets});
    // A gtest ASSERT works only in a function that returns void, so the controller is handed over
    // through the member.
    ASSERT_NE(burger, nullptr);
  }
  // The point means nothing to the burger, since update() asks GetClick only whether there was a
  // tap.
  void tap(Vec2 p = {540, 1100}) { GameFixture::tap(p); }
  // Taps once and lets the tap gate open again.
  void tapAndWait() {
    tap();
    runFor(DieHanBao::kTapGap);
  }
  // The pieces under the controller, in the order they were made.
  std::vector<Object*> pieces() {
    // The counter, the plate and the bursts hang under the same object, so the pieces are told
    // apart by the "hanbao_" prefix that place() gives them. The pointers are borrowed from the
    // scene and last only as long as it does.
    std::vector<Object*> out;
    for (auto& c : burger->object()->children())
      if (c->name().rfind("hanbao_", 0) == 0 && !c->destroyed()) out.push_back(c.get());
    return out;
  }
  std::shared_ptr<engine::Sprite> pictureOf(Object* piece) {
    // No null check is needed for the Image: place() destroys a piece without one before it gets
    // its "hanbao_" name.
    return piece->getComponent<engine::Image>()->sprite;
  }

  DieHanBao* burger = nullptr;
};

TEST_F(BurgerTest, TenTapsStackBunsAroundEightDifferentIngredients) {
  open();
  // A copy, not a reference: SuiJiShiCai() erases each picture it uses from the member, so the
  // full list must be saved before the first tap.
  const auto all = burger->suijishicai;
  ASSERT_GE(all.size(), 8u);
  for (int i = 0; i < DieHanBao::kPieces; ++i) tapAndWait();
  std::vector<Object*> made = pieces();
  ASSERT_EQ(made.size(), 10u);
  EXPECT_EQ(pictureOf(made.front()), burger->downhanbao);
  EXPECT_EQ(pictureOf(made.back()), burger->uphanbao);
  std::set<engine::Sprite*> middle;
  // Starts at 1 and stops one short of the end, which leaves out both buns.
  for (size_t i = 1; i + 1 < made.size(); ++i) {
    auto p = pictureOf(made[i]);
    EXPECT_NE(std::find(all.begin(), all.end(), p), all.end()) << "an ingredient of the scene";
    middle.insert(p.get());
  }
  EXPECT_EQ(middle.size(), 8u) << "no ingredient twice in one burger";
  // Also shows that no refill took place. With exactly eight ingredients the list ends empty,
  // because it is refilled only when a further layer asks for a picture.
  EXPECT_EQ(burger->suijishicai.size(), all.size() - 8);
  EXPECT_TRUE(burger->iswin);
  EXPECT_EQ(burger->mage.get(), made.back()->getComponent<engine::Image>());
}

TEST_F(BurgerTest, EachPieceDropsFromAboveAndLandsOnTheStack) {
  open();
  // These are i * 90 - 400 written out, from -400 for piece 0 to 9 * 90 - 400 = 410 for piece 9.
  // As literals they also catch a change of jiange or landingY().
  const float landing[] = {-400, -310, -220, -130, -40, 50, 140, 230, 320, 410};
  for (int i = 0; i < DieHanBao::kPieces; ++i) {
    SCOPED_TRACE("piece " + std::to_string(i));
    tap();
    Object* piece = pieces().back();
    // Even the top bun has room for this margin: it starts at 1000 and the check asks for more
    // than 410 + 100 = 510.
    EXPECT_GT(piece->localPosition().y, landing[i] + 100) << "still on its way down";
    EXPECT_EQ(piece->size(), pictureOf(piece)->nativeSize()) << "shown at its native size";
    // The 0.55 s cover the drop and also the 0.5 s tap gate, so the tap of the next round is
    // accepted.
    runFor(DieHanBao::kDropTime + 0.05f);
    EXPECT_EQ(piece->localPosition(), engine::Vec3(0, landing[i], 0));
  }
}

TEST_F(BurgerTest, EachLandingSparkles) {
  open();
  tap();
  // Counted after the tap, when the piece already exists, so the one child added during the drop
  // is the burst.
  size_t before = burger->object()->childCount();
  runFor(DieHanBao::kDropTime + 0.05f);
  Object* burst = burger->object()->findChild("xiao");
  ASSERT_NE(burst, nullptr) << "a small burst under the burger";
  EXPECT_EQ(burger->object()->childCount(), before + 1);
  // The 2 is the last argument that place() gives to Lizi.
  EXPECT_EQ(burst->localScale(), engine::Vec3(2, 2, 2));
  Object* piece = pieces().back();
  EXPECT_NEAR(burst->worldPosition().x, piece->worldPosition().x, 0.01f);
  EXPECT_NEAR(burst->worldPosition().y, piece->worldPosition().y, 0.01f);
}

TEST_F(BurgerTest, TapsWithinHalfASecondAreDroppedNotQueued) {
  open();
  tap();
  ASSERT_EQ(pieces().size(), 1u);
  // Three more taps inside the gate: none counts, and none is kept for later.
  for (int i = 0; i < 3; ++i) {
    runFor(0.1f);
    tap();
  }
  EXPECT_EQ(pieces().size(), 1u);
  EXPECT_FALSE(burger->canclcik);
  // Far longer than the gate, so a tap kept for later would have made its piece by now.
  runFor(1.5f);
  EXPECT_EQ(pieces().size(), 1u) << "dropped taps do not arrive late";
  EXPECT_TRUE(burger->canclcik);
  tap();
  EXPECT_EQ(pieces().size(), 2u);
}

TEST_F(BurgerTest, TheGateOpensHalfASecondAfterTheTap) {
  open();
  tap();
  runFor(DieHanBao::kTapGap - 0.1f);
  // A refused tap must not restart the wait: update() returns before its invoke, so the gate still
  // opens half a second after the first tap.
  tap();
  EXPECT_EQ(pieces().size(), 1u) << "still closed just before half a second";
  runFor(0.1f);
  tap();
  EXPECT_EQ(pieces().size(), 2u);
}

TEST_F(BurgerTest, AfterTheTopBunTapsDoNothingAndTheSceneReloadsSixSecondsLater) {
  open();
  for (int i = 0; i < DieHanBao::kPieces - 1; ++i) tapAndWait();
  // The last tap is split into press and release so that the clock can be read in the very frame
  // in which update() places the top bun.
  press({540, 1100});
  frame();  // the top bun, in the frame of the press
  const float lastTap = world().time().time;
  release({540, 1100});
  frame();
  auto cheer = engine().resources().audio("Audio/8/2");
  bool cheering = false;
  // Looks through all the sources rather than assume which one plays the clip.
  for (auto& s : AudioManager::Main()->audios) cheering |= s && s->clip == cheer && s->isPlaying();
  EXPECT_TRUE(cheering);
  for (int i = 0; i < 3; ++i) tapAndWait();
  EXPECT_EQ(pieces().size(), 10u) << "the eleventh and later taps do nothing";
  EXPECT_EQ(burger->index, 10);

  // The big burst 1 s after the top bun, under the burger.
  runFor(lastTap + 1.05f - world().time().time);
  EXPECT_NE(burger->object()->findChild("da"), nullptr);

  Object* before = burger->object();
  // The reload is due 1 s (replay) plus 5 s (Reset) after the top bun. The checks at 5.95 s and
  // about 6.05 s bracket that moment, and both are measured from lastTap so that earlier waits do
  // not add up.
  runFor(lastTap + 5.95f - world().time().time);
  EXPECT_EQ(world().findFirst<DieHanBao>(), burger) << "not reloaded before 6 s";
  runFor(0.1f);
  DieHanBao* fresh = world().findFirst<DieHanBao>();
  ASSERT_NE(fresh, nullptr);
  // The old object is compared by address only, since the reload has replaced it.
  EXPECT_NE(fresh->object(), before) << "reloaded 6 s after the last tap";
  EXPECT_EQ(fresh->index, 0);
  EXPECT_FALSE(fresh->iswin);
  EXPECT_EQ(engine().scenes().activeName(), "08");
}

TEST_F(BurgerTest, ATapOnTheInGameBarAddsNoPiece) {
  open();
  Object* random = world().find("LevelMenu")->findChild("randomlevel");
  ASSERT_NE(random, nullptr);
  // A press is enough here, because the burger takes a tap in the frame of the press. The point
  // comes from the button's real rectangle, so it follows the layout.
  press(engine::screenRectOf(engine(), *random).center());
  frame();
  EXPECT_EQ(burger->index, 0);
  EXPECT_TRUE(pieces().empty());
  // update() closes the gate only for a tap it accepts, so an open gate shows that GetClick did
  // not report this one.
  EXPECT_TRUE(burger->canclcik) << "the gate stays open for the next real tap";
}

TEST_F(BurgerTest, TheWholeBurgerFitsEachPortraitScreen) {
  for (Screen s :
       {Screen{1080, 1920}, Screen{1080, 2400}, Screen{1440, 1920}, Screen{1536, 2048}}) {
    SCOPED_TRACE(testing::PrintToString(s));
    open(s);
    for (int i = 0; i < DieHanBao::kPieces; ++i) tapAndWait();
    // With the 0.5 s of the last tapAndWait this makes 0.6 s: the top bun has landed, and the big
    // burst due at 1 s has not started.
    runFor(0.1f);
    const float w = static_cast<float>(s.width);
    ASSERT_EQ(pieces().size(), 10u);
    games_testing::expectOnScreenBesideTheBar(engine(), pieces());
    // The counter reaches the bottom and both sides, the plate lies on it.
    engine::Rect counter = engine::screenRectOf(engine(), *burger->object()->findChild("zhuozi"));
    EXPECT_LE(counter.x, 0);
    EXPECT_GE(counter.x + counter.w, w);
    EXPECT_LE(counter.y, 0);
    engine::Rect plate = engine::screenRectOf(engine(), *burger->object()->findChild("panzi"));
    // Screen y grows upward, so the plate's lower edge lies below the counter's top edge and its
    // upper edge above it.
    EXPECT_LT(plate.y, counter.y + counter.h);
    EXPECT_GT(plate.y + plate.h, counter.y + counter.h);
  }
}

// Scenes of our own with other ingredient lists, on the app's pictures.
class BurgerContentTest : public BurgerTest {
 protected:
  // `ingredients` is pasted between the brackets of a JSON array, so it holds quoted paths
  // separated by commas; an empty string gives an empty list. Call it once per test, as the links
  // cannot be created twice.
  void openWith(const std::string& ingredients) {
    // Scenes is not linked, so the test's own scene is written to the temporary folder while
    // picture, prefab and sound paths still lead to the app's assets.
    for (const char* folder : {"Sprite", "Prefab", "Audio"})
      std::filesystem::create_directory_symlink(
          std::filesystem::path(PLAYROOM_SOURCE_DIR) / "assets" / folder, assets.path() / folder);
    assets.write("Scenes/short.json", R"({"objects": [
      {"name": "Canvas", "rect": {"sizeDelta": [1080, 1920]},
       "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
       "children": [{"name": "hanbao", "rect": {"sizeDelta": [1080, 1920]},
         "components": [{"type": "DieHanBao", "uphanbao": "Sprite/08/uphanbao",
           "downhanbao": "Sprite/08/downhanbao", "suijishicai": [)" +
                                          ingredients + R"(]}]}]}]})");
    open({}, assets.path(), "short");
  }
  engine::testing::TempDir assets;
};

TEST_F(BurgerContentTest, AShortListStartsOverInsteadOfRunningDry) {
  openWith(R"("Sprite/08/fanqie", "Sprite/08/nailao", "Sprite/08/niurou")");
  // Three pictures for eight layers: the list is refilled at layers 4 and 7, and one picture is
  // left over at the end.
  for (int i = 0; i < DieHanBao::kPieces; ++i) tapAndWait();
  std::vector<Object*> made = pieces();
  ASSERT_EQ(made.size(), 10u) << "all ten pieces, the top bun included";
  EXPECT_EQ(pictureOf(made.back()), burger->uphanbao);
  EXPECT_TRUE(burger->iswin);
  std::set<engine::Sprite*> firstThree;
  for (size_t i = 1; i <= 3; ++i) firstThree.insert(pictureOf(made[i]).get());
  EXPECT_EQ(firstThree.size(), 3u) << "the whole list is used before a picture comes again";
  // The pairs that matter are layers 3 and 4, and 6 and 7, on either side of a refill. Within one
  // pass erasing already prevents a repeat; across a refill only the index passed to randomPick
  // does.
  for (size_t i = 2; i + 1 < made.size(); ++i)
    EXPECT_NE(pictureOf(made[i]), pictureOf(made[i - 1]))
        << "never the same picture twice in a row";
}

TEST_F(BurgerContentTest, ASingleIngredientFillsTheBurger) {
  openWith(R"("Sprite/08/jidan")");
  // From the second layer on, each pick follows a refill, and the only picture is also the one to
  // avoid. It must be picked all the same.
  for (int i = 0; i < DieHanBao::kPieces; ++i) tapAndWait();
  std::vector<Object*> made = pieces();
  ASSERT_EQ(made.size(), 10u);
  for (size_t i = 1; i + 1 < made.size(); ++i)
    EXPECT_EQ(pictureOf(made[i]), engine().resources().sprite("Sprite/08/jidan"));
}

TEST_F(BurgerContentTest, NoIngredientsLeavesOnlyTheBunsAndLogsOnce) {
  std::vector<std::string> lines;
  // Set up before the scene opens, because start() logs the error. `lines` is declared first so
  // that it outlives the sink that writes to it.
  engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view text) {
    if (text.find("DieHanBao") != std::string_view::npos) lines.emplace_back(text);
  });
  openWith("");
  for (int i = 0; i < DieHanBao::kPieces; ++i) tapAndWait();
  std::vector<Object*> made = pieces();
  // Taps two to nine only advance `index`, which is how the tenth still reaches the top bun.
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(pictureOf(made[0]), burger->downhanbao);
  EXPECT_EQ(pictureOf(made[1]), burger->uphanbao);
  EXPECT_TRUE(burger->iswin) << "the burger still completes and the game starts over";
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("suijishicai"), std::string::npos) << lines[0];
}

}  // namespace
