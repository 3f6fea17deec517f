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
  bool fullscreen = false;  // --fullscreen, or --windowed for false: the later wins
  std::string assetsDir;    // empty: found next to the executable or in the working folder
  std::string dataDir;      // empty: the user's data folder
  std::string scene;        // empty: the first scene of the app
  std::optional<int> screenWidth, screenHeight;
  std::string languageCode;  // empty: from the environment
  engine::PlatformKind platform = engine::PlatformKind::Desktop;
  engine::DeviceType device = engine::DeviceType::Desktop;
  std::optional<uint64_t> seed;
  std::optional<int> fps;  // headless runs only; 60 when not given
  std::optional<double> seconds;
  std::optional<long long> frames;
  std::string inputFile;
  std::vector<Screenshot> screenshots;
  std::string dumpFile;
  std::string eventsFile;
  std::string frameTimesFile;  // window runs: each frame's time, one a line
  std::string dateText;
  std::string consent;  // "accept" or "refuse": answers the consent screen in headless runs
  bool mute = false;    // no sound is heard; the events file still records them
  // Fullscreen, the keyboard grabbed while focused, and every close request
  // through the grown-ups' gate.
  bool kiosk = false;
  bool help = false;
  bool version = false;
};

// Parses argv; on a bad flag returns nullopt and puts a one-line reason in `error`.
// A flag given twice: the later value wins, except --screenshot, which adds.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usageText();
const char* versionText();  // "playroom <version>\n"

}  // namespace app
