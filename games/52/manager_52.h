// Scene 52, rising balloons: a balloon rises from below the screen every
// 0.5 s and a tap pops it. Manager_52 is the controller, Qiqiu_52 each
// balloon. Depends on the controller base, templates, the audio service and
// tweens.
#pragma once

#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "framework/take_event.h"

// The balloons are the controller's children. Each kind in `qiqiu` is a
// template outside the scene: an Image, a GetClick, a Qiqiu_52 and a hidden
// first child, the burst. Every new balloon's name ends in the running
// number, so no two live balloons share a name (the touch receivers go by
// names).
class Manager_52 : public TakeEvent {
  ENGINE_COMPONENT(Manager_52, TakeEvent)
 public:
  std::vector<std::shared_ptr<engine::Template>> qiqiu;  // the balloon kinds (scene)
  float waittime = 0;                                    // game time of the next balloon
  int num = 0;                                           // balloons made so far

  static constexpr float kEvery = 0.5f;  // seconds between two new balloons

  static void describe(engine::TypeBuilder<Manager_52>& t);

  // Pops the touched balloon.
  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  // Makes the next balloon when its time has come.
  void FatherUpdate() override;

 protected:
  void start() override;
};

class Qiqiu_52 : public engine::Component {
  ENGINE_COMPONENT(Qiqiu_52, engine::Component)
 public:
  engine::Ref<engine::Object> rect;  // the balloon's layout box
  engine::TweenHandle t;             // its rise
  bool isboom = false;               // popped

  static constexpr float kStartY = -1500;    // where a new balloon starts, below the screen
  static constexpr float kEndY = 1500;       // where the rise ends, above it
  static constexpr int kRise[2] = {10, 24};  // whole seconds a rise lasts, both ends possible
  static constexpr float kPopLife = 0.5f;    // a popped balloon goes after this long
  static constexpr int kSounds = 4;          // "Audio/52/1" to "Audio/52/4"

  static void describe(engine::TypeBuilder<Qiqiu_52>& t);

  // Puts a new balloon below the screen at a random x and lets it rise.
  void SetPos();
  // Lets a balloon rise from where it is.
  void SetGoOn();
  // Pops the balloon once: it stops, bangs, shows its burst and goes.
  void Boom();

 protected:
  void start() override;
  // A balloon wholly above the screen has left it, whatever its rise is
  // doing, and goes.
  void update() override;

 private:
  void rise();
};
