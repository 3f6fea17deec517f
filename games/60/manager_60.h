// Scene 60, ice-cream stamps: every tap on the play area leaves an ice
// cream, picked at random, under the finger with a random tap sound. Newer
// stamps lie over older ones; past kMaxStamps the oldest fades away, so a
// long mashing keeps memory and frame time flat. Manager_60 is the
// controller. Depends on the controller base, the game state's pointer
// queries, the audio service and the engine's tweens.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/resources.h"
#include "engine/texture.h"
#include "framework/take_event.h"

// A GetClick receiver on a full-screen element under the controller brings
// the taps. `canvas` is a layer whose anchored origin is the canvas's
// bottom-left corner, so the pointer's position in design units is a
// stamp's anchored position under the finger on any screen. The stamp
// template's first child holds the Image.
class Manager_60 : public TakeEvent {
  ENGINE_COMPONENT(Manager_60, TakeEvent)
 public:
  std::vector<std::shared_ptr<engine::Sprite>> sprites;  // the ice creams (scene)
  engine::Ref<engine::Object> canvas;                    // the stamp layer (scene)
  std::shared_ptr<engine::Template> bingqiling;          // a stamp (scene)
  engine::Ref<engine::Object> t;                         // the stamp made last

  // Stamps kept on the counter; the oldest beyond it fades out.
  static constexpr int kMaxStamps = 60;
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr int kHitSounds = 4;  // "Audio/Hit/1" .. "Audio/Hit/4"

  static void describe(engine::TypeBuilder<Manager_60>& t);

  // A tap on the play area: a stamp under the finger and a tap sound.
  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}

  // Stamps on the counter that are not fading.
  int stampCount() const { return static_cast<int>(stamps_.size()); }

 protected:
  void start() override;

 private:
  std::deque<engine::Ref<engine::Object>> stamps_;  // oldest first
  int made_ = 0;
};
