// Test support for running the playroom executable as a child would meet
// it: the run itself and the events file it leaves. Header-only; tests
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

}  // namespace app_testing
