// Scene 34, the pond: a tap on an animal makes it call and wiggle, a tap on
// the water makes a splash under the finger. Manager_34 is the controller,
// Dongwu_34 each animal, Shuihua_34 each splash. Depends on the controller
// base, the game state's AnimPlay, skeletal animation and the audio service.
#pragma once

#include <memory>

#include "engine/armature.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "framework/take_event.h"

// The controller's object covers the screen: the splash template is
// anchored at its bottom-left corner so a splash lands under the finger.
class Manager_34 : public TakeEvent {
  ENGINE_COMPONENT(Manager_34, TakeEvent)
 public:
  std::shared_ptr<engine::Template> shuihua;  // one splash (scene)

  static constexpr const char* kSplashSound = "Audio/Fx/splash";

  static void describe(engine::TypeBuilder<Manager_34>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}

 protected:
  void start() override;

 private:
  int made_ = 0;  // splashes made so far, for their names
};

// An animal; its object also carries a press receiver, and `anim` sits on
// a child, since AnimPlay replaces the armature's object with a fresh copy.
// Its call is "Audio/34/<its object's name>".
class Dongwu_34 : public engine::Component {
  ENGINE_COMPONENT(Dongwu_34, engine::Component)
 public:
  engine::Ref<engine::Armature> anim;  // (scene)
  bool canclick = false;               // ready for a tap: idling, not acting

  static void describe(engine::TypeBuilder<Dongwu_34>& t);

  // A tap: when ready, the call and the wiggle "dj" once; ignored while acting.
  void Click();

 protected:
  void start() override;
  // Back to idling ("hd" looped) once the wiggle has ended.
  void update() override;
};

// On a child of the splash template: its own armature and a second one
// both play "hd" once; when neither plays any more the whole splash (this
// object's parent) is destroyed.
class Shuihua_34 : public engine::Component {
  ENGINE_COMPONENT(Shuihua_34, engine::Component)
 public:
  engine::Ref<engine::Armature> me;     // its own; this object's armature when unset
  engine::Ref<engine::Armature> child;  // the second one (template)

  static void describe(engine::TypeBuilder<Shuihua_34>& t);

 protected:
  void start() override;
  void update() override;
};
