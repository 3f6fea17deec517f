// Lines: the LineRenderer component, a polyline drawn as one strip of
// plain-coloured triangles with rounded joins, its width and colour running
// from start to end. Depends on component and draw_list.
#pragma once

//   auto* rope = o->addComponent<LineRenderer>();
//   rope->setPositions({{0, 0, 0}, {200, 50, 0}, {400, 0, 0}});
//   rope->width = 12;  rope->color = {0.4f, 0.25f, 0.1f, 1};

#include <vector>

#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/math.h"

namespace engine {

class LineRenderer : public Component, public Drawable {
  ENGINE_COMPONENT(LineRenderer, Component)
 public:
  std::vector<Vec3> points;
  float width = 10;       // world units
  float startWidth = -1;  // at the first point; negative: `width`
  float endWidth = -1;    // at the last point; negative: `width`
  Color color;            // tints the whole line
  Color startColor;       // blended along the line's length into endColor
  Color endColor;
  bool useWorldSpace = true;  // false: points are in the object's own space

  static void describe(TypeBuilder<LineRenderer>& t);

  void setPositions(std::vector<Vec3> p) { points = std::move(p); }
  int positionCount() const { return static_cast<int>(points.size()); }
  void setPositionCount(int n) { points.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
  // Out-of-range indices are ignored (set) or give the origin (get).
  void setPosition(int i, Vec3 p);
  Vec3 getPosition(int i) const;

  // One batch at the average z of the points (in a canvas: the canvas's
  // depth, moved by how far that average lies from the object's z).
  // Segments are quads; each bend gets a fan on its outer side, one
  // triangle per started 30 degrees of turn, so thick lines bend round.
  void draw(DrawContext& ctx) override;
};

}  // namespace engine
