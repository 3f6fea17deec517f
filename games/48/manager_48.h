// Scene 48, popcorn: each kernel tapped pops into a piece of popcorn that
// the physics flings up, spinning; a face smiles for a moment at each pop;
// when every kernel has popped the game starts over. Manager_48 is the
// controller, BaoMiHua_48 each piece. Depends on the controller base,
// templates, 2D physics, the audio service and the game state's bursts.
#pragma once

#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/physics2d.h"
#include "engine/resources.h"
#include "engine/texture.h"
#include "framework/take_event.h"

// The kernels are the controller's children, each with an Image and a
// GetClick under a name of its own (receivers go by names). A piece is made
// from `baomihua` under the controller, at its kernel's anchored position.
// The scene is laid out for a 1300 by 2311 screen.
class Manager_48 : public TakeEvent {
  ENGINE_COMPONENT(Manager_48, TakeEvent)
 public:
  std::shared_ptr<engine::Template> baomihua;           // a piece of popcorn (scene)
  std::vector<std::shared_ptr<engine::Sprite>> sprite;  // popcorn pictures
  std::vector<engine::Ref<engine::Object>> face;        // 0 waiting, 1 pleased, 2 finished
  float facetime = 0;                                   // face 1 shows until then
  int max = 31;                                         // kernels to pop for the win
  int now = 0;                                          // kernels popped
  engine::Ref<engine::Object> m;                        // the piece made last

  static constexpr engine::Vec2 kReferenceScreen{1300, 2311};
  static constexpr float kPleased = 0.5f;  // face 1 after a pop
  static constexpr float kRestartAfter = 1.5f;
  static constexpr float kBurstScale = 2;  // the ending's burst, twice the usual
  static constexpr const char* kPopSound = "Audio/48/1";

  static void describe(engine::TypeBuilder<Manager_48>& t);

  // Pops the tapped kernel.
  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  // Face 1 for a moment after a pop, else face 0, until the win.
  void FatherUpdate() override;
  // Shows face i alone; nothing when it already shows.
  void Changeface(int i);

 protected:
  void start() override;
  // The base's ending with a burst twice the size.
  void RePlay() override;

 private:
  int shown_ = -1;
};

// A piece of popcorn: flung once when it starts, spinning one way or the
// other, and gone kLife seconds later.
class BaoMiHua_48 : public engine::Component {
  ENGINE_COMPONENT(BaoMiHua_48, engine::Component)
 public:
  int range = 0;                  // which spin of `s`
  std::vector<int> s{-250, 250};  // degrees a second

  static constexpr float kLife = 4;
  static constexpr int kSideways[2] = {250, 500};   // whole numbers from 250 to 499
  static constexpr int kUpwards[2] = {1000, 1500};  // ... and from 1000 to 1499
  // The fling is a kick to the body's speed: units a second per unit of
  // force, for a piece of 1 kg. It sends a piece up between a third and
  // two thirds of the screen and lets it tumble off a side.
  static constexpr float kKickPerForce = 1.2f;

  static void describe(engine::TypeBuilder<BaoMiHua_48>& t);

  // The fling this piece was given, as a force (set at its start).
  engine::Vec2 force() const { return force_; }
  // Its turn in degrees a second: the entry of `s` that `range` picks.
  float spin() const;

 protected:
  void start() override;
  void update() override;

 private:
  engine::Vec2 force_{};
  engine::Ref<engine::Rigidbody2D> body_;
};
