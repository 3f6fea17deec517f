// The camera: an orthographic view looking along +z, and the mapping between
// screen pixels (origin bottom left) and world units that the renderer, the
// canvases and game code share. Depends on component, object, draw_list
// (View) and engine (screen size, in the .cpp).
#pragma once

#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Engine;

// The first active, enabled Camera in tree order is the main camera; its
// object's world position is the view's position (rotation is ignored).
class Camera : public Component {
  ENGINE_COMPONENT(Camera, Component)
 public:
  float orthographicSize = 960;  // half the view height in world units
  Color backgroundColor{0, 0, 0, 1};
  static void describe(TypeBuilder<Camera>& t);

 protected:
  void onEnable() override;
  void onDisable() override;
};

// Where the camera sits when the scene has none.
inline constexpr Vec3 kDefaultCameraPosition{0, 0, -10};

// The main camera's view for the engine's screen, or the default view
// (camera at kDefaultCameraPosition, orthographic size 960).
View mainView(Engine& engine);
// The main camera, or null.
Camera* mainCamera(Engine& engine);
// What the frame is cleared with: the main camera's background, else black.
Color backgroundColor(Engine& engine);
// A view in which world units are screen pixels, (0, 0) the bottom-left
// corner; overlay canvases live in it.
View screenView(int screenWidth, int screenHeight);

// The world point under a screen point, on the plane z = worldZ.
Vec3 screenToWorld(Engine& engine, Vec2 screenPoint, float worldZ = 0);
Vec2 worldToScreen(Engine& engine, Vec3 worldPoint);

// Whether `a` comes before `b` in tree order (kept roots before the scene's,
// parents before their children, earlier siblings first).
bool treeOrderBefore(const Object& a, const Object& b);

}  // namespace engine
