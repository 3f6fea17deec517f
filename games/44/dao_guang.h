// DaoGuang: a short glowing trail behind the finger (or the mouse) while it
// is held, like the light of a swung blade. Each frame of a hold adds the
// point under the pointer; every frame that shows points drops the oldest
// one a tenth of a second later, so the trail is about 0.1 s long and drains
// after the release. Depends on the engine's line renderer, ray casts and
// delayed calls, and the game state's pointer queries.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/line.h"
#include "engine/math.h"
#include "engine/raycast.h"

// Needs a LineRenderer on the same object. The pointer's ray from the main
// camera meets the scene's box colliders; the trail point is the hit moved
// kLift units nearer the viewer. Where the ray meets nothing the point is
// the pointer's own on the play plane (z = playPlane), so the trail never
// jumps elsewhere.
class DaoGuang : public engine::Component {
  ENGINE_COMPONENT(DaoGuang, engine::Component)
 public:
  std::vector<engine::Vec3> linepos;       // the trail, oldest first
  engine::Ref<engine::LineRenderer> line;  // on this object, found at start
  engine::Ray ray;                         // the last pointer ray
  engine::RaycastHit hit;                  // where it met a collider (or the play plane)
  engine::Vec3 lastpos;                    // kept for scenes that read it; unused
  bool isclick = false;                    // the pointer is held
  float playPlane = 0;                     // scene-set: z of the plane drawn on without a hit

  // A point lives this long; the trail is as far as the pointer went in it.
  static constexpr float kLife = 0.1f;
  // Trail points sit this far nearer the viewer than what the ray hit.
  static constexpr float kLift = 10;

  static void describe(engine::TypeBuilder<DaoGuang>& t);

  // Drops the oldest point, if any; once the trail is empty, the removals
  // still due are dropped too, so the next stroke keeps its first points.
  void CloseLine();

 protected:
  void start() override;
  void update() override;
};
