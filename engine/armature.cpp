// The Armature component: playing clips, posing bones and drawing slots, and
// the service that steps armatures. Reading armature files is
// armature_file.cpp. Depends on armature.h, engine (world) and log.
#include "engine/armature.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Armature)

void Armature::describe(TypeBuilder<Armature>& t) {
  t.field("armature", &Armature::armature)
      .field("sprite", &Armature::sprite)
      .field("clip", &Armature::clip)
      .field("playTimes", &Armature::playTimes)
      .field("timeScale", &Armature::timeScale)
      .field("color", &Armature::color)
      .method("stop", &Armature::stop);
}

int ArmatureData::findBone(std::string_view name) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

int ArmatureData::findSlot(std::string_view name) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == name) return static_cast<int>(i);
  return -1;
}

const ArmatureClip* ArmatureData::findClip(std::string_view name) const {
  for (auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

// --- the service -----------------------------------------------------------------

ArmatureService::ArmatureService(Engine& engine) : engine_(engine) {
  // The system keeps a bare `this`, so the service has to stay alive and in place for as long as
  // the world steps.
  engine.world().addSystem(Phase::Animation, [this](float dt) { step(dt); });
}

void ArmatureService::remove(Armature* a) {
  std::erase(live_, a);
}

void ArmatureService::step(float dt) {
  // A complete handler may enable, disable or destroy armatures: walk a
  // snapshot and skip what went away.
  std::vector<Ref<Armature>> snapshot(live_.begin(), live_.end());
  // Armatures enabled by a handler during this walk are not in the snapshot and get their first
  // step in the next frame.
  for (auto& ref : snapshot)
    if (Armature* a = ref.get(); a && a->isActiveAndEnabled()) a->advance(dt);
}

// --- the component -------------------------------------------------------------

void Armature::onEnable() {
  service_ = &Engine::get().service<ArmatureService>();
  service_->add(this);
}

void Armature::onDisable() {
  if (service_) service_->remove(this);
}

void Armature::start() {
  ensureData();
  // A game component may have started a clip before this start ran.
  if (!everPlayed_ && !clip.empty()) play(clip, playTimes);
}

// Called first by whatever needs the data, so a changed `armature` or `sprite` is noticed on the
// next use without a setter. The sources are compared with those of the last attempt, and a failed
// attempt counts as well: it returns false until one of them changes.
bool Armature::ensureData() {
  if (triedBuild_ && builtFrom_ == armature && builtSprite_ == sprite.get())
    return data_ != nullptr;
  triedBuild_ = true;
  builtFrom_ = armature;
  builtSprite_ = sprite.get();
  ArmatureService& svc = service_ ? *service_ : Engine::get().service<ArmatureService>();
  // A named armature wins over a bare sprite. `current_` points into the clips of the old data,
  // which this assignment may free, so it has to be cleared before anyone reads it.
  data_ = !armature.empty() ? svc.load(armature) : sprite ? svc.forSprite(sprite) : nullptr;
  // A new armature starts from its rest pose with nothing playing.
  current_ = nullptr;
  playing_ = false;
  time_ = 0;
  loops_ = 0;
  // These arrays run parallel to the data's bones and slots and are indexed without a check
  // elsewhere. They are emptied before the early return, so nothing of the old rig remains when
  // loading fails.
  pose_.clear();
  slotAlpha_.clear();
  slotSprite_.clear();
  if (!data_) return false;
  for (auto& b : data_->bones) pose_.push_back({b.x, b.y, b.rotation, b.scaleX, b.scaleY});
  for (auto& s : data_->slots) {
    slotAlpha_.push_back(s.alpha);
    slotSprite_.push_back(s.sprite.get());
  }
  return true;
}

const ArmatureData* Armature::data() {
  return ensureData() ? data_.get() : nullptr;
}

// Starts a clip from its beginning, even if it is already running. Without data nothing changes,
// but an unknown clip name also ends the one that was playing.
bool Armature::play(std::string_view name, int times) {
  if (!ensureData()) {
    // A broken file was logged when it was read, and a missing picture when
    // the scene named it: one line per fault, so nothing more here.
    logDebug("Armature on {} has nothing to play {} with", logQuoted(object()->path()),
             logQuoted(name));
    return false;
  }
  const ArmatureClip* c = data_->findClip(name);
  if (!c) {
    logErrorOnce("{}: no clip {} (asked for by {}); nothing plays", data_->label(), logQuoted(name),
                 logQuoted(object()->path()));
    playing_ = false;
    current_ = nullptr;
    return false;
  }
  current_ = c;
  lastClip_ = c->name;
  // A negative `times` takes the clip's own count. A target of 0 means no end, as advance()
  // finishes only for targets above 0.
  target_ = times < 0 ? c->playTimes : times;
  loops_ = 0;
  time_ = 0;
  playing_ = true;
  everPlayed_ = true;
  completed_ = false;
  // Posed at once, so that a draw or a bone query before the next step already sees the clip's
  // first moment and not the old pose.
  applyPose();
  return true;
}

void Armature::stop() {
  // Leaves the clip, its time and the pose as they are: the figure freezes, playProgress() keeps
  // its value and no completion handler runs.
  playing_ = false;
}

float Armature::playProgress() const {
  if (!current_) return 0;
  // When a clip completes, `time_` rests at its full duration and `loops_` already includes that
  // play, so adding the fraction would report 2 for a single finished play. The duration test also
  // avoids dividing by 0.
  if (completed_ || current_->duration <= 0) return static_cast<float>(loops_);
  return loops_ + time_ / current_->duration;
}

float Armature::clipDuration(std::string_view name) {
  if (!ensureData()) return -1;
  const ArmatureClip* c = data_->findClip(name);
  return c ? c->duration : -1;
}

void Armature::advance(float dt) {
  if (!ensureData() || !playing_ || !current_) return;
  // A negative time scale counts as 0: clips can be paused but not run backwards.
  time_ += dt * std::max(timeScale, 0.f);
  const float d = current_->duration;
  // Frame times rarely add up exactly; a play that is within a hair of its
  // end counts as ended, so a 1 s clip at 60 fps ends on frame 60.
  constexpr float kEps = 1e-5f;
  bool finished = false;
  // A clip without length is a still pose. With a play count it completes on its first step;
  // without one it holds the pose and its loop count stays put.
  if (d <= 0) {
    time_ = 0;
    if (target_ > 0) {
      loops_ = target_;
      finished = true;
    }
  } else {
    // One long step can hold several plays. For an endless 0.5 s clip, a step of 1.25 s from the
    // start adds two loops and leaves 0.25 s.
    while (time_ >= d - kEps) {
      ++loops_;
      if (target_ > 0 && loops_ >= target_) {
        // Put exactly on the end and not wrapped, so the last key's pose is what remains on
        // screen.
        time_ = d;
        finished = true;
        break;
      }
      // A play ended early by the tolerance leaves a tiny negative rest, which is raised to 0.
      time_ = std::max(time_ - d, 0.f);
    }
  }
  applyPose();
  // The final pose and these flags are set before the handlers run. A handler then sees the
  // finished state, and a clip it starts with play() is not switched off again afterwards.
  if (finished) {
    playing_ = false;
    completed_ = true;
    // Handlers may play another clip or add handlers: call a copy.
    std::string name = current_->name;
    auto handlers = onComplete;
    for (auto& h : handlers)
      if (h) h(name);
  }
}

// Rebuilds the whole pose from the rest values and then lays the clip's tracks on top. Tracks are
// offsets and factors of the rest pose, so starting from the previous frame's result would pile
// them up.
void Armature::applyPose() {
  if (!data_) return;
  const ArmatureData& d = *data_;
  for (size_t i = 0; i < d.bones.size(); ++i) {
    const BoneData& b = d.bones[i];
    pose_[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
  }
  for (size_t i = 0; i < d.slots.size(); ++i) {
    slotAlpha_[i] = d.slots[i].alpha;
    slotSprite_[i] = d.slots[i].sprite.get();
  }
  if (!current_) return;
  const float t = time_;
  // Relative clips give moves as a share of the figure's height: a key of 0.5 on an armature 200
  // high moves the bone by 100.
  const float unit = current_->relativeTranslate ? d.height : 1.f;
  for (const BoneTrack& tr : current_->bones) {
    BonePose& p = pose_[tr.bone];
    Vec2 move = sampleKeys(tr.translate, t, Vec2{}) * unit;
    Vec2 scale = sampleKeys(tr.scale, t, Vec2{1, 1});
    p.x += move.x;
    p.y += move.y;
    p.rotation += sampleKeys(tr.rotate, t, 0.f);
    p.scaleX *= scale.x;
    p.scaleY *= scale.y;
  }
  for (const SlotTrack& tr : current_->slots) {
    // Unlike the bone tracks, a slot's alpha key replaces the rest value instead of scaling it. A
    // slot without such keys keeps its rest alpha.
    if (!tr.alpha.empty()) slotAlpha_[tr.slot] = sampleKeys(tr.alpha, t, 1.f);
    if (!tr.sprite.empty())
      slotSprite_[tr.slot] = sampleKeys(tr.sprite, t, std::shared_ptr<Sprite>{}).get();
  }
}

std::optional<Armature::BonePose> Armature::bonePose(std::string_view bone) {
  if (!ensureData()) return std::nullopt;
  int i = data_->findBone(bone);
  if (i < 0) return std::nullopt;
  return pose_[i];
}

namespace {
Mat4 poseMatrix(const Armature::BonePose& p) {
  return Mat4::trs({p.x, p.y, 0}, {0, 0, p.rotation}, {p.scaleX, p.scaleY, 1});
}
}  // namespace

// Gives the bone's matrix relative to the armature's object, not the world. It climbs from the
// bone to its root and puts each parent's matrix on the left, so the outermost transform is
// applied last.
std::optional<Mat4> Armature::boneMatrix(std::string_view bone) {
  if (!ensureData()) return std::nullopt;
  int i = data_->findBone(bone);
  if (i < 0) return std::nullopt;
  Mat4 m = poseMatrix(pose_[i]);
  for (int p = data_->bones[i].parent; p >= 0; p = data_->bones[p].parent)
    m = poseMatrix(pose_[p]) * m;
  return m;
}

float Armature::slotAlpha(std::string_view slot) {
  if (!ensureData()) return 0;
  int i = data_->findSlot(slot);
  // An unknown slot reads as 0, like a transparent one. The component's own `color` is not
  // included; draw() multiplies it in.
  return i < 0 ? 0 : slotAlpha_[i];
}

const Sprite* Armature::slotSprite(std::string_view slot) {
  if (!ensureData()) return nullptr;
  int i = data_->findSlot(slot);
  return i < 0 ? nullptr : slotSprite_[i];
}

void Armature::draw(DrawContext& ctx) {
  if (!ensureData()) return;
  const ArmatureData& d = *data_;
  const Object& o = *object();
  const Mat4 world = o.worldMatrix();
  const float depth = ctx.depth;  // the object's z, or its canvas's depth
  std::vector<Mat4> bones(d.bones.size());
  // One pass is enough only if each parent stands before its children in `bones`, because
  // bones[parent] is read while the array is still being filled.
  for (size_t i = 0; i < d.bones.size(); ++i) {
    int parent = d.bones[i].parent;
    bones[i] = (parent >= 0 ? bones[parent] : world) * poseMatrix(pose_[i]);
  }
  for (int si : d.drawOrder) {
    const SlotData& s = d.slots[si];
    const Sprite* pic = slotSprite_[si];
    // The two alphas multiply: a slot at 0.5 under a tint of 0.5 is drawn at 0.25. Red, green and
    // blue come from the tint alone.
    float alpha = slotAlpha_[si] * color.a;
    if (!pic || alpha <= 0) continue;
    Vec2 size = pic->nativeSize();
    // The pivot is a fraction of the picture's size, and that point lands on the slot's offset. A
    // 100 by 50 picture with pivot (0.5, 0.5) and no offset spans −50 to 50 by −25 to 25 in bone
    // space.
    Vec2 lo = s.offset - Vec2{s.pivot.x * size.x, s.pivot.y * size.y};
    Vec2 hi = lo + size;
    const Mat4& m = bones[s.bone];
    // The corners go round the rectangle, not row by row, and each is projected by itself, so a
    // rotated or unevenly scaled bone turns the quad as a whole.
    std::array<Vec2, 4> corners{ctx.project(m, {lo.x, lo.y, 0}), ctx.project(m, {hi.x, lo.y, 0}),
                                ctx.project(m, {hi.x, hi.y, 0}), ctx.project(m, {lo.x, hi.y, 0})};
    ctx.list.addQuad(pic->texture(), corners, pic->texels(),
                     Color{color.r, color.g, color.b, alpha}, depth);
  }
}

}  // namespace engine
