// Keyframe tracks shared by armature clips and animator states: keys with a
// time, a value and the ease that leads from this key to the next, sampled at
// any time. Header-only; depends on math. Reading them from JSON is
// keyframes_json.h, for the armature and animator file readers.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace engine {

// How a key blends into the next one. Step holds the key's value until the
// next key's time (sprite swaps are always step).
enum class KeyEase { Linear, QuadInOut, Step, QuadIn, QuadOut };

// False for an unknown name (the caller logs it); "" is linear.
inline bool parseKeyEase(std::string_view name, KeyEase& out) {
  static constexpr std::pair<std::string_view, KeyEase> kNames[] = {
      {"", KeyEase::Linear},   {"linear", KeyEase::Linear}, {"quadInOut", KeyEase::QuadInOut},
      {"step", KeyEase::Step}, {"quadIn", KeyEase::QuadIn}, {"quadOut", KeyEase::QuadOut}};
  for (auto& [n, e] : kNames)
    if (n == name) {
      out = e;
      return true;
    }
  return false;
}

// The eased fraction for u in [0, 1]; exactly 0 and 1 at the ends (step: 0
// until the end of the segment, where the next key takes over anyway).
inline float applyKeyEase(KeyEase e, float u) {
  switch (e) {
    case KeyEase::Linear:
      return u;
    case KeyEase::Step:
      return 0;
    case KeyEase::QuadIn:
      return u * u;
    case KeyEase::QuadOut:
      return 1 - (1 - u) * (1 - u);
    case KeyEase::QuadInOut:
      return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
  }
  return u;
}

template <typename T>
struct Key {
  float time = 0;
  T value{};
  KeyEase ease = KeyEase::Linear;
};

inline float blendKeys(float a, float b, float t) {
  return lerp(a, b, t);
}
inline Vec2 blendKeys(Vec2 a, Vec2 b, float t) {
  return lerp(a, b, t);
}
inline Vec3 blendKeys(Vec3 a, Vec3 b, float t) {
  return lerp(a, b, t);
}
template <typename T>
T blendKeys(const T& a, const T&, float) {  // values that do not blend (sprites) step
  return a;
}

// The track's value at time t: the first key's value before it, the last
// key's after it, eased between. Keys are sorted by time. An empty track
// yields `fallback`.
template <typename T>
T sampleKeys(const std::vector<Key<T>>& keys, float t, const T& fallback) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The last key at or before t.
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Key<T>& k) { return v < k.time; });
  const Key<T>& a = *(next - 1);
  const Key<T>& b = *next;
  float span = b.time - a.time;
  float u = span > 0 ? (t - a.time) / span : 1;
  return blendKeys(a.value, b.value, applyKeyEase(a.ease, u));
}

}  // namespace engine
