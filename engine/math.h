// Small vector, colour and matrix types for the scene layer.
// Header-only; depends on nothing but <cmath>. Angles are degrees at every
// public boundary (scene files, transforms); radians stay inside this file.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

// Gives the scene layer its arithmetic on vectors, colours, rectangles and affine matrices, all
// plain values with no shared state. A transform's path runs through Mat4: trs() turns position,
// Euler degrees and scale into a local matrix, and operator* chains parent * child into a world
// matrix. transformPoint() or transformVector() then applies it, and inverseAffine() leads back
// from world to local space. Matrices act on column vectors, so in any product the rightmost
// factor takes effect first.
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.f;
inline constexpr float kRadToDeg = 180.f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Exact float comparison with no tolerance; values reached by different arithmetic may differ in
  // the last bit.
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Explicit, so a Vec2 does not silently become a Vec3 with z 0.
  constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  // A zero vector comes back as zero instead of dividing by 0 and spreading NaN; (3, 0, 4) has
  // length 5 and gives (0.6, 0, 0.8).
  Vec3 normalized() const {
    float l = length();
    return l > 0 ? *this / l : Vec3{};
  }
};

constexpr float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Swapping the arguments flips the sign. x cross y gives +z, and decomposeTurnAndScale() relies on
// that sign to detect a mirror.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scaleEach(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float distance(Vec3 a, Vec3 b) {
  return (a - b).length();
}
inline float distance(Vec2 a, Vec2 b) {
  return (a - b).length();
}
// t is not clamped: lerp(2, 4, 1.5) gives 5. Callers that need to stay between the ends clamp t
// first.
constexpr float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

// Colour with components in [0, 1]; alpha 1 is opaque.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};
constexpr Color lerp(Color a, Color b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Column-major 4x4 affine matrix: m[col][row]. Only what transforms need.
struct Mat4 {
  // Starts as the identity; the builders below rely on this and write only the entries that
  // differ.
  std::array<std::array<float, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

  static Mat4 identity() { return {}; }
  static Mat4 translation(Vec3 t) {
    Mat4 r;
    r.m[3] = {t.x, t.y, t.z, 1};
    return r;
  }
  static Mat4 scaling(Vec3 s) {
    Mat4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
  }
  // Euler angles in degrees, applied z first, then x, then y (a 2D spin is just z).
  static Mat4 rotation(Vec3 eulerDeg) {
    auto rz = axis(2, eulerDeg.z), rx = axis(0, eulerDeg.x), ry = axis(1, eulerDeg.y);
    // This order is what puts z first. decomposeTurnAndScale() recovers angles by assuming exactly
    // this product, so the two must change together.
    return ry * rx * rz;
  }
  static Mat4 trs(Vec3 t, Vec3 eulerDeg, Vec3 s) {
    if (eulerDeg.x == 0 && eulerDeg.y == 0) {  // the common 2D case, without three products
      float c = std::cos(eulerDeg.z * kDegToRad), sn = std::sin(eulerDeg.z * kDegToRad);
      Mat4 r;
      // Each column is where a local axis lands, already scaled. With z = 90 and scale (2, 3, 1),
      // column 0 is about (0, 2) and column 1 about (-3, 0), matching the general product below.
      r.m[0] = {c * s.x, sn * s.x, 0, 0};
      r.m[1] = {-sn * s.y, c * s.y, 0, 0};
      r.m[2] = {0, 0, s.z, 0};
      r.m[3] = {t.x, t.y, t.z, 1};
      return r;
    }
    // Scale, then turn, then move, so an object's own scale and turn never affect its position.
    return translation(t) * rotation(eulerDeg) * scaling(s);
  }
  // Sums go into a separate matrix, so m = o * m still reads unchanged operands.
  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float v = 0;
        for (int k = 0; k < 4; ++k) v += m[k][row] * o.m[c][k];
        r.m[c][row] = v;
      }
    return r;
  }
  // Assumes the bottom row is 0, 0, 0, 1, so there is no divide by w.
  Vec3 transformPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
  }
  // Leaves out column 3, so translation has no effect on directions. Scale still changes the
  // length.
  Vec3 transformVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
  }
  Vec3 origin() const { return {m[3][0], m[3][1], m[3][2]}; }
  // Inverse of an affine matrix (rotation, scale, translation). A degenerate
  // matrix (a zero scale) yields the identity, so hit tests simply miss.
  Mat4 inverseAffine() const {
    float a = m[0][0], b = m[1][0], c = m[2][0];
    float d = m[0][1], e = m[1][1], f = m[2][1];
    float g = m[0][2], h = m[1][2], i = m[2][2];
    // Cofactors of the first row; they give the determinant here and, divided by it, the first
    // column of the inverse.
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    // The limit is on the determinant, which grows with the cube of a uniform scale: 0.00005 gives
    // 1.25e-13 and counts as degenerate.
    if (std::fabs(det) < 1e-12f) return {};
    float inv = 1.f / det;
    Mat4 r;
    r.m[0][0] = A * inv;
    r.m[1][0] = -(b * i - c * h) * inv;
    r.m[2][0] = (b * f - c * e) * inv;
    r.m[0][1] = B * inv;
    r.m[1][1] = (a * i - c * g) * inv;
    r.m[2][1] = -(a * f - c * d) * inv;
    r.m[0][2] = C * inv;
    r.m[1][2] = -(a * h - b * g) * inv;
    r.m[2][2] = (a * e - b * d) * inv;
    Vec3 t = origin();
    // Undoing p * L + t needs -(inverse L * t), so the linear part must be filled in first. Scale
    // 2 with offset 6 inverts to scale 0.5 with offset -3, taking 10 back to 2.
    Vec3 it = r.transformVector(t);
    r.m[3] = {-it.x, -it.y, -it.z, 1};
    return r;
  }

 private:
  static Mat4 axis(int which, float deg) {
    float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    Mat4 r;
    // The other two axes in cyclic order, which keeps the sign of the turn alike for all three:
    // which = 2 turns x towards y, which = 1 turns z towards x.
    int a = (which + 1) % 3, b = (which + 2) % 3;
    r.m[a][a] = c;
    r.m[a][b] = s;
    r.m[b][a] = -s;
    r.m[b][b] = c;
    return r;
  }
};

// An axis-aligned rectangle: position of its lower-left corner and its size.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  // All four edges count as inside, so a point on an edge shared by two rectangles is in both.
  constexpr bool contains(Vec2 p) const {
    return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
  }
  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + w, y + h}; }
  constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
