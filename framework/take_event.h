// TakeEvent: the base of every mini-game controller. It takes the calls of
// the touch receivers, drags a piece after the finger, finds the drop
// target under a dropped piece and runs the win ending (a big burst, then a
// reload of the scene). Depends on the engine core and the game state.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"

class MovePos;

// A scene holds exactly one controller; its pieces and receivers find it
// when they start. Subclasses define the four hooks; a subclass with its own
// update() replaces the drag-follow and must call Move()/FatherUpdate() itself.
class TakeEvent : public engine::Component {
  ENGINE_COMPONENT(TakeEvent, engine::Component)
 public:
  std::vector<engine::Ref<MovePos>> movepos;  // drop targets; each adds itself at start
  bool move = false;                          // a drag is in progress
  bool movetopos = false;                     // ...and reports its end through MoveEnd
  engine::Vec3 oldpos;                     // the dragged rectangle's anchored position at the press
  engine::Vec3 handoldpos;                 // the pointer at the press, reference units
  engine::Vec3 way;                        // pointer displacement since the press
  engine::Ref<engine::Object> moverect;    // the dragged rectangle
  engine::Ref<engine::Object> g;           // the drop target of the last GetMovePos
  bool iswin = false;                      // won; the ending is scheduled (never cleared)
  engine::Vec2 screensetsize{1080, 1920};  // reference size for GetMovePos (scene-set)

  static void describe(engine::TypeBuilder<TakeEvent>& t);

  // A press (GetClick, GetClickAll) or hold (GetClickAlways) on a receiver.
  virtual void SetClick(engine::Object* click) = 0;
  // A release over a GetClickOver receiver.
  virtual void SetClickOver(engine::Object* click) = 0;
  // The release that ends a drag begun by SetmoveToPos, after the piece's
  // final position is set.
  virtual void MoveEnd(engine::Object* click) = 0;
  // The game's own per-frame step, after the drag-follow.
  virtual void FatherUpdate() = 0;

  // Starts dragging a UI rectangle; the piece keeps its offset to the finger
  // and stays where it is released.
  void Setmove(engine::Object* moveobject);
  // The same, and the release calls MoveEnd with the piece.
  void SetmoveToPos(engine::Object* moveobject);

 protected:
  void update() override;

  // Moves the dragged piece after the pointer; ends the drag at a release.
  virtual void Move();
  // The win ending, run by name LateReplay's delay after it was asked for:
  // the big burst, then "Reset" by name 4 s later. An override by a game
  // runs in its place.
  virtual void RePlay();
  // The drop target under anchored position `v` (reference units from the
  // screen centre), or null. Also stored in `g` (left alone with no targets).
  // The piece in hand is hit-tested like any element: keep drop targets
  // above the pieces in their canvas, or the piece hides the target under it.
  engine::Object* GetMovePos(engine::Vec2 v);
  // Called by games at the moment they are won; nothing here.
  void Win() {}
  // Schedules the win ending once, `tt` seconds from now; later calls are
  // ignored, so several win paths may all call it.
  void LateReplay(float tt);
  // Reloads the running scene, which builds a fresh controller. Virtual so
  // that the delayed call by name runs a game's own Reset.
  virtual void Reset();
};
