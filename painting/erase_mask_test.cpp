// The scratch-off cover: the curve and where a drag's stamps fall, short
// moves, the beginning of scratching and its timer, a fast stroke through
// the real pointer path, completion, a fresh cover, and covers that cannot
// work.
#include "painting/erase_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "framework/testing/scene_fixture.h"
#include "painting/testing/paint_fixture.h"

namespace {

using engine::Object;
using engine::PointerEvent;
using engine::Vec2;
using framework_testing::SceneFixture;
using painting_testing::countClear;
using painting_testing::LogCapture;
using painting_testing::makePicture;

// A cover that records every stamp it is asked for, in order.
class MaskProbe : public EraseMask {
  ENGINE_COMPONENT(MaskProbe, EraseMask)
 public:
  std::vector<Vec2> stamps;
  void CheckPoint(Vec2 p) override {
    stamps.push_back(p);
    EraseMask::CheckPoint(p);
  }
};
ENGINE_REGISTER_COMPONENT(MaskProbe)

void expectNear(const std::vector<Vec2>& got, const std::vector<Vec2>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << "point " << i;
  }
}

class MaskTest : public SceneFixture {
 protected:
  // A w x h cover shown unscaled at the centre of a 1080 x 1920 canvas, so
  // screen pixel (540 + x, 960 + y) is picture point (x, y).
  template <typename F>
  void build(int w, int h, F opaque) {
    makeEngine();
    Object* canvas = makeCanvas();
    cover = world().createObject("cover", canvas);
    engine::RectLayout r;
    r.sizeDelta = {static_cast<float>(w), static_cast<float>(h)};
    cover->setRectLayout(r);
    auto* raw = cover->addComponent<engine::RawImage>();
    raw->texture = makePicture(w, h, opaque);
    original = raw->texture;
    mask = cover->addComponent<MaskProbe>();
    mask->eraserStartEvent = [this] { ++starts; };
    mask->eraserEndEvent = [this] { ++ends; };
    frame();  // the working copy is made when the mask starts
  }
  void buildOpaque(int w = 600, int h = 600) {
    build(w, h, [](int, int) { return true; });
  }
  static Vec2 at(Vec2 picturePoint) { return {540 + picturePoint.x, 960 + picturePoint.y}; }
  void down(Vec2 p) { mask->onPointerDown(PointerEvent{.position = p}); }
  void drag(Vec2 p) { mask->onDrag(PointerEvent{.position = p}); }
  void up(Vec2 p) { mask->onPointerUp(PointerEvent{.position = p}); }
  bool clearAt(Vec2 picturePoint) const {
    int col = static_cast<int>(std::floor(picturePoint.x)) + mask->mWidth / 2;
    int row = static_cast<int>(std::floor(picturePoint.y)) + mask->mHeight / 2;
    return mask->MyTex->getPixel(col, row).a == 0;
  }

  Object* cover = nullptr;
  MaskProbe* mask = nullptr;
  std::shared_ptr<engine::Texture> original;
  int starts = 0, ends = 0;
};

// --- the curve ------------------------------------------------------------------------

TEST(EraseMaskCurve, RunsFromTheMiddlePointToTheEndAroundTheControl) {
  struct Case {
    Vec2 start, mid, end;
    int segments;
    std::vector<Vec2> want;
  };
  const Case cases[] = {
      // One segment: the two ends only.
      {{7, 7}, {0, 0}, {10, 0}, 1, {{0, 0}, {10, 0}}},
      // t = 0.5: a quarter of mid and end, half of the control.
      {{100, 0}, {0, 0}, {100, 100}, 2, {{0, 0}, {75, 25}, {100, 100}}},
      // Control on the middle point: t squared along the chord.
      {{0, 0}, {0, 0}, {0, 16}, 4, {{0, 0}, {0, 1}, {0, 4}, {0, 9}, {0, 16}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segments);
    expectNear(EraseMask::Beizier(c.start, c.mid, c.end, c.segments), c.want);
  }
}

// --- where a drag stamps ------------------------------------------------------------

TEST_F(MaskTest, AHundredPixelDragIsEightSegments) {
  buildOpaque();
  const Vec2 a = at({0, 0}), p = at({100, 0});
  down(a);
  ASSERT_EQ(mask->stamps.size(), 1u) << "the press stamps";
  mask->stamps.clear();
  drag(p);
  // p, then the curve from the press point: the press point, seven points
  // between (control on the press point, so t squared of the way) and p.
  std::vector<Vec2> want{p, a};
  for (int k = 1; k < 8; ++k) {
    float t = k / 8.f;
    want.push_back(a + (p - a) * (t * t));
  }
  want.push_back(p);
  expectNear(mask->stamps, want);
  EXPECT_EQ(mask->lastPos, p);
  EXPECT_NEAR(mask->penultPos.x, want[8].x, 1e-3) << "the last curve point but one";
}

TEST_F(MaskTest, ACurveBendsAroundTheLastControlPoint) {
  buildOpaque();
  down(at({-200, 0}));
  drag(at({-100, 0}));  // control now on the chord, 49/64 of the way
  const Vec2 control = mask->penultPos;
  const Vec2 from = mask->lastPos, to = at({-100, 60});
  mask->stamps.clear();
  drag(to);
  std::vector<Vec2> want{to};
  for (Vec2 q : EraseMask::Beizier(control, from, to, 5)) want.push_back(q);
  expectNear(mask->stamps, want);
}

TEST_F(MaskTest, AFifteenPixelDragIsOneSegment) {
  buildOpaque();
  const Vec2 a = at({0, 0}), p = at({9, 12});
  down(a);
  const Vec2 control = mask->penultPos;
  mask->stamps.clear();
  drag(p);
  expectNear(mask->stamps, {p, a, p});
  EXPECT_EQ(mask->penultPos, control) << "two curve points leave the control alone";
  EXPECT_EQ(mask->lastPos, p);
}

TEST_F(MaskTest, MovesOfAPixelOrLessAreNotDrawnButMoveTheLastPoint) {
  buildOpaque();
  down(at({0, 0}));
  mask->stamps.clear();
  for (Vec2 step : {Vec2{1, 0}, Vec2{1.6f, 0.8f}, Vec2{2.3f, 1.5f}}) {
    drag(at(step));
    EXPECT_TRUE(mask->stamps.empty()) << step.x;
    EXPECT_EQ(mask->lastPos, at(step));
  }
  // The next real move is measured from where the short ones ended.
  drag(at({2.3f + 15, 1.5f}));
  expectNear(mask->stamps, {at({17.3f, 1.5f}), at({2.3f, 1.5f}), at({17.3f, 1.5f})});
}

TEST_F(MaskTest, ADragWithoutAPressOrAfterTheReleaseDrawsNothing) {
  buildOpaque();
  drag(at({0, 0}));
  drag(at({100, 0}));
  EXPECT_TRUE(mask->stamps.empty());
  down(at({0, 0}));
  up(at({0, 0}));
  mask->stamps.clear();
  drag(at({100, 100}));
  EXPECT_TRUE(mask->stamps.empty());
  EXPECT_FALSE(mask->startDraw);
  EXPECT_FALSE(mask->twoPoints);
}

// --- the beginning of scratching ------------------------------------------------------

TEST_F(MaskTest, ScratchingBeginsAtTheFirstStampInsideThePictureEvenIfItClearsNothing) {
  // The left half of the picture is already clear.
  build(400, 400, [](int col, int) { return col >= 200; });
  mask->rate = 40;
  down(at({-300, 0}));  // beside the picture
  frames(20);
  EXPECT_FALSE(mask->isStartEraser);
  EXPECT_EQ(starts, 0);
  EXPECT_FALSE(mask->isInvoking("Tick"));
  drag(at({-150, 0}));  // into the clear half
  EXPECT_EQ(countClear(*mask->MyTex), 200 * 400) << "nothing cleared";
  EXPECT_TRUE(mask->isStartEraser);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(mask->isInvoking("Tick"));
  frame();
  EXPECT_EQ(mask->fate, 0) << "measured in the same frame";
  // The coverage is measured every 0.2 s, not at every stamp.
  drag(at({120, 0}));
  const double before = mask->fate;
  runFor(0.1f);
  EXPECT_EQ(mask->fate, before) << "not measured again yet";
  runFor(0.12f);
  EXPECT_GT(mask->fate, before);
  drag(at({150, 50}));
  EXPECT_EQ(starts, 1) << "the start callback runs once";
}

// --- a real stroke ------------------------------------------------------------------

TEST_F(MaskTest, AFastDiagonalStrokeLeavesNoGap) {
  buildOpaque(800, 800);
  // Through the pointer: big jumps a frame each, from corner to corner.
  const Vec2 from{-300, -300}, to{300, 300};
  press(at(from));
  frame();
  for (int k = 1; k <= 4; ++k) {
    moveTo(at(from + (to - from) * (k / 4.f)));
    frame();
  }
  release(at(to));
  frame();
  for (float s = 0; s <= 1.0001f; s += 0.01f) {
    Vec2 q = from + (to - from) * s;
    EXPECT_TRUE(clearAt(q)) << "on the stroke at " << q.x << ", " << q.y;
    // Half a brush off the line on each side, too.
    for (float off : {-35.f, 35.f})
      EXPECT_TRUE(clearAt(q + Vec2{off, -off} * 0.7071f)) << q.x << " off " << off;
  }
  EXPECT_FALSE(clearAt({300, -300})) << "the far corner stays covered";
}

// --- completion ------------------------------------------------------------------------

TEST_F(MaskTest, FinishingHidesTheCoverStopsTheTimerAndCallsBackOnce) {
  buildOpaque(200, 200);
  mask->rate = 60;
  down(at({0, 0}));
  drag(at({60, 0}));
  drag(at({-60, 0}));
  drag(at({0, 60}));
  drag(at({0, -60}));
  runFor(0.25f);
  ASSERT_TRUE(mask->isEndEraser) << mask->fate;
  EXPECT_GE(mask->fate, 60);
  EXPECT_FALSE(cover->activeSelf());
  EXPECT_FALSE(mask->isInvoking("Tick"));
  EXPECT_EQ(ends, 1);
  // Finished: nothing more is drawn and the end comes only once.
  const float cleared = mask->colorA;
  mask->stamps.clear();
  down(at({80, 80}));
  drag(at({-80, -80}));
  runFor(0.5f);
  EXPECT_TRUE(mask->stamps.empty());
  EXPECT_EQ(mask->colorA, cleared);
  EXPECT_EQ(ends, 1);
}

TEST_F(MaskTest, AFreshCoverStartsOverAndShowsAgain) {
  buildOpaque(200, 200);
  mask->rate = 30;
  down(at({0, 0}));
  drag(at({60, 0}));
  runFor(0.25f);
  ASSERT_TRUE(mask->isEndEraser);
  auto next = makePicture(300, 100, [](int, int) { return true; });
  mask->SetTexture(next);
  EXPECT_TRUE(cover->activeSelf());
  EXPECT_FALSE(mask->isStartEraser);
  EXPECT_FALSE(mask->isEndEraser);
  EXPECT_EQ(mask->colorA, 0);
  EXPECT_EQ(mask->mWidth, 300);
  EXPECT_EQ(mask->maxColorA, 300 * 100);
  EXPECT_EQ(countClear(*mask->MyTex), 0);
  EXPECT_EQ(countClear(*next), 0) << "the new picture itself stays whole";
  EXPECT_EQ(countClear(*original), 0) << "and so does the first";
  // A restart with no picture takes the last one again.
  down(at({0, 0}));
  runFor(0.05f);
  EXPECT_TRUE(mask->isStartEraser);
  mask->SetTexture();
  EXPECT_EQ(mask->tex, next);
  EXPECT_EQ(countClear(*mask->MyTex), 0);
  EXPECT_FALSE(mask->isInvoking("Tick")) << "a fresh cover waits for its first stamp";
}

// --- covers that cannot work -----------------------------------------------------------

TEST_F(MaskTest, ARateAboveTheOpaqueShareIsReported) {
  LogCapture log;
  build(100, 100, [](int col, int) { return col < 50; });  // half opaque
  EXPECT_NEAR(mask->opaqueShare(), 50, 1e-9);
  EXPECT_TRUE(log.any("can never be scratched off"));
}

TEST_F(MaskTest, NoPictureMeansNothingToScratchAndOneLine) {
  LogCapture log;
  makeEngine();
  Object* o = world().createObject("cover", makeCanvas());
  o->addComponent<engine::RawImage>();
  auto* bare = o->addComponent<EraseMask>();
  frame();
  bare->onPointerDown(PointerEvent{.position = {540, 960}});
  bare->onDrag(PointerEvent{.position = {640, 960}});
  EXPECT_FALSE(bare->isStartEraser);
  int lines = 0;
  for (auto& l : log.lines()) lines += l.text.find("nothing to scratch") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
