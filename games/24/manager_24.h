// Scene 24, mowing: the child drags the mower over the lawn; every tuft it
// touches turns into cut grass, and when all are cut the scene starts over.
// Manager_24 is the controller, Cao_24 each tuft. Depends on the controller
// base, the audio service, 2D physics triggers and the state animator.
#pragma once

#include <memory>

#include "engine/physics2d.h"
#include "engine/resources.h"
#include "framework/take_event.h"

// The mower carries GetClick and GetMoveToPos receivers, an Animator whose
// boolean "b" runs its mowing state, and a 2D collider on a kinematic body
// that enters the tufts' triggers.
class Manager_24 : public TakeEvent {
  ENGINE_COMPONENT(Manager_24, TakeEvent)
 public:
  std::shared_ptr<engine::Template> cao;  // the cut grass (scene)
  int maxnumber = 0;                      // tufts that started
  int nownumber = 0;                      // tufts cut

  static constexpr const char* kMowerSound = "Audio/24/1";

  static void describe(engine::TypeBuilder<Manager_24>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object* click) override;
  void FatherUpdate() override;

 protected:
  void start() override;
};

// One tuft: a direct child of the controller's object with a 2D trigger
// collider. The first collider that enters it cuts it, once.
class Cao_24 : public engine::Component, public engine::TriggerHandler2D {
  ENGINE_COMPONENT(Cao_24, engine::Component)
 public:
  void onTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void start() override;

 private:
  Manager_24* manager() const;
};
