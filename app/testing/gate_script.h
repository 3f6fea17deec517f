// Test support for passing the grown-ups' gate in a headless run of the
// executable, as a grown-up would: read what the gate asks from the run's
// dump and tap those numbers. A run with the same seed and the same steps
// draws the same numbers, so a first run (held until the numbers show, with
// --dump) tells the second run what to tap. Header-only; tests only.
#pragma once

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace app_testing {

// Where the gate's parts sit on a 1080x1920 screen, in script pixels (from
// the bottom left): the panel is centred, the hold button and the numbers
// 120 units below its middle, the backdrop below the panel.
constexpr const char* kGateHold = "540 840";
inline const char* const kGateNumberAt[3] = {"250 840", "540 840", "830 840"};
constexpr const char* kGateBackdrop = "540 60";

// The text of the Text component on the object at `path` in a dump, or "".
inline std::string dumpTextAt(const nlohmann::json& node, const std::string& path) {
  if (node.is_object()) {
    if (node.contains("path") && node["path"] == path && node.contains("components"))
      for (auto& c : node["components"])
        if (c.value("type", "") == "Text") return c.value("text", "");
    for (auto& [key, value] : node.items())
      if (value.is_structured())
        if (std::string t = dumpTextAt(value, path); !t.empty()) return t;
  } else if (node.is_array()) {
    for (auto& value : node)
      if (std::string t = dumpTextAt(value, path); !t.empty()) return t;
  }
  return "";
}

// The input script lines that tap the numbers the English gate in `dump`
// asks for ("Tap four, then seven"), from `seconds` on, half a second apart;
// empty when the dump shows no gate asking for numbers.
inline std::optional<std::string> gateAnswerTaps(const nlohmann::json& dump, double seconds) {
  const std::string prompt = dumpTextAt(dump, "GrownUpGate/panel/prompt");
  const char* words[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  std::vector<std::pair<size_t, int>> asked;  // where the word stands, its number
  for (int n = 1; n <= 9; ++n)
    if (auto at = prompt.find(words[n - 1]); at != std::string::npos) asked.push_back({at, n});
  std::sort(asked.begin(), asked.end());
  if (asked.size() != 2) return std::nullopt;
  std::string taps;
  for (auto& [at, n] : asked) {
    int slot = -1;
    for (int s = 0; s < 3; ++s)
      if (dumpTextAt(dump, "GrownUpGate/panel/numbers/n" + std::to_string(s) + "/label") ==
          std::to_string(n))
        slot = s;
    if (slot < 0) return std::nullopt;
    std::ostringstream line;
    line << seconds << " tap " << kGateNumberAt[slot] << "\n";
    taps += line.str();
    seconds += 0.5;
  }
  return taps;
}

}  // namespace app_testing
