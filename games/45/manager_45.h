// Scene 45, dress-up: outfit buttons dress a rabbit and start that outfit's
// music, which loops until another outfit is chosen; the sporty outfits let
// the rabbit's ball bounce when it is tapped. Manager_45 is the controller,
// yifu_45 each outfit button, diaoqiu_45 the ball; both answer a tap through
// Iclick_45. Depends on the engine's armatures, the controller base, the
// game state's routines, the audio service and the sound board's wobble.
#pragma once

#include <vector>

#include "engine/armature.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "framework/take_event.h"

class Manager_45;

// What the controller calls on a tapped object of the scene.
class Iclick_45 {
 public:
  virtual ~Iclick_45() = default;
  virtual void click(Manager_45* m) = 0;
};

// The controller: a tap on an object runs click(this) of the Iclick_45
// component on it.
class Manager_45 : public TakeEvent {
  ENGINE_COMPONENT(Manager_45, TakeEvent)
 public:
  std::vector<engine::Ref<engine::Object>> tuzi;  // the rabbit's outfits (scene)
  bool isdiuqiu = false;                          // the outfit worn lets the ball play

  static void describe(engine::TypeBuilder<Manager_45>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}

  // Hides every outfit.
  void CloseAll();

 protected:
  // Stops the main source.
  void start() override;
};

// An outfit button. Its object name is its music below "Audio/45/". A tap
// (unless within half a second of the last) puts `yifu` on alone, tells the
// controller whether the ball may play, loops the music on the main source
// and wobbles the button.
class yifu_45 : public engine::Component, public Iclick_45 {
  ENGINE_COMPONENT(yifu_45, engine::Component)
 public:
  bool isdiuqiu = false;             // this outfit lets the ball play (scene)
  engine::Ref<engine::Object> yifu;  // the outfit it puts on, one of the controller's tuzi
  bool canclick = true;              // false for half a second after a tap

  static void describe(engine::TypeBuilder<yifu_45>& t);
  void click(Manager_45* m) override;

 protected:
  // A button hidden while it rests would never hear the end of it (its
  // routine ends with it): it is free again when it is shown.
  void onDisable() override;

 private:
  engine::TweenHandle wobble_;
};

// The ball: idles in "hd1"; while the outfit worn allows it, a tap plays
// "hd2" once and "hd1" again 4 s after the last tap.
class diaoqiu_45 : public engine::Component, public Iclick_45 {
  ENGINE_COMPONENT(diaoqiu_45, engine::Component)
 public:
  engine::Ref<engine::Armature> anim;  // the ball, with its clips "hd1" and "hd2" (scene)

  static constexpr float kPlayTime = 4;  // seconds from a play to the idle again

  static void describe(engine::TypeBuilder<diaoqiu_45>& t);
  void click(Manager_45* m) override;

 private:
  int plays_ = 0;  // taps that played; only the last one's routine brings back the idle
};
