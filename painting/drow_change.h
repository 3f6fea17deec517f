// DrowChange: a drawing game that never restarts its scene. It holds a set
// of pictures; when the child has cleared enough of the one on show, the
// finished picture slides out to the right and another, chosen at random,
// slides in from the left with a fresh cover, and painting goes on. Each
// game derives from it, names the fields for its scene files and gives its
// slide row, its working sound and its thresholds. Depends on the painting
// surface, the audio service, the bursts and the engine's tweens.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/texture.h"
#include "engine/ui.h"
#include "painting/drow_line.h"

namespace engine {
class AudioClip;
}

class DrowChange : public DrowLine {
  ENGINE_COMPONENT(DrowChange, DrowLine)
 public:
  // --- scene-set (each game registers them under its own names) -------------
  // The picture holders; the first child of each is its cover (a RawImage).
  std::vector<engine::Ref<engine::Object>> holders;
  // The fresh cover texture of each holder, in the same order.
  std::vector<std::shared_ptr<engine::Texture>> covers;

  // --- state ---------------------------------------------------------------
  engine::Ref<engine::RawImage> raw;  // the cover of the picture coming in
  engine::Ref<engine::Object> next;   // the holder coming in
  engine::Ref<engine::Object> now;    // the holder on show
  int nowindex = 0;                   // index of the holder on show
  int range = 0;                      // index of the holder coming next

  static constexpr float kWaitSeconds = 4.5f;   // from the win to the slide
  static constexpr float kSlideSeconds = 1.0f;  // the slide itself
  static constexpr float kCanDrowDelay = 0.1f;  // after the slide, painting comes back
  static constexpr float kOffScreen = 1500;     // layout units left or right of the middle

  static void describe(engine::TypeBuilder<DrowChange>& t);

  // Chooses the holder that comes next, never the one on show when there is
  // another, and waits with it off screen to the left. A single holder is
  // its own next: it comes back with a fresh cover.
  void SetNext();
  // The slide to the next picture (see the header's banner).
  void Change();
  // Painting is on again.
  void CanDrow() { candrow = true; }

  // A slide is under way or due: the picture on show is finished.
  bool changing() const { return isEndEraser || !candrow; }

 protected:
  void start() override;
  void update() override;
  void drag() override {}
  void dragin() override;
  void win() override;

  // --- per game --------------------------------------------------------------
  // The y of the row the pictures slide along, layout units.
  virtual float slideRow() const = 0;
  // The sound while the cover comes off.
  virtual const char* workingSound() const = 0;
  // The threshold for the holder at `index`, or none to keep the last one.
  virtual std::optional<float> rateFor(int index) const = 0;
  // The game's own part of the win (its burst) and of the change (its sounds).
  virtual void winOwn() = 0;
  virtual void changeOwn() {}

  // The finished picture has slid away and the fresh one is in place.
  void slideDone();
  std::shared_ptr<engine::AudioClip> working_;

 private:
  engine::Object* holderAt(int i) const;
};
