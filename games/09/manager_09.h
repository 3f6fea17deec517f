// Scene 09, the snowball fight: animals rise from behind cover, throw a
// snowball at the viewer and duck; a tap on one throws the child's snowball
// back, and a hit animal ducks without throwing. Manager_09 is the
// controller, DongWu_09 each animal. Depends on the controller base, the
// audio service, tweens, armatures and delayed calls by name.
#pragma once

#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"
#include "framework/take_event.h"

namespace engine {
class Armature;
}
class DongWu_09;

// The animals are direct children of the controller's object, each with a
// GetClick receiver; a tap on one throws "Prefab/09-daxvezhang/playerxveqiu"
// from the middle of the screen (anchored position (0, 0)) at it.
class Manager_09 : public TakeEvent {
  ENGINE_COMPONENT(Manager_09, TakeEvent)
 public:
  static constexpr float kBallTime = 0.5f;  // seconds the child's snowball flies
  static constexpr float kBallScale = 5;    // its scale as it leaves the child

  std::vector<engine::Ref<DongWu_09>> Dongwus;  // the animals; each adds itself at start
  engine::Ref<engine::Object> rect;             // the child's snowball thrown last

  static void describe(engine::TypeBuilder<Manager_09>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}

 protected:
  // "Audio/9/1" on the main source.
  void start() override;
};

// One animal. Its anchored position in the scene is where it stands up
// (`mypos`); `moveto` is where it hides behind the cover. Its first child
// holds its Armature with the clips "reng1" (the throw), "zadao" (hit) and
// "hd" (waiting down). The steps HeadUp, Diu, Diuxveqiu, Beidiu, ForBack
// and WakeUp run as delayed calls by name.
class DongWu_09 : public engine::Component {
  ENGINE_COMPONENT(DongWu_09, engine::Component)
 public:
  static constexpr float kThrowLead = 0.4f;  // from the throw to its snowball
  static constexpr float kSnowballTime = 0.5f;
  static constexpr float kSnowballScale = 5;
  static constexpr float kSnowballRise = 250;  // the splash, above the animal
  static constexpr float kDuckAfter = 1;       // seconds from a splash or a hit to ducking
  static constexpr float kSplashFade = 3;

  engine::Ref<engine::Object> Canvas;  // parent of its snowballs and splashes (scene)
  engine::Ref<engine::Armature> anim;  // the first child's
  engine::Ref<Manager_09> manager;
  engine::Vec3 mypos;                  // standing up
  engine::Vec3 moveto;                 // hidden (scene)
  float opentime = 0.4f;               // seconds to rise or duck (scene)
  float waittime = 0;                  // from standing up to the throw
  engine::Ref<engine::Object> myrect;  // its own rectangle
  bool behit = false;                  // hit by the child since it last rose
  engine::Ref<engine::Object> xveqiu;  // its snowball in flight
  engine::Ref<engine::Object> xvehua;  // its last splash
  bool isadddone = false;              // the next rise is already asked for

  static void describe(engine::TypeBuilder<DongWu_09>& t);

  // Rises again: back up, a new throw on its way, no longer hit.
  void WakeUp();
  // The child's snowball is on its way: it lands in 0.5 s.
  void BeiDiu();

  void HeadUp();
  void ForBack();
  void Diu();
  void Diuxveqiu();
  void Beidiu();

 protected:
  void start() override;

 private:
  void scheduleThrow();
};
