// Tweens: values that glide from where they are to a target over game time
// (moves, scales, turns, shakes, colour and fill fades, plain numbers).
// Depends on ease, math, handle, object and the engine's world and RNG; the
// runner is a per-engine service stepped in Phase::Tweens.
//
//   tweenLocalMove(card, {1500, 0, 0}, 0.5f).setEase(Ease::Linear).onComplete([] { ... });
//   tweenScale(star, 1.3f, 0.2f).setLoops(2, LoopKind::Yoyo);     // a pop
//   shakeRotation(wrongPiece, 0.4f, 15);                           // "no"
//
// Life of a tween:
//  - It is made running. Its start value is read from the target when it
//    takes its first step after its delay, so tweens chained by delays start
//    where the previous one ended. from() instead reads the current value as
//    the end at once and puts the target on the given value right away.
//  - Each frame it advances by the frame's time; a big frame may cross
//    several loops. When the last loop ends, the exact final value is set,
//    onUpdate and then onComplete run (once), and the tween is gone.
//  - kill() stops it where it is without callbacks; kill(true) jumps to the
//    end and runs onComplete. A destroyed target ends it silently: no
//    callback, and the target's memory is never touched again.
//  - Callbacks may make, kill, pause or reconfigure any tween, their own
//    included. Tweens made while the runner steps take their first step in
//    the next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ease.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace engine {

class Component;
class Engine;
class Graphic;
class Image;
class Object;

// How a tween with several loops plays each one after the first.
enum class LoopKind {
  Restart,      // from the start again
  Yoyo,         // back and forth: every second loop plays backwards
  Incremental,  // each loop adds the same change again (+100 three times ends at +300)
};

// How tweenRotate reaches its target angles (local Euler, degrees).
enum class RotateMode {
  Shortest,       // the short way round per axis: 350 -> 10 turns +20 and ends at 10
  FastBeyond360,  // the plain difference: 0 -> 720 spins twice
};

namespace detail {
struct TweenStore;
}

// A weak handle to a tween: every call is a no-op once the tween is gone
// (completed, killed, its target destroyed, or its engine shut down), so it
// is safe to keep in a component and poke at any time. Configuration calls
// return the handle for chaining.
class TweenHandle {
 public:
  TweenHandle() = default;

  // True until the tween completes or is killed, or its target is destroyed.
  bool isActive() const;
  // Active and not paused (a tween waiting out its delay is playing).
  bool isPlaying() const;

  TweenHandle pause() const;
  TweenHandle play() const;
  // Stops the tween. With complete, the target first jumps to the final
  // value (an endless tween: the end of its current loop) and onComplete runs.
  void kill(bool complete = false) const;

  TweenHandle setEase(Ease e) const;
  // count: the number of plays, -1 for ever (0 counts as 1).
  TweenHandle setLoops(int count, LoopKind kind = LoopKind::Restart) const;
  // Seconds to wait before the first step; only before the tween has started.
  TweenHandle setDelay(float seconds) const;
  // The given value is an offset from the start rather than a target. Takes
  // effect when the start is read, so call it before from().
  TweenHandle setRelative(bool relative = true) const;
  // Ties a target-less tween (tweenFloat...) to an object or component: it
  // ends silently when that is destroyed, and killTweensOf finds it.
  TweenHandle setTarget(Object* target) const;
  TweenHandle setTarget(Component* target) const;
  // Runs once, after the final value is set; replaces an earlier callback.
  TweenHandle onComplete(std::function<void()> fn) const;
  // Runs after every step that changed the value, the last one included.
  TweenHandle onUpdate(std::function<void()> fn) const;
  // Turns the tween around: the given value becomes the start (set on the
  // target now) and the current value the end. For value tweens the given
  // ends swap. Only before the tween's first step.
  TweenHandle from() const;

  bool operator==(const TweenHandle& o) const {
    return slot_ == o.slot_ && generation_ == o.generation_;
  }

 private:
  friend struct detail::TweenStore;
  TweenHandle(std::weak_ptr<detail::TweenStore> store, uint32_t slot, uint32_t generation)
      : store_(std::move(store)), slot_(slot), generation_(generation) {}
  std::weak_ptr<detail::TweenStore> store_;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// The per-engine tween runner: Engine::get().service<TweenRunner>(). It adds
// a Phase::Tweens system that advances every tween by the frame's time.
class TweenRunner {
 public:
  explicit TweenRunner(Engine& engine);
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // Advances every running tween by dt seconds (the world calls this).
  void step(float dt);
  // Kills the tweens of this object and of its components (not its
  // children's). Returns how many were killed.
  int killTweensOf(const Object* target, bool complete = false);
  void killAll(bool complete = false);
  // Tweens that are still active, paused ones included.
  int activeCount() const;

  detail::TweenStore& store() { return *store_; }

 private:
  std::shared_ptr<detail::TweenStore> store_;
};

// --- tweens of objects -----------------------------------------------------
// A null target gives an inactive handle.
TweenHandle tweenMove(Object* o, Vec3 worldTarget, float duration);
TweenHandle tweenLocalMove(Object* o, Vec3 target, float duration);
// UI objects: the rectangle's anchored position.
TweenHandle tweenAnchoredMove(Object* o, Vec2 target, float duration);
TweenHandle tweenScale(Object* o, Vec3 target, float duration);
TweenHandle tweenScale(Object* o, float target, float duration);  // all three axes
// Local Euler angles in degrees.
TweenHandle tweenRotate(Object* o, Vec3 eulerTarget, float duration,
                        RotateMode mode = RotateMode::Shortest);

// Shakes about the value the target has when the shake starts and end
// exactly there. strength: the largest offset per axis; a float strength
// shakes x and y for position and scale, and z (the 2D turn) for rotation.
// vibrato: about how many shakes per second. randomness: how far in degrees
// each shake's direction strays from straight back (0: a plain back and forth).
// fadeOut: the shakes die down towards the end. snapping: whole units only.
// Randomness comes from the engine's RNG, so a seeded run repeats.
TweenHandle shakePosition(Object* o, float duration, Vec3 strength, int vibrato = 10,
                          float randomness = 90, bool snapping = false, bool fadeOut = true);
TweenHandle shakePosition(Object* o, float duration, float strength = 1, int vibrato = 10,
                          float randomness = 90, bool snapping = false, bool fadeOut = true);
TweenHandle shakeScale(Object* o, float duration, Vec3 strength, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true);
TweenHandle shakeScale(Object* o, float duration, float strength = 1, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true);
TweenHandle shakeRotation(Object* o, float duration, Vec3 strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
TweenHandle shakeRotation(Object* o, float duration, float strength = 90, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);

// --- tweens of UI graphics (Image, RawImage, Text) ---------------------------
TweenHandle tweenColor(Graphic* g, Color target, float duration);
TweenHandle tweenAlpha(Graphic* g, float alpha, float duration);  // colour.a only
TweenHandle tweenFillAmount(Image* image, float target, float duration);

// --- plain values ------------------------------------------------------------
// The setter gets each new value; nothing ties these to an object unless
// setTarget is used, so a setter that reaches into a component should link it.
TweenHandle tweenFloat(float from, float to, float duration, std::function<void(float)> setter);
TweenHandle tweenVec2(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> setter);
TweenHandle tweenVec3(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> setter);
// A property by getter and setter: starts from the getter's value.
TweenHandle tweenFloatTo(std::function<float()> getter, std::function<void(float)> setter, float to,
                         float duration);

// Kills the tweens of this object and its components in the running engine.
int killTweensOf(const Object* target, bool complete = false);

}  // namespace engine
