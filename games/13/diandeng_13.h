// Scene 13, the night sky: every tap anywhere lights a twinkling star where
// the finger touched, with one of five sounds; each star goes out 6 s later.
// Depends on the engine core and ray casts, the game state and the audio service.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/raycast.h"

// The controller of scene 13. It polls GameManager::GetClick every frame and
// casts the pointer's ray from the camera into the scene; the scene puts a
// BoxCollider behind the whole play area, so every tap meets it. The star
// ("Prefab/lizi/xingxing") is made under the controller's object 10 units
// nearer the camera than the hit point, so it shows in front of what was hit.
class Diandeng_13 : public engine::Component {
  ENGINE_COMPONENT(Diandeng_13, engine::Component)
 public:
  static constexpr float kStarLife = 6;   // seconds from its tap until a star goes out
  static constexpr float kStarScale = 2;  // uniform scale of a new star
  static constexpr int kSounds = 5;       // "Audio/13/0" to "Audio/13/4"

  engine::Ref<engine::Object> g;  // the star made last
  engine::Ray ray;                // the pointer's ray at the last tap
  // Where that ray met a collider; the zero point when it met none, so such
  // a star shows at (0, 0, -10).
  engine::RaycastHit hit;

  static void describe(engine::TypeBuilder<Diandeng_13>& t);

 protected:
  // The music of the menu stops: the stars bring their own sounds.
  void start() override;
  void update() override;

 private:
  void lightStar();
  int stars_ = 0;  // stars made so far, for their names
};

// On a star picture (a SpriteRenderer, or a UI Graphic): it swells to a scale
// of 125 and back every 1.5 s and fades out and in every second, for ever.
// The star template keeps the picture at scale 100 under a holder scaled by
// 1/100, so 125 is a quarter bigger than it starts.
class XingXing_13 : public engine::Component {
  ENGINE_COMPONENT(XingXing_13, engine::Component)
 public:
  static constexpr float kSwellScale = 125;
  static constexpr float kSwellTime = 1.5f;
  static constexpr float kFadeTime = 1;

 protected:
  void start() override;
};
