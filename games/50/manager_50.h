// Scene 50, serving balls: every new touch, at most one a second, sends a
// ball with a random picture to the next of four places; it lands with the
// "wanzi" state of its animator. The fourth ball starts the restart (a big
// burst, then the scene reloads). Manager_50 is the controller, a plain
// scene component with its own restart. Depends on the game state's pointer
// queries, routines and bursts, the audio service and the engine's tweens
// and animators.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/resources.h"
#include "engine/texture.h"

// Reads the game state's new touch itself. The balls are made under the
// controller's object from `wanzi`, where its template puts them, and fly
// to the places of `poss` in order; a ball's first child holds its Image
// and an Animator with the landing state "wanzi".
class Manager_50 : public engine::Component {
  ENGINE_COMPONENT(Manager_50, engine::Component)
 public:
  std::vector<engine::Ref<engine::Object>> poss;         // the four places, in order (scene)
  std::vector<std::shared_ptr<engine::Sprite>> sprites;  // ball pictures (scene)
  std::shared_ptr<engine::Template> wanzi;               // a ball (scene)
  int num = 0;                                           // balls served
  bool iswin = false;                                    // the restart is under way
  bool canclick = true;                                  // false for a second after a touch
  engine::Ref<engine::Object> thrower;                   // bobs at each throw (scene, optional)

  static constexpr int kPlaces = 4;
  static constexpr float kGateSeconds = 1;
  static constexpr float kFlightSeconds = 0.5f;
  static constexpr float kLandSeconds = 0.4f;  // the landing state starts this soon
  static constexpr const char* kServeSound = "Audio/50/1";
  static constexpr const char* kLandState = "wanzi";

  static void describe(engine::TypeBuilder<Manager_50>& t);

  // The ending, once: the big burst `tt` seconds from now, the reload 4 s
  // after it. Later calls do nothing.
  void LateReplay(float tt);
  void RePlay();  // the big burst at the controller, then Reset by name 4 s later
  void Reset();   // reloads the running scene

 protected:
  void start() override;
  void update() override;

 private:
  void serve();
};
