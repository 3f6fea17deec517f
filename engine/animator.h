// State animators: a controller of states, bool parameters and transitions
// (JSON under assets/Anim/ or inline in the scene) and the Animator
// component that runs it in Phase::Animation. Depends on component,
// keyframes, armature and the engine.
#pragma once

// The controller format is described in docs/ARCHITECTURE.md. A state
// either plays a clip of the Armature on the same object, or animates the
// object itself with keyframes: position (an offset from where the object
// stood when the state began), scale (a multiplier of it), rotation
// (degrees added about z) and alpha (set on every registered "color" field
// of the object's components, e.g. an Armature's tint).
//
//   auto* an = duck->addComponent<Animator>();
//   an->controller = "Anim/Duck/duck_states";
//   an->setBool("walking", true);     // idle -> walk on the next animation step

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/keyframes.h"
#include "engine/math.h"

namespace engine {

class AnimatorService;
class Engine;

struct AnimatorState {
  std::string name;
  std::string clip;    // non-empty: an armature clip state
  int playTimes = 1;   // plays of the clip or of the keyframes; 0 for ever, −1 the clip's own
  float duration = 0;  // keyframe states: seconds of one play (default: the last key)
  std::vector<Key<Vec3>> position;   // offsets from the state's starting position
  std::vector<Key<Vec3>> scale;      // multipliers of the starting scale
  std::vector<Key<float>> rotation;  // degrees added about z
  std::vector<Key<float>> alpha;     // absolute
  bool isClip() const { return !clip.empty(); }
};

struct AnimatorTransition {
  int from = -1;  // state index, or −1 for any state
  int to = 0;
  std::vector<std::pair<int, bool>> when;  // parameter index and the value it must have
  std::optional<float> exitTime;           // plays of the source state that must be done first
};

struct AnimatorController {
  std::string label;  // names the source in log lines
  std::vector<std::string> parameters;
  std::vector<bool> defaults;
  int entry = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  int findState(std::string_view name) const;
  int findParameter(std::string_view name) const;
};

// Reads a controller; null with `why` set when the description is broken.
std::shared_ptr<const AnimatorController> readAnimatorController(const Json& doc, std::string label,
                                                                 std::string& why);

class Animator : public Component {
  ENGINE_COMPONENT(Animator, Component)
 public:
  // "Anim/x/y" (→ assets/Anim/x/y.json), or the controller's JSON text
  // itself when it starts with "{".
  std::string controller;
  float speed = 1;  // scales keyframe states and exit times (clips follow their Armature)

  static void describe(TypeBuilder<Animator>& t);

  // Enters a state from its beginning (again, if it is the current one).
  // An unknown state is logged (controller and name) and nothing changes.
  bool play(std::string_view state);
  // An unknown parameter is logged once and ignored.
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name);
  // "" until the first state is entered (the entry state, at start).
  const std::string& currentState() const;
  // Plays of the current state done so far (1.5: halfway through the second).
  float normalizedTime();

  // The controller in use (loaded on first need); null when none or broken.
  const AnimatorController* data();

  // Moves the state on by dt and takes at most one transition. Called by
  // the animator service each frame, after the armatures have stepped.
  void advance(float dt);

 protected:
  void start() override;
  void onEnable() override;
  void onDisable() override;

 private:
  bool ensureController();
  void enter(int state);
  void restoreBase();
  void applyKeys();
  void setAlpha(float a);
  float getAlpha() const;

  std::shared_ptr<const AnimatorController> ctrl_;
  std::string builtFrom_;
  bool tried_ = false;
  std::vector<bool> params_;
  int state_ = -1;
  float stateTime_ = 0;
  Vec3 basePosition_, baseScale_{1, 1, 1}, baseEuler_;
  float baseAlpha_ = 1;
  AnimatorService* service_ = nullptr;  // set while enabled; outlives the world
};

// Per engine: controller files, cached, and the frame step of every
// enabled animator. Made after the armature service, so its step runs after
// the armatures' in Phase::Animation and exit times see this frame's clips.
class AnimatorService {
 public:
  explicit AnimatorService(Engine& engine);
  AnimatorService(const AnimatorService&) = delete;
  AnimatorService& operator=(const AnimatorService&) = delete;

  // A controller file or inline text (see Animator::controller); a broken
  // one is logged once and yields null.
  std::shared_ptr<const AnimatorController> load(const std::string& source);

  void add(Animator* a) { live_.push_back(a); }
  void remove(Animator* a);
  void step(float dt);

 private:
  Engine& engine_;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache_;
  std::vector<Animator*> live_;
};

}  // namespace engine
