// Reading keyframe tracks from our JSON files, for the armature and animator
// file readers. Header-only; depends on keyframes and nlohmann-json.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/keyframes.h"

namespace engine {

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
