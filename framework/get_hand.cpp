// Touch receivers and the pointer diagnostic overlay.
// Depends on the engine's UI and text, the game state and the controller base.
#include "framework/get_hand.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "framework/game_manager.h"
#include "framework/take_event.h"

using engine::Engine;
using engine::Graphic;
using engine::Object;
using engine::Vec2;

// Turns pointer activity into calls on the scene's TakeEvent. GetHand::start() binds a receiver to
// its own object, the controller and the raycaster on its root. From then on a receiver's update()
// asks GameManager about the frame's pointer and, if the answer is yes, raycasts and compares
// names before it reports. MovePos works the other way round: it registers with the controller and
// waits to be asked about a point. Seehandpos stands apart and just displays pointer values.
ENGINE_REGISTER_COMPONENT(GetHand)
ENGINE_REGISTER_COMPONENT(GetClick)
ENGINE_REGISTER_COMPONENT(GetClickAll)
ENGINE_REGISTER_COMPONENT(GetClickAlways)
ENGINE_REGISTER_COMPONENT(GetClickOver)
ENGINE_REGISTER_COMPONENT(GetMove)
ENGINE_REGISTER_COMPONENT(GetMoveToPos)
ENGINE_REGISTER_COMPONENT(MovePos)
ENGINE_REGISTER_COMPONENT(Seehandpos)

// --- the hit test --------------------------------------------------------------

bool GetHand::topmostIs(const std::vector<Graphic*>& hits, const std::string& name) {
  // For hits "miss", "cat", "dog" the name "cat" answers true, while "dog" answers false because
  // "cat" lies above it.
  for (Graphic* g : hits) {
    const std::string& hit = g->object()->name();
    if (hit == name) return true;
    if (hit != kTransparentName) return false;
  }
  return false;  // nothing, or nothing but "miss"
}

void GetHand::start() {
  rect.reset(object());
  takeEvent.reset(world().findFirst<TakeEvent>());
  if (!takeEvent)
    engine::logWarningOnce(fmt::format("{} on {}: no TakeEvent in the scene; it will not answer",
                                       type().name(), engine::logQuoted(object()->path())));
  Object* root = object()->root();
  gr.reset(root->getComponent<engine::GraphicRaycaster>());
  if (!gr)
    engine::logWarningOnce(fmt::format(
        "{} on {}: no GraphicRaycaster on the root {}; it will not answer", type().name(),
        engine::logQuoted(object()->path()), engine::logQuoted(root->name())));
  // This runs even when the controller or raycaster was not found, so an override must check its
  // references, as MovePos does.
  receiverStart();
}

bool GetHand::raycastAt(Vec2 screenPoint) {
  // Clearing first means that a missing raycaster yields no hit, not the hits of an earlier test.
  results.clear();
  if (engine::GraphicRaycaster* raycaster = gr.get()) results = raycaster->raycast(screenPoint);
  return !results.empty();
}

bool GetHand::GetTouch() {
  return GetTouch(pointerScreenPosition());
}

bool GetHand::GetTouch(Vec2 v) {
  if (!raycastAt(v)) return false;
  return topmostIs(results, object()->name());
}

// Unlike topmostIs(), nothing blocks the search here. With "panel" above "cat", "cat" answers this
// test but not GetTouch().
bool GetHand::GetTouchAll() {
  if (!raycastAt(pointerScreenPosition())) return false;
  const std::string& name = object()->name();
  for (Graphic* g : results)
    if (g->object()->name() == name) return true;
  return false;
}

// --- the receivers -------------------------------------------------------------
// Each asks the pointer query first and hit-tests only when it holds. A
// press the controller answered itself (pressTaken) reaches no press receiver.

namespace {

// No controller counts as free; the callers check the reference again before they report. They ask
// this before the hit test, so a taken press costs no raycast.
bool pressFree(const engine::Ref<TakeEvent>& t) {
  const TakeEvent* c = t.get();
  return !c || !c->pressTaken();
}

}  // namespace

void GetClick::update() {
  if (GameManager::Main().GetClick() && pressFree(takeEvent) && GetTouch())
    if (TakeEvent* t = takeEvent.get()) t->SetClick(object());
}

void GetClickAll::update() {
  if (GameManager::Main().GetClick() && pressFree(takeEvent) && GetTouchAll())
    if (TakeEvent* t = takeEvent.get()) t->SetClick(object());
}

// pressTaken() is not asked here or in GetClickOver, so a press the controller answered itself can
// still lead to hold and release reports.
void GetClickAlways::update() {
  if (GameManager::Main().GetClickAlways() && GetTouch())
    if (TakeEvent* t = takeEvent.get()) t->SetClick(object());
}

void GetClickOver::update() {
  if (GameManager::Main().GetClickUp() && GetTouch())
    if (TakeEvent* t = takeEvent.get()) t->SetClickOver(object());
}

void GetMove::update() {
  // What is passed on is the receiver's own rectangle, even if the element hit was another one
  // with the same name.
  if (GameManager::Main().GetClick() && pressFree(takeEvent) && GetTouch())
    if (TakeEvent* t = takeEvent.get()) t->Setmove(rect.get());
}

void GetMoveToPos::update() {
  if (GameManager::Main().GetClick() && pressFree(takeEvent) && GetTouch())
    if (TakeEvent* t = takeEvent.get()) t->SetmoveToPos(rect.get());
}

// start() has bound takeEvent by now. Without a controller the target is simply not registered.
void MovePos::receiverStart() {
  if (TakeEvent* t = takeEvent.get()) t->movepos.emplace_back(this);
}

Object* MovePos::GetIsPos(Vec2 v) {
  return GetTouch(v) ? object() : nullptr;
}

// --- the overlay ---------------------------------------------------------------

void Seehandpos::start() {
  world().keepAcrossLoads(object());
  Object* first = object()->child(0);
  Object* second = object()->child(1);
  t.reset(first ? first->getComponent<engine::Text>() : nullptr);
  tt.reset(second ? second->getComponent<engine::Text>() : nullptr);
  if (!t || !tt)
    engine::logWarningOnce(fmt::format("Seehandpos on {}: children 0 and 1 need a Text",
                                       engine::logQuoted(object()->path())));
}

void Seehandpos::update() {
  Engine& e = Engine::get();
  auto& in = e.input();
  // The labels change only while a touch exists, so they keep the last values after the finger
  // lifts. With a mouse alone, just the log line below is produced.
  if (in.touchCount() > 0) {
    Vec2 p = in.touch(0).position;
    if (engine::Text* a = t.get()) a->text = fmt::format("{},{}", p.x, p.y);
    if (engine::Text* b = tt.get())
      b->text = fmt::format("{},{}", e.screenWidth(), e.screenHeight());
  }
  Vec2 m = in.mousePosition();
  engine::logDebug("mouse {},{}", m.x, m.y);
}
