// The font the app ships (assets/Fonts/default.otf), for tests whose assets
// folder is a temporary one: a build without fontconfig has no other font.
// Header-only; needs PLAYROOM_SOURCE_DIR, which every test target defines.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/testing/temp_dir.h"

namespace engine::testing {

// Copies the shipped font to the same place below `assets`.
inline void copyShippedFont(const TempDir& assets) {
  std::ifstream in(PLAYROOM_SOURCE_DIR "/assets/Fonts/default.otf", std::ios::binary);
  ASSERT_TRUE(in) << "assets/Fonts/default.otf is missing (tools/assets/cut_font.py)";
  assets.write("Fonts/default.otf", std::string(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace engine::testing
