// Fuzzes the armature loader: the bytes are an armature file under a
// scratch assets folder that also holds the app's common clips, loaded by a
// fresh armature service each time (its cache would hide every input after
// the first). Depends on the engine.
#include <fstream>
#include <sstream>

#include "engine/armature.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "fuzz/fuzz_support.h"

namespace {
engine::Engine* gEngine = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  std::ifstream common(PLAYROOM_SOURCE_DIR "/assets/Anim/common.json", std::ios::binary);
  std::stringstream clips;
  clips << common.rdbuf();
  fuzz::writeFile("assets/Anim/common.json", clips.str());
  engine::EngineConfig config;
  config.assetsDir = fuzz::scratch() / "assets";
  gEngine = new engine::Engine(config);  // lives as long as the process
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::resetLogOnce();
  fuzz::writeFile("assets/Anim/fuzz.json", fuzz::text(data, size));
  engine::ArmatureService service(*gEngine);
  if (auto armature = service.load("Anim/fuzz")) {
    fuzz::check(armature->path == "Anim/fuzz", "a loaded armature knows its path");
  }
  return 0;
}
