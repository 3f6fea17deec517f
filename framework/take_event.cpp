// The controller base: drags, drop-target search and the win ending.
// Depends on the game state, the receivers (MovePos) and the engine core.
#include "framework/take_event.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/game_manager.h"
#include "framework/get_hand.h"

using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

ENGINE_REGISTER_COMPONENT(TakeEvent)

void TakeEvent::describe(engine::TypeBuilder<TakeEvent>& t) {
  t.field("screensetsize", &TakeEvent::screensetsize)
      .method("RePlay", &TakeEvent::RePlay)
      .method("Reset", &TakeEvent::Reset);
}

void TakeEvent::update() {
  Move();
  FatherUpdate();
}

void TakeEvent::Setmove(Object* moveobject) {
  if (!moveobject) return;
  moverect.reset(moveobject);
  move = true;
  // A plain drag never reports its end, even if the last drag did.
  movetopos = false;
  Vec2 a = moveobject->anchoredPosition();
  oldpos = Vec3(a.x, a.y, 0);
  handoldpos = GameManager::Main().GetPos();
}

void TakeEvent::SetmoveToPos(Object* moveobject) {
  if (!moveobject) return;
  Setmove(moveobject);
  movetopos = true;
}

void TakeEvent::Move() {
  if (!move) return;
  GameManager& gm = GameManager::Main();
  Object* piece = moverect.get();
  if (!piece) {
    // The piece went away under the finger: the drag ends without a report.
    move = movetopos = false;
    return;
  }
  way = gm.GetPos() - handoldpos;
  piece->setAnchoredPosition({oldpos.x + way.x, oldpos.y + way.y});
  if (gm.GetClickUp()) {
    bool report = movetopos;
    move = movetopos = false;
    if (report) MoveEnd(piece);
  }
}

Object* TakeEvent::GetMovePos(Vec2 v) {
  if (movepos.empty()) return nullptr;
  Engine& e = Engine::get();
  Vec2 size = screensetsize;
  if (size.x <= 0 || size.y <= 0) {
    engine::logWarningOnce("TakeEvent: screensetsize must be positive; using 1080 by 1920");
    size = kReferenceSize;
  }
  float k = pixelsPerReferenceUnit(size);
  Vec2 point{e.screenWidth() / 2.f + v.x * k, e.screenHeight() / 2.f + v.y * k};
  for (auto& target : movepos)
    if (MovePos* mp = target.get(); mp && mp->GetTouch(point)) {
      g.reset(mp->object());
      return mp->object();
    }
  g.reset();
  return nullptr;
}

void TakeEvent::LateReplay(float tt) {
  if (iswin) return;
  iswin = true;
  invoke("RePlay", tt);
}

void TakeEvent::RePlay() {
  Object* self = object();
  GameManager::Main().Lizi(::Lizi::da, self, self->worldPosition() - self->forward() * 10.f, 1);
  invoke("Reset", 4);
}

void TakeEvent::Reset() {
  auto& scenes = Engine::get().scenes();
  if (scenes.activeName().empty()) {
    engine::logWarning("TakeEvent: no scene was loaded by name, so there is nothing to reload");
    return;
  }
  scenes.load(scenes.activeName());
}
