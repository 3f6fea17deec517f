// The tween runner: a slot table of tweens with generation-checked handles,
// stepped once a frame, plus the value channels (object transforms, shakes,
// graphics, plain values) the tween functions build.
// Depends on engine (world, RNG), object, component, ui and log.
#include "engine/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace engine {

namespace {

// Frame times are summed in doubles, but the frames' float times can still
// fall a hair short (ten frames of 0.7 s sum below 7 s): the tween must end
// on the tenth frame, not wait for an eleventh.
constexpr double kTimeSlack = 1e-5;

// Arithmetic on every kind of tweened value (Color has no operators).
float add(float a, float b) {
  return a + b;
}
Vec2 add(Vec2 a, Vec2 b) {
  return a + b;
}
Vec3 add(Vec3 a, Vec3 b) {
  return a + b;
}
Color add(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
float sub(float a, float b) {
  return a - b;
}
Vec2 sub(Vec2 a, Vec2 b) {
  return a - b;
}
Vec3 sub(Vec3 a, Vec3 b) {
  return a - b;
}
Color sub(Color a, Color b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
float mul(float a, float s) {
  return a * s;
}
Vec2 mul(Vec2 a, float s) {
  return a * s;
}
Vec3 mul(Vec3 a, float s) {
  return a * s;
}
Color mul(Color a, float s) {
  return {a.r * s, a.g * s, a.b * s, a.a * s};
}

// The signed turn in (-180, 180] that takes angle `from` to angle `to`.
float shortestTurn(float from, float to) {
  float d = std::fmod(to - from, 360.f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

}  // namespace

namespace detail {

// One tweened value: where it starts and ends and how to set it. The runner
// checks the target is alive before every call, so channels may hold raw
// pointers to it.
class TweenChannel {
 public:
  virtual ~TweenChannel() = default;
  // Reads the start from the target; the given value is the end (or the
  // offset to it, when relative).
  virtual void begin(bool relative) = 0;
  // The given value (or offset) is the start, the current value the end;
  // puts the target on the start now.
  virtual void beginFrom(bool relative) = 0;
  // Sets the value at eased progress u of a loop that follows `cycles`
  // whole loops of incremental change.
  virtual void apply(float u, int cycles) = 0;
};

namespace {

template <typename T>
class ValueChannel : public TweenChannel {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;
  // Without a getter the value starts at `from` (a plain value tween).
  ValueChannel(Getter get, Setter set, T given, T from = T{})
      : get_(std::move(get)), set_(std::move(set)), given_(given), from_(from) {}

  void begin(bool relative) override {
    T now = current();
    setEnds(now, relative ? add(now, given_) : given_, relative);
  }
  void beginFrom(bool relative) override {
    T now = current();
    setEnds(relative ? add(now, given_) : given_, now, relative);
    set_(start_);
  }
  void apply(float u, int cycles) override {
    // The ends are set exactly: start + (end - start) can miss end by a bit.
    if (cycles == 0 && u == 1)
      set_(final_);
    else if (cycles == 0 && u == 0)
      set_(start_);
    else
      set_(add(start_, mul(change_, u + static_cast<float>(cycles))));
  }

 protected:
  virtual void setEnds(T start, T end, bool /*relative*/) {
    start_ = start;
    final_ = end;
    change_ = sub(end, start);
  }
  T current() const { return get_ ? get_() : from_; }

  Getter get_;
  Setter set_;
  T given_, from_;
  T start_{}, change_{}, final_{};  // final_: what a single play ends on exactly
};

class RotateChannel : public ValueChannel<Vec3> {
 public:
  RotateChannel(Getter get, Setter set, Vec3 given, RotateMode mode)
      : ValueChannel(std::move(get), std::move(set), given), mode_(mode) {}

 protected:
  void setEnds(Vec3 start, Vec3 end, bool relative) override {
    ValueChannel::setEnds(start, end, relative);
    // A relative turn is an amount, never wrapped. The short way passes
    // through start + change (350 -> 370) but lands on the angle as given (10).
    if (mode_ == RotateMode::Shortest && !relative)
      change_ = {shortestTurn(start.x, end.x), shortestTurn(start.y, end.y),
                 shortestTurn(start.z, end.z)};
  }

 private:
  RotateMode mode_;
};

// Offsets about the start, at evenly spaced keys from 0 back to 0, linearly
// joined (so no offset exceeds the strength). Each key's direction is about
// the opposite of the previous one, strayed by up to `randomness` degrees.
class ShakeChannel : public TweenChannel {
 public:
  using Getter = std::function<Vec3()>;
  using Setter = std::function<void(const Vec3&)>;
  struct Shape {
    Vec3 strength;
    int vibrato;
    float randomness;
    bool snapping;
    bool fadeOut;
  };
  ShakeChannel(Engine& engine, Getter get, Setter set, Shape shape, float duration)
      : engine_(engine),
        get_(std::move(get)),
        set_(std::move(set)),
        shape_(shape),
        duration_(duration) {}

  void begin(bool) override {
    start_ = get_();
    makeKeys();
  }
  // A shake has no other end to start from: the same as begin.
  void beginFrom(bool relative) override {
    begin(relative);
    set_(start_);
  }
  void apply(float u, int) override {
    if (!(u > 0) || u >= 1 || keys_.empty()) {
      set_(start_);  // exactly where it started, never a rounded copy
      return;
    }
    float pos = u * static_cast<float>(keys_.size() + 1);
    size_t i = std::min(static_cast<size_t>(pos), keys_.size());
    float f = pos - static_cast<float>(i);
    Vec3 a = i == 0 ? Vec3{} : keys_[i - 1];
    Vec3 b = i < keys_.size() ? keys_[i] : Vec3{};
    Vec3 v = start_ + lerp(a, b, f);
    if (shape_.snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
    set_(v);
  }

 private:
  float random(float low, float high) { return engine_.randomFloat(low, high); }

  void makeKeys() {
    keys_.clear();
    int segments = std::max(2, static_cast<int>(std::lround(shape_.vibrato * duration_)));
    float stray = std::clamp(shape_.randomness, 0.f, 180.f);
    Vec3 s = shape_.strength;
    // x and y shaken together turn in the plane; a lone axis swings along itself.
    bool planar = s.x != 0 && s.y != 0;
    auto firstPhase = [&] { return random(-stray, stray) + (random(0, 1) < 0.5f ? 0.f : 180.f); };
    float plane = random(0, 360), px = firstPhase(), py = firstPhase(), pz = firstPhase();
    for (int k = 1; k < segments; ++k) {
      float amp = shape_.fadeOut
                      ? static_cast<float>(segments - k) / static_cast<float>(segments - 1)
                      : 1.f;
      Vec3 dir;
      if (planar) {
        dir.x = std::cos(plane * kDegToRad);
        dir.y = std::sin(plane * kDegToRad);
      } else {
        dir.x = std::cos(px * kDegToRad);
        dir.y = std::cos(py * kDegToRad);
      }
      dir.z = std::cos(pz * kDegToRad);
      keys_.push_back(scaleEach(dir, s) * amp);
      plane += 180 + random(-stray, stray);
      px += 180 + random(-stray, stray);
      py += 180 + random(-stray, stray);
      pz += 180 + random(-stray, stray);
    }
  }

  Engine& engine_;
  Getter get_;
  Setter set_;
  Shape shape_;
  float duration_;
  Vec3 start_{};
  std::vector<Vec3> keys_;
};

}  // namespace

struct Tween {
  std::unique_ptr<TweenChannel> channel;
  // A bound tween lives while its object (and component, if any) does.
  Ref<Object> object;
  Ref<Component> component;
  bool bound = false;
  bool onComponent = false;

  float duration = 0;
  double delay = 0;    // left to wait
  double elapsed = 0;  // into the current loop
  int loops = 1;       // -1: for ever
  int loop = 0;        // the current loop, from 0
  LoopKind loopKind = LoopKind::Restart;
  Ease ease = Ease::OutQuad;
  bool started = false;  // the ends are known (read at the first step, or by from())
  bool running = false;  // the delay is over and the tween has stepped
  bool paused = false;
  bool relative = false;
  bool dead = false;  // completed, killed or orphaned; swept after the step
  std::function<void()> onComplete;
  std::function<void()> onUpdate;
  unsigned updateVersion = 0;  // bumped when onUpdate is replaced

  bool targetAlive() const {
    if (!bound) return true;
    return object.get() && (!onComponent || component.get());
  }
};

struct TweenStore : std::enable_shared_from_this<TweenStore> {
  explicit TweenStore(Engine& e) : engine(e) {}

  struct Slot {
    uint32_t generation = 1;  // a default handle (generation 0) never matches
    std::unique_ptr<Tween> tween;
  };

  Engine& engine;
  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  std::vector<uint32_t> order;    // stepped, in the order made
  std::vector<uint32_t> pending;  // made during a step; join after it
  bool stepping = false;

  TweenHandle add(std::unique_ptr<Tween> t) {
    uint32_t s;
    if (!freeSlots.empty()) {
      s = freeSlots.back();
      freeSlots.pop_back();
    } else {
      s = static_cast<uint32_t>(slots.size());
      slots.emplace_back();
    }
    slots[s].tween = std::move(t);
    (stepping ? pending : order).push_back(s);
    return TweenHandle(weak_from_this(), s, slots[s].generation);
  }

  Tween* find(uint32_t s, uint32_t generation) {
    if (s >= slots.size()) return nullptr;
    Slot& slot = slots[s];
    if (slot.generation != generation || !slot.tween || slot.tween->dead) return nullptr;
    return slot.tween.get();
  }

  // The tween behind a handle, if it is still active; `hold` keeps the store
  // alive for the caller.
  static Tween* resolve(const TweenHandle& h, std::shared_ptr<TweenStore>& hold) {
    hold = h.store_.lock();
    if (!hold) return nullptr;
    Tween* t = hold->find(h.slot_, h.generation_);
    return t && t->targetAlive() ? t : nullptr;
  }

  static void ensureStarted(Tween& t) {
    if (t.started) return;
    t.channel->begin(t.relative);
    t.started = true;
  }

  static void applyAt(Tween& t, int loop, float p) {
    bool backward = t.loopKind == LoopKind::Yoyo && loop % 2 == 1;
    int cycles = t.loopKind == LoopKind::Incremental ? loop : 0;
    t.channel->apply(ease(t.ease, backward ? 1 - p : p), cycles);
  }

  // Callbacks run from a moved-out copy: one may replace itself (or kill its
  // own tween) without destroying the function that is running.
  static void fireUpdate(Tween& t) {
    if (!t.onUpdate) return;
    unsigned version = t.updateVersion;
    auto fn = std::move(t.onUpdate);
    t.onUpdate = nullptr;
    fn();
    if (t.updateVersion == version) t.onUpdate = std::move(fn);
  }

  static void finish(Tween& t) {
    ensureStarted(t);
    // Dead before the callbacks, so a kill from inside them is a no-op.
    t.dead = true;
    applyAt(t, t.loops < 0 ? t.loop : t.loops - 1, 1);
    fireUpdate(t);
    auto done = std::move(t.onComplete);
    t.onComplete = nullptr;
    if (done) done();
  }

  static void kill(Tween& t, bool complete) {
    if (t.dead) return;
    if (complete && t.targetAlive())
      finish(t);
    else
      t.dead = true;
  }

  void advance(Tween& t, double dt) {
    if (t.dead) return;
    if (!t.targetAlive()) {
      t.dead = true;  // silently: the target is gone, so is everything about it
      return;
    }
    if (t.paused) return;
    if (t.delay > 0) {
      if (dt < t.delay - kTimeSlack) {
        t.delay -= dt;
        return;
      }
      dt = std::max(0.0, dt - t.delay);  // the rest of the frame goes to the tween
      t.delay = 0;
    }
    ensureStarted(t);
    t.running = true;
    t.elapsed += dt;
    if (t.duration <= 0) return finish(t);
    if (t.elapsed >= t.duration - kTimeSlack) {
      // A big frame may cross several loops; a huge one is capped so the
      // count stays an int, and an endless tween that only needs the
      // parity (yoyo) keeps just that.
      double crossed = std::floor((t.elapsed + kTimeSlack) / t.duration);
      int passed = static_cast<int>(std::min(crossed, 1e6));
      if (t.loops >= 0 && t.loop + passed >= t.loops) return finish(t);
      t.loop += passed;
      if (t.loops < 0 && t.loopKind != LoopKind::Incremental) t.loop %= 2;
      t.elapsed = std::max(0.0, t.elapsed - crossed * t.duration);
    }
    applyAt(t, t.loop, static_cast<float>(t.elapsed / t.duration));
    fireUpdate(t);
  }

  void step(float dt) {
    if (stepping) return;  // a callback stepping the runner again would walk the list twice
    stepping = true;
    // By index, with fresh lookups: callbacks may add slots (reallocating the
    // table) but never free a tween while the walk is on.
    for (size_t i = 0; i < order.size(); ++i) advance(*slots[order[i]].tween, dt);
    stepping = false;
    sweep();
  }

  void sweep() {
    std::vector<std::unique_ptr<Tween>> doomed;
    std::erase_if(order, [&](uint32_t s) {
      Slot& slot = slots[s];
      if (!slot.tween->dead) return false;
      doomed.push_back(std::move(slot.tween));
      ++slot.generation;
      freeSlots.push_back(s);
      return true;
    });
    order.insert(order.end(), pending.begin(), pending.end());
    pending.clear();
    // `doomed` goes last: the callbacks' captures may call back in when destroyed.
  }

  template <typename F>
  void forEachLive(F f) {
    // Copies: killing with complete runs callbacks that may add tweens.
    std::vector<uint32_t> all = order;
    all.insert(all.end(), pending.begin(), pending.end());
    for (uint32_t s : all)
      if (Tween* t = slots[s].tween.get(); t && !t->dead) f(*t);
  }
};

}  // namespace detail

using detail::Tween;
using detail::TweenStore;

// --- handle ------------------------------------------------------------------

namespace {

// Runs f on the handle's tween if it is still active.
template <typename F>
TweenHandle with(const TweenHandle& h, F f) {
  std::shared_ptr<TweenStore> hold;
  if (Tween* t = TweenStore::resolve(h, hold)) f(*t);
  return h;
}

}  // namespace

bool TweenHandle::isActive() const {
  std::shared_ptr<TweenStore> hold;
  return TweenStore::resolve(*this, hold) != nullptr;
}

bool TweenHandle::isPlaying() const {
  std::shared_ptr<TweenStore> hold;
  Tween* t = TweenStore::resolve(*this, hold);
  return t && !t->paused;
}

TweenHandle TweenHandle::pause() const {
  return with(*this, [](Tween& t) { t.paused = true; });
}

TweenHandle TweenHandle::play() const {
  return with(*this, [](Tween& t) { t.paused = false; });
}

void TweenHandle::kill(bool complete) const {
  with(*this, [&](Tween& t) { TweenStore::kill(t, complete); });
}

TweenHandle TweenHandle::setEase(Ease e) const {
  return with(*this, [&](Tween& t) { t.ease = e; });
}

TweenHandle TweenHandle::setLoops(int count, LoopKind kind) const {
  return with(*this, [&](Tween& t) {
    t.loops = count < 0 ? -1 : std::max(count, 1);
    t.loopKind = kind;
  });
}

TweenHandle TweenHandle::setDelay(float seconds) const {
  return with(*this, [&](Tween& t) {
    if (!t.running) t.delay = std::max(seconds, 0.f);
  });
}

TweenHandle TweenHandle::setRelative(bool relative) const {
  return with(*this, [&](Tween& t) { t.relative = relative; });
}

TweenHandle TweenHandle::setTarget(Object* target) const {
  return with(*this, [&](Tween& t) {
    t.object.reset(target);
    t.component.reset();
    t.bound = target != nullptr;
    t.onComponent = false;
  });
}

TweenHandle TweenHandle::setTarget(Component* target) const {
  return with(*this, [&](Tween& t) {
    t.object.reset(target ? target->object() : nullptr);
    t.component.reset(target);
    t.bound = target != nullptr;
    t.onComponent = target != nullptr;
  });
}

TweenHandle TweenHandle::onComplete(std::function<void()> fn) const {
  return with(*this, [&](Tween& t) { t.onComplete = std::move(fn); });
}

TweenHandle TweenHandle::onUpdate(std::function<void()> fn) const {
  return with(*this, [&](Tween& t) {
    t.onUpdate = std::move(fn);
    ++t.updateVersion;
  });
}

TweenHandle TweenHandle::from() const {
  return with(*this, [](Tween& t) {
    if (t.started) return;  // too late: the ends are already known
    t.channel->beginFrom(t.relative);
    t.started = true;
  });
}

// --- runner ------------------------------------------------------------------

TweenRunner::TweenRunner(Engine& engine) : store_(std::make_shared<TweenStore>(engine)) {
  // The world goes before the engine's services, so the system never
  // outlives this runner and needs no removal.
  engine.world().addSystem(Phase::Tweens, [this](float dt) { step(dt); });
}

TweenRunner::~TweenRunner() = default;

void TweenRunner::step(float dt) {
  store_->step(dt);
}

int TweenRunner::killTweensOf(const Object* target, bool complete) {
  if (!target) return 0;
  int n = 0;
  store_->forEachLive([&](Tween& t) {
    if (!t.bound || t.object.get() != target) return;
    ++n;
    TweenStore::kill(t, complete);
  });
  return n;
}

void TweenRunner::killAll(bool complete) {
  store_->forEachLive([&](Tween& t) { TweenStore::kill(t, complete); });
}

int TweenRunner::activeCount() const {
  int n = 0;
  store_->forEachLive([&](Tween& t) { n += t.targetAlive(); });
  return n;
}

int killTweensOf(const Object* target, bool complete) {
  return Engine::get().service<TweenRunner>().killTweensOf(target, complete);
}

// --- tween functions -----------------------------------------------------------

namespace {

TweenStore& store() {
  return Engine::get().service<TweenRunner>().store();
}

TweenHandle launch(std::unique_ptr<detail::TweenChannel> channel, float duration, Object* o,
                   Component* c = nullptr) {
  auto t = std::make_unique<Tween>();
  t->channel = std::move(channel);
  t->duration = std::max(duration, 0.f);
  if (c) {
    t->component.reset(c);
    o = c->object();
    t->onComponent = true;
  }
  t->object.reset(o);
  t->bound = o != nullptr;
  return store().add(std::move(t));
}

template <typename T>
TweenHandle objectTween(Object* o, float duration, T target, T (Object::*get)() const,
                        void (Object::*set)(T)) {
  if (!o || o->destroyed()) return {};
  auto channel = std::make_unique<detail::ValueChannel<T>>(
      [o, get] { return (o->*get)(); }, [o, set](const T& v) { (o->*set)(v); }, target);
  return launch(std::move(channel), duration, o);
}

TweenHandle shake(Object* o, float duration, Vec3 (Object::*get)() const, void (Object::*set)(Vec3),
                  detail::ShakeChannel::Shape shape) {
  if (!o || o->destroyed()) return {};
  auto channel = std::make_unique<detail::ShakeChannel>(
      store().engine, [o, get] { return (o->*get)(); }, [o, set](const Vec3& v) { (o->*set)(v); },
      shape, duration);
  return launch(std::move(channel), duration, o);
}

template <typename T>
TweenHandle valueTween(T from, T to, float duration, std::function<void(T)> setter) {
  if (!setter) return {};
  auto channel = std::make_unique<detail::ValueChannel<T>>(nullptr, std::move(setter), to, from);
  return launch(std::move(channel), duration, nullptr);
}

}  // namespace

TweenHandle tweenMove(Object* o, Vec3 worldTarget, float duration) {
  return objectTween(o, duration, worldTarget, &Object::worldPosition, &Object::setWorldPosition);
}

TweenHandle tweenLocalMove(Object* o, Vec3 target, float duration) {
  return objectTween(o, duration, target, &Object::localPosition, &Object::setLocalPosition);
}

TweenHandle tweenAnchoredMove(Object* o, Vec2 target, float duration) {
  return objectTween(o, duration, target, &Object::anchoredPosition, &Object::setAnchoredPosition);
}

TweenHandle tweenScale(Object* o, Vec3 target, float duration) {
  return objectTween(o, duration, target, &Object::localScale, &Object::setLocalScale);
}

TweenHandle tweenScale(Object* o, float target, float duration) {
  return tweenScale(o, Vec3{target, target, target}, duration);
}

TweenHandle tweenRotate(Object* o, Vec3 eulerTarget, float duration, RotateMode mode) {
  if (!o || o->destroyed()) return {};
  auto channel = std::make_unique<detail::RotateChannel>(
      [o] { return o->localEuler(); }, [o](const Vec3& v) { o->setLocalEuler(v); }, eulerTarget,
      mode);
  return launch(std::move(channel), duration, o);
}

TweenHandle shakePosition(Object* o, float duration, Vec3 strength, int vibrato, float randomness,
                          bool snapping, bool fadeOut) {
  return shake(o, duration, &Object::localPosition, &Object::setLocalPosition,
               {strength, vibrato, randomness, snapping, fadeOut});
}

TweenHandle shakePosition(Object* o, float duration, float strength, int vibrato, float randomness,
                          bool snapping, bool fadeOut) {
  return shakePosition(o, duration, Vec3{strength, strength, 0}, vibrato, randomness, snapping,
                       fadeOut);
}

TweenHandle shakeScale(Object* o, float duration, Vec3 strength, int vibrato, float randomness,
                       bool fadeOut) {
  return shake(o, duration, &Object::localScale, &Object::setLocalScale,
               {strength, vibrato, randomness, false, fadeOut});
}

TweenHandle shakeScale(Object* o, float duration, float strength, int vibrato, float randomness,
                       bool fadeOut) {
  return shakeScale(o, duration, Vec3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

TweenHandle shakeRotation(Object* o, float duration, Vec3 strength, int vibrato, float randomness,
                          bool fadeOut) {
  return shake(o, duration, &Object::localEuler, &Object::setLocalEuler,
               {strength, vibrato, randomness, false, fadeOut});
}

TweenHandle shakeRotation(Object* o, float duration, float strength, int vibrato, float randomness,
                          bool fadeOut) {
  return shakeRotation(o, duration, Vec3{0, 0, strength}, vibrato, randomness, fadeOut);
}

TweenHandle tweenColor(Graphic* g, Color target, float duration) {
  if (!g || g->destroyed()) return {};
  auto channel = std::make_unique<detail::ValueChannel<Color>>(
      [g] { return g->color; }, [g](const Color& c) { g->color = c; }, target);
  return launch(std::move(channel), duration, nullptr, g);
}

TweenHandle tweenAlpha(Graphic* g, float alpha, float duration) {
  if (!g || g->destroyed()) return {};
  auto channel = std::make_unique<detail::ValueChannel<float>>(
      [g] { return g->color.a; }, [g](const float& a) { g->color.a = a; }, alpha);
  return launch(std::move(channel), duration, nullptr, g);
}

TweenHandle tweenFillAmount(Image* image, float target, float duration) {
  if (!image || image->destroyed()) return {};
  auto channel = std::make_unique<detail::ValueChannel<float>>(
      [image] { return image->fillAmount; }, [image](const float& f) { image->fillAmount = f; },
      target);
  return launch(std::move(channel), duration, nullptr, image);
}

TweenHandle tweenFloat(float from, float to, float duration, std::function<void(float)> setter) {
  return valueTween(from, to, duration, std::move(setter));
}

TweenHandle tweenVec2(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> setter) {
  return valueTween(from, to, duration, std::move(setter));
}

TweenHandle tweenVec3(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> setter) {
  return valueTween(from, to, duration, std::move(setter));
}

TweenHandle tweenFloatTo(std::function<float()> getter, std::function<void(float)> setter, float to,
                         float duration) {
  if (!getter || !setter) return {};
  auto channel =
      std::make_unique<detail::ValueChannel<float>>(std::move(getter), std::move(setter), to);
  return launch(std::move(channel), duration, nullptr);
}

}  // namespace engine
