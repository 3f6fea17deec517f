// Every game scene as shipped: its idle hint has a live target on the screen,
// shows after five quiet seconds and not while the child plays, leaves at
// the first touch and takes no touch itself; and every win ends in a burst
// of many large, bright particles.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/draw_list.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/scene_io.h"
#include "engine/ui.h"
#include "framework/game_manager.h"
#include "framework/idle_hint.h"
#include "framework/testing/scene_fixture.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::SceneFixture;
using framework_testing::Screen;

// Every game folder, as the build found them.
std::vector<std::string> gameNumbers() {
  std::vector<std::string> out;
  std::string list = PLAYROOM_GAMES;
  for (size_t start = 0; start < list.size();) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    out.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}
const std::vector<std::string> kGames = gameNumbers();

struct GameOnScreen {
  std::string scene;
  Screen screen;
};
void PrintTo(const GameOnScreen& g, std::ostream* os) {
  *os << g.scene << " on ";
  framework_testing::PrintTo(g.screen, os);
}

std::vector<GameOnScreen> everyGameOn(const std::vector<Screen>& screens) {
  std::vector<GameOnScreen> out;
  for (const Screen& s : screens)
    for (const std::string& g : kGames) out.push_back({g, s});
  return out;
}

class GameScene : public SceneFixture {
 protected:
  void open(const GameOnScreen& g) {
    makeEngine(g.screen);
    engine::installAudio(engine(), /*muted=*/true);
    // Games are reached through the title, which makes the sound service.
    engine::instantiate(*engine().resources().templ("Prefab/AudioManager"), nullptr);
    ASSERT_TRUE(engine().scenes().loadNow(g.scene));
    frame();
  }
  Vec2 centreOf(const Object& o) {
    engine::Rect r = engine::screenRectOf(engine(), o);
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  bool onScreen(Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= engine().screenWidth() && p.y <= engine().screenHeight();
  }
};

// --- the idle hint ----------------------------------------------------------------

class IdleHintInEveryGame : public GameScene, public ::testing::WithParamInterface<GameOnScreen> {
 protected:
  void SetUp() override {
    open(GetParam());
    hint = world().findFirst<IdleHint>();
    ASSERT_NE(hint, nullptr) << "scene " << GetParam().scene << " has no idle hint";
  }
  IdleHint* hint = nullptr;
};

TEST_P(IdleHintInEveryGame, HasALiveTargetOnScreenAndTakesNoTouch) {
  int i = -1;
  Object* target = hint->liveTarget(&i);
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(onScreen(centreOf(*target))) << target->path();
  if (i < static_cast<int>(hint->goals.size()))
    if (Object* goal = hint->goals[i].get()) {
      EXPECT_TRUE(goal->activeInHierarchy()) << goal->path();
      EXPECT_TRUE(onScreen(centreOf(*goal))) << goal->path();
    }
  // Its canvas hit-tests nothing, and the hand is only a picture.
  EXPECT_EQ(hint->getComponent<engine::GraphicRaycaster>(), nullptr);
  ASSERT_NE(hint->hand.get(), nullptr);
  EXPECT_FALSE(hint->hand->raycastTarget);
  // Above the game and below the bar: nearer than the game's canvas, and
  // not an overlay (the bar is one, drawn after everything else).
  auto* own = hint->getComponent<engine::Canvas>();
  ASSERT_NE(own, nullptr);
  EXPECT_FALSE(own->overlay());
  for (auto* c : world().findAll<engine::Canvas>()) {
    if (c != own && !c->overlay() && c->isRoot()) {
      EXPECT_LT(own->drawDepth(), c->drawDepth()) << c->object()->path();
    }
  }
}

TEST_P(IdleHintInEveryGame, ShowsAfterFiveQuietSecondsAndLeavesAtTheFirstTouch) {
  runFor(4.8f);
  EXPECT_FALSE(hint->showing());
  runFor(0.4f);
  ASSERT_TRUE(hint->showing());
  EXPECT_EQ(hint->shownTarget(), hint->liveTarget());
  Object* hand = hint->hand->object();
  EXPECT_TRUE(hand->activeInHierarchy());
  runFor(0.3f);
  EXPECT_TRUE(onScreen(engine::viewOf(engine(), *hand).worldToScreen(hand->worldPosition())));

  Vec2 p = pixelOf({0, 0});
  press(p);
  frame();
  EXPECT_FALSE(hint->showing());
  EXPECT_FALSE(hand->activeInHierarchy());
  release(p);
  frame();
}

TEST_P(IdleHintInEveryGame, StaysAwayWhileTheChildTapsEveryThreeSeconds) {
  // Taps beside the play area, where no game answers them.
  Vec2 p = pixelOf({-500, -900});
  for (int i = 0; i < 5; ++i) {
    runFor(3);
    EXPECT_FALSE(hint->showing()) << "after " << 3 * (i + 1) << " s";
    press(p);
    frame();
    release(p);
    frame();
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, IdleHintInEveryGame,
                         ::testing::ValuesIn(everyGameOn({
                             Screen{1080, 1920, DeviceType::Handheld},
                             Screen{1536, 2048, DeviceType::Handheld},
                             Screen{1080, 2400, DeviceType::Desktop},
                         })));

// The hint in the middle of real play.
class HintDuringPlay : public GameScene {};

// A tap under the hand reaches the game: the weather changes while the hint
// points at the sun.
TEST_F(HintDuringPlay, TheWeatherChangesUnderTheHand) {
  open({"03", Screen{1080, 1920, DeviceType::Handheld}});
  auto* hint = world().findFirst<IdleHint>();
  ASSERT_NE(hint, nullptr);
  runFor(5.2f);
  ASSERT_TRUE(hint->showing());
  Object* sunny = world().find("Canvas/qing");
  ASSERT_TRUE(sunny->activeInHierarchy());
  Vec2 p = engine::viewOf(engine(), *hint->hand->object())
               .worldToScreen(hint->hand->object()->worldPosition());
  press(p);
  frame();
  release(p);
  runFor(0.5f);
  EXPECT_FALSE(sunny->activeInHierarchy()) << "the tap went to the game";
}

// The burger's controller is no TakeEvent: its scheduled ending keeps the
// hint away until the fresh plate.
TEST_F(HintDuringPlay, NoHintWhileTheFinishedBurgerCheers) {
  open({"08", Screen{1080, 1920, DeviceType::Handheld}});
  auto* hint = world().findFirst<IdleHint>();
  ASSERT_NE(hint, nullptr);
  Vec2 p = pixelOf({0, 0});
  for (int i = 0; i < 10; ++i) {
    press(p);
    frame();
    release(p);
    runFor(0.7f);
  }
  // Five quiet seconds pass before the fresh plate comes.
  engine::Ref<IdleHint> before(hint);
  for (float t = 0.7f; t < 5.2f; t += kFrame) {
    frame();
    ASSERT_NE(before.get(), nullptr) << "the scene reloaded early, at " << t << " s";
    ASSERT_FALSE(hint->showing()) << t << " s after the top bun";
  }
}

// --- win bursts -------------------------------------------------------------------

// How each game that ends plays its win: the controller base's ending
// ("RePlay", the big burst) and, for the drawing games and the plates, the
// twinkle they play first as the game does (kind and scale).
struct WinCase {
  std::string scene;
  bool replay;       // the ending by name on the game's controller
  int twinkleScale;  // 0: none; else GameManager::Lizi(buling, ..., scale)
};
void PrintTo(const WinCase& c, std::ostream* os) {
  *os << c.scene << (c.replay ? " ending" : " twinkle");
}

class WinBurst : public GameScene, public ::testing::WithParamInterface<WinCase> {
 protected:
  // Quads of the burst pictures drawn now that are at least `side` pixels
  // across and nearly opaque.
  int bigBrightParticles(float side) {
    std::set<const engine::Texture*> pictures;
    for (const char* s : {"Sprite/Lizi/star", "Sprite/Lizi/sparkle", "Sprite/Lizi/dot"})
      if (auto sprite = engine().resources().sprite(s)) pictures.insert(sprite->texture().get());
    engine::DrawList list;
    engine::buildDrawList(engine(), list);
    int n = 0;
    for (const auto& b : list.batches()) {
      if (!pictures.count(b.texture.get()) || b.vertices.size() % 4) continue;
      for (size_t q = 0; q + 3 < b.vertices.size(); q += 4) {
        const auto& v = b.vertices;
        Vec2 d = v[q + 1].position - v[q].position;
        Vec2 mid = (v[q].position + v[q + 2].position) * 0.5f;
        if (std::sqrt(d.x * d.x + d.y * d.y) >= side && v[q].color.a >= 0.85f && onScreen(mid)) ++n;
      }
    }
    return n;
  }
};

TEST_P(WinBurst, IsManyLargeBrightParticles) {
  const WinCase& c = GetParam();
  open({c.scene, Screen{1080, 1920, DeviceType::Handheld}});
  engine::Component* game = nullptr;
  for (Object* o :
       {world().find("Canvas/Game"), world().find("Canvas/hanbao"), world().find("Canvas/hammer")})
    if (o && !game)
      for (auto& comp : o->components())
        if (comp->type().findMethod("RePlay")) game = comp.get();
  ASSERT_NE(game, nullptr) << "the game's controller";
  if (c.replay) {
    ASSERT_TRUE(game->callMethod("RePlay"));
  } else {
    Object* at = world().find("Canvas/Game/panzi1");
    Object* self = game->object();
    GameManager::Main().Lizi(::Lizi::buling, self,
                             c.scene == "26" && at ? at->worldPosition() : self->worldPosition(),
                             static_cast<float>(c.twinkleScale));
  }
  runFor(0.35f);
  // Large: about a twentieth of the screen's width.
  EXPECT_GE(bigBrightParticles(54), 30);
}

INSTANTIATE_TEST_SUITE_P(
    Games, WinBurst,
    ::testing::Values(WinCase{"01", true, 0}, WinCase{"06", true, 0}, WinCase{"08", true, 0},
                      WinCase{"17", true, 0}, WinCase{"18", true, 0}, WinCase{"20", true, 0},
                      WinCase{"25", true, 0}, WinCase{"21", true, 0}, WinCase{"24", true, 0},
                      WinCase{"27", true, 0}, WinCase{"46", true, 0}, WinCase{"47", true, 0},
                      WinCase{"48", true, 0}, WinCase{"49", true, 0}, WinCase{"54", true, 0},
                      WinCase{"21", false, 3}, WinCase{"26", false, 1}, WinCase{"27", false, 3},
                      WinCase{"07", false, 2}, WinCase{"22", false, 2}));

}  // namespace
