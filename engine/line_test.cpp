// Line renderer triangulation: triangle counts and depth for straight and
// bent lines, widths and colours from start to end, rounded bends, local
// space and UI depth.
#include "engine/line.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/engine.h"

namespace engine {
namespace {

class LineTest : public ::testing::Test {
 protected:
  LineRenderer* makeLine(std::vector<Vec3> pts) {
    auto* l = engine.world().createObject("line")->addComponent<LineRenderer>();
    l->setPositions(std::move(pts));
    return l;
  }
  // Draws the line alone, as the renderer does: one unit is one pixel, world
  // (0, 0) at (540, 960), and the context's depth is the object's z (or its
  // canvas's depth).
  const DrawBatch* drawn(LineRenderer* l, std::optional<float> canvasDepth = std::nullopt) {
    list.clear();
    DrawContext ctx{list, view, canvasDepth.value_or(l->object()->worldPosition().z)};
    l->draw(ctx);
    return list.size() == 1 ? &list.batches()[0] : nullptr;
  }
  Engine engine{EngineConfig{}};
  DrawList list;
  View view;
};

struct Shape {
  const char* label;
  std::vector<Vec3> points;
  size_t triangles;  // 2 per segment, 1 per started 30 degrees of each bend
  float depth;
};
void PrintTo(const Shape& s, std::ostream* os) {
  *os << s.label;
}

class LineShapes : public LineTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(LineShapes, GiveTheExpectedTrianglesAtTheAverageDepth) {
  const Shape& s = GetParam();
  const DrawBatch* b = drawn(makeLine(s.points));
  ASSERT_NE(b, nullptr) << s.label;
  EXPECT_EQ(b->indices.size() / 3, s.triangles) << s.label;
  EXPECT_FLOAT_EQ(b->depth, s.depth) << s.label;
  EXPECT_EQ(b->texture, nullptr);
  for (int i : b->indices) ASSERT_LT(static_cast<size_t>(i), b->vertices.size());
}

INSTANTIATE_TEST_SUITE_P(
    LineAll, LineShapes,
    ::testing::Values(
        Shape{"one segment", {{0, 0, 2}, {100, 0, 4}}, 2, 3},
        Shape{"straight through a middle point", {{0, 0, 2}, {50, 0, 4}, {100, 0, 6}}, 4, 4},
        Shape{"right angle", {{0, 0, 5}, {100, 0, 5}, {100, 100, 5}}, 4 + 3, 5},
        Shape{"45 degrees", {{0, 0, 1}, {100, 0, 1}, {200, 100, 1}}, 4 + 2, 1},
        Shape{"u turn of two right angles",
              {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 8}},
              6 + 6,
              2},
        Shape{"doubling back", {{0, 0, 0}, {100, 0, 0}, {0, 0, 0}}, 4 + 6, 0},
        Shape{"a repeated point is skipped", {{0, 0, 3}, {0, 0, 3}, {100, 0, 3}}, 2, 3}),
    [](const auto& info) { return "shape" + std::to_string(info.index); });

TEST_F(LineTest, FewerThanTwoDistinctPointsDrawNothing) {
  EXPECT_EQ(drawn(makeLine({{5, 5, 0}})), nullptr);
  EXPECT_EQ(drawn(makeLine({{5, 5, 0}, {5, 5, 0}})), nullptr);
  EXPECT_EQ(list.size(), 0u);
}

TEST_F(LineTest, WidthAndColourRunFromStartToEndByLength) {
  LineRenderer* l = makeLine({{0, 0, 0}, {100, 0, 0}, {400, 0, 0}});
  l->startWidth = 20;
  l->endWidth = 0;
  l->color = {1, 1, 1, 0.5f};
  l->startColor = {1, 0, 0, 1};
  l->endColor = {0, 0, 1, 1};
  const DrawBatch* b = drawn(l);
  ASSERT_NE(b, nullptr);
  // First segment: 20 wide at x 0, 15 wide at x 100 (a quarter of the length).
  const auto& v = b->vertices;
  EXPECT_NEAR(v[0].position.y - v[1].position.y, 20, 1e-3);
  EXPECT_NEAR(v[3].position.y - v[2].position.y, 15, 1e-3);
  EXPECT_NEAR(v[0].position.x, 540, 1e-3);
  EXPECT_NEAR(v[2].color.r, 0.75f, 1e-5);
  EXPECT_NEAR(v[2].color.b, 0.25f, 1e-5);
  EXPECT_NEAR(v[2].color.a, 0.5f, 1e-5);
  // The last vertex closes to a point.
  EXPECT_NEAR(v.back().position.y, v[v.size() - 2].position.y, 1e-3);
}

TEST_F(LineTest, ABendIsRoundedOnItsOuterSide) {
  LineRenderer* l = makeLine({{0, 0, 0}, {100, 0, 0}, {100, -100, 0}});  // a right turn
  l->width = 40;
  const DrawBatch* b = drawn(l);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->indices.size() / 3, 7u);
  Vec2 corner{640, 960};
  // The fan's triangles (after the first segment's two) all touch the
  // corner and reach 20 pixels out, above and to the right of it.
  for (size_t t = 2; t < 5; ++t) {
    const Vec2& c = b->vertices[b->indices[t * 3]].position;
    EXPECT_NEAR(distance(c, corner), 0, 1e-3);
    for (int k = 1; k < 3; ++k) {
      const Vec2& p = b->vertices[b->indices[t * 3 + k]].position;
      EXPECT_NEAR(distance(p, corner), 20, 1e-3);
      EXPECT_GE(p.x, corner.x - 1e-3);
      EXPECT_GE(p.y, corner.y - 1e-3);
    }
  }
}

TEST_F(LineTest, LocalPointsFollowTheObjectAndWorldPointsDoNot) {
  LineRenderer* l = makeLine({{0, 0, 0}, {50, 0, 0}});
  l->object()->setLocalPosition({100, 200, 9});
  l->object()->setLocalScale({2, 2, 1});
  const DrawBatch* b = drawn(l);
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(b->vertices[0].position.x, 540, 1e-3) << "world points ignore the object";
  EXPECT_FLOAT_EQ(b->depth, 0);
  l->useWorldSpace = false;
  b = drawn(l);
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(b->vertices[0].position.x, 640, 1e-3);
  EXPECT_NEAR(b->vertices[2].position.x, 740, 1e-3);
  EXPECT_NEAR((b->vertices[0].position.y + b->vertices[1].position.y) / 2, 1160, 1e-3);
  EXPECT_FLOAT_EQ(b->depth, 9);
}

TEST_F(LineTest, ALineInTheUiDrawsAtItsCanvasDepth) {
  LineRenderer* l = makeLine({{0, 0, 0}, {50, 0, 0}});
  l->object()->setRectLayout(RectLayout{});
  const DrawBatch* b = drawn(l, 90);
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->depth, 90);
}

}  // namespace
}  // namespace engine
