// The line renderer's triangulation: segment quads and bend fans in screen
// pixels. Depends on line.h and object.
#include "engine/line.h"

#include <cmath>

#include "engine/object.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LineRenderer)

void LineRenderer::describe(TypeBuilder<LineRenderer>& t) {
  t.field("points", &LineRenderer::points)
      .field("width", &LineRenderer::width)
      .field("startWidth", &LineRenderer::startWidth)
      .field("endWidth", &LineRenderer::endWidth)
      .field("color", &LineRenderer::color)
      .field("startColor", &LineRenderer::startColor)
      .field("endColor", &LineRenderer::endColor)
      .field("useWorldSpace", &LineRenderer::useWorldSpace);
}

void LineRenderer::setPosition(int i, Vec3 p) {
  if (i >= 0 && i < positionCount()) points[i] = p;
}

Vec3 LineRenderer::getPosition(int i) const {
  return i >= 0 && i < positionCount() ? points[i] : Vec3{};
}

namespace {
constexpr float kJoinStepDeg = 30;

Vec2 rotated(Vec2 v, float rad) {
  float c = std::cos(rad), s = std::sin(rad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
float cross2(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}
float dot2(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
}  // namespace

void LineRenderer::draw(DrawContext& ctx) {
  if (points.size() < 2) return;
  const Object& o = *object();
  const Mat4 toWorld = useWorldSpace ? Mat4{} : o.worldMatrix();

  // Screen points without repeats (a zero-length segment has no direction),
  // with each one's distance along the line.
  std::vector<Vec2> screen;
  std::vector<float> along;
  float zSum = 0;
  for (const Vec3& p : points) {
    Vec3 w = toWorld.transformPoint(p);
    zSum += w.z;
    Vec2 s = ctx.view.worldToScreen(w);
    if (!screen.empty() && distance(s, screen.back()) < 1e-4f) continue;
    along.push_back(screen.empty() ? 0 : along.back() + distance(s, screen.back()));
    screen.push_back(s);
  }
  if (screen.size() < 2) return;
  // The renderer hands world drawables their object's z as the depth (and
  // canvases their own); the line sits at its points' average z instead.
  const float depth = ctx.depth + (zSum / points.size() - o.worldPosition().z);

  const float total = along.back();
  const float ppu = ctx.view.pixelsPerUnit();
  const float w0 = (startWidth >= 0 ? startWidth : width) * ppu;
  const float w1 = (endWidth >= 0 ? endWidth : width) * ppu;
  auto halfAt = [&](size_t i) { return lerp(w0, w1, along[i] / total) / 2; };
  auto colorAt = [&](size_t i) { return color * lerp(startColor, endColor, along[i] / total); };

  std::vector<Vertex> v;
  std::vector<int> idx;
  v.reserve(screen.size() * 8);
  idx.reserve(screen.size() * 12);
  auto vertex = [&](Vec2 p, Color c) {
    v.push_back({p, c, {0, 0}});
    return static_cast<int>(v.size()) - 1;
  };
  auto dirOf = [&](size_t i) {  // of the segment from point i to i + 1
    Vec2 d = screen[i + 1] - screen[i];
    return d / d.length();
  };

  for (size_t i = 0; i + 1 < screen.size(); ++i) {
    Vec2 d = dirOf(i);
    Vec2 n{-d.y, d.x};
    float ha = halfAt(i), hb = halfAt(i + 1);
    Color ca = colorAt(i), cb = colorAt(i + 1);
    int a0 = vertex(screen[i] + n * ha, ca), a1 = vertex(screen[i] - n * ha, ca);
    int b1 = vertex(screen[i + 1] - n * hb, cb), b0 = vertex(screen[i + 1] + n * hb, cb);
    idx.insert(idx.end(), {a0, a1, b1, a0, b1, b0});

    // The bend at point i + 1: fill the wedge between this segment's end
    // and the next one's start on the outside of the turn.
    if (i + 2 >= screen.size()) continue;
    Vec2 d2 = dirOf(i + 1);
    float turn = std::acos(std::clamp(dot2(d, d2), -1.f, 1.f));
    if (turn * kRadToDeg < 1) continue;
    float side = cross2(d, d2) >= 0 ? 1.f : -1.f;  // left turns bulge on the right
    Vec2 from = n * (-side * hb);
    int steps = static_cast<int>(std::ceil(turn * kRadToDeg / kJoinStepDeg - 1e-3f));
    int centre = vertex(screen[i + 1], cb);
    int prev = vertex(screen[i + 1] + from, cb);
    for (int k = 1; k <= steps; ++k) {
      int next = vertex(screen[i + 1] + rotated(from, side * turn * k / steps), cb);
      idx.insert(idx.end(), {centre, prev, next});
      prev = next;
    }
  }
  ctx.list.addTriangles(nullptr, std::move(v), std::move(idx), depth);
}

}  // namespace engine
