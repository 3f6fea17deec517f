// The painting surface: where drag stamps fall, the two stamp shapes and
// their strict bounds, transparent texels, the coverage and its log lines,
// completion, a restart by SetTexture, candrow, the tool on screens of
// several shapes, and scene values that cannot work.
#include "painting/drow_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/ui.h"
#include "framework/get_hand.h"
#include "framework/testing/scene_fixture.h"
#include "painting/testing/paint_fixture.h"

namespace {

using engine::DeviceType;
using engine::Object;
using engine::Vec2;
using framework_testing::SceneFixture;
using framework_testing::Screen;
using painting_testing::countClear;
using painting_testing::LogCapture;
using painting_testing::makePicture;

// A drawing game that only records what the surface asks of it.
class PaintProbe : public DrowLine {
  ENGINE_COMPONENT(PaintProbe, DrowLine)
 public:
  std::vector<Vec2> stamps;  // the brush position of each stamp that cleared texels
  int drags = 0, dragins = 0, wins = 0;
  bool byRuns = false;  // take the cleared texels a run at a time
  int runs = 0, runTexels = 0;
  bool snapBack = false;  // let go, the tool jumps back to `home`
  Vec2 home;
  void MoveEnd(Object* click) override {
    if (snapBack) click->setAnchoredPosition(home);
  }
  using DrowLine::GetChange;
  using DrowLine::GetPenPos;
  using DrowLine::SetTexture;

 protected:
  void update() override { DrowLine::update(); }
  void drag() override { ++drags; }
  void draginRun(int count) override {
    if (!byRuns) return DrowLine::draginRun(count);
    ++runs;
    runTexels += count;
  }
  void dragin() override {
    ++dragins;
    // dragin runs inside the stamp at `pos`, so a new `pos` is a new stamp.
    if (stamps.empty() || !(stamps.back() == pos)) stamps.push_back(pos);
  }
  void win() override { ++wins; }
};
ENGINE_REGISTER_COMPONENT(PaintProbe)

class PaintTest : public SceneFixture {
 protected:
  // A picture of w x h texels shown unscaled at the centre of a 1080 x 1920
  // canvas, so screen pixel (540 + x, 960 + y) is picture point (x, y).
  template <typename F>
  void build(int w, int h, F opaque, Screen s = {}) {
    makeEngine(s);
    canvas = makeCanvas();
    cover = world().createObject("cover", canvas);
    engine::RectLayout r;
    r.sizeDelta = {static_cast<float>(w), static_cast<float>(h)};
    cover->setRectLayout(r);
    auto* raw = cover->addComponent<engine::RawImage>();
    raw->texture = makePicture(w, h, opaque);
    original = raw->texture;
    probe = world().createObject("game")->addComponent<PaintProbe>();
    probe->uiTex.reset(raw);
    probe->mousedrow = true;
    probe->rate = 100;
  }
  void buildOpaque(int w = 400, int h = 400) {
    build(w, h, [](int, int) { return true; });
  }
  // Starts the surface: the working copy is made in the first frame.
  void begin() { frame(); }
  Vec2 at(Vec2 picturePoint) const { return {540 + picturePoint.x, 960 + picturePoint.y}; }
  const engine::Texture& paint() const { return *probe->MyTex; }
  bool clearAt(int col, int row) const { return paint().getPixel(col, row).a == 0; }

  Object* canvas = nullptr;
  Object* cover = nullptr;
  std::shared_ptr<engine::Texture> original;
  PaintProbe* probe = nullptr;
};

// --- set-up --------------------------------------------------------------------------

TEST_F(PaintTest, SetUpShowsAWorkingCopyAndLeavesThePictureAlone) {
  buildOpaque(300, 200);
  begin();
  ASSERT_NE(probe->MyTex, nullptr);
  EXPECT_NE(probe->MyTex, original) << "the cached picture is shared; painting it would spoil it";
  EXPECT_EQ(cover->getComponent<engine::RawImage>()->texture, probe->MyTex);
  EXPECT_EQ(probe->mWidth, 300);
  EXPECT_EQ(probe->mHeight, 200);
  EXPECT_EQ(probe->maxColorA, 60000);
  EXPECT_EQ(probe->distance, 25);
  press(at({0, 0}));
  frame();
  EXPECT_GT(countClear(paint()), 0);
  EXPECT_EQ(countClear(*original), 0);
}

// --- where drag stamps fall ------------------------------------------------------------

TEST_F(PaintTest, AHundredPixelMoveStampsEveryTwentyFive) {
  buildOpaque();
  begin();
  press(at({-150, 0}));
  frame();
  ASSERT_EQ(probe->stamps.size(), 1u) << "the pointer-down stamp";
  moveTo(at({-50, 0}));
  frame();
  std::vector<Vec2> expected = {at({-150, 0}), at({-125, 0}), at({-100, 0}), at({-75, 0}),
                                at({-50, 0})};
  EXPECT_EQ(probe->stamps, expected);
  EXPECT_EQ(probe->dis, 4);
  EXPECT_EQ(probe->lastPos, at({-50, 0}));
}

TEST_F(PaintTest, ShortMovesAddUpFromTheLastStamp) {
  buildOpaque();
  begin();
  press(at({-150, 0}));
  frame();
  moveTo(at({-130, 0}));  // 20 pixels: under the spacing of 25
  frame();
  EXPECT_EQ(probe->stamps.size(), 1u);
  EXPECT_EQ(probe->lastPos, at({-150, 0})) << "a short move must not move the origin";
  moveTo(at({-100, 0}));  // 50 from the last stamp, though only 30 from the last frame
  frame();
  std::vector<Vec2> expected = {at({-150, 0}), at({-125, 0}), at({-100, 0})};
  EXPECT_EQ(probe->stamps, expected);
}

TEST_F(PaintTest, TheRestOfAMoveCarriesOver) {
  buildOpaque();
  begin();
  press(at({-150, 0}));
  frame();
  moveTo(at({-90, 0}));  // 60: stamps at 25 and 50, 10 left over
  frame();
  moveTo(at({-70, 0}));  // 30 from the last stamp at -100: one more at -75
  frame();
  std::vector<Vec2> expected = {at({-150, 0}), at({-125, 0}), at({-100, 0}), at({-75, 0})};
  EXPECT_EQ(probe->stamps, expected);
  EXPECT_EQ(probe->drags, 3) << "drag runs every frame of the stroke, the press frame included";
}

TEST_F(PaintTest, ADiagonalMoveStampsAlongTheLine) {
  buildOpaque();
  begin();
  press(at({-60, -80}));
  frame();
  moveTo(at({0, 0}));  // 100 pixels along (0.6, 0.8)
  frame();
  ASSERT_EQ(probe->stamps.size(), 5u);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_NEAR(probe->stamps[k].x, 480 + 15.f * k, 1e-3) << k;
    EXPECT_NEAR(probe->stamps[k].y, 880 + 20.f * k, 1e-3) << k;
  }
}

// --- stamp shapes and bounds -------------------------------------------------------------

TEST_F(PaintTest, RoundStampClearsTheDiscOfTheHalfOpenSquare) {
  buildOpaque();
  begin();
  press(at({0, 0}));
  frame();
  // The lattice points of x² + y² ≤ 50² number 7845; the loop's square runs
  // up to but not including +50, which leaves out (50, 0) and (0, 50).
  EXPECT_EQ(probe->colorA, 7843);
  EXPECT_EQ(probe->dragins, 7843);
  EXPECT_TRUE(clearAt(200 - 50, 200));
  EXPECT_FALSE(clearAt(200 + 50, 200));
  EXPECT_TRUE(clearAt(200, 200 - 50));
  EXPECT_FALSE(clearAt(200, 200 + 50));
  EXPECT_FALSE(clearAt(200 + 36, 200 + 36)) << "outside the disc though inside its square";
}

TEST_F(PaintTest, SquarePointerDownStampThenRoundStroke) {
  buildOpaque();
  probe->绘画方式 = ::绘画方式::方形;
  probe->chang = 6;
  probe->kuan = 3;
  begin();
  press(at({0, 0}));
  frame();
  EXPECT_EQ(probe->colorA, 13 * 7) << "(2 chang + 1) by (2 kuan + 1)";
  EXPECT_TRUE(clearAt(200 - 6, 200 - 3));
  EXPECT_TRUE(clearAt(200 + 6, 200 + 3));
  EXPECT_FALSE(clearAt(200 + 7, 200));
  EXPECT_FALSE(clearAt(200, 200 + 4));
  // The stroke goes on with the round brush of radius 50.
  moveTo(at({0, 100}));
  frame();
  EXPECT_TRUE(clearAt(200 + 40, 200 + 75)) << "40 right of the stamp at 75: round, not square";
  EXPECT_TRUE(clearAt(200 - 49, 200 + 100));
}

struct DiscCase {
  Vec2 centre;  // picture point of a 200 x 200 picture
  int radius;
};

class DiscTest : public PaintTest, public ::testing::WithParamInterface<DiscCase> {};

// The stamp clears, row by row, exactly the texels (i, j) of its half-open
// square [ix - b, ix + b) x [iy - b, iy + b) (ix, iy the centre's whole
// part) with (i - x)^2 + (j - y)^2 <= b^2, computed here texel by texel.
TEST_P(DiscTest, RoundStampClearsExactlyTheTexelsOfItsDisc) {
  const auto [centre, b] = GetParam();
  buildOpaque(200, 200);
  probe->brushSize = b;
  begin();
  press(at(centre));
  frame();
  const int ix = static_cast<int>(centre.x), iy = static_cast<int>(centre.y);
  const float bb = static_cast<float>(b) * static_cast<float>(b);
  int expected = 0;
  for (int row = 0; row < 200; ++row)
    for (int col = 0; col < 200; ++col) {
      const int i = col - 100, j = row - 100;
      const float dx = static_cast<float>(i) - centre.x, dy = static_cast<float>(j) - centre.y;
      const bool in =
          i >= ix - b && i < ix + b && j >= iy - b && j < iy + b && dx * dx + dy * dy <= bb;
      expected += in;
      ASSERT_EQ(clearAt(col, row), in) << "texel " << col << "," << row;
    }
  EXPECT_EQ(probe->colorA, expected);
  EXPECT_EQ(probe->dragins, expected) << "by default the hook runs once a texel";
}

INSTANTIATE_TEST_SUITE_P(Centres, DiscTest,
                         ::testing::Values(DiscCase{{0, 0}, 50}, DiscCase{{0.25f, -0.75f}, 50},
                                           DiscCase{{10.5f, 10.5f}, 7}, DiscCase{{-0.5f, 0.5f}, 1},
                                           DiscCase{{33.125f, -12.875f}, 23},
                                           DiscCase{{-90.25f, 95.5f}, 40},
                                           DiscCase{{0.75f, 0.25f}, 2}));

TEST_F(PaintTest, AGameTakingRunsHearsOfEveryClearedTexelInAFewCalls) {
  buildOpaque();
  probe->byRuns = true;
  begin();
  press(at({0, 0}));
  frame();
  EXPECT_EQ(probe->runTexels, 7843);
  EXPECT_EQ(probe->runs, 100) << "one run a row of the disc";
  EXPECT_EQ(probe->dragins, 0);
  // Over the same place again: nothing is cleared twice, nothing is reported.
  release(at({0, 0}));
  frame();
  press(at({0, 0}));
  frame();
  EXPECT_EQ(probe->runTexels, 7843);
  EXPECT_EQ(probe->runs, 100);
}

struct EdgeCase {
  const char* name;
  Vec2 centre;  // picture point; the picture is 100 x 100, so ±50 is its edge
  bool clears;
};

class StampBoundsTest : public PaintTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(StampBoundsTest, RoundAndSquareStampsKeepInsideThePicture) {
  for (auto shape : {::绘画方式::圆形, ::绘画方式::方形}) {
    buildOpaque(100, 100);
    probe->绘画方式 = shape;
    probe->chang = probe->kuan = 20;
    begin();
    press(at(GetParam().centre));
    frame();
    int cleared = countClear(paint());
    EXPECT_EQ(cleared > 0, GetParam().clears) << static_cast<int>(shape);
    EXPECT_EQ(cleared, probe->colorA) << "every texel cleared is counted, once";
    EXPECT_LE(cleared, 100 * 100);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, StampBoundsTest,
    ::testing::Values(
        EdgeCase{"JustInsideRight", {49.5f, 0}, true}, EdgeCase{"OnRightEdge", {50, 0}, false},
        EdgeCase{"JustInsideLeft", {-49.5f, 0}, true}, EdgeCase{"OnLeftEdge", {-50, 0}, false},
        EdgeCase{"JustInsideTop", {0, 49.9f}, true}, EdgeCase{"OnTopEdge", {0, 50}, false},
        EdgeCase{"JustInsideBottomLeftCorner", {-49.5f, -49.5f}, true},
        EdgeCase{"OutsideRight", {80, 0}, false}, EdgeCase{"FarBelow", {0, -400}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, StampNearTheEdgeClearsOnlyWhatLiesInside) {
  buildOpaque(100, 100);
  begin();
  press(at({49.5f, 0}));
  frame();
  // The disc of radius 50 around column 99.5 keeps to columns 50..99.
  for (int row = 0; row < 100; ++row) EXPECT_FALSE(clearAt(49, row)) << row;
  EXPECT_TRUE(clearAt(99, 50));
  EXPECT_TRUE(clearAt(50, 50));
}

// --- transparent texels ----------------------------------------------------------------------

TEST_F(PaintTest, TransparentTexelsAreNeverCounted) {
  // The left half is clear already.
  build(200, 100, [](int col, int) { return col >= 100; });
  probe->rate = 60;
  begin();
  press(at({0, 0}));
  frame();
  EXPECT_EQ(probe->dragins, probe->colorA);
  EXPECT_EQ(probe->colorA, countClear(paint()) - 100 * 100);
  // Wiping everything reaches the opaque share and no more.
  for (float x = -100; x <= 100; x += 20)
    for (float y = -50; y <= 50; y += 20) {
      moveTo(at({x, y}));
      frame();
    }
  EXPECT_EQ(probe->colorA, 100 * 100);
  EXPECT_EQ(probe->fate, 50);
  EXPECT_EQ(probe->wins, 0) << "60 % of a half-clear picture can never be reached";
}

TEST_F(PaintTest, ClearingKeepsTheColourAndDropsOnlyAlpha) {
  buildOpaque(100, 100);
  begin();
  press(at({0, 0}));
  frame();
  engine::Color32 c = paint().getPixel(55, 48);
  EXPECT_EQ(c.a, 0);
  EXPECT_EQ(c.r, 55);
  EXPECT_EQ(c.g, 48);
  EXPECT_EQ(c.b, 90);
}

TEST_F(PaintTest, ARateAboveTheOpaqueShareIsReported) {
  LogCapture log;
  build(200, 100, [](int col, int) { return col >= 100; });
  probe->rate = 80;
  begin();
  EXPECT_DOUBLE_EQ(probe->opaqueShare(), 50);
  EXPECT_TRUE(log.any("rate 80 is above the opaque share 50.00")) << "one clear line";
}

// --- coverage ---------------------------------------------------------------------------------

struct CoverageCase {
  int chang, kuan;    // a square stamp of (2 chang + 1) x (2 kuan + 1) texels
  const char* shown;  // of the 40 x 20 = 800 texels
};

class CoverageTest : public PaintTest, public ::testing::WithParamInterface<CoverageCase> {};

TEST_P(CoverageTest, PercentageHasTwoDecimalsRoundedToEven) {
  LogCapture log;
  buildOpaque(40, 20);
  probe->绘画方式 = ::绘画方式::方形;
  probe->chang = GetParam().chang;
  probe->kuan = GetParam().kuan;
  begin();
  press(at({0.5f, 0.5f}));
  frame();
  auto lines = log.starting("当前百分比: ");
  ASSERT_EQ(lines.size(), 1u) << "one line a frame of a stroke";
  EXPECT_EQ(lines[0], std::string("当前百分比: ") + GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Rounding, CoverageTest,
    ::testing::Values(CoverageCase{0, 0, "0.12"},     // 0.125: the tie goes down to 2
                      CoverageCase{1, 0, "0.38"},     // 0.375: the tie goes up to 8
                      CoverageCase{2, 0, "0.62"},     // 0.625
                      CoverageCase{19, 9, "92.62"},   // 741 texels: 92.625
                      CoverageCase{20, 10, "100"}));  // clipped to all 800

TEST_F(PaintTest, CoverageIsCheckedOnlyDuringAStroke) {
  LogCapture log;
  buildOpaque(100, 100);
  begin();
  frames(3);
  EXPECT_TRUE(log.starting("当前百分比").empty());
  press(at({0, 0}));
  frame();
  frame();
  release(at({0, 0}));
  frame();
  frames(3);
  EXPECT_EQ(log.starting("当前百分比").size(), 3u) << "press, hold and release frames";
}

// --- completion -------------------------------------------------------------------------------

TEST_F(PaintTest, CompletionFiresOnceAndHidesTheCover) {
  LogCapture log;
  buildOpaque(100, 100);
  probe->rate = 30;
  begin();
  press(at({0, 0}));
  frame();
  EXPECT_EQ(probe->wins, 1) << "a disc of 7843 of 10000 texels passes 30 %";
  EXPECT_TRUE(probe->isEndEraser);
  EXPECT_FALSE(cover->activeSelf());
  float cleared = probe->colorA;
  uint64_t uploads = paint().uploadsRequested();
  // Further strokes change nothing and win no more.
  moveTo(at({40, 40}));
  frame();
  release(at({40, 40}));
  frame();
  press(at({-40, -40}));
  frame();
  moveTo(at({40, -40}));
  frame();
  EXPECT_EQ(probe->colorA, cleared);
  EXPECT_EQ(probe->wins, 1);
  EXPECT_EQ(paint().uploadsRequested(), uploads);
  EXPECT_EQ(log.starting("完成").size(), 1u);
  EXPECT_TRUE(probe->ismove) << "strokes still start and end after the win";
}

TEST_F(PaintTest, SetTextureStartsOver) {
  buildOpaque(100, 100);
  probe->rate = 30;
  begin();
  press(at({0, 0}));
  frame();
  release(at({0, 0}));
  frame();
  ASSERT_EQ(probe->wins, 1);
  // A game brings the picture back with a fresh cover.
  auto fresh = makePicture(100, 100, [](int, int) { return true; });
  cover->getComponent<engine::RawImage>()->texture = fresh;
  cover->setActive(true);
  probe->SetTexture();
  EXPECT_FALSE(probe->isEndEraser);
  EXPECT_EQ(probe->colorA, 0);
  EXPECT_EQ(countClear(paint()), 0);
  press(at({10, 0}));
  frame();
  EXPECT_EQ(probe->wins, 2) << "the new picture is won again";
}

// --- candrow ----------------------------------------------------------------------------------

TEST_F(PaintTest, WithCandrowOffAStrokeChangesNothing) {
  buildOpaque(200, 200);
  begin();
  probe->candrow = false;
  uint64_t uploads = paint().uploadsRequested();
  press(at({0, 0}));
  frame();
  moveTo(at({80, 0}));
  frame();
  EXPECT_EQ(countClear(paint()), 0);
  EXPECT_EQ(probe->colorA, 0);
  EXPECT_EQ(probe->fate, 0);
  EXPECT_EQ(paint().uploadsRequested(), uploads);
  EXPECT_TRUE(probe->ismove) << "the stroke goes on, only its stamps do nothing";
  probe->candrow = true;
  moveTo(at({-80, 0}));
  frame();
  EXPECT_GT(probe->colorA, 0);
}

// --- uploads -----------------------------------------------------------------------------------

TEST_F(PaintTest, EachStampAsksForOneUploadOfItsOwnRectangle) {
  buildOpaque(400, 400);
  begin();
  probe->MyTex->takeDirty();  // as the renderer would after the set-up
  uint64_t before = paint().uploadsRequested();
  press(at({0, 0}));
  frame();
  EXPECT_EQ(paint().uploadsRequested(), before + 1);
  auto dirty = probe->MyTex->takeDirty();
  ASSERT_TRUE(dirty);
  EXPECT_EQ(*dirty, (engine::IntRect{150, 150, 100, 100}));
  moveTo(at({100, 0}));
  frame();
  EXPECT_EQ(paint().uploadsRequested(), before + 5) << "four more stamps";
}

// --- the tool on screens of several shapes -------------------------------------------------------

struct ToolCase {
  Screen screen;
  Vec2 reference;  // the canvas's and the controller's layout size
};

void PrintTo(const ToolCase& c, std::ostream* os) {
  *os << c.screen.width << "x" << c.screen.height << " layout " << c.reference.x << "x"
      << c.reference.y;
}

class ToolTest : public PaintTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ToolTest, TheBrushIsWhereTheToolIsDrawn) {
  build(
      600, 600, [](int, int) { return true; }, GetParam().screen);
  canvas->getComponent<engine::CanvasScaler>()->referenceResolution = GetParam().reference;
  probe->screensetsize = GetParam().reference;
  Object* tool = makeElement(canvas, "pen", {150, -120}, {80, 80});
  probe->pen.reset(tool);
  probe->mousedrow = false;
  begin();
  Vec2 brush = probe->GetPos(probe->screensetsize);
  Vec2 drawn = engine::screenRectOf(engine(), *tool).center();
  EXPECT_NEAR(brush.x, drawn.x, 0.01f);
  EXPECT_NEAR(brush.y, drawn.y, 0.01f);
  // A press anywhere stamps under the tool, not under the finger.
  press({5, 5});
  frame();
  EXPECT_TRUE(clearAt(300 + 150, 300 - 120));
  EXPECT_FALSE(clearAt(300 - 150, 300 + 120));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ToolTest,
    ::testing::Values(ToolCase{{1080, 1920}, {1080, 1920}}, ToolCase{{1080, 2400}, {1080, 1920}},
                      ToolCase{{1440, 1920}, {1080, 1920}}, ToolCase{{1536, 2048}, {1080, 1920}},
                      ToolCase{{1080, 1920}, {1300, 2311}},
                      ToolCase{{1440, 1920, DeviceType::Handheld}, {1300, 2311}}));

TEST_F(PaintTest, AToolThatJumpsBackWhenLetGoPaintsNoStreak) {
  buildOpaque(400, 400);
  const Vec2 home{0, 350};  // above the picture
  Object* tool = makeElement(canvas, "pen", home, {60, 60});
  tool->addComponent<GetMoveToPos>();
  probe->pen.reset(tool);
  probe->mousedrow = false;
  probe->snapBack = true;
  probe->home = home;
  begin();
  press(at(home));
  frame();
  // Round the picture's left side, then along its lower part.
  for (Vec2 p :
       {Vec2{-300, 350}, Vec2{-300, -100}, Vec2{-150, -100}, Vec2{0, -100}, Vec2{150, -100}}) {
    moveTo(at(p));
    frame();
  }
  release(at({150, -100}));
  frame();
  EXPECT_EQ(tool->anchoredPosition(), home);
  EXPECT_TRUE(clearAt(200 + 100, 200 - 100)) << "the stroke itself is painted";
  // The jump from (150, -100) back to (0, 350) crosses (75, 125): untouched.
  EXPECT_FALSE(clearAt(200 + 75, 200 + 125));
  EXPECT_FALSE(clearAt(200 + 110, 200 + 20));
}

TEST_F(PaintTest, PointerModeOnAHandheldFollowsTheFirstTouch) {
  build(200, 200, [](int, int) { return true; }, {1080, 1920, DeviceType::Handheld});
  begin();
  press(at({-60, 0}));
  frame();
  moveTo(at({40, 0}));
  frame();
  EXPECT_EQ(probe->stamps.size(), 5u);
  EXPECT_TRUE(clearAt(100 + 40, 100));
}

TEST_F(PaintTest, ZoomedAreaMapsAboutTheScreenCentre) {
  buildOpaque(400, 400);
  probe->poschange = 2;
  begin();
  // Zoomed twice about the middle pixel: 100 pixels right of it is 50 texels.
  press(at({100, 0}));
  frame();
  EXPECT_EQ(probe->pos, (Vec2{540 + 50, 960}));
}

// --- scene values that cannot work
// -----------------------------------------------------------------

TEST_F(PaintTest, NoPictureMeansNothingToPaintAndOneLine) {
  LogCapture log;
  buildOpaque(100, 100);
  cover->getComponent<engine::RawImage>()->texture = nullptr;
  begin();
  EXPECT_TRUE(log.any("uiTex shows no texture"));
  press(at({0, 0}));
  frame();
  moveTo(at({40, 0}));
  frame();
  EXPECT_EQ(probe->colorA, 0);
  EXPECT_EQ(probe->wins, 0);
}

TEST_F(PaintTest, ABrushThatIsNotPositiveFallsBackToTheDefault) {
  LogCapture log;
  buildOpaque(400, 400);
  probe->brushSize = 0;
  begin();
  EXPECT_TRUE(log.any("brushSize 0 must be positive"));
  EXPECT_EQ(probe->brushSize, 50);
  EXPECT_EQ(probe->distance, 25);
}

TEST_F(PaintTest, ToolModeWithoutAToolPaintsNothing) {
  LogCapture log;
  buildOpaque(400, 400);
  probe->mousedrow = false;
  begin();
  EXPECT_TRUE(log.any("no pen to paint with"));
  press(at({0, 0}));
  frame();
  EXPECT_EQ(probe->colorA, 0) << "not a stamp at the centre for every press";
}

TEST_F(PaintTest, PictureShownAtAnotherSizeIsReported) {
  LogCapture log;
  buildOpaque(100, 100);
  cover->setSize({300, 300});
  begin();
  EXPECT_TRUE(log.any("is 100x100 texels but shown 300x300"));
}

}  // namespace
