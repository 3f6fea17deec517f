// Keyframe tracks shared by armature clips and animator states: keys with a
// time, a value and the ease that leads from this key to the next, read from
// our JSON files and sampled at any time. Header-only; depends on math and
// nlohmann-json.
#pragma once

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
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

// --- reading keys from JSON ---------------------------------------------------
// A key is {"time": s, "value": v, "ease": "quadInOut"}. Readers return
// false with a short reason for the log line; the caller names the file.

inline bool readKeyNumber(const nlohmann::json& j, float& v) {
  if (!j.is_number()) return false;
  v = j.get<float>();
  return true;
}

inline bool readKeyNumber(const nlohmann::json& j, Vec2& v) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  v = {j[0].get<float>(), j[1].get<float>()};
  return true;
}

inline bool readKeyNumber(const nlohmann::json& j, Vec3& v) {
  if (!j.is_array() || (j.size() != 2 && j.size() != 3)) return false;
  for (auto& e : j)
    if (!e.is_number()) return false;
  v = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.f};
  return true;
}

// Reads a list of keys whose values readValueFn turns into T. The keys are
// sorted by time (a stable sort, so two keys at one time make a jump).
template <typename T, typename ReadValue>
bool readKeys(const nlohmann::json& j, std::vector<Key<T>>& out, std::string& why,
              ReadValue readValueFn) {
  if (!j.is_array()) {
    why = "keys must be a list";
    return false;
  }
  out.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& k = j[i];
    std::string at = "key " + std::to_string(i);
    if (!k.is_object() || !k.contains("value")) {
      why = at + " needs a \"value\"";
      return false;
    }
    Key<T> key;
    if (k.contains("time")) {
      if (!k["time"].is_number() || k["time"].get<float>() < 0) {
        why = at + ": \"time\" must be a number of seconds, 0 or more";
        return false;
      }
      key.time = k["time"].get<float>();
    }
    if (!readValueFn(k["value"], key.value)) {
      why = at + ": \"value\" has the wrong type";
      return false;
    }
    if (k.contains("ease")) {
      if (!k["ease"].is_string() || !parseKeyEase(k["ease"].get<std::string>(), key.ease)) {
        why = at + ": unknown ease " + k["ease"].dump() +
              " (linear, quadInOut, quadIn, quadOut or step)";
        return false;
      }
    }
    out.push_back(std::move(key));
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Key<T>& a, const Key<T>& b) { return a.time < b.time; });
  return true;
}

template <typename T>
bool readNumberKeys(const nlohmann::json& j, std::vector<Key<T>>& out, std::string& why) {
  return readKeys<T>(j, out, why,
                     [](const nlohmann::json& v, T& dst) { return readKeyNumber(v, dst); });
}

}  // namespace engine
