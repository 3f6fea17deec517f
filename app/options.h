// The command line of the playroom executable. Depends on engine/system.h
// for the device and platform names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/system.h"

namespace app {

struct Screenshot {
  double seconds = 0;
  std::string file;
};

struct Options {
  bool headless = false;
  bool fullscreen = false;
  std::string assetsDir;  // empty: found next to the executable or in the working folder
  std::string dataDir;    // empty: the user's data folder
  std::string scene;      // empty: the first scene of the app
  std::optional<int> screenWidth, screenHeight;
  std::string languageCode;  // empty: from the environment
  engine::PlatformKind platform = engine::PlatformKind::Desktop;
  engine::DeviceType device = engine::DeviceType::Desktop;
  std::optional<uint64_t> seed;
  int fps = 60;
  std::optional<double> seconds;
  std::optional<long long> frames;
  std::string inputFile;
  std::vector<Screenshot> screenshots;
  std::string dumpFile;
  std::string eventsFile;
  std::string dateText;
  std::string consent;  // "accept" or "refuse": answers the consent screen in headless runs
  bool help = false;
};

// Parses argv; on a bad flag returns nullopt and puts a one-line reason in `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usageText();

}  // namespace app
