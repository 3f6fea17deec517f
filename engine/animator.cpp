// Animator controllers, the Animator component and its service.
// Depends on animator.h, armature (clip states), engine, log and nlohmann-json.
#include "engine/animator.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/armature.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator)

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller).field("speed", &Animator::speed);
}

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

// --- reading controllers ---------------------------------------------------------

namespace {

// Scale keys may give two numbers; z then stays 1.
bool readScaleValue(const Json& j, Vec3& v) {
  if (!readKeyNumber(j, v)) return false;
  if (j.size() == 2) v.z = 1;
  return true;
}

bool readState(const Json& sj, AnimatorState& s, std::string& why) {
  if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string() ||
      sj["name"].get<std::string>().empty()) {
    why = "every state needs a \"name\" text";
    return false;
  }
  s.name = sj["name"].get<std::string>();
  std::string where = "state " + logQuoted(s.name);
  if (sj.contains("clip")) {
    if (!sj["clip"].is_string() || sj["clip"].get<std::string>().empty()) {
      why = where + ": \"clip\" must be a clip name";
      return false;
    }
    s.clip = sj["clip"].get<std::string>();
    s.playTimes = -1;
  }
  if (sj.contains("playTimes")) {
    if (!sj["playTimes"].is_number_integer() ||
        sj["playTimes"].get<int>() < (s.isClip() ? -1 : 0)) {
      why = where + ": \"playTimes\" must be a whole number: 0 (for ever), n" +
            (s.isClip() ? ", or -1 (the clip's own)" : "");
      return false;
    }
    s.playTimes = sj["playTimes"].get<int>();
  }
  std::string keyWhy;
  auto track = [&](const char* key, auto& keys, auto readFn) {
    if (!sj.contains(key)) return true;
    if (s.isClip()) {
      keyWhy = std::string("a clip state cannot also have \"") + key + "\" keys";
      return false;
    }
    using Value = typename std::decay_t<decltype(keys)>::value_type;
    if (!readKeys<decltype(Value::value)>(sj[key], keys, keyWhy, readFn)) {
      keyWhy = std::string("\"") + key + "\" " + keyWhy;
      return false;
    }
    return true;
  };
  auto number = [](const Json& j, auto& v) { return readKeyNumber(j, v); };
  if (!track("position", s.position, number) || !track("scale", s.scale, readScaleValue) ||
      !track("rotation", s.rotation, number) || !track("alpha", s.alpha, number)) {
    why = where + ": " + keyWhy;
    return false;
  }
  float last = 0;
  for (float t : {s.position.empty() ? 0.f : s.position.back().time,
                  s.scale.empty() ? 0.f : s.scale.back().time,
                  s.rotation.empty() ? 0.f : s.rotation.back().time,
                  s.alpha.empty() ? 0.f : s.alpha.back().time})
    last = std::max(last, t);
  s.duration = last;
  if (sj.contains("duration")) {
    if (!sj["duration"].is_number() || sj["duration"].get<float>() < 0) {
      why = where + ": \"duration\" must be a number of seconds, 0 or more";
      return false;
    }
    s.duration = sj["duration"].get<float>();
  }
  return true;
}

}  // namespace

std::shared_ptr<const AnimatorController> readAnimatorController(const Json& doc, std::string label,
                                                                 std::string& why) {
  auto c = std::make_shared<AnimatorController>();
  c->label = std::move(label);
  if (!doc.is_object()) {
    why = "must be a JSON object";
    return nullptr;
  }
  if (doc.contains("parameters")) {
    if (!doc["parameters"].is_object()) {
      why = "\"parameters\" must map names to true or false";
      return nullptr;
    }
    for (auto& [name, value] : doc["parameters"].items()) {
      if (!value.is_boolean()) {
        why = "parameter " + logQuoted(name) + " must default to true or false";
        return nullptr;
      }
      c->parameters.push_back(name);
      c->defaults.push_back(value.get<bool>());
    }
  }
  if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty()) {
    why = "needs a \"states\" list with at least one state";
    return nullptr;
  }
  for (auto& sj : doc["states"]) {
    AnimatorState s;
    if (!readState(sj, s, why)) return nullptr;
    if (c->findState(s.name) >= 0) {
      why = "state " + logQuoted(s.name) + " is listed twice";
      return nullptr;
    }
    c->states.push_back(std::move(s));
  }
  if (doc.contains("entry")) {
    if (!doc["entry"].is_string() ||
        (c->entry = c->findState(doc["entry"].get<std::string>())) < 0) {
      why = "\"entry\" " + doc["entry"].dump() + " is not one of the states";
      return nullptr;
    }
  }
  if (doc.contains("transitions")) {
    if (!doc["transitions"].is_array()) {
      why = "\"transitions\" must be a list";
      return nullptr;
    }
    for (size_t i = 0; i < doc["transitions"].size(); ++i) {
      const Json& tj = doc["transitions"][i];
      std::string where = "transition " + std::to_string(i);
      if (!tj.is_object()) {
        why = where + " must be an object";
        return nullptr;
      }
      AnimatorTransition t;
      auto stateRef = [&](const char* key, int& out, bool anyAllowed) {
        if (!tj.contains(key) || !tj[key].is_string()) {
          why = where + " needs a \"" + key + "\" state name";
          return false;
        }
        std::string name = tj[key].get<std::string>();
        if (anyAllowed && name == "any") {
          out = -1;
          return true;
        }
        out = c->findState(name);
        if (out < 0) why = where + ": " + key + " " + logQuoted(name) + " is not one of the states";
        return out >= 0;
      };
      if (!stateRef("from", t.from, true) || !stateRef("to", t.to, false)) return nullptr;
      if (tj.contains("when")) {
        if (!tj["when"].is_object()) {
          why = where + ": \"when\" must map parameter names to true or false";
          return nullptr;
        }
        for (auto& [name, value] : tj["when"].items()) {
          int p = c->findParameter(name);
          if (p < 0 || !value.is_boolean()) {
            why = where + ": " +
                  (p < 0 ? "no parameter " + logQuoted(name)
                         : "parameter " + logQuoted(name) + " must be true or false");
            return nullptr;
          }
          t.when.emplace_back(p, value.get<bool>());
        }
      }
      if (tj.contains("exitTime")) {
        if (!tj["exitTime"].is_number() || tj["exitTime"].get<float>() < 0) {
          why = where + ": \"exitTime\" must be a number of plays, 0 or more";
          return nullptr;
        }
        t.exitTime = tj["exitTime"].get<float>();
      }
      // Without either it would fire on every step.
      if (t.when.empty() && !t.exitTime) {
        why = where + " needs a \"when\" condition or an \"exitTime\"";
        return nullptr;
      }
      c->transitions.push_back(std::move(t));
    }
  }
  return c;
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
  std::vector<Ref<Animator>> snapshot(live_.begin(), live_.end());
  for (auto& ref : snapshot)
    if (Animator* a = ref.get(); a && a->isActiveAndEnabled()) a->advance(dt);
}

std::shared_ptr<const AnimatorController> AnimatorService::load(const std::string& source) {
  if (auto it = cache_.find(source); it != cache_.end()) return it->second;
  auto& slot = cache_[source];
  bool inline_ = !source.empty() && source.front() == '{';
  std::string label;
  Json doc;
  std::string why;
  if (inline_) {
    label = "inline animator controller " +
            logQuoted(source.substr(0, 40) + (source.size() > 40 ? "..." : ""));
    try {
      doc = Json::parse(source);
    } catch (const Json::exception& e) {
      logErrorOnce(label + ": is not valid JSON: " + e.what() + "; no states run");
      return nullptr;
    }
  } else {
    std::filesystem::path file = engine_.resources().resolve(source, {".json"});
    label = "animator controller " + logQuoted(source) +
            (file.empty() ? "" : " (" + file.string() + ")");
    if (file.empty()) {
      logErrorOnce(label + ": no .json file under assets; no states run");
      return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    try {
      doc = Json::parse(text.str());
    } catch (const Json::exception& e) {
      logErrorOnce(label + ": is not valid JSON: " + e.what() + "; no states run");
      return nullptr;
    }
  }
  slot = readAnimatorController(doc, label, why);
  if (!slot) logErrorOnce(label + ": " + why + "; no states run");
  return slot;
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
  if (state_ < 0 && ensureController()) enter(ctrl_->entry);
}

bool Animator::ensureController() {
  if (tried_ && builtFrom_ == controller) return ctrl_ != nullptr;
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
  static const std::string kNone;
  return ctrl_ && state_ >= 0 ? ctrl_->states[state_].name : kNone;
}

bool Animator::play(std::string_view state) {
  if (!ensureController()) {
    if (controller.empty())
      logErrorOnce("Animator on " + logQuoted(object()->path()) +
                   " has no controller; cannot play " + logQuoted(state));
    return false;
  }
  int i = ctrl_->findState(state);
  if (i < 0) {
    logErrorOnce(ctrl_->label + ": no state " + logQuoted(state) + " (asked for by " +
                 logQuoted(object()->path()) + ")");
    return false;
  }
  enter(i);
  return true;
}

void Animator::setBool(std::string_view name, bool value) {
  if (!ensureController()) return;
  int p = ctrl_->findParameter(name);
  if (p < 0) {
    logErrorOnce(ctrl_->label + ": no parameter " + logQuoted(name) + " (set by " +
                 logQuoted(object()->path()) + ")");
    return;
  }
  params_[p] = value;
}

bool Animator::getBool(std::string_view name) {
  if (!ensureController()) return false;
  int p = ctrl_->findParameter(name);
  return p >= 0 && params_[p];
}

float Animator::normalizedTime() {
  if (!ensureController() || state_ < 0) return 0;
  const AnimatorState& s = ctrl_->states[state_];
  if (s.isClip()) {
    auto* arm = getComponent<Armature>();
    return arm && arm->lastClipName() == s.clip ? arm->playProgress() : 0;
  }
  if (s.duration <= 0) return s.playTimes == 0 ? 0 : static_cast<float>(s.playTimes);
  return stateTime_ / s.duration;
}

void Animator::enter(int i) {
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
      logErrorOnce(ctrl_->label + ": state " + logQuoted(s.name) + " plays clip " +
                   logQuoted(s.clip) + " but " + logQuoted(o.path()) + " has no Armature");
    return;
  }
  applyKeys();
}

// Puts back what the current keyframe state moved, so the next state
// starts from the object's own pose.
void Animator::restoreBase() {
  if (!ctrl_ || state_ < 0) return;
  const AnimatorState& s = ctrl_->states[state_];
  Object& o = *object();
  if (!s.position.empty()) o.setLocalPosition(basePosition_);
  if (!s.scale.empty()) o.setLocalScale(baseScale_);
  if (!s.rotation.empty()) o.setLocalEuler(baseEuler_);
  if (!s.alpha.empty()) setAlpha(baseAlpha_);
}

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
  stateTime_ += dt * std::max(speed, 0.f);
  if (!ctrl_->states[state_].isClip()) applyKeys();
  // The first transition (in file order) whose conditions hold is taken.
  float done = normalizedTime();
  for (const AnimatorTransition& t : ctrl_->transitions) {
    if (t.from >= 0 ? t.from != state_ : t.to == state_) continue;  // "any" never re-enters
    if (t.exitTime && done < *t.exitTime - 1e-5f) continue;
    bool ok = true;
    for (auto& [p, value] : t.when) ok = ok && params_[p] == value;
    if (ok) {
      enter(t.to);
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
