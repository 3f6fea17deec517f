// Scene 41, fireworks: every new touch casts the pointer's ray into the
// scene and sets off a firework where it meets the sky, 10 units nearer the
// viewer, with one of three bangs. A firework lives kLife seconds; past
// kMaxFireworks the oldest shrinks away early, so mashing keeps memory and
// frame time flat. Manager_41 is the controller. Depends on the game
// state's pointer queries, ray casts, the audio service and the engine's
// tweens.
#pragma once

#include <deque>
#include <memory>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/raycast.h"
#include "engine/resources.h"

// A plain scene component that reads the game state's new touch itself.
// The scene keeps a BoxCollider behind the whole view, so every touch ray
// meets something; a ray that meets nothing sets off no firework (the bang
// still answers the touch).
class Manager_41 : public engine::Component {
  ENGINE_COMPONENT(Manager_41, engine::Component)
 public:
  std::shared_ptr<engine::Template> yanhua;  // the firework (scene)
  engine::RaycastHit hit;                    // the last hit of the touch ray

  static constexpr float kLife = 2;   // seconds a firework lasts
  static constexpr float kLift = 10;  // units nearer the viewer than the hit
  static constexpr int kBangs = 3;    // "Audio/41/1" .. "Audio/41/3"
  static constexpr int kMaxFireworks = 16;
  static constexpr float kShrinkSeconds = 0.25f;  // the oldest goes this fast

  static void describe(engine::TypeBuilder<Manager_41>& t);

  // Fireworks alive and not shrinking away.
  int fireworkCount() const { return static_cast<int>(fireworks_.size()); }

 protected:
  void start() override;
  void update() override;

 private:
  void fire();
  std::deque<engine::Ref<engine::Object>> fireworks_;  // oldest first
  int made_ = 0;
};
