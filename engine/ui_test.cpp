// The UI layer: hit-test order and opt-outs, canvas fitting on several
// screens, pointer delivery and buttons, image fills, scene-file fields and
// text layout. Scenes are built in code on a fresh Engine per case.
#include "engine/ui.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/scene_io.h"
#include "engine/testing/shipped_font.h"
#include "engine/testing/temp_dir.h"
#include "engine/text.h"

namespace engine {
namespace {

// Records the pointer events it gets, as "down", "drag", "up", "up!" (a
// cancelled up) and "click".
class PointerProbe : public Component, public PointerHandler {
  ENGINE_COMPONENT(PointerProbe, Component)
 public:
  // Holds the names in the order of delivery. The cases compare the whole list, so an extra,
  // missing or reordered event fails them, not just a wrong one.
  std::vector<std::string> seen;
  void onPointerDown(const PointerEvent&) override { seen.push_back("down"); }
  void onDrag(const PointerEvent&) override { seen.push_back("drag"); }
  // The canceled flag is the only thing that tells the two kinds of up apart: endPress sends Up in
  // both cases and holds back the click when the flag is set.
  void onPointerUp(const PointerEvent& e) override { seen.push_back(e.canceled ? "up!" : "up"); }
  void onPointerClick(const PointerEvent&) override { seen.push_back("click"); }
};
ENGINE_REGISTER_COMPONENT(PointerProbe)

// A scene-side target for buttons: counts calls of its operation "Bump".
class Counter : public Component {
  ENGINE_COMPONENT(Counter, Component)
 public:
  int bumps = 0;
  void Bump() { ++bumps; }
  // The string given here is what a button's onClickMethod has to match. "Jump" is deliberately
  // absent, and SceneCallRunsTheNamedOperation depends on that.
  static void describe(TypeBuilder<Counter>& t) { t.method("Bump", &Counter::Bump); }
};
// The scene-file case creates this component from the JSON type name "Counter", so it has to be
// registered and not just compiled in.
ENGINE_REGISTER_COMPONENT(Counter)

class UiTest : public ::testing::Test {
 protected:
  // The shipped font is the default one where the build looks for no system font.
  UiTest() {
    // SDL's dummy driver needs no display. It is set in the constructor so that it is in place
    // before start() builds an engine.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    testing::copyShippedFont(dir);
  }

  // Gives the case a fresh engine and an empty world. Table-driven tests call it once per row, so
  // each Object or component pointer kept from an earlier row dangles after this call.
  void start(int w = 1080, int h = 1920, DeviceType device = DeviceType::Desktop) {
    // Without this the old engine would still be alive while make_unique builds the next one,
    // because the assignment below frees the old value only after the new one exists.
    engine.reset();
    EngineConfig c;
    c.assetsDir = dir.path();
    c.screenWidth = w;
    c.screenHeight = h;
    c.device = device;
    engine = std::make_unique<Engine>(c);
  }
  World& world() { return engine->world(); }
  UiSystem& ui() { return engine->service<UiSystem>(); }
  // One frame runs the Layout step, which refits the canvases and then handles the pointer. Input
  // and layout changes made before this call have taken effect when it returns.
  void frame() { engine->frame(1 / 60.f); }

  // Builds a root canvas that scales with the screen and takes part in raycastAll. Tests that need
  // another mode, order or distance change the components afterwards and then run a frame.
  Object* makeCanvas(const std::string& name = "Canvas",
                     CanvasRenderMode mode = CanvasRenderMode::Camera) {
    Object* o = world().createObject(name);
    o->setRectLayout(RectLayout{});
    o->addComponent<Canvas>()->renderMode = mode;
    o->addComponent<CanvasScaler>();
    o->addComponent<GraphicRaycaster>();
    // Fits the canvas at once, so a test can query hits without running a frame first. The
    // UiHitTest cases rely on this.
    o->getComponent<Canvas>()->refit();
    return o;
  }
  // A centred-anchor element with an Image, at `pos` from the parent's centre.
  Object* box(Object* parent, const std::string& name, Vec2 pos, Vec2 size) {
    // With both anchors at one point, sizeDelta is the element's size. A test that spreads the
    // anchors afterwards makes it an addition to the anchored span, which is why the stretched box
    // is created with {0, 0}.
    Object* o = world().createObject(name, parent);
    RectLayout r;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    o->setRectLayout(r);
    o->addComponent<Image>();
    return o;
  }
  // Gives an empty string when nothing is hit, so a miss can be compared like a name.
  std::string topAt(Vec2 p) {
    auto hits = ui().raycastAll(p);
    return hits.empty() ? "" : hits.front()->object()->name();
  }
  // Keeps the order of raycastAll, topmost first. Comparing the whole list checks the order and
  // the absence of other hits together.
  std::vector<std::string> namesAt(Vec2 p) {
    std::vector<std::string> names;
    for (Graphic* g : ui().raycastAll(p)) names.push_back(g->object()->name());
    return names;
  }

  // Declared before the engine so that it is destroyed after it: members go in reverse order, and
  // the engine's assets directory has to outlive the engine.
  testing::TempDir dir;
  std::unique_ptr<Engine> engine;
};

// --- hit testing -------------------------------------------------------------

using UiHitTest = UiTest;

// collectHits walks the tree parent first, giving back, child, laterChild, front, and raycast
// reverses that. At x = 540 all four overlap: back spans 340 to 740, child 440 to 640, laterChild
// 490 to 690 and front 490 to 890.
TEST_F(UiHitTest, LaterSiblingsAndChildrenAreOnTop) {
  start();
  Object* canvas = makeCanvas();
  Object* back = box(canvas, "back", {0, 0}, {400, 400});
  box(back, "child", {0, 0}, {200, 200});
  box(back, "laterChild", {50, 0}, {200, 200});
  box(canvas, "front", {150, 0}, {400, 400});
  // Screen centre is the canvas centre on a 1080x1920 screen.
  EXPECT_EQ(namesAt({540, 960}),
            (std::vector<std::string>{"front", "laterChild", "child", "back"}));
  // x = 390 lies inside back but left of child, which starts at 440. In the next line x = 860 is
  // past back's right edge at 740 and still inside front, which ends at 890.
  EXPECT_EQ(namesAt({540 - 150, 960}), (std::vector<std::string>{"back"}));
  EXPECT_EQ(namesAt({540 + 320, 960}), (std::vector<std::string>{"front"}));
  // The canvas covers this point too, but it carries no Graphic, so an empty spot on it gives no
  // hit.
  EXPECT_TRUE(namesAt({10, 10}).empty());
}

TEST_F(UiHitTest, OptedOutElementsAreLeftOut) {
  struct Case {
    const char* name;
    // Receives the upper element. An opt-out may reach through it to its parent: switching off the
    // holder makes collectHits return before it visits the holder's children.
    std::function<void(Object* over)> optOut;
  };
  const Case cases[] = {
      {"raycastTarget off", [](Object* o) { o->getComponent<Image>()->raycastTarget = false; }},
      {"object inactive", [](Object* o) { o->setActive(false); }},
      {"parent inactive", [](Object* o) { o->parent()->setActive(false); }},
      {"graphic disabled", [](Object* o) { o->getComponent<Image>()->setEnabled(false); }},
      {"graphic destroyed", [](Object* o) { o->getComponent<Image>()->destroy(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    Object* canvas = makeCanvas();
    box(canvas, "under", {0, 0}, {400, 400});
    Object* holder = world().createObject("holder", canvas);
    holder->setRectLayout(RectLayout{});
    Object* over = box(holder, "over", {0, 0}, {400, 400});
    // Shows that the upper element is hit before the opt-out. Without this check, a box that was
    // never hit at all would pass the test below.
    ASSERT_EQ(namesAt({540, 960}), (std::vector<std::string>{"over", "under"}));
    c.optOut(over);
    // No frame runs between the opt-out and this query, so even a destroyed graphic has to drop
    // out at once. The lower box must still be found: an element that opted out doesn't block what
    // lies behind it.
    EXPECT_EQ(namesAt({540, 960}), (std::vector<std::string>{"under"}));
  }
}

// The untransformed half extents are 100 by 50. A quarter turn swaps them, so 80 above the centre
// becomes a hit and 90 beside it a miss. A tilt of 60 degrees about y halves the width, since cos
// 60 is 0.5: the half width is 50, so 40 hits and 60 misses.
TEST_F(UiHitTest, RotatedScaledAndTiltedElementsUseTheirOwnRectangle) {
  struct Case {
    const char* name;
    Vec3 euler;
    Vec3 scale;
    Vec2 offset;  // from the element's centre, in screen pixels
    bool hit;
  };
  // The element is 200 wide and 100 high at the screen centre.
  const Case cases[] = {
      {"plain, inside", {}, {1, 1, 1}, {90, 0}, true},
      {"plain, above", {}, {1, 1, 1}, {0, 80}, false},
      {"turned a quarter, beside", {0, 0, 90}, {1, 1, 1}, {90, 0}, false},
      {"turned a quarter, above", {0, 0, 90}, {1, 1, 1}, {0, 80}, true},
      {"turned 45 degrees, corner cut off", {0, 0, 45}, {1, 1, 1}, {95, 0}, false},
      {"doubled, far inside", {}, {2, 2, 1}, {190, 0}, true},
      {"halved, outside", {}, {0.5f, 0.5f, 1}, {60, 0}, false},
      {"flattened to nothing, centre", {}, {0, 1, 1}, {0, 0}, false},
      {"tilted edge-on, centre", {0, 90, 0}, {1, 1, 1}, {0, 0}, false},
      {"tilted 60 degrees, narrowed", {0, 60, 0}, {1, 1, 1}, {60, 0}, false},
      {"tilted 60 degrees, inside", {0, 60, 0}, {1, 1, 1}, {40, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    Object* canvas = makeCanvas();
    Object* e = box(canvas, "e", {0, 0}, {200, 100});
    e->setLocalEuler(c.euler);
    e->setLocalScale(c.scale);
    // For the 45 degree case the offset (95, 0) is about 67 along each of the element's own axes,
    // beyond the half height of 50, although its bounding box contains the point. A zero scale or
    // an edge-on tilt leaves no area, so even the centre has to miss.
    EXPECT_EQ(!namesAt(Vec2{540, 960} + c.offset).empty(), c.hit);
  }
}

// --- canvases on different screens ---------------------------------------------

using UiCanvasTest = UiTest;

// The scale factor is the smaller of width / 1080 and height / 1920. For 720x1920 that is 0.667,
// so the canvas measures 1080x2880 units. The reference element shrinks to 720x1280 pixels and is
// centred, leaving (1920 - 1280) / 2 = 320 below it.
TEST_F(UiCanvasTest, ReferenceLayoutMapsOntoEachScreen) {
  struct Case {
    int w, h;
    Vec3 cameraPos;
    float orthoSize;
    Vec2 canvasSize;  // reference units
    Rect reference;   // screen rect of a centred 1080x1920 element
    // Screen rectangles give the lower left corner, with y growing upwards. On 720x1920 the 100
    // unit box is 66.67 pixels wide and starts at 720 - 66.67 = 653.33.
    Rect topRight;    // screen rect of a 100x100 element anchored to the top right
  };
  const Case cases[] = {
      {1080, 1920, {0, 0, -10}, 960, {1080, 1920}, {0, 0, 1080, 1920}, {980, 1820, 100, 100}},
      {1080, 2400, {0, 0, -10}, 960, {1080, 2400}, {0, 240, 1080, 1920}, {980, 2300, 100, 100}},
      {1440, 1920, {0, 0, -10}, 960, {1440, 1920}, {180, 0, 1080, 1920}, {1340, 1820, 100, 100}},
      // Narrower than 9:16: scaled by width.
      {720,
       1920,
       {0, 0, -10},
       960,
       {1080, 2880},
       {0, 320, 720, 1280},
       {653.33f, 1853.33f, 66.67f, 66.67f}},
      {540, 960, {0, 0, -10}, 960, {1080, 1920}, {0, 0, 540, 960}, {490, 910, 50, 50}},
      // The canvas follows a moved and zoomed camera.
      {1080, 1920, {300, -200, -10}, 480, {1080, 1920}, {0, 0, 1080, 1920}, {980, 1820, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " camera at " << c.cameraPos.x);
    start(c.w, c.h);
    Object* cam = world().createObject("Main Camera");
    cam->setLocalPosition(c.cameraPos);
    cam->addComponent<Camera>()->orthographicSize = c.orthoSize;
    Object* canvas = makeCanvas();
    Object* stretch = box(canvas, "stretch", {0, 0}, {0, 0});
    // Anchors at opposite corners with a zero sizeDelta make the element exactly as large as the
    // canvas, so its screen rectangle has to be the whole screen on every row.
    stretch->rectLayout()->anchorMin = {0, 0};
    stretch->rectLayout()->anchorMax = {1, 1};
    Object* reference = box(canvas, "reference", {0, 0}, {1080, 1920});
    Object* corner = box(canvas, "corner", {0, 0}, {100, 100});
    // With anchor and pivot both at the top right, the box's own top right corner sits on the
    // canvas's, whatever size the canvas takes.
    corner->rectLayout()->anchorMin = corner->rectLayout()->anchorMax =
        corner->rectLayout()->pivot = {1, 1};
    frame();

    Vec2 size = canvas->size();
    EXPECT_NEAR(size.x, c.canvasSize.x, 0.01f);
    EXPECT_NEAR(size.y, c.canvasSize.y, 0.01f);
    // The trace is scoped to the lambda, so a failure names the element being checked. The
    // tolerance of 0.05 pixels also absorbs the table's values, which are rounded to two decimals.
    auto expectRect = [&](const Object& o, Rect want) {
      SCOPED_TRACE(o.name());
      Rect got = screenRectOf(*engine, o);
      EXPECT_NEAR(got.x, want.x, 0.05f);
      EXPECT_NEAR(got.y, want.y, 0.05f);
      EXPECT_NEAR(got.w, want.w, 0.05f);
      EXPECT_NEAR(got.h, want.h, 0.05f);
    };
    expectRect(*reference, c.reference);
    expectRect(*corner, c.topRight);
    expectRect(*stretch, {0, 0, static_cast<float>(c.w), static_cast<float>(c.h)});

    // The pointer finds the corner element just inside the screen's corner.
    EXPECT_EQ(topAt({c.w - 3.f, c.h - 3.f}), "corner");
    // Three pixels left of the corner box. What lies there depends on the screen: the reference
    // box on 1080x1920, but only the stretched one on 1080x2400, where the reference box ends at y
    // = 2160. So the check only says which element it is not.
    EXPECT_NE(topAt({c.topRight.x - 3, c.topRight.y + 3}), "corner");
  }
}

// For 1440x1920 the width ratio is 4/3 and the height ratio 1. Expand takes the smaller and Shrink
// the larger. A match of 0 takes the width and 1 the height; 0.5 gives sqrt(4/3 * 1) = 1.1547, the
// geometric mean and not the arithmetic 1.1667.
TEST_F(UiCanvasTest, ScaleFactorFollowsTheMatchMode) {
  struct Case {
    int w, h;
    ScreenMatchMode mode;
    float match;
    float factor;
  };
  const Case cases[] = {
      {1080, 1920, ScreenMatchMode::Expand, 0, 1},
      {1080, 2400, ScreenMatchMode::Expand, 0, 1},
      {1080, 2400, ScreenMatchMode::Shrink, 0, 1.25f},
      {1440, 1920, ScreenMatchMode::Expand, 0, 1},
      {1440, 1920, ScreenMatchMode::Shrink, 0, 4 / 3.f},
      {1440, 1920, ScreenMatchMode::MatchWidthOrHeight, 0, 4 / 3.f},
      {1440, 1920, ScreenMatchMode::MatchWidthOrHeight, 1, 1},
      {1440, 1920, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.1547f},
      {2160, 3840, ScreenMatchMode::Expand, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode)
                                      << " match " << c.match);
    start(c.w, c.h);
    Object* canvas = makeCanvas();
    auto* scaler = canvas->getComponent<CanvasScaler>();
    scaler->screenMatchMode = c.mode;
    scaler->matchWidthOrHeight = c.match;
    // makeCanvas has already fitted the canvas with the scaler's defaults, so the new mode shows
    // only after this refit.
    frame();
    EXPECT_NEAR(canvas->getComponent<Canvas>()->scaleFactor(), c.factor, 1e-3f);
    // Canvas units times the factor must give back the screen's width in every mode. This catches
    // a factor that is computed correctly but not applied to the canvas size.
    EXPECT_NEAR(canvas->size().x * c.factor, c.w, 0.05f);
  }
}

TEST_F(UiCanvasTest, ResizeRefitsAtTheNextFrame) {
  start(1080, 1920);
  Object* canvas = makeCanvas();
  Object* corner = box(canvas, "corner", {0, 0}, {100, 100});
  corner->rectLayout()->anchorMin = corner->rectLayout()->anchorMax =
      corner->rectLayout()->pivot = {1, 1};
  frame();
  // Only the stored screen size changes here; the canvas is refitted in the Layout step of the
  // next frame. At 1440x1920 the factor stays 1, so the canvas grows to 1440 units and the corner
  // box moves with its right edge.
  engine->setScreenSize(1440, 1920);
  frame();
  EXPECT_NEAR(canvas->size().x, 1440, 0.01f);
  Rect r = screenRectOf(*engine, *corner);
  EXPECT_NEAR(r.x + r.w, 1440, 0.05f);
}

// The camera is moved and zoomed well away from the default, so a canvas that followed it would
// land elsewhere. The expected corner is plain screen arithmetic: 1080 - 100 = 980 and 1920 - 100
// = 1820.
TEST_F(UiCanvasTest, OverlayCanvasIgnoresTheCamera) {
  start(1080, 1920);
  Object* cam = world().createObject("Main Camera");
  cam->setLocalPosition({500, 500, -10});
  cam->addComponent<Camera>()->orthographicSize = 300;
  Object* canvas = makeCanvas("Overlay", CanvasRenderMode::Overlay);
  Object* corner = box(canvas, "corner", {0, 0}, {100, 100});
  corner->rectLayout()->anchorMin = corner->rectLayout()->anchorMax =
      corner->rectLayout()->pivot = {1, 1};
  frame();
  Rect r = screenRectOf(*engine, *corner);
  EXPECT_NEAR(r.x, 980, 0.05f);
  EXPECT_NEAR(r.y, 1820, 0.05f);
  // The point is 5 pixels inside the screen's corner. It checks that raycast uses the canvas's own
  // view, since the main camera's view would place the box somewhere else.
  EXPECT_EQ(namesAt({1075, 1915}), (std::vector<std::string>{"corner"}));
}

// raycastAll sorts overlays before camera canvases. Camera canvases then go by smaller z, overlays
// skip that step, and ties go to the higher sortingOrder and last to the later one in the tree.
// Creation order here differs from the expected order, so each rule has to do its part.
TEST_F(UiCanvasTest, RaycastAllOrdersCanvasesTopmostFirst) {
  start();
  // Each image covers the whole screen, so every canvas that takes part is hit at the centre and
  // only the sorting decides the result.
  auto full = [&](Object* canvas, const std::string& name) {
    box(canvas, name, {0, 0}, {1080, 1920});
  };
  Object* far = makeCanvas("far");
  full(far, "farImage");
  Object* overlayLow = makeCanvas("overlayLow", CanvasRenderMode::Overlay);
  full(overlayLow, "overlayLowImage");
  Object* near = makeCanvas("near");
  near->getComponent<Canvas>()->planeDistance = 5;  // nearer to the camera than an overlay's z
  full(near, "nearImage");
  Object* overlayHigh = makeCanvas("overlayHigh", CanvasRenderMode::Overlay);
  overlayHigh->getComponent<Canvas>()->sortingOrder = 3;
  full(overlayHigh, "overlayHighImage");
  Object* farSorted = makeCanvas("farSorted");
  // Beats far and farLater, which share its distance, but not near: z is compared before
  // sortingOrder, so near wins with order 0 against 2.
  farSorted->getComponent<Canvas>()->sortingOrder = 2;
  full(farSorted, "farSortedImage");
  // Ties with far in both distance and sortingOrder, which leaves the tree order: the later canvas
  // is on top.
  Object* farLater = makeCanvas("farLater");
  full(farLater, "farLaterImage");
  Object* mute = makeCanvas("mute");  // no raycaster: pictures only
  // It is the last canvas in the tree and would come before farLater if it took part. raycastAll
  // skips a canvas without an active raycaster.
  mute->getComponent<GraphicRaycaster>()->destroy();
  full(mute, "muteImage");
  frame();
  EXPECT_EQ(namesAt({540, 960}),
            (std::vector<std::string>{"overlayHighImage", "overlayLowImage", "nearImage",
                                      "farSortedImage", "farLaterImage", "farImage"}));
}

// --- pointer delivery and buttons -----------------------------------------------

class UiButtonTest : public UiTest {
 protected:
  // Two buttons side by side (the left one with an icon child) above an
  // empty full-screen area.
  void build(DeviceType device) {
    // Replaces the engine, so the button pointers from an earlier build are stale until they are
    // assigned again below. The click counters belong to the fixture and are not reset here.
    start(1080, 1920, device);
    Object* canvas = makeCanvas();
    // The left button covers x from 140 to 440 and the right one 640 to 940, both y from 810 to
    // 1110. The gap between them and everything below is empty.
    left = box(canvas, "left", {-250, 0}, {300, 300})->addComponent<Button>();
    // The icon's image lies on top and takes the hit, but it has no handler. handlerAt therefore
    // climbs to the parent, and a press on the icon counts as a press on the button.
    box(left->object(), "icon", {0, 0}, {100, 100});
    right = box(canvas, "right", {250, 0}, {300, 300})->addComponent<Button>();
    left->addListener([this] { ++leftClicks; });
    right->addListener([this] { ++rightClicks; });
    frame();
  }
  enum class Act { Down, Move, Up, Cancel };
  struct Step {
    Act act;
    Vec2 at;
  };
  // Runs a frame after every step, so processPointer sees each input state before the next step
  // replaces it.
  void play(const std::vector<Step>& steps) {
    Input& in = engine->input();
    bool touch = engine->deviceType() == DeviceType::Handheld;
    for (const Step& s : steps) {
      switch (s.act) {
        case Act::Down:
          // The touch id must stay the same through a sequence: processPointer finds the pressed
          // touch by id and cancels the press if it is gone.
          touch ? in.touchDown(7, s.at) : in.mousePress(s.at);
          break;
        case Act::Move:
          touch ? in.touchMove(7, s.at) : in.mouseMove(s.at);
          break;
        case Act::Up:
          touch ? in.touchUp(7, s.at) : in.mouseRelease(s.at);
          break;
        case Act::Cancel:
          // Cancelling exists only for touches here, so this step belongs in Handheld cases.
          in.touchCancel(7, s.at);
          break;
      }
      frame();
    }
  }
  // kLeftEdge is 120 from the button's centre: inside its half width of 150 but outside the icon's
  // 50, so the release hits a different graphic than the press. kNowhere is below both buttons, at
  // y = 200.
  static constexpr Vec2 kLeft{540 - 250, 960}, kLeftEdge{540 - 250 + 120, 960},
      kRight{540 + 250, 960}, kNowhere{540, 200};
  Button* left = nullptr;
  Button* right = nullptr;
  int leftClicks = 0, rightClicks = 0;
};

// endPress clicks only if the handler under the release is the one that got the press. Where the
// pointer went in between doesn't matter, so dragging off and back still clicks. A press on empty
// space has no target, and endPress returns before it looks at the release.
TEST_F(UiButtonTest, ClickIsAPressAndReleaseOnTheSameButton) {
  struct Case {
    const char* name;
    DeviceType device;
    bool interactable;
    std::vector<Step> steps;
    int left, right;
  };
  const Case cases[] = {
      {"mouse press and release",
       DeviceType::Desktop,
       true,
       {{Act::Down, kLeft}, {Act::Up, kLeft}},
       1,
       0},
      {"released on its icon's edge",
       DeviceType::Desktop,
       true,
       {{Act::Down, kLeft}, {Act::Up, kLeftEdge}},
       1,
       0},
      {"pressed on its icon",
       DeviceType::Desktop,
       true,
       {{Act::Down, kLeft + Vec2{10, 10}}, {Act::Up, kLeft}},
       1,
       0},
      {"released elsewhere",
       DeviceType::Desktop,
       true,
       {{Act::Down, kLeft}, {Act::Up, kNowhere}},
       0,
       0},
      {"released on the other button",
       DeviceType::Desktop,
       true,
       {{Act::Down, kLeft}, {Act::Up, kRight}},
       0,
       0},
      {"dragged off and back",
       DeviceType::Desktop,
       true,
       {{Act::Down, kLeft}, {Act::Move, kNowhere}, {Act::Move, kLeft}, {Act::Up, kLeft}},
       1,
       0},
      {"pressed elsewhere, released on it",
       DeviceType::Desktop,
       true,
       {{Act::Down, kNowhere}, {Act::Up, kLeft}},
       0,
       0},
      {"not interactable",
       DeviceType::Desktop,
       false,
       {{Act::Down, kLeft}, {Act::Up, kLeft}},
       0,
       0},
      {"touch tap", DeviceType::Handheld, true, {{Act::Down, kRight}, {Act::Up, kRight}}, 0, 1},
      {"touch cancelled",
       DeviceType::Handheld,
       true,
       {{Act::Down, kRight}, {Act::Cancel, kRight}},
       0,
       0},
      {"touch moved off",
       DeviceType::Handheld,
       true,
       {{Act::Down, kRight}, {Act::Move, kLeft}, {Act::Up, kLeft}},
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture lives through the whole table, so the counts of the previous row have to be
    // cleared by hand.
    leftClicks = rightClicks = 0;
    build(c.device);
    left->interactable = c.interactable;
    play(c.steps);
    EXPECT_EQ(leftClicks, c.left);
    EXPECT_EQ(rightClicks, c.right);
  }
}

TEST_F(UiButtonTest, PressedTintShowsOnlyWhileHeldOverTheButton) {
  build(DeviceType::Desktop);
  Image* image = left->object()->getComponent<Image>();
  image->color = {1, 0, 0, 1};
  // The tint multiplies the image's own colour: red 1 * 0.78 gives 0.78, and green and blue stay
  // 0. The press is left held for the next step.
  play({{Act::Down, kLeft}});
  EXPECT_EQ(image->drawColor(), (Color{0.78f, 0, 0, 1}));
  // Drag goes to the pressed button even when the pointer is no longer over it. That is how the
  // button learns that it was left and can drop the tint.
  play({{Act::Move, kNowhere}});
  EXPECT_EQ(image->drawColor(), (Color{1, 0, 0, 1}));
  play({{Act::Move, kLeft}, {Act::Up, kLeft}});
  EXPECT_EQ(image->drawColor(), (Color{1, 0, 0, 1}));
  left->interactable = false;
  frame();
  // The disabled tint also halves the alpha, from 1 to 0.5, which sets it apart from the pressed
  // one.
  EXPECT_EQ(image->drawColor(), (Color{0.78f, 0, 0, 0.5f}));
}

TEST_F(UiButtonTest, SceneCallRunsTheNamedOperation) {
  build(DeviceType::Desktop);
  Object* game = world().createObject("Game");
  game->addComponent<Image>();  // a reference to the object lands on its first component
  auto* counter = game->addComponent<Counter>();
  // The target is the Image, while the operation belongs to the Counter beside it. The call has to
  // look through the other components of the same object.
  left->onClickTarget = game->getComponent<Image>();
  left->onClickMethod = "Bump";
  play({{Act::Down, kLeft}, {Act::Up, kLeft}});
  EXPECT_EQ(counter->bumps, 1);
  // The scene call comes in addition to the listeners added in code; neither replaces the other.
  EXPECT_EQ(leftClicks, 1);

  std::vector<std::string> lines;
  // Installed only after the successful click, so the lines counted below come from the click with
  // the unknown name.
  ScopedLogSink sink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
  left->onClickMethod = "Jump";
  play({{Act::Down, kLeft}, {Act::Up, kLeft}});
  // An unknown operation is logged once and doesn't stop the app. The assertion is fatal because
  // the next line reads lines[0].
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Jump"), std::string::npos);
}

// The target is fixed at the press. In the first row the pointer ends on the right button, yet
// drag and up still go to the left one. There is no click, because the handler under the release
// differs from the target.
TEST_F(UiButtonTest, DragAndUpGoToWhatGotTheDown) {
  struct Case {
    const char* name;
    DeviceType device;
    std::vector<Step> steps;
    // What the probes on the left and right button heard. The second list is empty in every row,
    // even where the pointer is released over the right button.
    std::vector<std::string> pressed, other;
  };
  const Case cases[] = {
      {"mouse dragged onto another handler",
       DeviceType::Desktop,
       {{Act::Down, kLeft}, {Act::Move, kRight}, {Act::Up, kRight}},
       {"down", "drag", "up"},
       {}},
      {"mouse tap",
       DeviceType::Desktop,
       {{Act::Down, kLeft}, {Act::Up, kLeft}},
       {"down", "up", "click"},
       {}},
      {"still mouse sends no drag",
       DeviceType::Desktop,
       {{Act::Down, kLeft}, {Act::Move, kLeft}, {Act::Up, kLeft}},
       {"down", "up", "click"},
       {}},
      {"cancelled touch",
       DeviceType::Handheld,
       {{Act::Down, kLeft}, {Act::Cancel, kLeft}},
       {"down", "up!"},
       {}},
      {"press over nothing",
       DeviceType::Desktop,
       {{Act::Down, kNowhere}, {Act::Move, kRight}, {Act::Up, kRight}},
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build(c.device);
    // The probe shares the object with the Button. deliver calls each handler on the target, so
    // the probe hears the same events without replacing the button.
    auto* pressed = left->object()->addComponent<PointerProbe>();
    auto* other = right->object()->addComponent<PointerProbe>();
    play(c.steps);
    EXPECT_EQ(pressed->seen, c.pressed);
    EXPECT_EQ(other->seen, c.other);
  }
}

TEST_F(UiButtonTest, ListenerMayClearTheScene) {
  build(DeviceType::Desktop);
  // Runs after the counting listener from build, so the click is counted before the scene goes
  // away. The button is destroyed while its own click is being delivered, which is why deliver
  // holds its handlers by Ref.
  left->addListener([this] { world().clearScene(); });
  left->onClickTarget = left;  // must not be reached through the freed button
  left->onClickMethod = "click";
  play({{Act::Down, kLeft}, {Act::Up, kLeft}});
  // The listener ran, and the named operation did not run the click a second time.
  EXPECT_EQ(leftClicks, 1);
  EXPECT_TRUE(world().sceneRoots().empty());
}

TEST_F(UiButtonTest, AListenerThatThrowsIsReportedOnceAndTheAppGoesOn) {
  build(DeviceType::Desktop);
  std::vector<std::string> errors;
  // Failures of this kind are reported once, and that memory can outlast a test. Clearing it keeps
  // an earlier report from swallowing the one expected here.
  resetLogOnce();
  ScopedLogSink sink([&](LogLevel level, std::string_view t) {
    if (level == LogLevel::Error) errors.emplace_back(t);
  });
  // Added after the counting listener, so each click is counted before this one throws.
  left->addListener([] { throw std::out_of_range("no such piece"); });
  // deliver goes through the components in order, so the probe's turn comes after the button has
  // failed. It still gets the click because the exception is caught inside the loop, handler by
  // handler.
  auto* probe = left->object()->addComponent<PointerProbe>();  // after the button
  for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(play({{Act::Down, kLeft}, {Act::Up, kLeft}}));
  play({{Act::Down, kRight}, {Act::Up, kRight}});
  EXPECT_EQ(leftClicks, 3) << "the listeners before the failing one ran";
  EXPECT_EQ(rightClicks, 1) << "the other button still works";
  EXPECT_EQ(std::count(probe->seen.begin(), probe->seen.end(), "click"), 3)
      << "the other handlers on the object still hear every click";
  // Three clicks threw, but only one line may be logged; otherwise a broken listener would fill
  // the log.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Button on \"left\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("no such piece"), std::string::npos) << errors[0];
}

// --- images ----------------------------------------------------------------------

class UiImageTest : public UiTest {
 protected:
  // One image 200x100 at the screen centre; returns its single batch.
  const DrawBatch& drawOnly() {
    // The returned batch lives in the fixture's list, so the reference is good only until the list
    // is built again.
    buildDrawList(*engine, list);
    EXPECT_EQ(list.size(), 1u);
    return list.batches().front();
  }
  // The area of the batch's triangles and their bounding box, relative to
  // the screen centre.
  static float area(const DrawBatch& b) {
    // Half the absolute cross product of two edges, so the winding doesn't matter: (0,0), (50,0),
    // (0,100) gives 50 * 100 / 2 = 2500. Overlapping triangles would count twice and show up as
    // too large a sum.
    float sum = 0;
    for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
      Vec2 p = b.vertices[b.indices[i]].position, q = b.vertices[b.indices[i + 1]].position,
           r = b.vertices[b.indices[i + 2]].position;
      sum += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return sum;
  }
  static Rect bounds(const DrawBatch& b) {
    // Starts inverted so that the first vertex sets both corners. Subtracting 540 and 960 assumes
    // the default 1080x1920 screen.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vertex& v : b.vertices) {
      lo = {std::min(lo.x, v.position.x - 540), std::min(lo.y, v.position.y - 960)};
      hi = {std::max(hi.x, v.position.x - 540), std::max(hi.y, v.position.y - 960)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  Image* makeImage(Vec2 size = {200, 100}) {
    start();
    Object* canvas = makeCanvas();
    return box(canvas, "image", {0, 0}, size)->getComponent<Image>();
  }
  DrawList list;
};

TEST_F(UiImageTest, FilledImageCoversItsShare) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    float share;  // of the 200x100 area
    Rect box;     // relative to the centre
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.25f, 0.25f, {-100, -50, 50, 100}},
      {FillMethod::Horizontal, 1, 0.25f, 0.25f, {50, -50, 50, 100}},
      {FillMethod::Vertical, 0, 0.5f, 0.5f, {-100, -50, 200, 50}},
      {FillMethod::Vertical, 1, 0.5f, 0.5f, {-100, 0, 200, 50}},
      {FillMethod::Radial360,
       0,
       0.25f,
       0.25f,
       {-100, -50, 100, 50}},  // clockwise from the bottom: lower left
      {FillMethod::Radial360, 2, 0.5f, 0.5f, {0, -50, 100, 100}},  // from the top: the right half
      {FillMethod::Radial360,
       1,
       0.125f,
       0.125f,
       {0, -50, 100, 50}},  // from the right: down to the corner
      {FillMethod::Radial360, 3, 0.75f, 0.75f, {-100, -50, 200, 100}},
      {FillMethod::Horizontal, 0, 1.5f, 1, {-100, -50, 200, 100}},  // clamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " origin "
                                      << c.origin << " amount " << c.amount);
    Image* image = makeImage();
    image->imageType = ImageType::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    const DrawBatch& b = drawOnly();
    // The area is needed as well as the box: three quarters of a radial fill already have the full
    // bounding box. One eighth from the right ends exactly at the lower right corner and covers
    // 100 * 50 / 2 = 2500 of 20000. So the sweep is measured on the rectangle stretched to a
    // square; a true 45 degrees would cover 3750.
    EXPECT_NEAR(area(b), 200 * 100 * c.share, 1);
    Rect r = bounds(b);
    EXPECT_NEAR(r.x, c.box.x, 0.01f);
    EXPECT_NEAR(r.y, c.box.y, 0.01f);
    EXPECT_NEAR(r.w, c.box.w, 0.01f);
    EXPECT_NEAR(r.h, c.box.h, 0.01f);
  }
}

TEST_F(UiImageTest, EmptyFillDrawsNothing) {
  Image* image = makeImage();
  image->imageType = ImageType::Filled;
  image->fillAmount = 0;
  // Builds the list directly because drawOnly expects exactly one batch. An empty fill must add
  // none at all, not one with zero area.
  buildDrawList(*engine, list);
  EXPECT_EQ(list.size(), 0u);
}

TEST_F(UiImageTest, PartialFillCutsTheSpriteInsteadOfSquashingIt) {
  Image* image = makeImage();
  image->sprite = Sprite::whole(std::make_shared<Texture>(8, 8), "t");
  image->imageType = ImageType::Filled;
  image->fillAmount = 0.25f;
  const DrawBatch& b = drawOnly();
  float maxU = 0;
  for (const Vertex& v : b.vertices) maxU = std::max(maxU, v.uv.x);
  // A quarter of the width shows a quarter of the texture, so u stops at 0.25. If the whole sprite
  // were squeezed into the narrower quad, u would still reach 1.
  EXPECT_FLOAT_EQ(maxU, 0.25f);
}

TEST_F(UiImageTest, PreserveAspectFitsTheSpriteByThePivot) {
  Image* image = makeImage({100, 100});
  auto tex = std::make_shared<Texture>(8, 4);
  // The sprite's stated size of 200x100 differs from the texture's 8x4 pixels but has the same 2:1
  // shape. In the 100x100 element it becomes 100x50, and with the centred pivot it spans y from
  // -25 to 25.
  image->sprite = std::make_shared<Sprite>(tex, IntRect{0, 0, 8, 4}, Vec2{200, 100}, "wide");
  image->preserveAspect = true;
  Rect r = bounds(drawOnly());
  EXPECT_NEAR(r.y, -25, 0.01f);
  EXPECT_NEAR(r.h, 50, 0.01f);
  EXPECT_NEAR(r.w, 100, 0.01f);

  image->object()->rectLayout()->pivot = {0.5f,
                                          0};  // bottom pivot: the picture sits on the bottom edge
  // With the pivot on the bottom edge, moving the anchor point down by 50 keeps the element where
  // it was, from -50 to 50. Only the picture inside it shifts, from -25 to -50.
  image->object()->setAnchoredPosition({0, -50});
  r = bounds(drawOnly());
  EXPECT_NEAR(r.y, -50, 0.01f);

  image->setNativeSize();
  // The native size is the sprite's own 200x100, not the texture's pixel count.
  EXPECT_EQ(image->object()->size(), (Vec2{200, 100}));
}

// --- scene files -------------------------------------------------------------------

TEST_F(UiTest, SceneFileSetsTheUiFields) {
  start();
  const char* text = R"({"objects": [
    {"name": "Game", "components": [{"type": "Counter"}]},
    {"name": "Canvas", "rect": {}, "components": [
       {"type": "Canvas", "renderMode": "overlay", "sortingOrder": 4},
       {"type": "CanvasScaler", "screenMatchMode": "matchWidthOrHeight", "matchWidthOrHeight": 0.5},
       {"type": "GraphicRaycaster"}],
     "children": [
       {"name": "bar", "rect": {"sizeDelta": [300, 40]}, "components": [
          {"type": "Image", "imageType": "filled", "fillMethod": "radial360", "fillOrigin": 2,
           "fillAmount": 0.5, "color": "#ff0000", "raycastTarget": false},
          {"type": "Button", "interactable": false, "onClickTarget": "Game", "onClickMethod": "Bump"}]},
       {"name": "label", "rect": {}, "components": [
          {"type": "Text", "text": "你好", "fontSize": 30, "alignment": "upperLeft"}]},
       {"name": "paint", "rect": {}, "components": [{"type": "RawImage", "uvSize": [0.5, 0.5]}]}
     ]}]})";
  Json doc;
  std::vector<std::string> errors;
  // Fatal, like the build below, because the lookups that follow dereference what they find.
  ASSERT_TRUE(parseSceneText(text, "ui.json", doc, errors));
  std::vector<Object*> roots;
  ASSERT_TRUE(buildObjects(world(), doc["objects"], "ui.json", nullptr, roots, errors))
      << (errors.empty() ? "" : errors.front());
  auto* canvas = world().find("Canvas")->getComponent<Canvas>();
  EXPECT_TRUE(canvas->overlay());
  EXPECT_EQ(canvas->sortingOrder, 4);
  EXPECT_EQ(world().find("Canvas")->getComponent<CanvasScaler>()->screenMatchMode,
            ScreenMatchMode::MatchWidthOrHeight);
  auto* bar = world().find("Canvas/bar")->getComponent<Image>();
  EXPECT_EQ(bar->imageType, ImageType::Filled);
  EXPECT_EQ(bar->fillMethod, FillMethod::Radial360);
  EXPECT_EQ(bar->fillOrigin, 2);
  EXPECT_FALSE(bar->raycastTarget);
  auto* button = world().find("Canvas/bar")->getComponent<Button>();
  EXPECT_FALSE(button->interactable);
  EXPECT_EQ(button->targetGraphic.get(), bar);  // defaults to the graphic beside it
  // The file sets the button to not interactable, so it is switched on before the click. The bump
  // shows that "Game" was resolved to an object and "Bump" to its operation.
  button->interactable = true;
  button->click();
  EXPECT_EQ(world().find("Game")->getComponent<Counter>()->bumps, 1);
  auto* label = world().find("Canvas/label")->getComponent<Text>();
  EXPECT_EQ(label->alignment, TextAnchor::UpperLeft);
  EXPECT_NE(label->font, nullptr);  // the default font
  EXPECT_EQ(world().find("Canvas/paint")->getComponent<RawImage>()->uvSize, (Vec2{0.5f, 0.5f}));
}

// --- text ------------------------------------------------------------------------------

using UiTextTest = UiTest;

TEST_F(UiTextTest, WrapBreaksAtSpacesAndBetweenChineseCharacters) {
  // Every character is 10 wide.
  auto measure = [](std::string_view s) {
    // Counts the bytes that don't continue a UTF-8 sequence (10xxxxxx), so a Chinese character of
    // three bytes is 10 wide, just like a Latin letter.
    float n = 0;
    for (unsigned char ch : s) n += (ch & 0xC0) != 0x80 ? 10 : 0;
    return n;
  };
  struct Case {
    const char* text;
    // Zero means no limit: "long line" stays on one line.
    float width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"hello world", 200, {"hello world"}},
      {"hello world", 60, {"hello", "world"}},
      {"hello big world", 90, {"hello big", "world"}},
      {"ab   cd", 20, {"ab", "cd"}},
      {"a\nb", 200, {"a", "b"}},
      {"a\n\nb", 200, {"a", "", "b"}},
      {"abcdefghij", 30, {"abc", "def", "ghi", "j"}},
      {"你好世界", 20, {"你好", "世界"}},
      {"你好，世界", 20, {"你", "好，", "世界"}},  // no line starts with a comma
      {"「你好」", 30, {"「你", "好」"}},
      {"Hi 小明", 40, {"Hi 小", "明"}},
      {"long line", 0, {"long line"}},
      {"", 50, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A line may fill the width exactly: "hello big" is 9 characters, or 90. Spaces at a break
    // vanish, but an empty line in the text is kept. In "你好，世界" at 20 the comma would start the
    // second line, so 好 moves down with it; the closing bracket in "「你好」" pulls 好 along in the
    // same way.
    EXPECT_EQ(wrapText(c.text, c.width, measure), c.lines);
  }
}

TEST_F(UiTextTest, ChineseRendersWithTheDefaultFont) {
  start();
  Object* canvas = makeCanvas();
  // Renders the string on a label of its own and returns the texture with its alpha values.
  // Comparing alpha alone compares the glyph shapes, whatever the text colour is.
  auto render = [&](const std::string& s) {
    Object* o = world().createObject("label", canvas);
    o->setRectLayout(RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 100}});
    auto* t = o->addComponent<Text>();
    t->text = s;
    auto tex = t->renderedTexture();
    EXPECT_NE(tex, nullptr) << s;
    std::vector<uint8_t> alpha;
    if (tex)
      for (int i = 0; i < tex->width() * tex->height(); ++i) alpha.push_back(tex->data()[i].a);
    return std::make_pair(tex, alpha);
  };
  // Characters the app shows, so the shipped font has them too.
  auto [jia, jiaAlpha] = render("家");
  auto [hao, haoAlpha] = render("好");
  // Fatal because the width check below dereferences the texture.
  ASSERT_TRUE(jia && hao);
  // A font without the glyphs would draw the same empty box twice.
  EXPECT_NE(jiaAlpha, haoAlpha);
  // Two blank textures of different sizes would also differ, so this asks for more than 100 pixels
  // over half opaque, which means real strokes.
  EXPECT_GT(std::count_if(jiaAlpha.begin(), jiaAlpha.end(), [](uint8_t a) { return a > 128; }),
            100);
  // One em wide, give or take the side bearings.
  EXPECT_NEAR(jia->width(), 40, 6);
}

TEST_F(UiTextTest, UnchangedLabelIsNotRenderedAgain) {
  start();
  Object* canvas = makeCanvas();
  Object* o = world().createObject("label", canvas);
  o->setRectLayout(RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 100}});
  auto* t = o->addComponent<Text>();
  t->text = "Hello";
  auto first = t->renderedTexture();
  ASSERT_NE(first, nullptr);
  t->color = {1, 0, 0, 0.5f};
  EXPECT_EQ(t->renderedTexture(), first);  // a colour only tints
  t->text = "Hello!";
  auto second = t->renderedTexture();
  EXPECT_NE(second, first);
  // Both screen ratios double, so the factor is 2 in every match mode. The canvas picks it up in
  // the next frame, and only then is the label due for a new texture.
  engine->setScreenSize(2160, 3840);  // scale 2: rendered at twice the pixels
  frame();
  auto sharp = t->renderedTexture();
  EXPECT_NE(sharp, second);
  // Twice the height, within 2 pixels to allow for glyph sizes being rounded to whole pixels.
  EXPECT_NEAR(sharp->height(), 2 * second->height(), 2);
}

TEST_F(UiTextTest, LongTextWrapsInsideTheRectangleAndAligns) {
  start();
  Object* canvas = makeCanvas();
  Object* o = world().createObject("label", canvas);
  o->setRectLayout(RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 400}});
  auto* t = o->addComponent<Text>();
  t->text = "The quick brown fox jumps over the lazy dog";
  t->alignment = TextAnchor::UpperLeft;
  DrawList list;
  buildDrawList(*engine, list);
  ASSERT_EQ(list.size(), 1u);
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const Vertex& v : list.batches()[0].vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
  }
  // The text has to stay within the rectangle's 300 units, which are 300 pixels at scale 1, with
  // half a pixel to spare.
  EXPECT_LE(hi.x - lo.x, 300.5f);
  EXPECT_GT(hi.y - lo.y, 100);          // more than one line
  EXPECT_NEAR(lo.x, 540 - 150, 0.01f);  // upper left of the 300x400 rectangle
  // y grows upwards, so the top edge is the largest y: half of the 400 height above the centre,
  // 960 + 200 = 1160.
  EXPECT_NEAR(hi.y, 960 + 200, 0.01f);
}

}  // namespace
}  // namespace engine
