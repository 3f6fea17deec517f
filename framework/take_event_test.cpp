// The controller base: drags that keep the finger's offset on screens of
// several shapes, the end report of a drag, a game's own drag position,
// pieces kept on screen and clear of the bar, cancelled touches, the squash
// of a piece picked up, the drop target search, and the timing of the win
// ending.
#include "framework/take_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui.h"
#include "framework/game_manager.h"
#include "framework/get_hand.h"
#include "framework/testing/scene_fixture.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::SceneFixture;
using framework_testing::Screen;

class DragLog : public TakeEvent {
  ENGINE_COMPONENT(DragLog, TakeEvent)
 public:
  struct End {
    Object* piece;
    Vec2 at;  // its anchored position when MoveEnd ran
  };
  std::vector<End> ends;
  void SetClick(Object*) override {}
  void SetClickOver(Object*) override {}
  void MoveEnd(Object* click) override {
    ends.push_back({click, click->anchoredPosition()});
    // What a game's MoveEnd would find under the piece, and whether it
    // hears of a cancel.
    targets.push_back(GetMovePos(click->anchoredPosition()));
    cancelled.push_back(dragCancelled());
  }
  void FatherUpdate() override {}
  using TakeEvent::GetMovePos;
  std::vector<Object*> targets;
  std::vector<bool> cancelled;
};
ENGINE_REGISTER_COMPONENT(DragLog)

// A game that bends the drag: sideways only, as the plates of the sink.
class SidewaysDrag : public DragLog {
  ENGINE_COMPONENT(SidewaysDrag, DragLog)
 protected:
  Vec2 DragPosition(engine::Vec3 w) override { return {oldpos.x + w.x, oldpos.y}; }
};
ENGINE_REGISTER_COMPONENT(SidewaysDrag)

// An in-game bar as the scenes have it: it shields the game from presses
// and its buttons are its object's children.
class CornerBar : public LevelMenuBase {
  ENGINE_COMPONENT(CornerBar, LevelMenuBase)
 public:
  bool GetTouch() override { return false; }

 protected:
  void awake() override { GameManager::Main().levelmenu.reset(this); }
};
ENGINE_REGISTER_COMPONENT(CornerBar)

#define EXPECT_VEC2_NEAR(a, b)       \
  do {                               \
    EXPECT_NEAR((a).x, (b).x, 1e-2); \
    EXPECT_NEAR((a).y, (b).y, 1e-2); \
  } while (0)

// --- drags -----------------------------------------------------------------------

class DragTest : public SceneFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  template <typename R, typename C = DragLog>
  void build() {
    makeEngine(GetParam());
    controller = world().createObject("controller")->addComponent<C>();
    canvas = makeCanvas();
    piece = makeElement(canvas, "cake", start);
    piece->addComponent<R>();
    frame();
  }
  // Drags the finger from `from` through `via` (reference units from the
  // screen centre), one step a frame, and lets go at `to`: the release
  // itself moves the pointer.
  void drag(Vec2 from, Vec2 via, Vec2 to) {
    press(pixelOf(from));
    frame();
    moveTo(pixelOf(via));
    frame();
    release(pixelOf(to));
    frame();
  }
  const Vec2 start{100, 200};
  DragLog* controller = nullptr;
  Object* canvas = nullptr;
  Object* piece = nullptr;
};

TEST_P(DragTest, PlainDragKeepsTheOffsetAndReportsNothing) {
  build<GetMove>();
  // Pressed 20 right and 30 above the piece's centre.
  press(pixelOf({120, 230}));
  frame();
  moveTo(pixelOf({220, 530}));
  frame();
  EXPECT_VEC2_NEAR(piece->anchoredPosition(), Vec2(200, 500));
  release(pixelOf({320, -170}));
  frame();
  EXPECT_VEC2_NEAR(piece->anchoredPosition(), Vec2(300, -200));
  EXPECT_TRUE(controller->ends.empty());
  EXPECT_FALSE(controller->move);
  // After the release the piece stays where it was let go.
  press(pixelOf({-300, -300}));
  frame();
  moveTo(pixelOf({-200, -600}));
  frame();
  EXPECT_VEC2_NEAR(piece->anchoredPosition(), Vec2(300, -200));
}

TEST_P(DragTest, AGamesDragPositionBendsTheDrag) {
  build<GetMoveToPos, SidewaysDrag>();
  drag({100, 200}, {200, 500}, {-150, -400});
  ASSERT_EQ(controller->ends.size(), 1u);
  EXPECT_VEC2_NEAR(controller->ends[0].at, Vec2(-150, 200));  // sideways only
}

TEST_P(DragTest, EndDragEndsItAsAReleaseWithTheFingerStillDown) {
  build<GetMoveToPos>();
  press(pixelOf({100, 200}));
  frame();
  moveTo(pixelOf({150, 250}));
  frame();
  controller->EndDrag();
  EXPECT_FALSE(controller->move);
  ASSERT_EQ(controller->ends.size(), 1u);
  EXPECT_FALSE(controller->cancelled[0]);
  // The finger goes on moving and is let go: nothing more happens.
  moveTo(pixelOf({300, 300}));
  frame();
  release(pixelOf({300, 300}));
  frame();
  controller->EndDrag();
  EXPECT_EQ(controller->ends.size(), 1u);
  EXPECT_VEC2_NEAR(piece->anchoredPosition(), Vec2(150, 250));
}

TEST_P(DragTest, APiecePickedUpSquashesAndSpringsBackToItsSize) {
  build<GetMove>();
  piece->setLocalScale({1.5f, 1.5f, 1});
  press(pixelOf({100, 200}));
  frame();
  frames(3);
  EXPECT_LT(piece->localScale().x, 1.45f) << "squashed at once";
  // Picked up again mid-squash: it never shrinks for good.
  release(pixelOf({100, 200}));
  frame();
  press(pixelOf({100, 200}));
  frame();
  runFor(1);
  EXPECT_NEAR(piece->localScale().x, 1.5f, 1e-3);
  EXPECT_NEAR(piece->localScale().y, 1.5f, 1e-3);
}

TEST_P(DragTest, DragToPosReportsOnceAfterTheFinalPosition) {
  build<GetMoveToPos>();
  drag({100, 200}, {0, 0}, {-250, -400});
  ASSERT_EQ(controller->ends.size(), 1u);
  EXPECT_EQ(controller->ends[0].piece, piece);
  EXPECT_VEC2_NEAR(controller->ends[0].at, Vec2(-250, -400));
  EXPECT_FALSE(controller->movetopos);
  frames(3);
  EXPECT_EQ(controller->ends.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Screens, DragTest,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Desktop},
                                           Screen{1080, 1920, DeviceType::Handheld},
                                           Screen{720, 1280, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Handheld},
                                           Screen{1536, 2048, DeviceType::Desktop}));

class HandheldDragTest : public DragTest {};

TEST_P(HandheldDragTest, ACancelEndsTheDragAsADropOnNothing) {
  build<GetMoveToPos>();
  // A drop target right where the touch is cancelled: a cancel is no drop.
  Object* lion = makeElement(canvas, "lion", {300, 200}, {100, 100});
  lion->addComponent<MovePos>();
  frame();
  press(pixelOf({100, 200}));
  frame();
  moveTo(pixelOf({300, 200}));
  frame();
  engine().input().touchCancel(0, pixelOf({300, 200}));
  frame();
  EXPECT_FALSE(controller->move);
  ASSERT_EQ(controller->ends.size(), 1u);
  EXPECT_TRUE(controller->cancelled[0]);
  EXPECT_EQ(controller->targets[0], nullptr) << "the game's MoveEnd finds no target";
  // The next press elsewhere does not carry the piece off.
  press(pixelOf({-300, -500}));
  frame();
  moveTo(pixelOf({-350, -600}));
  frame();
  EXPECT_VEC2_NEAR(piece->anchoredPosition(), Vec2(300, 200));
  release(pixelOf({-350, -600}));
  frame();
  EXPECT_EQ(controller->ends.size(), 1u);
  // A release over the target still finds it (taken beside the target,
  // which lies over the piece).
  drag({230, 200}, {240, 200}, {230, 200});
  ASSERT_EQ(controller->ends.size(), 2u);
  EXPECT_FALSE(controller->cancelled[1]);
  EXPECT_EQ(controller->targets[1], lion);
}

TEST_P(HandheldDragTest, ASecondFingerNeitherEndsNorTakesTheDrag) {
  build<GetMoveToPos>();
  press(pixelOf({100, 200}));
  frame();
  engine().input().touchDown(1, pixelOf({-300, -500}));
  moveTo(pixelOf({150, 250}));
  frame();
  engine().input().touchMove(1, pixelOf({-350, -600}));
  frame();
  engine().input().touchUp(1, pixelOf({-350, -600}));
  frame();
  EXPECT_TRUE(controller->move) << "the other finger let go, not the one that drags";
  EXPECT_TRUE(controller->ends.empty());
  EXPECT_VEC2_NEAR(piece->anchoredPosition(), Vec2(150, 250));
  release(pixelOf({200, 250}));
  frame();
  ASSERT_EQ(controller->ends.size(), 1u);
  EXPECT_VEC2_NEAR(controller->ends[0].at, Vec2(200, 250));
}

INSTANTIATE_TEST_SUITE_P(Handheld, HandheldDragTest,
                         ::testing::Values(Screen{1080, 1920, DeviceType::Handheld},
                                           Screen{1080, 2400, DeviceType::Handheld}));

// --- the play area ---------------------------------------------------------------

// Where the finger lets go, as a share of the screen from its middle: -1
// and 1 are the edges, 1.3 beyond them.
struct EdgeCase {
  const char* name;
  Vec2 at;
};

const EdgeCase kEdges[] = {
    {"left", {-1.3f, 0}},
    {"right", {1.3f, 0}},
    {"bottom", {0, -1.3f}},
    {"top", {0, 1.3f}},
    {"top left", {-1.3f, 1.3f}},
    {"top right", {1.3f, 1.3f}},
    {"bottom left", {-1.3f, -1.3f}},
    {"bottom right", {1.3f, -1.3f}},
};

struct PlayAreaCase {
  Screen screen;
  bool withBar;
};

void PrintTo(const PlayAreaCase& c, std::ostream* os) {
  framework_testing::PrintTo(c.screen, os);
  *os << (c.withBar ? " with the bar" : " without a bar");
}

class PlayAreaTest : public SceneFixture, public ::testing::WithParamInterface<PlayAreaCase> {
 protected:
  void SetUp() override {
    makeEngine(GetParam().screen);
    controller = world().createObject("controller")->addComponent<DragLog>();
    Object* canvas = makeCanvas();
    piece = makeElement(canvas, "cake", {0, 0}, {300, 240});
    piece->addComponent<GetMoveToPos>();
    if (GetParam().withBar) {
      // Two buttons in the top right corner, as the in-game bar has them.
      Object* barCanvas = makeCanvas("LevelMenu");
      barCanvas->addComponent<CornerBar>();
      engine::RectLayout corner;
      corner.anchorMin = corner.anchorMax = {1, 1};
      corner.sizeDelta = {180, 180};
      for (float x : {-110.f, -310.f}) {
        corner.anchoredPosition = {x, -110};
        world().createObject("button", barCanvas)->setRectLayout(corner);
      }
    }
    frame();
  }
  Vec2 screenPoint(Vec2 share) {
    float w = static_cast<float>(engine().screenWidth());
    float h = static_cast<float>(engine().screenHeight());
    return {w / 2 * (1 + share.x), h / 2 * (1 + share.y)};
  }
  void expectInPlayArea(const char* where) {
    engine::Rect r = engine::screenRectOf(engine(), *piece);
    EXPECT_GE(r.x, -0.5f) << where;
    EXPECT_GE(r.y, -0.5f) << where;
    EXPECT_LE(r.x + r.w, engine().screenWidth() + 0.5f) << where;
    EXPECT_LE(r.y + r.h, engine().screenHeight() + 0.5f) << where;
    if (auto bar = barScreenRect()) {
      bool apart = r.x + r.w <= bar->x + 0.5f || bar->x + bar->w <= r.x + 0.5f ||
                   r.y + r.h <= bar->y + 0.5f || bar->y + bar->h <= r.y + 0.5f;
      EXPECT_TRUE(apart) << where << ": under the bar";
    }
  }
  DragLog* controller = nullptr;
  Object* piece = nullptr;
};

TEST_P(PlayAreaTest, APieceLetGoAtAnEdgeOrCornerStaysWhollyInThePlayArea) {
  EXPECT_EQ(barScreenRect().has_value(), GetParam().withBar);
  for (const EdgeCase& edge : kEdges) {
    press(pixelOf({0, 0}));
    frame();
    // Half way there the piece is already kept in, then let go beyond the edge.
    moveTo(screenPoint(edge.at * 0.9f));
    frame();
    expectInPlayArea(edge.name);
    release(screenPoint(edge.at));
    frame();
    expectInPlayArea(edge.name);
    ASSERT_FALSE(controller->ends.empty());
    EXPECT_VEC2_NEAR(controller->ends.back().at, piece->anchoredPosition());
    // Still reachable: a press on its middle takes it up again and brings it home.
    engine::Rect r = engine::screenRectOf(engine(), *piece);
    size_t before = controller->ends.size();
    press(r.center());
    frame();
    EXPECT_TRUE(controller->move) << edge.name << ": the piece can be taken again";
    moveTo(pixelOf({0, 0}));
    frame();
    release(pixelOf({0, 0}));
    frame();
    EXPECT_EQ(controller->ends.size(), before + 1) << edge.name;
  }
}

TEST_P(PlayAreaTest, APieceLargerThanTheScreenIsCentredOnIt) {
  piece->setSize({3000, 300});
  frame();
  press(pixelOf({0, 0}));
  frame();
  moveTo(pixelOf({400, 0}));
  frame();
  engine::Rect r = engine::screenRectOf(engine(), *piece);
  EXPECT_NEAR(r.center().x, engine().screenWidth() / 2.f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayAreaTest,
                         ::testing::Values(PlayAreaCase{{1080, 1920, DeviceType::Desktop}, true},
                                           PlayAreaCase{{1080, 1920, DeviceType::Desktop}, false},
                                           PlayAreaCase{{1080, 2400, DeviceType::Handheld}, true},
                                           PlayAreaCase{{1536, 2048, DeviceType::Handheld}, true},
                                           PlayAreaCase{{720, 1280, DeviceType::Handheld}, true}));

class DragEdgeTest : public SceneFixture {};

TEST_F(DragEdgeTest, PieceDestroyedMidDragEndsItWithoutReport) {
  makeEngine();
  auto* controller = world().createObject("controller")->addComponent<DragLog>();
  Object* piece = makeElement(makeCanvas(), "cake", {0, 0});
  piece->addComponent<GetMoveToPos>();
  frame();
  press(pixelOf({0, 0}));
  frame();
  ASSERT_TRUE(controller->move);
  piece->destroy();
  release(pixelOf({0, 0}));
  frames(2);
  EXPECT_FALSE(controller->move);
  EXPECT_TRUE(controller->ends.empty());
}

// --- drop targets ----------------------------------------------------------------

struct DropCase {
  Screen screen;
  Vec2 reference;  // the canvas's and the controller's reference size
};

void PrintTo(const DropCase& c, std::ostream* os) {
  framework_testing::PrintTo(c.screen, os);
  *os << " for " << c.reference.x << "x" << c.reference.y;
}

class DropTargetTest : public SceneFixture, public ::testing::WithParamInterface<DropCase> {
 protected:
  void SetUp() override {
    makeEngine(GetParam().screen);
    controller = world().createObject("controller")->addComponent<DragLog>();
    controller->screensetsize = GetParam().reference;
    canvas = makeCanvas();
    canvas->getComponent<engine::CanvasScaler>()->referenceResolution = GetParam().reference;
  }
  // A drop target one unit wide centred at `at`, so a point off by half a
  // unit misses it.
  Object* target(const std::string& name, Vec2 at) {
    Object* o = makeElement(canvas, name, at, {1, 1});
    o->addComponent<MovePos>();
    return o;
  }
  DragLog* controller = nullptr;
  Object* canvas = nullptr;
};

TEST_P(DropTargetTest, FindsTheTargetUnderAnAnchoredPosition) {
  for (Vec2 v : {Vec2{0, 0}, Vec2{200, 300}, Vec2{-450, -800}}) {
    Object* lion = target("lion", v);
    frame();
    EXPECT_EQ(controller->GetMovePos(v), lion) << v.x << "," << v.y;
    EXPECT_EQ(controller->g.get(), lion);
    EXPECT_EQ(controller->GetMovePos(v + Vec2{1.5f, 0}), nullptr);
    EXPECT_EQ(controller->g.get(), nullptr);
    lion->destroy();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DropTargetTest,
    ::testing::Values(
        DropCase{{1080, 1920, DeviceType::Desktop}, {1080, 1920}},  // (0,0) -> (540, 960)
        DropCase{{1080, 2400, DeviceType::Desktop}, {1080, 1920}},  // -> (540, 1200), scale 1
        DropCase{{1536, 2048, DeviceType::Desktop}, {1080, 1920}},  // -> (768, 1024), 2048/1920
        DropCase{{1080, 2400, DeviceType::Handheld}, {1300, 2311}},
        DropCase{{1536, 2048, DeviceType::Handheld}, {1300, 2311}}));

class DropCoverTest : public DropTargetTest {};

TEST_P(DropCoverTest, MissCoverLetsTheTargetBeFoundAndOthersHideIt) {
  Object* lion = target("lion", {0, 0});
  Object* cover = makeElement(canvas, "miss", {0, 0}, {300, 300});
  frame();
  EXPECT_EQ(controller->GetMovePos({0, 0}), lion);
  cover->setName("cloud");
  EXPECT_EQ(controller->GetMovePos({0, 0}), nullptr);
}

TEST_P(DropCoverTest, NoTargetsLeavesTheLastFindAlone) {
  Object* lion = target("lion", {0, 0});
  frame();
  ASSERT_EQ(controller->GetMovePos({0, 0}), lion);
  controller->movepos.clear();
  EXPECT_EQ(controller->GetMovePos({0, 0}), nullptr);
  EXPECT_EQ(controller->g.get(), lion);
}

INSTANTIATE_TEST_SUITE_P(Reference, DropCoverTest,
                         ::testing::Values(DropCase{{1080, 1920, DeviceType::Desktop},
                                                    {1080, 1920}}));

// --- the win ending --------------------------------------------------------------

int gOwnReplays = 0;
int gOwnResets = 0;

class WinProbe : public TakeEvent {
  ENGINE_COMPONENT(WinProbe, TakeEvent)
 public:
  void SetClick(Object*) override {}
  void SetClickOver(Object*) override {}
  void MoveEnd(Object*) override {}
  void FatherUpdate() override {}
  using TakeEvent::LateReplay;
};
ENGINE_REGISTER_COMPONENT(WinProbe)

class OwnReplay : public WinProbe {
  ENGINE_COMPONENT(OwnReplay, WinProbe)
 protected:
  void RePlay() override { ++gOwnReplays; }
};
ENGINE_REGISTER_COMPONENT(OwnReplay)

class OwnReset : public WinProbe {
  ENGINE_COMPONENT(OwnReset, WinProbe)
 protected:
  void Reset() override { ++gOwnResets; }
};
ENGINE_REGISTER_COMPONENT(OwnReset)

class WinTest : public SceneFixture {
 protected:
  void SetUp() override {
    gOwnReplays = gOwnResets = 0;
    for (const char* type : {"WinProbe", "OwnReplay", "OwnReset"})
      assets.write(std::string("Scenes/") + type + ".json",
                   std::string(R"({"objects": [{"name": "Game", "components": [{"type": ")") +
                       type + R"("}]}]})");
    // A stand-in burst, so the test sees where and when it appears.
    assets.write("Prefab/lizi/da.json", R"({"object": {"name": "da"}})");
    makeEngine({}, assets.path());
  }
  WinProbe* load(const std::string& scene) {
    EXPECT_TRUE(engine().scenes().loadNow(scene));
    frames(2);
    return world().findFirst<WinProbe>();
  }
  // Runs until `seconds` after `t0` on the game clock.
  void runUntil(float t0, float seconds) { runFor(t0 + seconds - world().time().time); }
  Object* burstOf(WinProbe* c) { return c->object()->findChild("da"); }
  size_t burstCount(WinProbe* c) {
    size_t n = 0;
    for (auto& ch : c->object()->children()) n += ch->name() == "da" && !ch->destroyed();
    return n;
  }

  engine::testing::TempDir assets;
};

TEST_F(WinTest, SecondLateReplayIsIgnoredAndTheSceneReloadsFourSecondsAfterTheBurst) {
  WinProbe* c = load("WinProbe");
  engine::Ref<WinProbe> first(c);
  float t0 = world().time().time;
  c->LateReplay(1);
  c->LateReplay(3);
  EXPECT_TRUE(c->iswin);
  runUntil(t0, 0.95f);
  EXPECT_EQ(burstOf(c), nullptr);
  runUntil(t0, 1.05f);
  ASSERT_NE(burstOf(c), nullptr);
  // The burst sits 10 units toward the camera from the point passed, which
  // is itself 10 units toward the camera from the controller.
  EXPECT_FLOAT_EQ(burstOf(c)->worldPosition().z, c->object()->worldPosition().z - 20);
  runUntil(t0, 4.95f);
  EXPECT_TRUE(first);
  EXPECT_EQ(burstCount(c), 1u);
  runUntil(t0, 5.1f);
  EXPECT_FALSE(first);
  WinProbe* fresh = world().findFirst<WinProbe>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->iswin);
  EXPECT_EQ(engine().scenes().activeName(), "WinProbe");
}

TEST_F(WinTest, GamesOwnRePlayRunsInsteadOfTheBase) {
  WinProbe* c = load("OwnReplay");
  engine::Ref<WinProbe> ref(c);
  float t0 = world().time().time;
  c->LateReplay(1);
  runUntil(t0, 1.05f);
  EXPECT_EQ(gOwnReplays, 1);
  EXPECT_EQ(burstOf(c), nullptr);
  runUntil(t0, 5.2f);
  EXPECT_TRUE(ref) << "the base's reload must not run";
}

TEST_F(WinTest, GamesOwnResetRunsInsteadOfTheReload) {
  WinProbe* c = load("OwnReset");
  engine::Ref<WinProbe> ref(c);
  float t0 = world().time().time;
  c->LateReplay(1);
  runUntil(t0, 1.05f);
  EXPECT_NE(burstOf(c), nullptr);
  runUntil(t0, 5.2f);
  EXPECT_EQ(gOwnResets, 1);
  EXPECT_TRUE(ref);
}

}  // namespace
