// Scene 11, the fruit toss: every half second a fruit is thrown up from the
// left or the right corner and falls again; a tap bursts it. Manager_11 is
// the controller. Depends on the controller base, the audio service and 2D
// physics.
#pragma once

#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "framework/take_event.h"

// The tossed pieces come from the `left` and `right` templates: a UI image
// with a GetClick receiver and a dynamic Rigidbody2D, placed by the template
// below its corner of the screen. Each is made a direct child of the
// controller's object, so the receivers find the controller, and named
// "<template name><number>", so the receivers, which match by name, tell two
// pieces in the air apart.
class Manager_11 : public TakeEvent {
  ENGINE_COMPONENT(Manager_11, TakeEvent)
 public:
  static constexpr float kInterval = 0.5f;  // seconds between two tosses
  static constexpr float kLife = 2;         // seconds a piece lives after its toss
  static constexpr float kSideForce = 500;  // the push sideways, towards the middle
  static constexpr int kUpForceLow = 1500;  // the push up, drawn from [low, high)
  static constexpr int kUpForceHigh = 2000;
  static constexpr float kBurstDepth =
      10;                            // how much nearer the camera the burst is than its piece
  static constexpr int kSounds = 2;  // "Audio/11/1" and "Audio/11/2"

  std::vector<std::shared_ptr<engine::Sprite>> sp;  // the pictures of the pieces (scene)
  std::shared_ptr<engine::Template> left;           // a piece thrown from the left (scene)
  std::shared_ptr<engine::Template> right;          // a piece thrown from the right (scene)
  std::shared_ptr<engine::Template> lizi;           // the burst where a piece is tapped (scene)
  engine::Ref<engine::Object> gg;                   // the piece made last
  float waittime = 0;                               // game time of the next toss
  int number = 0;                                   // tosses so far

  static void describe(engine::TypeBuilder<Manager_11>& t);

  // A press on a piece: the burst, one of the two pops, and the piece goes.
  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  // Tosses a piece whenever the game clock reaches `waittime`.
  void FatherUpdate() override;

 protected:
  // The menu's music stops: the pops are the scene's sound.
  void start() override;

 private:
  void toss();
};
