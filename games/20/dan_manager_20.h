// Scene 20, eggs: a tap cracks an egg, the next hatches it, and out comes a
// baby animal, a different one from every egg of a game; a hatched animal
// wiggles with its call when tapped. The fourth hatch brings the win.
// DanManager_20 is the controller, Dan_20 each egg, Dongwu_20 each animal.
// Depends on the controller base, the audio service, scene copies and
// armatures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/resources.h"
#include "engine/texture.h"
#include "framework/take_event.h"

namespace engine {
class Armature;
class Image;
}  // namespace engine

class Dongwu_20;

// The eggs are direct children of the controller's object, each with a
// GetClick receiver under its own name (receivers answer by name).
class DanManager_20 : public TakeEvent {
  ENGINE_COMPONENT(DanManager_20, TakeEvent)
 public:
  // The baby animals still to come (scene: all of them). A template is taken
  // out when it hatches, so the eggs of one game show different animals.
  std::vector<std::shared_ptr<engine::Template>> dongwus;
  int number = 0;                            // eggs hatched
  int range = -1;                            // the index drawn last
  std::shared_ptr<engine::Template> dongwu;  // the template drawn last

  static constexpr int kToWin = 4;  // the fourth hatch wins

  static void describe(engine::TypeBuilder<DanManager_20>& t);

  // Draws a random template and takes it out of `dongwus`. Once every
  // animal has come out (a scene with more eggs than animals), the list
  // starts again from the whole set, so a late egg still hatches. Null only
  // when the scene lists no animal at all.
  std::shared_ptr<engine::Template> GetDongWu();

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}
  // The hint points at the first egg still to hatch: its targets are the
  // eggs in child order.
  int HintStep() const override;

 protected:
  void start() override;

 private:
  std::vector<std::shared_ptr<engine::Template>> all_;  // the scene's whole set
};

// One egg. Its child 0 is the broken shell, hidden until the hatch, and
// drawn in front of the animal.
class Dan_20 : public engine::Component {
  ENGINE_COMPONENT(Dan_20, engine::Component)
 public:
  engine::Ref<Dongwu_20> dongwu;           // the animal hatched from it
  std::shared_ptr<engine::Sprite> liekai;  // the cracked egg (scene)
  bool ishit = false;                      // cracked
  bool iswin = false;                      // hatched
  engine::Ref<engine::Image> me;           // its picture

  static constexpr const char* kCrackSound = "Audio/20/1";
  static constexpr int kCalls = 4;  // "Audio/20/<letter>1" to "<letter>4" per animal
  // The cracked egg wobbles, then stands straight again.
  static constexpr float kWobbleSeconds = 0.35f;
  static constexpr float kWobbleDegrees = 12;

  static void describe(engine::TypeBuilder<Dan_20>& t);

  // The first tap cracks the egg, the second hatches it (true, once); later
  // taps make its animal wiggle. Returns true only for the hatch.
  bool Hit();

 protected:
  // The menu's music stops; `me` is its picture.
  void start() override;
};

// On each animal template, with its Armature (clips "chu", "hd", "dj") on
// the same object. The first letter of the template's name picks its calls.
class Dongwu_20 : public engine::Component {
  ENGINE_COMPONENT(Dongwu_20, engine::Component)
 public:
  engine::Vec3 Pos;                    // its place inside the egg (template)
  engine::Ref<engine::Armature> anim;  // its armature

  static void describe(engine::TypeBuilder<Dongwu_20>& t);

  // Comes out: plays "chu" once at `Pos` as the egg's first child, behind
  // the shell.
  void SetPos();
  // Wiggles: "dj" once.
  void Click();

 protected:
  void awake() override;
  // Idles with "hd", looped, whenever nothing else plays.
  void update() override;

 private:
  bool noIdle_ = false;  // "hd" is missing (logged once by the armature): no retry
};
