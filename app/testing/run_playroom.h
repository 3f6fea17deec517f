// Test support for running the playroom executable as a child would meet
// it: the run itself and the events file it leaves, with questions about it. Header-only; tests
// only. A test using it needs PLAYROOM_BINARY, the path of the built
// executable (see app/CMakeLists.txt).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app_testing {

// Runs the executable with the arguments (each passed as one word); returns
// its exit code and puts what it printed, stderr included, in `output`.
inline int runPlayroom(const std::vector<std::string>& args, std::string* output = nullptr) {
  std::string cmd = PLAYROOM_BINARY;
  for (auto& a : args) cmd += " '" + a + "'";
  cmd += " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int status = pclose(p);
  if (output) *output = out;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The lines of an events file, one JSON object each.
inline std::vector<nlohmann::json> readEvents(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<nlohmann::json> events;
  for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
  return events;
}

// The lines of an events file, and questions about them.
struct Events {
  std::vector<nlohmann::json> all;

  static Events read(const std::filesystem::path& file) { return Events{readEvents(file)}; }
  std::vector<nlohmann::json> ofType(const std::string& type) const {
    std::vector<nlohmann::json> out;
    for (auto& e : all)
      if (e["type"] == type) out.push_back(e);
    return out;
  }
  // The first event of the type (and name, text or clip containing `what`), or null.
  const nlohmann::json* find(const std::string& type, const std::string& what = "") const {
    for (const nlohmann::json& e : all) {
      if (e["type"] != type) continue;
      if (what.empty()) return &e;
      for (const char* key : {"name", "text", "clip"})
        if (e.contains(key) && e[key].get<std::string>().find(what) != std::string::npos) return &e;
    }
    return nullptr;
  }
  // The time of the last event; 0 when there is none.
  double lastTime() const { return all.empty() ? 0 : all.back()["t"].get<double>(); }
  // Scene loads by name, in order.
  std::vector<std::string> scenes() const {
    std::vector<std::string> out;
    for (auto& e : ofType("scene")) out.push_back(e["name"]);
    return out;
  }
  // Times at which the clip started (or stopped, with action "stop").
  std::vector<double> sound(const std::string& clip, const std::string& action = "start") const {
    std::vector<double> out;
    for (auto& e : ofType("sound"))
      if (e["clip"] == clip && e["action"] == action) out.push_back(e["t"].get<double>());
    return out;
  }
  // The clips started, in order; with a prefix, only those whose path begins with it.
  std::vector<std::string> soundsStarted(const std::string& prefix = "") const {
    std::vector<std::string> out;
    for (auto& e : ofType("sound"))
      if (e["action"] == "start" && e["clip"].get<std::string>().rfind(prefix, 0) == 0)
        out.push_back(e["clip"]);
    return out;
  }
  // Times of log lines that contain `part`.
  std::vector<double> logged(const std::string& part) const {
    std::vector<double> out;
    for (auto& e : ofType("log"))
      if (e["text"].get<std::string>().find(part) != std::string::npos)
        out.push_back(e["t"].get<double>());
    return out;
  }
  // Log lines at warning or error level: bad content, missing resources.
  std::vector<std::string> problems() const { return problemsUntilScene(0); }
  // The same, written while the first scene ran, before another was loaded
  // (what the menu logs once home has led there is not the game's).
  std::vector<std::string> problemsInFirstScene() const { return problemsUntilScene(2); }

 private:
  // Problems up to the `n`-th scene load (0: all of them).
  std::vector<std::string> problemsUntilScene(int n) const {
    std::vector<std::string> out;
    int loads = 0;
    for (auto& e : all) {
      if (e["type"] == "scene" && ++loads == n) break;
      if (e["type"] == "log" && (e["level"] == "warning" || e["level"] == "error"))
        out.push_back(e["text"]);
    }
    return out;
  }
};

}  // namespace app_testing
