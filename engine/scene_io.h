// Scene data: building objects from scene and template files, copying
// objects, and the dump of the scene tree. Depends on world, registry and
// resources. The format is described in docs/ARCHITECTURE.md.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/registry.h"
#include "engine/world.h"

namespace engine {

// The most objects one load (a scene, or one instance of a template) may
// make, templates included, and the deepest it may nest them: past either
// the load is refused, so a template that includes itself several times
// cannot fill the machine's memory. The menu, the largest scene, makes 135.
inline constexpr int kMaxObjectsPerLoad = 20000;
inline constexpr int kMaxObjectDepth = 100;

// Builds the objects listed in `objects` (a JSON array of object entries)
// under `parent` (null: as roots of the running scene). All or nothing: when
// anything is wrong, nothing is added and every problem is in `errors`, each
// naming `file`, the object path and the field. Components wake once the
// whole list is built and every reference is set.
bool buildObjects(World& world, const Json& objects, const std::string& file, Object* parent,
                  std::vector<Object*>& roots, std::vector<std::string>& errors);

// Parses a scene document ({"objects": [...]}) from text; false with errors.
bool parseSceneText(const std::string& text, const std::string& file, Json& doc,
                    std::vector<std::string>& errors);

// A new instance of a template under `parent`; null (and log lines) when the
// template is broken.
Object* instantiate(const Template& t, Object* parent);
// A deep copy under `parent`: children, components and their registered
// field values. References into the copied hierarchy point into the copy.
Object* cloneObject(const Object& source, Object* parent);

// The scene tree as JSON: for every object its path, name, active flags,
// sibling index, local position, anchored position, scale, rotation, screen
// rectangle and its components with their registered fields. The result
// loads back as a scene (the computed keys are ignored on load).
using ScreenRectFn = std::function<Rect(const Object&)>;
Json dumpObject(const Object& o, const ScreenRectFn& screenRect);
Json dumpWorld(const World& world, const std::string& sceneName, const ScreenRectFn& screenRect);

}  // namespace engine
