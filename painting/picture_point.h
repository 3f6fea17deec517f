// Where a screen point falls on a painted picture: the shared mapping of
// the painting surface, the scratch-off cover and the colouring book.
// Depends on the engine's UI and camera.
#pragma once

#include <optional>

#include "engine/camera.h"
#include "engine/math.h"
#include "engine/ui.h"

// The point of the picture `image` shows under a screen point, in texel
// units from the picture's centre (the element is shown unscaled); none
// without an image or when the point cannot be mapped. A camera-mode
// canvas is seen through `camera` when one is given.
std::optional<engine::Vec2> picturePoint(const engine::RawImage* image,
                                         const engine::Camera* camera, engine::Vec2 screenPoint);
