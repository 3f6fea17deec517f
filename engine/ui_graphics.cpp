// Drawing UI graphics: images (simple and filled, with radial fills), raw
// images, and the quads and polygons they add to the draw list. Depends on
// ui.h, draw_list and the log.
#include "engine/ui.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

// Turns UI rectangles into textured triangles. The draw methods of Image and RawImage work out the
// tinted colour, the local rectangle and the texture box, stop early when nothing would show, and
// hand the shape to addRect or addPolygon. Those project each point through the object's world
// matrix and append a triangle fan to the context's draw list at the context's depth. A partial
// fill cuts the polygon but keeps the whole rectangle as the texture frame, so the picture is
// uncovered, not squeezed.
ENGINE_REGISTER_COMPONENT(Graphic)
ENGINE_REGISTER_COMPONENT(Image)
ENGINE_REGISTER_COMPONENT(RawImage)

// --- graphics ------------------------------------------------------------

void Graphic::describe(TypeBuilder<Graphic>& t) {
  t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

// Texel rows count up from the bottom here while v runs down, hence the 1 - y. Texels {0, 0, 64,
// 32} of a 64x128 texture give bottomLeft (0, 1) and topRight (1, 0.75). The sprite must have a
// texture of non-zero size.
Graphic::UvBox Graphic::uvOf(const Sprite& sprite) {
  const auto& tex = sprite.texture();
  float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
  IntRect t = sprite.texels();
  return {{t.x / w, 1 - t.y / h}, {(t.x + t.w) / w, 1 - (t.y + t.h) / h}};
}

void Graphic::addPolygon(DrawContext& ctx, const std::shared_ptr<Texture>& texture,
                         const std::vector<Vec2>& points, Rect frame, UvBox box, Color c) const {
  assert(points.size() >= 3);
  Mat4 world = object()->worldMatrix();
  std::vector<Vertex> verts;
  verts.reserve(points.size());
  for (Vec2 p : points) {
    // A frame without width or height would divide by zero; its points take the bottom-left
    // coordinate on that axis instead.
    float fx = frame.w != 0 ? (p.x - frame.x) / frame.w : 0;
    float fy = frame.h != 0 ? (p.y - frame.y) / frame.h : 0;
    verts.push_back(
        {ctx.project(world, {p.x, p.y, 0}),
         c,
         {lerp(box.bottomLeft.x, box.topRight.x, fx), lerp(box.bottomLeft.y, box.topRight.y, fy)}});
  }
  std::vector<int> idx;
  idx.reserve((points.size() - 2) * 3);
  // n points make n - 2 triangles, all sharing point 0: four points give 0,1,2 and 0,2,3.
  for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
    idx.insert(idx.end(), {0, i, i + 1});
  ctx.list.addTriangles(texture, std::move(verts), std::move(idx), ctx.depth);
}

void Graphic::addRect(DrawContext& ctx, const std::shared_ptr<Texture>& texture, Rect r, UvBox box,
                      Color c) const {
  addPolygon(ctx, texture, {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}},
             r, box, c);
}

void Image::describe(TypeBuilder<Image>& t) {
  t.field("sprite", &Image::sprite)
      .field("imageType", &Image::imageType)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillAmount", &Image::fillAmount)
      .field("preserveAspect", &Image::preserveAspect);
}

void Image::setNativeSize() {
  if (sprite && object()->isRect()) object()->setSize(sprite->nativeSize());
}

namespace {

// The part of the [-1, 1] square swept clockwise from `startDeg` through
// `sweepDeg`, as a polygon around the centre: the centre, the boundary
// point where the sweep starts, the square's corners it passes, and the
// point where it ends. Star-shaped around the centre, so a fan draws it.
std::vector<Vec2> radialSector(float startDeg, float sweepDeg) {
  // Dividing by the larger component pushes the unit direction out to the square's edge: 30
  // degrees goes from (0.87, 0.5) to (1, 0.58). The divisor is at least about 0.71, so never zero.
  auto boundary = [](float deg) {
    Vec2 d{std::cos(deg * kDegToRad), std::sin(deg * kDegToRad)};
    return d / std::max(std::fabs(d.x), std::fabs(d.y));
  };
  std::vector<Vec2> pts{{0, 0}, boundary(startDeg)};
  std::vector<std::pair<float, Vec2>> corners;
  const std::pair<float, Vec2> all[] = {
      {45, {1, 1}}, {135, {-1, 1}}, {225, {-1, -1}}, {315, {1, -1}}};
  for (auto& [deg, p] : all) {
    // fmod keeps the sign of its argument, so 720 is added to keep it positive. From -90, the
    // corner at 225 gives 405, which wraps to 45.
    float along = std::fmod(startDeg - deg + 720.f, 360.f);  // clockwise distance from the start
    // Strict bounds leave out a corner that coincides with the start or end point, which is added
    // anyway.
    if (along > 0 && along < sweepDeg) corners.push_back({along, p});
  }
  // The table runs counterclockwise, but the fan needs the corners in the order the sweep meets
  // them.
  std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& c : corners) pts.push_back(c.second);
  pts.push_back(boundary(startDeg - sweepDeg));
  return pts;
}

}  // namespace

void Image::draw(DrawContext& ctx) {
  Color c = drawColor();
  if (c.a <= 0) return;
  Rect r = object()->localRect();
  // Also keeps the r.w / r.h below from dividing by zero.
  if (r.w == 0 || r.h == 0) return;
  std::shared_ptr<Texture> tex = sprite ? sprite->texture() : nullptr;
  UvBox uv = sprite ? uvOf(*sprite) : UvBox{};
  if (sprite && preserveAspect) {
    Vec2 native = sprite->nativeSize();
    Vec2 pivot = object()->rectLayout()->pivot;
    if (native.x > 0 && native.y > 0) {
      // Shrinks only this local copy of the rectangle. A 200x100 sprite in a 100x100 rectangle
      // gets height 50, and a pivot.y of 0.5 moves it up by 25.
      float spriteRatio = native.x / native.y, rectRatio = r.w / r.h;
      if (spriteRatio > rectRatio) {
        float old = r.h;
        r.h = r.w / spriteRatio;
        r.y += (old - r.h) * pivot.y;
      } else {
        float old = r.w;
        r.w = r.h * spriteRatio;
        r.x += (old - r.w) * pivot.x;
      }
    }
  }
  float f = imageType == ImageType::Filled ? std::clamp(fillAmount, 0.f, 1.f) : 1.f;
  if (!(f > 0)) return;  // also drops a NaN amount
  // A full image skips the fillOrigin check, so a bad origin is reported only while partly filled.
  if (f >= 1) {
    addRect(ctx, tex, r, uv, c);
    return;
  }
  int origins = fillMethod == FillMethod::Radial360 ? 4 : 2;
  int origin = fillOrigin;
  if (origin < 0 || origin >= origins) {
    logErrorOnce("Image on \"{}\": fillOrigin {} is out of range 0..{}; using 0", object()->path(),
                 fillOrigin, origins - 1);
    origin = 0;
  }
  switch (fillMethod) {
    case FillMethod::Horizontal:
    case FillMethod::Vertical: {
      // The filled share of the rectangle along one axis, from its start
      // (origin 0) or its end (origin 1).
      Rect part = r;
      if (fillMethod == FillMethod::Horizontal) {
        part.w = r.w * f;
        if (origin == 1) part.x = r.x + r.w - part.w;
      } else {
        part.h = r.h * f;
        if (origin == 1) part.y = r.y + r.h - part.h;
      }
      // The frame is r, not part: half filled from origin 1, the right half of the sprite shows in
      // its usual place.
      addPolygon(ctx, tex,
                 {{part.x, part.y},
                  {part.x + part.w, part.y},
                  {part.x + part.w, part.y + part.h},
                  {part.x, part.y + part.h}},
                 r, uv, c);
      break;
    }
    case FillMethod::Radial360: {
      // Counterclockwise degrees from +x, indexed by the origin checked above.
      const float startDeg[] = {-90, 0, 90, 180};  // bottom, right, top, left
      auto pts = radialSector(startDeg[origin], 360 * f);
      Vec2 centre = r.center();
      // Stretches the square onto the rectangle, so 45 degrees always points at its top-right
      // corner, whatever its proportions.
      for (Vec2& p : pts) p = {centre.x + p.x * r.w * 0.5f, centre.y + p.y * r.h * 0.5f};
      addPolygon(ctx, tex, pts, r, uv, c);
      break;
    }
  }
}

void RawImage::describe(TypeBuilder<RawImage>& t) {
  t.field("texture", &RawImage::texture)
      .field("uvPosition", &RawImage::uvPosition)
      .field("uvSize", &RawImage::uvSize);
}

void RawImage::draw(DrawContext& ctx) {
  Color c = drawColor();
  if (c.a <= 0) return;
  Rect r = object()->localRect();
  if (r.w == 0 || r.h == 0) return;
  // Flips v as uvOf does: uvPosition (0.5, 0) with uvSize (0.5, 0.5) gives corners (0.5, 1) and
  // (1, 0.5).
  UvBox uv{{uvPosition.x, 1 - uvPosition.y},
           {uvPosition.x + uvSize.x, 1 - (uvPosition.y + uvSize.y)}};
  addRect(ctx, texture, r, uv, c);
}

}  // namespace engine
