// Skeletal animation: our own armature files under assets/Anim/ (bones,
// sprite slots, keyframed clips), the Armature component that plays and
// draws them, and the service that caches files and steps armatures in
// Phase::Animation. Depends on component, draw_list, keyframes and engine.
#pragma once

// The file format is described in docs/ARCHITECTURE.md.
//
//   auto* a = cat->addComponent<Armature>();
//   a->armature = "Anim/Cat/cat";
//   a->play("tiao", 2);                                   // hop twice
//   a->onComplete.push_back([](const std::string& clip) { ... });
//
// A character that is one picture needs no file: set `sprite` and leave
// `armature` empty; it gets one bone "root" and the shared clips of
// Anim/common (hd, dj, zhang, zou, chi, tiao).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/keyframes.h"
#include "engine/math.h"

namespace engine {

class ArmatureService;
class Engine;
class Sprite;

// --- the data of one file -------------------------------------------------

struct BoneData {
  std::string name;
  int parent = -1;  // index of an earlier bone, or -1 for a root
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // rest pose, parent space
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::shared_ptr<Sprite> sprite;  // null: nothing drawn (or the file named a missing picture)
  int order = 0;                   // draw order, smaller first (behind)
  Vec2 pivot{0.5f, 0.5f};          // point of the picture, as fractions of its size, on the bone
  Vec2 offset{};                   // the pivot's place in bone space
  float alpha = 1;
};

// Bone tracks are relative to the rest pose: translate adds to x/y, rotate
// adds degrees, scale multiplies.
struct BoneTrack {
  std::string boneName;
  int bone = -1;
  std::vector<Key<Vec2>> translate;
  std::vector<Key<float>> rotate;
  std::vector<Key<Vec2>> scale;
};

// Slot tracks are absolute: alpha replaces the slot's alpha; a sprite key
// shows that picture from its time on (null hides the slot).
struct SlotTrack {
  std::string slotName;
  int slot = -1;
  std::vector<Key<float>> alpha;
  std::vector<Key<std::shared_ptr<Sprite>>> sprite;
};

struct ArmatureClip {
  std::string name;
  float duration = 1;  // seconds of one play
  int playTimes = 1;   // default count; 0 loops forever
  // Translate values are fractions of the armature's height, so one clip
  // fits characters of any size (the shared clips use this).
  bool relativeTranslate = false;
  std::vector<BoneTrack> bones;
  std::vector<SlotTrack> slots;
};

struct ArmatureData {
  std::string path;  // resource path, or "sprite:<picture>" for a one-picture armature
  std::string file;  // for log lines
  float height = 100;
  std::vector<BoneData> bones;  // parents before children
  std::vector<SlotData> slots;
  std::vector<int> drawOrder;       // slot indices, back to front
  std::vector<ArmatureClip> clips;  // own clips first, then borrowed library clips

  int findBone(std::string_view name) const;
  int findSlot(std::string_view name) const;
  const ArmatureClip* findClip(std::string_view name) const;
  // How log lines name the armature: its path and file.
  std::string label() const;
};

// --- the component ----------------------------------------------------------

class Armature : public Component, public Drawable {
  ENGINE_COMPONENT(Armature, Component)
 public:
  std::string armature;            // "Anim/x/y" → assets/Anim/x/y.json
  std::shared_ptr<Sprite> sprite;  // used when `armature` is empty
  std::string clip;                // played on start; empty: stand still in the rest pose
  int playTimes = -1;              // for `clip`: -1 its own count, 0 for ever, n times
  float timeScale = 1;
  Color color;  // tint of every slot
  // Called once each time a play has run its count (not for endless plays,
  // nor when stop() or another play() cuts it short). May call play().
  std::vector<std::function<void(const std::string& clip)>> onComplete;

  static void describe(TypeBuilder<Armature>& t);

  // Plays a clip from its start: times 0 loops forever, −1 uses the clip's
  // own count, n plays it n times. A clip the armature does not have is
  // logged (file and clip name) and nothing plays; returns false then.
  bool play(std::string_view name, int times = -1);
  // Holds the current pose; no complete event.
  void stop();
  bool isPlaying() const { return playing_; }
  bool isPlaying(std::string_view name) const {
    return playing_ && current_ && current_->name == name;
  }
  // The clip of the latest successful play(), finished or not ("" before any).
  const std::string& lastClipName() const { return lastClip_; }
  // Seconds into the current loop of the current clip, and loops finished.
  float clipTime() const { return time_; }
  int loopsDone() const { return loops_; }
  // Plays of the latest clip done so far: 1.5 is halfway through the
  // second; a finished play of n times gives exactly n.
  float playProgress() const;
  // The length of one play of a clip, or a negative number when there is none.
  float clipDuration(std::string_view name);

  // The data in use (loaded on first need); null without a file or picture,
  // or when the file is broken.
  const ArmatureData* data();

  struct BonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  };
  // The bone's current local pose, or nullopt for an unknown bone.
  std::optional<BonePose> bonePose(std::string_view bone);
  // The bone's matrix in the object's local space (bone chain only).
  std::optional<Mat4> boneMatrix(std::string_view bone);
  // The slot's current alpha and picture (after the clip's slot tracks).
  float slotAlpha(std::string_view slot);
  const Sprite* slotSprite(std::string_view slot);

  // Moves the clock on by dt (scaled by timeScale) and poses the bones.
  // The armature service calls it each frame.
  void advance(float dt);
  void draw(DrawContext& ctx) override;

 protected:
  void start() override;
  void onEnable() override;
  void onDisable() override;

 private:
  bool ensureData();
  void applyPose();

  std::shared_ptr<const ArmatureData> data_;
  std::string builtFrom_;  // the `armature` path data_ was made for
  const Sprite* builtSprite_ = nullptr;
  bool triedBuild_ = false;
  const ArmatureClip* current_ = nullptr;
  std::string lastClip_;
  int target_ = 0;  // plays to make; 0 for ever
  int loops_ = 0;
  float time_ = 0;
  bool playing_ = false;
  bool everPlayed_ = false;
  bool completed_ = false;
  std::vector<BonePose> pose_;
  std::vector<float> slotAlpha_;
  std::vector<const Sprite*> slotSprite_;
  ArmatureService* service_ = nullptr;  // set while enabled; outlives the world
};

// --- the service --------------------------------------------------------------

// Per engine: the cache of armature files and clip libraries, and the frame
// step of every enabled armature.
class ArmatureService {
 public:
  explicit ArmatureService(Engine& engine);
  ArmatureService(const ArmatureService&) = delete;
  ArmatureService& operator=(const ArmatureService&) = delete;

  // The shared clips that one-picture characters use.
  static constexpr const char* kCommonClips = "Anim/common";

  // The armature file at a resource path, loaded once. A missing or broken
  // file is logged once, naming the file and the fault, and yields null.
  std::shared_ptr<const ArmatureData> load(std::string_view path);
  // A one-bone, one-slot armature showing `sprite` with the common clips.
  // The bone "root" sits at the bottom middle of the picture, so squashes
  // and hops stand on the ground; at rest the picture is centred on the
  // object, as a plain sprite would be.
  std::shared_ptr<const ArmatureData> forSprite(const std::shared_ptr<Sprite>& sprite);

  // Called by Armature when it is enabled and disabled.
  void add(Armature* a) { live_.push_back(a); }
  void remove(Armature* a);
  void step(float dt);

 private:
  std::shared_ptr<const std::vector<ArmatureClip>> library(std::string_view path);

  Engine& engine_;
  std::map<std::string, std::shared_ptr<const ArmatureData>, std::less<>> files_;
  std::map<std::string, std::shared_ptr<const std::vector<ArmatureClip>>, std::less<>> libraries_;
  std::vector<Armature*> live_;
};

}  // namespace engine
