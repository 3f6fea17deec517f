// Reading animator controllers (files under assets/Anim/ or JSON inline in a
// scene): states with their keyframe tracks, parameters and transitions,
// checked as they are read, so that a broken controller gives one log line
// naming its source and what is wrong. Depends on animator.h,
// keyframes_json, json_file, resources and log.
#include <nlohmann/json.hpp>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/json_file.h"
#include "engine/keyframes_json.h"
#include "engine/log.h"

namespace engine {

namespace {

// Scale keys may give two numbers; z then stays 1.
bool readScaleValue(const Json& j, Vec3& v) {
  if (!readKeyNumber(j, v)) return false;
  if (j.size() == 2) v.z = 1;
  return true;
}

// Fills `s` from one entry of "states". It stops at the first problem with `why` set and `s`
// possibly half filled, so the caller must drop `s` when this returns false.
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
    // A clip state defaults to the clip's own play count, while a keyframe state keeps the
    // struct's default of one play. This has to come before "playTimes" is read, so that an
    // explicit count wins.
    s.playTimes = -1;
  }
  if (sj.contains("playTimes")) {
    // The lower bound depends on the kind of state, which is why "clip" is read first: −1 refers
    // to a clip's own count and means nothing for keyframes. A number written as 2.0 is refused
    // too, since the JSON library stores it as a float.
    if (!sj["playTimes"].is_number_integer() ||
        sj["playTimes"].get<int>() < (s.isClip() ? -1 : 0)) {
      why = where + ": \"playTimes\" must be a whole number: 0 (for ever), n" +
            (s.isClip() ? ", or -1 (the clip's own)" : "");
      return false;
    }
    s.playTimes = sj["playTimes"].get<int>();
  }
  std::string keyWhy;
  // Reads one optional track. A missing key passes and leaves the track empty. A clip state is
  // refused as soon as the key is present, even with an empty list. The reason goes into `keyWhy`,
  // so that the state's name is put in front of it in one place below.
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
  // The || chain stops at the first bad track, so `keyWhy` holds the reason for that one alone.
  if (!track("position", s.position, number) || !track("scale", s.scale, readScaleValue) ||
      !track("rotation", s.rotation, number) || !track("alpha", s.alpha, number)) {
    why = where + ": " + keyWhy;
    return false;
  }
  // The default length is the greatest of the tracks' last key times: with position ending at 0.5
  // and alpha at 2, one play lasts 2 seconds. A state without keys gets 0.
  float last = 0;
  for (float t : {s.position.empty() ? 0.f : s.position.back().time,
                  s.scale.empty() ? 0.f : s.scale.back().time,
                  s.rotation.empty() ? 0.f : s.rotation.back().time,
                  s.alpha.empty() ? 0.f : s.alpha.back().time})
    last = std::max(last, t);
  s.duration = last;
  // An explicit duration replaces the derived one, whether longer or shorter. A state with a
  // single key at time 0 needs it to have any length at all.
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

// Parameters and states are read before the entry and the transitions, because those refer to them
// by name and are stored as indices. Each failure returns null with `why` set, so a half-read
// controller is not handed out.
std::shared_ptr<const AnimatorController> readAnimatorController(const Json& doc, std::string label,
                                                                 std::string& why) {
  auto c = std::make_shared<AnimatorController>();
  c->label = std::move(label);
  if (!doc.is_object()) {
    why = "should hold a JSON object, not " + describeJsonType(doc);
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
      // `parameters` and `defaults` are parallel: one index serves both, and transitions store
      // that index.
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
    // Looked up before the push, or the state would find itself. Unique names make each later
    // name-to-index lookup unambiguous.
    if (c->findState(s.name) >= 0) {
      why = "state " + logQuoted(s.name) + " is listed twice";
      return nullptr;
    }
    c->states.push_back(std::move(s));
  }
  if (doc.contains("entry")) {
    // The lookup writes straight into `entry`. A −1 left there by an unknown name goes no further,
    // since the controller is then dropped. Without an "entry" key the field stays 0, the first
    // state listed.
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
      // Turns a state name into its index. The word "any" is tested before the state names, and
      // for "from" alone, so there it stands for the wildcard even if a state has that name; in
      // "to" it is looked up like other names.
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
      // An empty "when" object is accepted here but adds no condition, so such a transition still
      // needs an exit time to pass the check further down.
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
        // Kept as an optional, so an exit time of 0 still counts as given, unlike a missing one.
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

// --- loading through the service ---------------------------------------------------

std::shared_ptr<const AnimatorController> AnimatorService::load(const std::string& source) {
  // A hit may be a stored null: a source that failed once yields null again without being read a
  // second time.
  if (auto it = cache_.find(source); it != cache_.end()) return it->second;
  // The slot is made, holding null, before anything is read, so the early returns below leave the
  // failure cached. References into a std::map stay valid when other entries are added.
  auto& slot = cache_[source];
  bool inline_ = !source.empty() && source.front() == '{';
  std::string label;
  Json doc;
  JsonRead read;
  if (inline_) {
    // Inline text can be long, so the log label quotes its first 40 characters, with dots when
    // more follows.
    label = "inline animator controller " +
            logQuoted(source.substr(0, 40) + (source.size() > 40 ? "..." : ""));
    read = parseJsonObject(source, doc);
  } else {
    std::filesystem::path file = engine_.resources().resolve(source, {".json"});
    label = "animator controller " + logQuoted(source) +
            (file.empty() ? "" : " (" + file.string() + ")");
    if (file.empty()) {
      logErrorOnce("{}: no .json file under assets; no states run", label);
      return nullptr;
    }
    read = readJsonFile(file, doc);
  }
  if (!read) {
    logErrorOnce("{}: {}; no states run", label, read.problem);
    return nullptr;
  }
  std::string why;
  slot = readAnimatorController(doc, label, why);
  if (!slot) logErrorOnce("{}: {}; no states run", label, why);
  return slot;
}

}  // namespace engine
