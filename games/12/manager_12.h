// Scene 12, the frog and the insects: insects cross the pond one after the
// other, and a tap anywhere opens the frog's mouth for a moment with its
// tongue turned towards the finger; an insect the tongue touches is eaten.
// Manager_12 is the controller, Chongzi_12 each insect. Depends on the
// controller base, the audio service, tweens, 3D ray casts and 2D triggers.
#pragma once

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/physics2d.h"
#include "engine/raycast.h"
#include "framework/take_event.h"

class Chongzi_12;

// The play area carries a GetClick receiver (an image over the whole
// screen); behind it a BoxCollider stops the pointer's ray, so a tap turns
// the tongue towards the point it meets. `zui`, the open mouth, is shown
// while the game clock is at most `zuitime`; its first child is the tongue,
// whose BoxCollider2D enters the insects' triggers while the mouth is open.
class Manager_12 : public TakeEvent {
  ENGINE_COMPONENT(Manager_12, TakeEvent)
 public:
  static constexpr float kMouthOpen = 0.1f;  // seconds the mouth shows after a tap
  static constexpr float kNextLow = 1;       // seconds to the next insect, drawn from [low, high]
  static constexpr float kNextHigh = 3;
  static constexpr const char* kEatenSound = "Audio/12/3";

  float waittime = 0;                  // game time of the next insect
  engine::Ref<Chongzi_12> chongzi;     // the insect made last
  int range = 0;                       // the last random integer drawn
  engine::Ref<engine::Object> zui;     // the open mouth (scene)
  engine::Ref<engine::Object> shetou;  // the tongue: the first child of zui
  float zuitime = -1;                  // the mouth shows until this game time
  engine::RaycastHit hit;              // where the last tap's ray met a collider
  engine::Ray ray;                     // the last tap's ray

  static void describe(engine::TypeBuilder<Manager_12>& t);

  // A press on the play area: the pointer's ray; if it meets a collider the
  // mouth opens and the tongue points at the point met.
  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  // Sends the next insect when its time has come; shows the mouth while open.
  void FatherUpdate() override;

  // Makes an insect of one of the two kinds, at a random height and speed,
  // crossing from a random side.
  void Zhaochongzi();
  // An insect was eaten.
  void win();

 protected:
  void start() override;
};

// One insect: made under the controller's object with a kinematic
// Rigidbody2D and a BoxCollider2D trigger; it buzzes its own sound ("Audio/12/"
// and its name) until it goes, eaten or flown off the other side.
class Chongzi_12 : public engine::Component, public engine::TriggerHandler2D {
  ENGINE_COMPONENT(Chongzi_12, engine::Component)
 public:
  static constexpr float kLeftStart = -540, kLeftEnd = 640;    // local x from the left
  static constexpr float kRightStart = 540, kRightEnd = -740;  // local x from the right

  engine::Ref<Manager_12> manager;
  int height = 0;  // local y of its path
  int speed = 0;   // seconds the crossing takes

  static void describe(engine::TypeBuilder<Chongzi_12>& t);

  void Setheight(int h) { height = h; }
  void SetSpeed(int s) { speed = s; }
  // Start the crossing, from the left to the right or (mirrored) back.
  void Setleft();
  void SetRight();
  // Eaten: the controller hears of it, the gulp plays and the insect goes.
  void SetDead();

  void onTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void start() override;
  void onDestroy() override;

 private:
  void cross(float from, float to);
};
