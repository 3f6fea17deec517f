// DrowLine: the painting surface of the drawing games. The brush (a tool the
// child drags, or the finger) clears the texels of a cover picture it passes
// over; once enough is clear the cover goes and the game is won. A finger
// pressed on the picture while the tool rests brings the tool there, so
// rubbing the picture paints too. Depends on the controller base, the touch
// receivers, the pointer queries, the engine's textures, UI, camera.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/camera.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/texture.h"
#include "engine/ui.h"
#include "framework/take_event.h"

// The shape of the stamp at pointer-down: 圆形 a disc of radius brushSize,
// 方形 a (2 chang + 1) by (2 kuan + 1) rectangle. Strokes are always round.
enum class 绘画方式 : int32_t { 圆形 = 0, 方形 = 1 };
ENGINE_ENUM(::绘画方式, "圆形", "方形")

// Never placed in a scene itself: each drawing game derives from it and
// fills in the hooks drag, dragin and win, plus its own per-frame hook,
// which is the component's update(): a game overrides update() and calls
// DrowLine::update() first. That runs the drag-follow and FatherUpdate (the
// painting of the frame), so the game's own step always sees this frame's
// stamps, as the last step of the frame's painting.
//
// Picture coordinates: the cover element (uiTex) is shown unscaled, one
// local unit per texel, origin at its centre; texel column = local x +
// mWidth / 2 and row = local y + mHeight / 2 (row 0 at the bottom).
// Brush positions are screen pixels with the origin at the bottom left.
class DrowLine : public TakeEvent {
  ENGINE_COMPONENT(DrowLine, TakeEvent)
 public:
  // --- scene-set -----------------------------------------------------------
  bool mousedrow = false;  // true: the brush is the pointer; false: the tool `pen`
  bool candrow = true;     // while false, stamps change nothing (a picture swap)
  float poschange = 1;     // zoom of the painting area in the position mapping
  ::绘画方式 绘画方式 = ::绘画方式::圆形;
  engine::Ref<engine::Camera> camera;   // renders a camera-mode canvas's picture
  engine::Ref<engine::Object> pen;      // the tool; its anchored position is the brush
  engine::Ref<engine::RawImage> uiTex;  // shows the cover, then the working copy
  int chang = 0, kuan = 0;              // half width and height of the square brush
  int brushSize = 50;                   // radius of the round brush, texels
  float rate = 100;                     // percent of all texels to clear to win

  // --- state ---------------------------------------------------------------
  bool isEndEraser = false;                // finished: every painting step is skipped
  std::shared_ptr<engine::Texture> tex;    // the picture uiTex showed at set-up
  std::shared_ptr<engine::Texture> MyTex;  // the working copy, painted and shown
  int mWidth = 0, mHeight = 0;
  float maxColorA = 0;   // texels of the picture, transparent ones included
  float colorA = 0;      // texels cleared so far: a running count, never recounted
  bool ismove = false;   // a stroke is under way
  engine::Vec2 pos;      // the last brush position, also the last stamp of a drag
  engine::Vec2 lastPos;  // where the stroke's previous stamp was made
  float distance = 25;   // spacing of the stamps along a drag: brushSize / 2
  float dis = 0;         // the last move's length, then the frame's stamp count
  double fate = 0;       // the last coverage, percent, two decimals

  static void describe(engine::TypeBuilder<DrowLine>& t);

  // The per-frame painting: a press stamps and starts a stroke, a stroke
  // stamps along the way and checks the coverage, a release or a cancelled
  // touch ends it.
  void FatherUpdate() override;
  // A press on the picture itself (not on the tool or another piece) while
  // the tool rests: the tool comes to the finger with its working tip
  // (GetPenPos) under it, inside the play area, and is taken up as a press
  // on it would take it (its SetClick, then its drag), so the stroke paints
  // from the finger on. Returns whether it did.
  bool BringToolToFinger();
  // The stroke ends this frame: the pointer was released or its touch cancelled.
  static bool StrokeEnds();
  // The stamp at pointer-down, in the shape of 绘画方式.
  void PointerDown();
  // Round stamps every `distance` pixels from lastPos towards the brush; a
  // shorter move waits for the next frame, so slow strokes still add up.
  void Drag();
  // One round stamp of radius brushSize at a screen point; then one upload
  // of the rectangle it touched. Outside the picture (strict bounds, so a
  // centre on the edge counts as outside) nothing happens.
  void CheckPoint(engine::Vec2 pScreenPos);
  // One square stamp, (2 chang + 1) by (2 kuan + 1) texels.
  void CheckPointCube(engine::Vec2 pPos);
  // Turns the running count into the percentage; at `rate` the cover goes
  // and win() runs, once until the next SetTexture.
  void getTransparentPercent();
  // The brush in screen pixels for a layout of reference size vv; stored in pos.
  engine::Vec2 GetPos(engine::Vec2 vv);
  // The pointer variant of GetPos.
  engine::Vec2 GetMousePos();

  // The painting is the first step of the idle hint's list; once the
  // picture is finished, the hint moves on to what follows it (1).
  int HintStep() const override { return isEndEraser ? 1 : 0; }

  void SetClick(engine::Object*) override {}
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}

  // The opaque share of the working copy as it was set up, percent: the
  // most the coverage can reach. Counted once in SetTexture.
  double opaqueShare() const { return opaqueShare_; }

 protected:
  // Makes the sound service when the scene was started on its own, then sets
  // up the working copy. Games that override start() call this first.
  void start() override;
  // The tool brought to a finger on the picture, then drag-follow
  // (TakeEvent::Move) and FatherUpdate; in the frame of a release
  // FatherUpdate comes first, so a tool that jumps back when let go paints
  // no streak. Pure so that every game writes its own per-frame
  // step, which begins by calling this.
  void update() override = 0;

  // A fresh working copy of what uiTex shows: coverage 0, not finished.
  void SetTexture();

  // --- game hooks ------------------------------------------------------------
  // Each frame of a stroke, before any stamp.
  virtual void drag() = 0;
  // Once for every texel a stamp clears; keep it cheap (10,000 texels a stamp).
  virtual void dragin() = 0;
  // Once for each run of `count` neighbouring texels of a row that a stamp
  // has just cleared; here dragin() for each of them. A game whose hook does
  // the same whatever the texel overrides this instead and is called a few
  // dozen times a stamp rather than thousands.
  virtual void draginRun(int count) {
    for (int k = 0; k < count; ++k) dragin();
  }
  // Once, when the picture is finished.
  virtual void win() = 0;
  // The tool's working point in layout units from the layout's centre;
  // here the anchored position of `pen`.
  virtual engine::Vec2 GetPenPos();
  // A correction applied to a position before it is mapped; here the shift
  // of a zoomed painting area: pos + anchored position of uiTex * (poschange - 1).
  virtual engine::Vec2 GetChange(engine::Vec2 pos);

  // "DrowLine Drow_01 on "Canvas/Game" in scene "01"", for log lines.
  std::string where() const;

 private:
  // The pointer is over the picture and over no element that a press
  // receiver answers for.
  bool pressIsOnPicture() const;
  // The point of the picture under a screen point, texel units from its centre.
  std::optional<engine::Vec2> pictureLocal(engine::Vec2 screenPoint) const;
  bool hasBrush() const;  // tool mode needs a tool
  // Clears the opaque texels of row `row` from column `col0` to `col1`
  // (both included); counts them and calls draginRun. Returns whether any was.
  bool clearRun(engine::Color32* texels, int row, int col0, int col1);

  double opaqueShare_ = 0;
};
