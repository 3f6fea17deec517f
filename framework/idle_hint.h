// IdleHint: when a child has not touched the screen for a while, the thing to
// play with wiggles and a pointing hand shows the gesture once (a tap on it,
// or a drag from it to its goal); the first touch sends it away. Depends on
// the engine's UI and input, and reads the mini-game controller's state.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/registry.h"

namespace engine {
class Image;
}
class TakeEvent;

// One entry of IdleHint::rubs, a plain true or false in scene data (a
// std::vector<bool> cannot hand out its entries by address as the scene
// reader needs).
struct HintRub {
  bool on = false;
};
template <>
struct engine::FieldTraits<HintRub> {
  static constexpr bool isRef = false;
  static std::string name() { return "bool"; }
};
bool readValue(const engine::Json& j, HintRub& v, engine::LoadContext& ctx);
engine::Json writeValue(const HintRub& v, const engine::SaveContext& ctx);

// On a root canvas of its own with no raycaster, placed after the game's
// canvas and below the in-game bar (an overlay), so the hand draws over the
// game and never takes a touch. The hand is the Image `hand` (else the
// Image of the child "hand"), its pivot on the fingertip.
//
// Scene data: `targets` in order of preference, the first live one shows (an
// active object whose centre is on the screen, and whose goal, if it has
// one, is live too); `goals` [i] is where target i is dragged to, and a
// target with no goal (the list shorter, or the entry empty) is tapped. A
// goal that is the target itself shows a rub in place. `rubs` [i] says
// whether the drag of target i ends in a rub; targets past its end take
// `rub`.
//
// A game played in steps (first scrub, then carry) lists the targets of
// every step in order; its controller's TakeEvent::HintStep() is the index
// of the first target of the step under way, and the hint offers the
// targets from there on.
class IdleHint : public engine::Component {
  ENGINE_COMPONENT(IdleHint, engine::Component)
 public:
  std::vector<engine::Ref<engine::Object>> targets;  // what to play with
  std::vector<engine::Ref<engine::Object>> goals;    // goal i for target i; none: a tap
  bool rub = false;           // at the goal the hand rubs to and fro (drawing games)
  std::vector<HintRub> rubs;  // rub i for target i; past its end: `rub`
  float idleSeconds = 5;      // untouched time before the hint shows
  float wiggle = 8;           // degrees the target turns each way
  // The game's controller; the scene's first TakeEvent when unset. A
  // TakeEvent tells a drag under way (move) and the win (iswin); any
  // controller counts as won once its ending is scheduled by name (a
  // delayed "RePlay", "replay" or "Reset").
  engine::Ref<engine::Component> controller;
  engine::Ref<engine::Image> hand;  // the pointing hand; the child "hand" when unset

  static void describe(engine::TypeBuilder<IdleHint>& t);

  // Whether the hand is out now, and the target it shows (null when not).
  bool showing() const { return showing_; }
  engine::Object* shownTarget() const { return showing_ ? target_.get() : nullptr; }
  // The target the hint would show now: the first live one from the
  // controller's step on, or null.
  engine::Object* liveTarget(int* index = nullptr) const;
  // The index of the first target the controller's step allows (0 without
  // a TakeEvent controller).
  int firstTarget() const;
  // Whether the drag of target i ends in a rub.
  bool rubsAt(int i) const;
  // Seconds since the last touch (or the last showing), and into this showing.
  float idleTime() const { return idle_; }
  float shownFor() const { return showing_ ? t_ : 0; }
  // Length of one showing of the gesture with or without a goal, and with
  // or without a rub at the goal.
  float showLength(bool drag, bool rubbing = false) const;
  // The showing under way drags and rubs at its goal.
  bool showsDrag() const { return showing_ && drag_; }
  bool showsRub() const { return showing_ && drag_ && rub_; }
  // A drag is under way or the game is won: no hint now.
  bool gameBusy() const;

 protected:
  void start() override;
  void update() override;
  void onDisable() override;

 private:
  bool live(const engine::Object* o) const;
  bool begin();
  void finish();  // hides the hand and gives the target back its turn
  void step(float dt);
  engine::Vec2 aimOf(const engine::Object& o) const;  // screen pixels
  // The fingertip on `screen` (pixels) moved by `offset` (reference units).
  void placeHand(engine::Vec2 screen, engine::Vec2 offset, float scale, float alpha);
  void setWiggle(float degrees);

  bool showing_ = false;
  bool drag_ = false;
  bool rub_ = false;
  float idle_ = 0;
  float t_ = 0;
  float turned_ = 0;  // degrees of wiggle now added to the target's turn
  engine::Ref<engine::Object> target_;
  engine::Ref<engine::Object> goal_;
};
