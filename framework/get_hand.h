// Touch receivers: components on UI elements that hit-test the pointer by
// object name and pass a press, hold, release or drag start to the scene's
// controller (TakeEvent); and the pointer overlay Seehandpos. Depends on the
// engine's UI and text, the game state and the controller base.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Graphic;
class GraphicRaycaster;
class Text;
}  // namespace engine

class TakeEvent;

// Names decide, not identities: a receiver answers when the element hit
// has its object's name, so two receivers of one name both answer, and an
// element named "miss" lets the pointer through to what lies below it.
//
// A receiver needs a GraphicRaycaster on the root of its hierarchy and a
// TakeEvent in the scene when it starts; without them it logs once and
// stays silent. The hit test runs only in frames whose pointer query holds.
class GetHand : public engine::Component {
  ENGINE_COMPONENT(GetHand, engine::Component)
 public:
  std::vector<engine::Graphic*> results;     // the last hit test, topmost first
  engine::Ref<engine::GraphicRaycaster> gr;  // on the root of this hierarchy
  engine::Ref<engine::Object> rect;          // this receiver's own UI rectangle
  engine::Ref<TakeEvent> takeEvent;          // the scene's controller at start

  // The element named "miss" is transparent to every hit test.
  static constexpr const char* kTransparentName = "miss";

  // The test on a list of hits, topmost first: the first element not named
  // "miss" decides, and it must carry `name`.
  static bool topmostIs(const std::vector<engine::Graphic*>& hits, const std::string& name);

  // The hit test at screen point `v` (pixels), for drop targets.
  bool GetTouch(engine::Vec2 v);

 protected:
  // Binds the receiver (rectangle, controller, raycaster), then receiverStart().
  void start() final;
  // The subclass's own start step, once the receiver is bound. (The engine's
  // start() is the binding step itself, hence the longer name.)
  virtual void receiverStart() = 0;

  // The hit test at the pointer: this element is the topmost non-"miss" one.
  bool GetTouch();
  // True when any element under the pointer, at any depth, has this name.
  bool GetTouchAll();

 private:
  bool raycastAt(engine::Vec2 screenPoint);
};

// A press on the element: SetClick(its object).
class GetClick : public GetHand {
  ENGINE_COMPONENT(GetClick, GetHand)
 protected:
  void receiverStart() override {}
  void update() override;
};

// A press anywhere over the element, even under other elements: SetClick.
class GetClickAll : public GetHand {
  ENGINE_COMPONENT(GetClickAll, GetHand)
 protected:
  void receiverStart() override {}
  void update() override;
};

// Every frame the mouse is held (or the first finger moves) over the
// element: SetClick. A resting finger does not fire.
class GetClickAlways : public GetHand {
  ENGINE_COMPONENT(GetClickAlways, GetHand)
 protected:
  void receiverStart() override {}
  void update() override;
};

// A release over the element: SetClickOver. A cancelled touch is no release.
class GetClickOver : public GetHand {
  ENGINE_COMPONENT(GetClickOver, GetHand)
 protected:
  void receiverStart() override {}
  void update() override;
};

// A press starts dragging the element (no end report): Setmove.
class GetMove : public GetHand {
  ENGINE_COMPONENT(GetMove, GetHand)
 protected:
  void receiverStart() override {}
  void update() override;
};

// A press starts dragging the element with an end report: SetmoveToPos.
class GetMoveToPos : public GetHand {
  ENGINE_COMPONENT(GetMoveToPos, GetHand)
 protected:
  void receiverStart() override {}
  void update() override;
};

// A drop target: adds itself to the controller's movepos at start; the
// controller asks it through GetTouch(v) (TakeEvent::GetMovePos).
class MovePos : public GetHand {
  ENGINE_COMPONENT(MovePos, GetHand)
 public:
  // This target's object when the hit test at `v` finds it, otherwise null.
  engine::Object* GetIsPos(engine::Vec2 v);

 protected:
  void receiverStart() override;
};

// A diagnostic overlay: child 0 shows the first touch in pixels, child 1 the
// screen size; the mouse position goes to the log every frame. It survives
// scene loads. Both children need a Text.
class Seehandpos : public engine::Component {
  ENGINE_COMPONENT(Seehandpos, engine::Component)
 public:
  engine::Ref<engine::Text> t;
  engine::Ref<engine::Text> tt;

 protected:
  void start() override;
  void update() override;
};
