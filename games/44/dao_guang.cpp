// The pointer trail: the hold, the point under the pointer, the line and the
// delayed drop of the oldest point. Depends on the engine's line renderer,
// ray casts, camera and delayed calls, and the game state's pointer queries.
#include "games/44/dao_guang.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "framework/game_manager.h"
#include "framework/take_event.h"

using engine::Engine;
using engine::Vec3;

ENGINE_REGISTER_COMPONENT(DaoGuang)

void DaoGuang::describe(engine::TypeBuilder<DaoGuang>& t) {
  t.field("playPlane", &DaoGuang::playPlane).method("CloseLine", &DaoGuang::CloseLine);
}

void DaoGuang::start() {
  linepos.clear();
  line.reset(getComponent<engine::LineRenderer>());
  if (!line)
    engine::logError("DaoGuang on {}: no LineRenderer on the same object, so no trail shows",
                     engine::logQuoted(object()->path()));
}

void DaoGuang::update() {
  GameManager& gm = GameManager::Main();
  if (gm.GetClick())
    isclick = true;
  else if (gm.GetClickUp() || pointerCancelled())
    isclick = false;  // a touch the system took ends the trail as a release does

  if (isclick) {
    Engine& e = Engine::get();
    const engine::Vec2 p = pointerScreenPosition();
    ray = engine::screenPointToRay(e, p);
    if (auto h = engine::raycast(e, ray)) {
      hit = *h;
    } else {
      // Nothing to meet: the pointer's point on the play plane.
      const float along = ray.direction.z != 0 ? (playPlane - ray.origin.z) / ray.direction.z : 0;
      hit = {};
      hit.point = ray.origin + ray.direction * along;
      hit.distance = along;
    }
    linepos.push_back(hit.point - Vec3{0, 0, 1} * kLift);
  }
  if (engine::LineRenderer* l = line.get()) l->setPositions(linepos);
  if (!linepos.empty()) invoke("CloseLine", kLife);
}

void DaoGuang::CloseLine() {
  if (!linepos.empty()) linepos.erase(linepos.begin());
  // Every frame that showed points asked for a removal, so more are still
  // due than there were points. With the trail gone they belong to nothing:
  // left, they would eat the first points of the next stroke.
  if (linepos.empty()) cancelInvoke("CloseLine");
}
