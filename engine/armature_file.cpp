// Reading armature files and clip libraries into ArmatureData: bones, slots
// and clips with their keyframe tracks, checked as they are read, so that a
// broken file gives one log line naming the file and what is wrong. Depends
// on armature.h, keyframes_json, json_file, resources and log.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <numeric>

#include "engine/armature.h"
#include "engine/engine.h"
#include "engine/json_file.h"
#include "engine/keyframes_json.h"
#include "engine/log.h"

namespace engine {

namespace {

// Shared by load() and ArmatureData::label(), so log lines name an armature the same way while it
// loads and afterwards. An empty `file` drops the bracketed part, as when the path resolved to
// nothing.
std::string fileLabel(std::string_view path, const std::string& file) {
  return "armature " + logQuoted(path) + (file.empty() ? "" : " (" + file + ")");
}

// Each reader returns false with `why` set to what is wrong, for one log line.
bool readNumber(const Json& o, const char* key, float& v, std::string& why,
                const std::string& where) {
  // A missing key is success and leaves `v` alone, so whatever the caller put there beforehand is
  // the default: 1 for a bone's scaleX, the last key's time for a clip's duration. An explicit
  // null is present but not a number, so it fails.
  if (!o.contains(key)) return true;
  if (!o[key].is_number()) {
    why = jsonTypeProblem(where + ", \"" + key + "\"", "a number", o[key]);
    return false;
  }
  v = o[key].get<float>();
  return true;
}

bool readPair(const Json& o, const char* key, Vec2& v, std::string& why, const std::string& where) {
  // As in readNumber, a missing key keeps the caller's value: a slot without a "pivot" stays at
  // (0.5, 0.5), the middle of its picture.
  if (!o.contains(key)) return true;
  if (!readKeyNumber(o[key], v)) {
    why = jsonTypeProblem(where + ", \"" + key + "\"", "a pair of numbers", o[key]);
    return false;
  }
  return true;
}

bool readName(const Json& o, const char* key, std::string& v, std::string& why,
              const std::string& where) {
  // The presence test must come first, because indexing a const Json with a key it lacks is
  // undefined. Missing, wrong type and empty text share one message, since each leaves nothing to
  // look the item up by.
  if (!o.contains(key) || !o[key].is_string() || o[key].get<std::string>().empty()) {
    why = where + " needs a \"" + key + "\" text";
    return false;
  }
  v = o[key].get<std::string>();
  return true;
}

// Clips with tracks named, not yet tied to an armature's bones and slots.
bool readClips(const Json& doc, std::vector<ArmatureClip>& out, Resources& res, std::string& why) {
  // On failure `out` may already hold the clips read before the bad one; both callers then throw
  // the list away. A document without "clips" succeeds with an empty list.
  out.clear();
  if (!doc.contains("clips")) return true;
  if (!doc["clips"].is_array()) {
    why = "\"clips\" must be a list";
    return false;
  }
  for (size_t i = 0; i < doc["clips"].size(); ++i) {
    const Json& cj = doc["clips"][i];
    // The index serves until the name is known; after that, messages use the name.
    std::string where = "clip " + std::to_string(i);
    if (!cj.is_object()) {
      why = where + " must be an object";
      return false;
    }
    ArmatureClip clip;
    if (!readName(cj, "name", clip.name, why, where)) return false;
    where = "clip " + logQuoted(clip.name);
    // Clips are looked up by name, so a repeat within one file is an error. A clash between a file
    // and a library is not: load() skips the borrowed clip.
    for (auto& other : out)
      if (other.name == clip.name) {
        why = where + " is listed twice";
        return false;
      }
    if (cj.contains("playTimes")) {
      // A count written as 2.0 is refused, because the parser stores it as a float. Negatives are
      // refused too, which leaves −1 free to mean "the clip's own count" in play().
      if (!cj["playTimes"].is_number_integer() || cj["playTimes"].get<int>() < 0) {
        why = where + ": \"playTimes\" must be a whole number, 0 (for ever) or more";
        return false;
      }
      clip.playTimes = cj["playTimes"].get<int>();
    }
    if (cj.contains("relativeTranslate")) {
      if (!cj["relativeTranslate"].is_boolean()) {
        why = where + ": \"relativeTranslate\" must be true or false";
        return false;
      }
      clip.relativeTranslate = cj["relativeTranslate"].get<bool>();
    }
    // Collects the latest key time over the clip's bone and slot tracks. noteKeys looks at just
    // the last key of a list, so it counts on keys being in time order.
    float lastKey = 0;
    auto noteKeys = [&](const auto& keys) {
      if (!keys.empty()) lastKey = std::max(lastKey, keys.back().time);
    };
    if (cj.contains("bones")) {
      if (!cj["bones"].is_object()) {
        why = where + ": \"bones\" must map bone names to tracks";
        return false;
      }
      for (auto& [bone, tj] : cj["bones"].items()) {
        std::string at = where + ", bone " + logQuoted(bone);
        if (!tj.is_object()) {
          why = at + ": tracks must be an object";
          return false;
        }
        BoneTrack track;
        track.boneName = bone;
        std::string keyWhy;
        // The chain stops at the first faulty list, so keyWhy describes that one. An absent list
        // stays empty and is no fault.
        if ((tj.contains("translate") &&
             !readNumberKeys(tj["translate"], track.translate, keyWhy)) ||
            (tj.contains("rotate") && !readNumberKeys(tj["rotate"], track.rotate, keyWhy)) ||
            (tj.contains("scale") && !readNumberKeys(tj["scale"], track.scale, keyWhy))) {
          why = at + ": " + keyWhy;
          return false;
        }
        // Must run before the track is moved into the clip, as a moved-from track has no keys left
        // to measure.
        noteKeys(track.translate);
        noteKeys(track.rotate);
        noteKeys(track.scale);
        clip.bones.push_back(std::move(track));
      }
    }
    if (cj.contains("slots")) {
      if (!cj["slots"].is_object()) {
        why = where + ": \"slots\" must map slot names to tracks";
        return false;
      }
      for (auto& [slot, tj] : cj["slots"].items()) {
        std::string at = where + ", slot " + logQuoted(slot);
        if (!tj.is_object()) {
          why = at + ": tracks must be an object";
          return false;
        }
        SlotTrack track;
        track.slotName = slot;
        std::string keyWhy;
        if (tj.contains("alpha") && !readNumberKeys(tj["alpha"], track.alpha, keyWhy)) {
          why = at + ": " + keyWhy;
          return false;
        }
        if (tj.contains("sprite")) {
          // A picture path, or null / "" to hide the slot. A missing picture
          // is logged by the resources and hides the slot as well.
          auto readSprite = [&res](const Json& v, std::shared_ptr<Sprite>& dst) {
            if (v.is_null()) return true;
            if (!v.is_string()) return false;
            std::string path = v.get<std::string>();
            dst = path.empty() ? nullptr : res.sprite(path);
            return true;
          };
          if (!readKeys<std::shared_ptr<Sprite>>(tj["sprite"], track.sprite, keyWhy, readSprite)) {
            why = at + ": sprite " + keyWhy;
            return false;
          }
          // Pictures cannot be blended, so an ease given in the file is overridden. With keys at 0
          // and 0.5, the first picture holds right up to 0.5 and the second shows from then on.
          for (auto& k : track.sprite) k.ease = KeyEase::Step;
        }
        noteKeys(track.alpha);
        noteKeys(track.sprite);
        clip.slots.push_back(std::move(track));
      }
    }
    clip.duration = lastKey;  // by default the clip ends at its last key
    // Tracks ending at 0.5 and 1.5 give a duration of 1.5 unless the file states another, which
    // may cut the keys short or hold the last pose. A clip without keys gets 0, which passes the
    // check below.
    if (!readNumber(cj, "duration", clip.duration, why, where)) return false;
    if (clip.duration < 0) {
      why = where + ": \"duration\" must not be negative";
      return false;
    }
    out.push_back(std::move(clip));
  }
  return true;
}

// Ties a clip's tracks to the armature's bones and slots. Tracks naming
// something the armature lacks are dropped: reported in `problems` for the
// file's own clips, quietly for a shared library meant for many armatures.
ArmatureClip bindClip(const ArmatureClip& source, const ArmatureData& d, bool report,
                      std::vector<std::string>& problems) {
  // Works on a copy, because a library's clips are shared and the indices belong to one armature:
  // "tail" may be bone 1 in one file and absent from the next.
  ArmatureClip clip = source;
  for (BoneTrack& t : clip.bones) {
    t.bone = d.findBone(t.boneName);
    if (t.bone < 0 && report)
      problems.push_back("clip " + logQuoted(clip.name) + " animates no bone " +
                         logQuoted(t.boneName) + "; that track is left out");
  }
  for (SlotTrack& t : clip.slots) {
    t.slot = d.findSlot(t.slotName);
    if (t.slot < 0 && report)
      problems.push_back("clip " + logQuoted(clip.name) + " animates no slot " +
                         logQuoted(t.slotName) + "; that track is left out");
  }
  // Runs after both loops have had their chance to report. The tracks that remain hold valid
  // indices into d.bones and d.slots. The clip itself stays, with its full duration, even if it
  // loses its last track.
  std::erase_if(clip.bones, [](const BoneTrack& t) { return t.bone < 0; });
  std::erase_if(clip.slots, [](const SlotTrack& t) { return t.slot < 0; });
  return clip;
}

// Bones are read before slots, since a slot names its bone and is stored with that bone's index.
// On failure `d` is left half filled and load() drops it.
bool readBonesAndSlots(const Json& doc, ArmatureData& d, Resources& res, std::string& why) {
  if (!doc.contains("bones") || !doc["bones"].is_array() || doc["bones"].empty()) {
    why = "needs a \"bones\" list with at least one bone";
    return false;
  }
  for (size_t i = 0; i < doc["bones"].size(); ++i) {
    const Json& bj = doc["bones"][i];
    std::string where = "bone " + std::to_string(i);
    if (!bj.is_object()) {
      why = where + " must be an object";
      return false;
    }
    BoneData b;
    if (!readName(bj, "name", b.name, why, where)) return false;
    where = "bone " + logQuoted(b.name);
    // `b` is not in d.bones yet, so a match here is an earlier bone of the same name.
    if (d.findBone(b.name) >= 0) {
      why = where + " is listed twice";
      return false;
    }
    // A null parent means the same as no parent: the bone is a root and keeps −1.
    if (bj.contains("parent") && !bj["parent"].is_null()) {
      if (!bj["parent"].is_string()) {
        why = where + ": \"parent\" must be a bone name";
        return false;
      }
      // Searches just the bones read so far, so a later bone, or the bone itself, comes back as −1
      // and fails. A parent's index is therefore smaller than its child's, which rules out cycles.
      b.parent = d.findBone(bj["parent"].get<std::string>());
      if (b.parent < 0) {
        why = where + ": parent " + logQuoted(bj["parent"].get<std::string>()) +
              " is not a bone listed before it";
        return false;
      }
    }
    if (!readNumber(bj, "x", b.x, why, where) || !readNumber(bj, "y", b.y, why, where) ||
        !readNumber(bj, "rotation", b.rotation, why, where) ||
        !readNumber(bj, "scaleX", b.scaleX, why, where) ||
        !readNumber(bj, "scaleY", b.scaleY, why, where))
      return false;
    d.bones.push_back(std::move(b));
  }
  if (doc.contains("slots")) {
    if (!doc["slots"].is_array()) {
      why = "\"slots\" must be a list";
      return false;
    }
    for (size_t i = 0; i < doc["slots"].size(); ++i) {
      const Json& sj = doc["slots"][i];
      std::string where = "slot " + std::to_string(i);
      if (!sj.is_object()) {
        why = where + " must be an object";
        return false;
      }
      SlotData s;
      // List position is the default order, and it shares one scale with orders given in the file.
      // Of three slots where just the third says "order": 0, the orders are 0, 1, 0 and the third
      // is drawn between the first two.
      s.order = static_cast<int>(i);
      if (!readName(sj, "name", s.name, why, where)) return false;
      where = "slot " + logQuoted(s.name);
      if (d.findSlot(s.name) >= 0) {
        why = where + " is listed twice";
        return false;
      }
      std::string bone;
      if (!readName(sj, "bone", bone, why, where)) return false;
      s.bone = d.findBone(bone);
      if (s.bone < 0) {
        why = where + ": no bone " + logQuoted(bone);
        return false;
      }
      if (sj.contains("sprite")) {
        // Unlike a sprite key in a clip, null is not accepted here; a slot that starts without a
        // picture leaves the key out.
        if (!sj["sprite"].is_string()) {
          why = where + ": \"sprite\" must be a picture path";
          return false;
        }
        s.sprite = res.sprite(sj["sprite"].get<std::string>());  // missing: logged there, left out
      }
      if (sj.contains("order")) {
        if (!sj["order"].is_number_integer()) {
          why = where + ": \"order\" must be a whole number";
          return false;
        }
        s.order = sj["order"].get<int>();
      }
      if (!readPair(sj, "pivot", s.pivot, why, where) ||
          !readPair(sj, "offset", s.offset, why, where) ||
          !readNumber(sj, "alpha", s.alpha, why, where))
        return false;
      d.slots.push_back(std::move(s));
    }
  }
  // Indices are sorted rather than the slots, because bound slot tracks refer to slots by index. A
  // body with order 1 listed before a hand with order 0 gives {1, 0}. The stable sort keeps slots
  // of equal order as the file lists them.
  d.drawOrder.resize(d.slots.size());
  std::iota(d.drawOrder.begin(), d.drawOrder.end(), 0);
  std::stable_sort(d.drawOrder.begin(), d.drawOrder.end(),
                   [&](int a, int b) { return d.slots[a].order < d.slots[b].order; });
  // The height that relative translations scale by: the file's, or else the
  // tallest picture's.
  float tallest = 0;
  for (auto& s : d.slots)
    if (s.sprite) tallest = std::max(tallest, s.sprite->nativeSize().y);
  // Pictures 60 and 8 high give 60, and no pictures give 100; a "height" in the file then replaces
  // either. At height 60, a relative translate of 0.3 means 18 units.
  d.height = tallest > 0 ? tallest : 100;
  if (!readNumber(doc, "height", d.height, why, "the armature")) return false;
  return true;
}

}  // namespace

std::string ArmatureData::label() const {
  return fileLabel(path, file);
}

// --- loading through the service ---------------------------------------------------

std::shared_ptr<const std::vector<ArmatureClip>> ArmatureService::library(std::string_view path) {
  // A library that failed is cached as null and returned here too, so later requests do not read
  // the file again.
  if (auto it = libraries_.find(path); it != libraries_.end()) return it->second;
  // The entry is made before anything can fail, so the early returns below leave it null.
  // References into a std::map stay valid when other entries are added.
  auto& slot = libraries_[std::string(path)];
  std::filesystem::path file = engine_.resources().resolve(path, {".json"});
  std::string label =
      "clip library " + logQuoted(path) + (file.empty() ? "" : " (" + file.string() + ")");
  if (file.empty()) {
    logErrorOnce("{}: no .json file under assets; its clips are left out", label);
    return nullptr;
  }
  Json doc;
  auto clips = std::make_shared<std::vector<ArmatureClip>>();
  std::string why;
  if (JsonRead read = readJsonFile(file, doc); !read) why = read.problem;
  // A non-empty `why` means the file could not be read or parsed; the short circuit then keeps
  // readClips away from `doc`.
  if (!why.empty() || !readClips(doc, *clips, engine_.resources(), why)) {
    logErrorOnce("{}: {}; its clips are left out", label, why);
    return nullptr;
  }
  // Stored once the whole list has been read, so no armature can borrow from a half-read library.
  slot = std::move(clips);
  return slot;
}

std::shared_ptr<const ArmatureData> ArmatureService::load(std::string_view path) {
  if (auto it = files_.find(path); it != files_.end()) return it->second;
  auto& slot = files_[std::string(path)];  // a broken file stays null: logged once
  std::filesystem::path file = engine_.resources().resolve(path, {".json"});
  std::string label = fileLabel(path, file.string());
  if (file.empty()) {
    logErrorOnce(
        "{}: {}; nothing is drawn", label,
        Resources::isSafePath(path) ? "no .json file under assets" : "not a path inside assets");
    return nullptr;
  }
  auto d = std::make_shared<ArmatureData>();
  d->path = std::string(path);
  d->file = file.string();
  Json doc;
  std::string why;
  std::vector<ArmatureClip> clips;
  if (JsonRead read = readJsonFile(file, doc); !read) why = read.problem;
  // A fault found here rejects the whole file, whereas those gathered in `problems` further down
  // cost just the track or library concerned.
  if (!why.empty() || !readBonesAndSlots(doc, *d, engine_.resources(), why) ||
      !readClips(doc, clips, engine_.resources(), why)) {
    logErrorOnce("{}: {}; nothing is drawn", label, why);
    return nullptr;
  }
  std::vector<std::string> problems;
  // Own clips go in before the libraries are looked at. The findClip test below then lets a file's
  // own "hd" win over a borrowed one, and an earlier library win over a later one.
  for (auto& c : clips) d->clips.push_back(bindClip(c, *d, true, problems));
  if (doc.contains("clipLibraries")) {
    const Json& libs = doc["clipLibraries"];
    if (!libs.is_array()) problems.push_back("\"clipLibraries\" must be a list of paths");
    // A value that is not a list has been noted above and counts as an empty list, so the armature
    // still loads.
    for (auto& lj : libs.is_array() ? libs : Json::array()) {
      if (!lj.is_string()) {
        problems.push_back("\"clipLibraries\" entry " + lj.dump() + " is not a path");
        continue;
      }
      // A null library has been logged by library() and is passed over.
      if (auto lib = library(lj.get<std::string>()))
        for (auto& c : *lib)
          if (!d->findClip(c.name)) d->clips.push_back(bindClip(c, *d, false, problems));
    }
  }
  for (auto& p : problems) logErrorOnce("{}: {}", label, p);
  slot = std::move(d);
  return slot;
}

// Makes new data on each call; what is cached is the clip library. `sprite` must not be null, as
// it is used at once.
std::shared_ptr<const ArmatureData> ArmatureService::forSprite(
    const std::shared_ptr<Sprite>& sprite) {
  auto d = std::make_shared<ArmatureData>();
  Vec2 size = sprite->nativeSize();
  d->path = "sprite:" + sprite->path();
  d->file = "picture " + sprite->path();
  d->height = size.y > 0 ? size.y : 100;
  BoneData root;
  // Clips are tied to bones by name, so this name decides which shared tracks apply; tracks for
  // other bones are dropped quietly.
  root.name = "root";
  // A picture 200 high puts the root at −100. The pivot below stands the picture's bottom edge on
  // the root, so it spans −100 to 100 around the object.
  root.y = -size.y / 2;
  d->bones.push_back(root);
  SlotData s;
  s.name = "root";
  s.sprite = sprite;
  s.pivot = {0.5f, 0};
  d->slots.push_back(s);
  // Set by hand, because readBonesAndSlots, which sorts the slots of a file, does not run here.
  d->drawOrder = {0};
  std::vector<std::string> unused;
  // Without the library the armature has no clips but keeps its bone and slot. `unused` stays
  // empty, since bindClip is told not to report.
  if (auto lib = library(kCommonClips))
    for (auto& c : *lib) d->clips.push_back(bindClip(c, *d, false, unused));
  return d;
}

}  // namespace engine
