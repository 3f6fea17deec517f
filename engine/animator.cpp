// The Animator component: states, parameters and transitions at run time,
// and the service that steps animators. Reading controllers is
// animator_file.cpp. Depends on animator.h, armature (clip states), engine,
// log and nlohmann-json (alpha goes through the registry's JSON values).
#include "engine/animator.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/armature.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

// Runs keyframe and clip state machines on objects. Enabled animators sit in the service's live
// list; its step, in the animation phase, calls advance, which moves the state's time on, poses
// the object, then looks for a transition to take. State changes go through enter, which undoes
// the old state's pose before recording the base the new one is measured from. Clip states leave
// the posing to the object's Armature and read their progress back from it. Most entry points call
// ensureController first, so the controller is loaded on first use and swapped when its name
// changes.
ENGINE_REGISTER_COMPONENT(Animator)

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller).field("speed", &Animator::speed);
}

// Returns the first match's index, or -1; callers test for negative before indexing.
int AnimatorController::findState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::findParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i] == name) return static_cast<int>(i);
  return -1;
}

// --- the service -------------------------------------------------------------------

AnimatorService::AnimatorService(Engine& engine) : engine_(engine) {
  engine.service<ArmatureService>();  // its step first: clip states read this frame's clips
  engine.world().addSystem(Phase::Animation, [this](float dt) { step(dt); });
}

void AnimatorService::remove(Animator* a) {
  std::erase(live_, a);
}

void AnimatorService::step(float dt) {
  // Advancing can enable or disable animators and so change live_; the step walks a copy of
  // references and checks each again just before use.
  std::vector<Ref<Animator>> snapshot(live_.begin(), live_.end());
  for (auto& ref : snapshot)
    if (Animator* a = ref.get(); a && a->isActiveAndEnabled()) a->advance(dt);
}

// --- the component -------------------------------------------------------------------

void Animator::onEnable() {
  service_ = &Engine::get().service<AnimatorService>();
  service_->add(this);
}

void Animator::onDisable() {
  if (service_) service_->remove(this);
}

void Animator::start() {
  // A play() made before start has already set state_, and the entry state must not override it.
  if (state_ < 0 && ensureController()) enter(ctrl_->entry);
}

bool Animator::ensureController() {
  // A failed load is remembered too, so a bad name is not tried again each frame, only once the
  // name differs.
  if (tried_ && builtFrom_ == controller) return ctrl_ != nullptr;
  // The pose must be undone while ctrl_ and state_ still describe the old controller.
  if (ctrl_ && state_ >= 0) restoreBase();
  tried_ = true;
  builtFrom_ = controller;
  state_ = -1;
  stateTime_ = 0;
  AnimatorService& svc = service_ ? *service_ : Engine::get().service<AnimatorService>();
  ctrl_ = controller.empty() ? nullptr : svc.load(controller);
  params_ = ctrl_ ? ctrl_->defaults : std::vector<bool>{};
  return ctrl_ != nullptr;
}

const AnimatorController* Animator::data() {
  return ensureController() ? ctrl_.get() : nullptr;
}

const std::string& Animator::currentState() const {
  // The function returns a reference, so the empty name needs storage that outlives the call.
  static const std::string kNone;
  return ctrl_ && state_ >= 0 ? ctrl_->states[state_].name : kNone;
}

// Playing the state already current restarts it from time zero. Parameters keep their values.
bool Animator::play(std::string_view state) {
  if (!ensureController()) {
    if (controller.empty())
      logErrorOnce("Animator on {} has no controller; cannot play {}", logQuoted(object()->path()),
                   logQuoted(state));
    return false;
  }
  int i = ctrl_->findState(state);
  if (i < 0) {
    logErrorOnce("{}: no state {} (asked for by {})", ctrl_->label, logQuoted(state),
                 logQuoted(object()->path()));
    return false;
  }
  enter(i);
  return true;
}

void Animator::setBool(std::string_view name, bool value) {
  if (!ensureController()) return;
  int p = ctrl_->findParameter(name);
  if (p < 0) {
    logErrorOnce("{}: no parameter {} (set by {})", ctrl_->label, logQuoted(name),
                 logQuoted(object()->path()));
    return;
  }
  params_[p] = value;
}

// Unlike setBool, an unknown name reads as false without a log entry.
bool Animator::getBool(std::string_view name) {
  if (!ensureController()) return false;
  int p = ctrl_->findParameter(name);
  return p >= 0 && params_[p];
}

// Progress counted in plays, not wrapped for keyframe states: 1.25 s into a 0.5 s state gives 2.5,
// so an exit time of 2 means after two plays.
float Animator::normalizedTime() {
  if (!ensureController() || state_ < 0) return 0;
  const AnimatorState& s = ctrl_->states[state_];
  if (s.isClip()) {
    auto* arm = getComponent<Armature>();
    return arm && arm->lastClipName() == s.clip ? arm->playProgress() : 0;
  }
  // A state without length counts as finished at once: playTimes 3 gives 3. An endless one
  // (playTimes 0) stays at 0, which avoids dividing by zero.
  if (s.duration <= 0) return s.playTimes == 0 ? 0 : static_cast<float>(s.playTimes);
  return stateTime_ / s.duration;
}

void Animator::enter(int i) {
  // Has to precede the base readings below, or the old state's offset would be taken as part of
  // the object's own pose and add up with each change.
  restoreBase();
  state_ = i;
  stateTime_ = 0;
  const AnimatorState& s = ctrl_->states[i];
  Object& o = *object();
  // What a keyframe state moves is measured from where it stands now.
  basePosition_ = o.localPosition();
  baseScale_ = o.localScale();
  baseEuler_ = o.localEuler();
  baseAlpha_ = getAlpha();
  if (s.isClip()) {
    if (auto* arm = getComponent<Armature>())
      arm->play(s.clip, s.playTimes);
    else
      logErrorOnce("{}: state {} plays clip {} but {} has no Armature", ctrl_->label,
                   logQuoted(s.name), logQuoted(s.clip), logQuoted(o.path()));
    return;
  }
  applyKeys();
}

// Puts back what the current keyframe state moved, so the next state
// starts from the object's own pose.
void Animator::restoreBase() {
  // Only channels the state has keys for are put back, so changes made elsewhere to the others
  // survive.
  if (!ctrl_ || state_ < 0) return;
  const AnimatorState& s = ctrl_->states[state_];
  Object& o = *object();
  if (!s.position.empty()) o.setLocalPosition(basePosition_);
  if (!s.scale.empty()) o.setLocalScale(baseScale_);
  if (!s.rotation.empty()) o.setLocalEuler(baseEuler_);
  if (!s.alpha.empty()) setAlpha(baseAlpha_);
}

// Position and z rotation are added to the base and scale multiplies it, while alpha replaces the
// value outright. With a 0.5 s duration at 1.25 s, an endless state samples at 0.25 s; with
// playTimes 2, 2.5 plays have passed and it holds the pose at 0.5 s.
void Animator::applyKeys() {
  const AnimatorState& s = ctrl_->states[state_];
  float t = stateTime_;
  if (s.duration > 0) {
    float plays = t / s.duration;
    if (s.playTimes > 0 && plays >= s.playTimes)
      t = s.duration;  // done: hold the last pose
    else
      t = std::fmod(t, s.duration);
  }
  Object& o = *object();
  if (!s.position.empty()) o.setLocalPosition(basePosition_ + sampleKeys(s.position, t, Vec3{}));
  if (!s.scale.empty())
    o.setLocalScale(scaleEach(baseScale_, sampleKeys(s.scale, t, Vec3{1, 1, 1})));
  if (!s.rotation.empty()) o.setLocalEuler(baseEuler_ + Vec3{0, 0, sampleKeys(s.rotation, t, 0.f)});
  if (!s.alpha.empty()) setAlpha(sampleKeys(s.alpha, t, 1.f));
}

void Animator::advance(float dt) {
  if (!ensureController()) return;
  if (state_ < 0) {
    enter(ctrl_->entry);
    return;
  }
  // A negative speed counts as zero, so time never runs backwards.
  stateTime_ += dt * std::max(speed, 0.f);
  if (!ctrl_->states[state_].isClip()) applyKeys();
  // The first transition (in file order) whose conditions hold is taken.
  float done = normalizedTime();
  for (const AnimatorTransition& t : ctrl_->transitions) {
    if (t.from >= 0 ? t.from != state_ : t.to == state_) continue;  // "any" never re-enters
    // The small tolerance keeps float rounding from delaying an exit by a frame.
    if (t.exitTime && done < *t.exitTime - 1e-5f) continue;
    bool ok = true;
    for (auto& [p, value] : t.when) ok = ok && params_[p] == value;
    if (ok) {
      enter(t.to);
      // At most one transition is taken per step; the new state starts at zero, without the time
      // left over.
      return;
    }
  }
}

// Alpha lives in the registered "color" fields of the object's components
// (armatures, lines, pictures of other modules), read and written through
// the registry so the animator needs to know none of them.
namespace {
template <typename Fn>
void forEachColorField(const Object& o, Fn fn) {
  for (auto& c : o.components()) {
    if (c->destroyed()) continue;
    if (const FieldInfo* f = c->type().findField("color"); f && f->typeName() == "Color")
      fn(*c, *f);
  }
}
}  // namespace

// Reads the whole colour first and changes only its alpha, so red, green and blue are kept.
void Animator::setAlpha(float a) {
  SaveContext save;
  forEachColorField(*object(), [&](Component& c, const FieldInfo& f) {
    LoadContext load;
    Color col;
    if (!readValue(f.write(c, save), col, load)) return;
    col.a = a;
    f.read(c, writeValue(col, save), load);
  });
}

// Takes the first colour that can be read, or 1 if there is none.
float Animator::getAlpha() const {
  SaveContext save;
  float alpha = 1;
  bool found = false;
  forEachColorField(*object(), [&](Component& c, const FieldInfo& f) {
    LoadContext load;
    Color col;
    if (!found && readValue(f.write(c, save), col, load)) {
      alpha = col.a;
      found = true;
    }
  });
  return alpha;
}

}  // namespace engine
