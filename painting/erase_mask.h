// EraseMask: a scratch-off cover for any scene. The finger rubs the cover
// picture away texel by texel; consecutive pointer positions are joined by a
// quadratic curve, so a fast stroke leaves no gap. Once scratching has begun
// the coverage is measured five times a second, and when enough is clear the
// cover hides itself and says so. Unlike the painting surface it is no game
// controller: it takes the pointer events of the UI element it sits on.
// Depends on the engine's UI, textures, camera, scheduler and log.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/texture.h"
#include "engine/ui.h"

// Sits on the cover's UI element, which must be a hit-test target for the
// pointer to reach it. Picture coordinates are those of the painting
// surface: the cover is shown unscaled, one local unit per texel, origin at
// its centre, row 0 at the bottom. Pointer positions are screen pixels.
class EraseMask : public engine::Component, public engine::PointerHandler {
  ENGINE_COMPONENT(EraseMask, engine::Component)
 public:
  // --- scene-set -------------------------------------------------------------
  engine::Ref<engine::Camera> camera;   // sees a camera-mode canvas's cover
  engine::Ref<engine::RawImage> uiTex;  // the cover; the RawImage of this object when unset
  int brushSize = 50;                   // radius of the round stamp, texels
  int rate = 100;                       // percent of all texels to clear to finish
  float radius = 12;                    // pixels of stroke per curve segment
  float distance = 1;                   // a move of this many pixels or less is not drawn

  // --- state -------------------------------------------------------------------
  bool isStartEraser = false;  // the first stamp inside the picture has been made
  bool isEndEraser = false;    // the picture is finished
  // Run once when scratching begins and once when the picture is finished.
  std::function<void()> eraserStartEvent, eraserEndEvent;
  std::shared_ptr<engine::Texture> tex;    // the picture shown at set-up
  std::shared_ptr<engine::Texture> MyTex;  // the working copy, scratched and shown
  int mWidth = 0, mHeight = 0;
  float maxColorA = 0;     // texels of the picture, transparent ones included
  float colorA = 0;        // texels cleared so far
  bool startDraw = false;  // a stroke is under way
  bool twoPoints = false;  // the stroke has a previous point
  engine::Vec2 lastPos;    // the stroke's previous pointer position
  engine::Vec2 penultPos;  // the control point of the next curve
  double fate = 0;         // the last coverage, percent, two decimals

  // How often the coverage is measured once scratching has begun.
  static constexpr float kCoverageSeconds = 0.2f;

  static void describe(engine::TypeBuilder<EraseMask>& t);

  // The points of the quadratic curve from `mid` to `end` with control point
  // `start`: mid, segments - 1 points between, end (segments + 1 points).
  static std::vector<engine::Vec2> Beizier(engine::Vec2 start, engine::Vec2 mid, engine::Vec2 end,
                                           int segments);

  // One round stamp at a screen point. Outside the picture (strict bounds)
  // nothing is cleared; the first stamp inside it starts the scratching
  // (the coverage timer and eraserStartEvent), even if it clears nothing.
  virtual void CheckPoint(engine::Vec2 pScreenPos);
  // The coverage; at `rate` the cover hides itself, the timer stops and
  // eraserEndEvent runs, once until the next SetTexture.
  void getTransparentPercent();

  // A fresh cover: a working copy of `picture` (the picture of the last
  // set-up when null), nothing cleared, not begun, the cover shown again.
  void SetTexture(std::shared_ptr<engine::Texture> picture = nullptr);

  // The pointer on the cover: a press stamps and begins a stroke, a drag
  // draws the curve from the previous point, a release (or a cancelled
  // touch) ends the stroke.
  void onPointerDown(const engine::PointerEvent& e) override;
  void onDrag(const engine::PointerEvent& e) override;
  void onPointerUp(const engine::PointerEvent& e) override;

  // The opaque share of the working copy as it was set up, percent: the
  // most the coverage can reach.
  double opaqueShare() const { return opaqueShare_; }

 protected:
  void start() override;

 private:
  // Sets the cover up on first need: at start, or at a press that comes first.
  void ensureSetUp();
  // Scene values that cannot work are reported and replaced, once.
  void checkValues();
  // The timer's step: the coverage, then the next step while unfinished.
  void Tick();
  // The point of the picture under a screen point, texel units from its centre.
  std::optional<engine::Vec2> pictureLocal(engine::Vec2 screenPoint) const;
  std::string where() const;

  double opaqueShare_ = 0;
  bool setUp_ = false;
  bool checked_ = false;
};
