// Fuzzes the scene and template loader: the bytes are read as a scene file
// and as a template file, and whatever they describe is built in a running
// engine with the app's real assets (so templates and pictures they name
// resolve), then cleared. A broken file must be refused with errors, never
// crash, hang or grow without bound. Depends on the engine.
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/json_file.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "fuzz/fuzz_support.h"

namespace {
engine::Engine* gEngine = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  engine::EngineConfig config;
  config.assetsDir = PLAYROOM_SOURCE_DIR "/assets";
  config.seed = 1;
  gEngine = new engine::Engine(config);  // lives as long as the process
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::resetLogOnce();
  engine::Engine& e = *gEngine;
  const std::string text(fuzz::text(data, size));

  // As a scene.
  engine::Json doc;
  std::vector<std::string> errors;
  if (engine::parseSceneText(text, "fuzz.json", doc, errors)) {
    const engine::Json& objects = doc["objects"];
    e.resources().prefetchPicturesOf(objects);
    std::vector<engine::Object*> roots;
    bool built = engine::buildObjects(e.world(), objects, "fuzz.json", nullptr, roots, errors);
    fuzz::check(built == errors.empty(), "a load succeeds exactly when it reports no error");
    fuzz::check(built || roots.empty(), "a refused load adds nothing");
  } else {
    fuzz::check(!errors.empty(), "a refused scene says why");
  }

  // As a template.
  engine::Json templ;
  if (engine::parseJsonObject(text, templ) && templ.contains("object") &&
      templ["object"].is_object()) {
    engine::Template t("Prefab/fuzz", "fuzz.json", std::move(templ["object"]));
    engine::instantiate(t, nullptr);
  }

  e.world().clearScene();
  return 0;
}
