// The main camera and the screen/world mapping. Cameras announce themselves
// to a per-engine list when enabled, so finding the main one does not walk
// the scene. Depends on camera.h, engine and world.
#include "engine/camera.h"

#include <algorithm>
#include <vector>

#include "engine/engine.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera)

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("orthographicSize", &Camera::orthographicSize)
      .field("backgroundColor", &Camera::backgroundColor);
}

namespace {

// The live cameras of one engine, in the order they were enabled.
struct CameraSet {
  explicit CameraSet(Engine&) {}
  std::vector<Camera*> live;
};

// The sibling indices from the top of the world (kept roots before the
// scene's); tree order is the lexicographic order of these.
std::vector<int> treePlace(const Object& o) {
  std::vector<int> place;
  for (const Object* p = &o; p; p = p->parent()) place.push_back(p->siblingIndex());
  const Object* root = &o;
  while (root->parent()) root = root->parent();
  if (!root->world().isKept(root))
    place.back() += static_cast<int>(root->world().keptRoots().size());
  std::reverse(place.begin(), place.end());
  return place;
}

}  // namespace

bool treeOrderBefore(const Object& a, const Object& b) {
  return treePlace(a) < treePlace(b);
}

void Camera::onEnable() {
  Engine::get().service<CameraSet>().live.push_back(this);
}

void Camera::onDisable() {
  std::erase(Engine::get().service<CameraSet>().live, this);
}

Camera* mainCamera(Engine& engine) {
  auto& live = engine.service<CameraSet>().live;
  if (live.size() <= 1) return live.empty() ? nullptr : live.front();
  // Rare: more than one camera; the first in tree order wins.
  Camera* best = live.front();
  for (size_t i = 1; i < live.size(); ++i)
    if (treeOrderBefore(*live[i]->object(), *best->object())) best = live[i];
  return best;
}

View mainView(Engine& engine) {
  View v;
  v.screenWidth = engine.screenWidth();
  v.screenHeight = engine.screenHeight();
  v.cameraPosition = kDefaultCameraPosition;
  if (Camera* cam = mainCamera(engine)) {
    v.cameraPosition = cam->object()->worldPosition();
    // A zero or negative size would divide by zero; keep the default then.
    if (cam->orthographicSize > 0) v.orthographicSize = cam->orthographicSize;
  }
  return v;
}

Color backgroundColor(Engine& engine) {
  Camera* cam = mainCamera(engine);
  return cam ? cam->backgroundColor : Color{0, 0, 0, 1};
}

View screenView(int screenWidth, int screenHeight) {
  View v;
  v.screenWidth = screenWidth;
  v.screenHeight = screenHeight;
  v.orthographicSize = screenHeight * 0.5f;
  v.cameraPosition = {screenWidth * 0.5f, screenHeight * 0.5f, kDefaultCameraPosition.z};
  return v;
}

Vec3 screenToWorld(Engine& engine, Vec2 screenPoint, float worldZ) {
  View v = mainView(engine);
  return v.screenToWorld(screenPoint, worldZ - v.cameraPosition.z);
}

Vec2 worldToScreen(Engine& engine, Vec3 worldPoint) {
  return mainView(engine).worldToScreen(worldPoint);
}

}  // namespace engine
