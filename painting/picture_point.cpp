#include "painting/picture_point.h"

#include "engine/engine.h"
#include "engine/object.h"

std::optional<engine::Vec2> picturePoint(const engine::RawImage* image,
                                         const engine::Camera* camera, engine::Vec2 screenPoint) {
  if (!image) return std::nullopt;
  const engine::Object& o = *image->object();
  engine::View view = engine::viewOf(engine::Engine::get(), o);
  // A camera-mode canvas is seen through the scene's camera when it names one.
  engine::Canvas* canvas = engine::canvasOf(o);
  if (camera && canvas && !canvas->overlay()) {
    view.cameraPosition = camera->object()->worldPosition();
    if (camera->orthographicSize > 0) view.orthographicSize = camera->orthographicSize;
  }
  auto local = engine::screenToLocal(o, screenPoint, view);
  if (!local) return std::nullopt;
  // Local units are measured from the pivot; the picture's are from its centre.
  return *local - o.localRect().center();
}
