// TakeEvent: the base of every mini-game controller. It takes the calls of
// the touch receivers, drags a piece after the finger, finds the drop
// target under a dropped piece and runs the win ending (a big burst, then a
// reload of the scene). A dragged piece stays in the play area, answers its
// pick-up with a squash and a soft sound, and a cancelled touch ends its
// drag as a drop on nothing. Depends on the engine core, the game state, the
// audio service and the press squash.
#pragma once

#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"
#include "framework/press_bounce.h"

class MovePos;

// The soft sound of a piece picked up, and the gentle one of a drop that
// misses as the piece goes home.
inline constexpr const char* kPickupSound = "Audio/Fx/pickup";
inline constexpr const char* kMissSound = "Audio/Fx/miss";

// The pointer's touch was cancelled this frame (the system took it: a call,
// a gesture). On a desktop device the mouse is the pointer and is never
// cancelled. A cancel is no release: GetClickUp does not see it.
bool pointerCancelled();

// The in-game bar's buttons in screen pixels (their bounding box), or none
// when the running scene has no bar that shields the game.
std::optional<engine::Rect> barScreenRect();

// Moves a UI object so that `grab` (screen pixels; by default its whole
// rectangle) lies wholly on the screen and clear of the in-game bar, by the
// least shift; an area larger than the screen is centred on it. Returns
// whether it moved.
bool keepInPlayArea(engine::Object& piece, std::optional<engine::Rect> grab = std::nullopt);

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
  // and stays where it is released. The piece squashes and springs back and
  // the soft pick-up sound plays.
  void Setmove(engine::Object* moveobject);
  // The same, and the release calls MoveEnd with the piece.
  void SetmoveToPos(engine::Object* moveobject);

  // Ends the drag in progress as a release does: MoveEnd with the piece
  // when the drag asked for it. A cancelled drag ends the same way, as a
  // release over no drop target: GetMovePos finds nothing while its MoveEnd
  // runs, so the piece goes home as from a missed drop. Nothing without a drag.
  void EndDrag(bool cancelled = false);

  // The step of its game the idle hint shows now, as the index of the first
  // of the hint's targets that belongs to it: the hint offers the targets
  // from there on. Here 0, all of them; a game played in steps counts up.
  virtual int HintStep() const { return 0; }

  // The press of this frame was answered by the controller itself (a
  // drawing game brought its tool to the finger): the press receivers of
  // the frame leave it alone, whether they run before or after it.
  bool pressTaken() const;

 protected:
  void update() override;

  // Moves the dragged piece after the pointer, inside the play area (the
  // whole piece on screen and clear of the bar); ends the drag at a release
  // or a cancel. Games bend the drag through DragPosition, not here.
  virtual void Move();
  // Where the dragged piece goes for the finger's way `way` since the
  // press (reference units), as an anchored position: here the offset it
  // had at the press (oldpos + way). A game that bends the drag (sideways
  // only, its own layout units) overrides it; the play area is kept after.
  virtual engine::Vec2 DragPosition(engine::Vec3 way);
  // The part of a dragged piece that a finger takes it by, screen pixels:
  // the play area keeps this part wholly on screen and clear of the bar.
  // Here the piece's whole rectangle; a long tool whose tip works far from
  // the hand may keep only its hand end in, so the tip reaches the edges.
  virtual engine::Rect GrabArea(engine::Object& piece);
  // The gentle sound of a drop that missed, for a game's MoveEnd when it
  // sends the piece home.
  void MissedDrop();
  // True while the MoveEnd of a cancelled drag runs.
  bool dragCancelled() const { return cancelling_; }
  // Marks this frame's press as answered (see pressTaken).
  void takePress();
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

  PressPulse pickup_;  // the squash of the piece picked up last

 private:
  bool cancelling_ = false;
  long long pressTakenFrame_ = -1;
};
