// The idle hint: counting untouched time, choosing a live target, and the
// hand's little play of the gesture with the target's wiggle.
// Depends on the engine's UI, input and rendering queries, and the
// controller base for its drag and win state.
#include "framework/idle_hint.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "framework/take_event.h"

using engine::Engine;
using engine::Object;
using engine::Vec2;

ENGINE_REGISTER_COMPONENT(IdleHint)

namespace {

// The play of one showing, in seconds from its start.
constexpr float kAppear = 0.35f;  // the hand glides in and fades up
constexpr float kPress = 0.15f;   // the fingertip goes down (and, for a tap, up again)
constexpr float kCarry = 1.1f;    // a drag from the target to the goal
constexpr float kRub = 1.0f;      // two rubs to and fro at the goal
constexpr float kFade = 0.3f;     // the hand fades out
constexpr float kHold = 0.25f;    // a tap's pause before the fade
constexpr float kWiggleTime = 0.9f;

constexpr float kHandPressedScale = 0.82f;
// Where the hand glides in from, reference units from the point it shows.
constexpr Vec2 kApproach{70, -110};
constexpr float kRubReach = 110;  // reference units each way

constexpr float kPi = 3.14159265f;

float clamp01(float v) {
  return std::clamp(v, 0.f, 1.f);
}
float smooth(float v) {
  v = clamp01(v);
  return v * v * (3 - 2 * v);
}

}  // namespace

bool readValue(const engine::Json& j, HintRub& v, engine::LoadContext& ctx) {
  return engine::readAny(j, v.on, ctx);
}

engine::Json writeValue(const HintRub& v, const engine::SaveContext& ctx) {
  return engine::writeAny(v.on, ctx);
}

void IdleHint::describe(engine::TypeBuilder<IdleHint>& t) {
  t.field("targets", &IdleHint::targets)
      .field("goals", &IdleHint::goals)
      .field("rub", &IdleHint::rub)
      .field("rubs", &IdleHint::rubs)
      .field("idleSeconds", &IdleHint::idleSeconds)
      .field("wiggle", &IdleHint::wiggle)
      .field("controller", &IdleHint::controller)
      .field("hand", &IdleHint::hand);
}

void IdleHint::start() {
  if (!hand)
    if (Object* h = object()->findChild("hand")) hand.reset(h->getComponent<engine::Image>());
  if (!hand)
    engine::logWarning(
        "IdleHint on {}: no hand picture (an Image \"hand\" or a child \"hand\"); "
        "the hint is left out",
        engine::logQuoted(object()->path()));
  if (!controller) controller.reset(world().findFirst<TakeEvent>());
  if (targets.empty())
    engine::logWarning("IdleHint on {}: no targets; the hint never shows",
                       engine::logQuoted(object()->path()));
  if (idleSeconds <= 0) {
    engine::logWarning("IdleHint on {}: idleSeconds must be positive; using 5",
                       engine::logQuoted(object()->path()));
    idleSeconds = 5;
  }
  if (engine::Image* h = hand.get()) {
    h->raycastTarget = false;  // the hand is only a picture: touches go to the game
    h->object()->setActive(false);
  }
}

void IdleHint::onDisable() {
  if (showing_) finish();
}

float IdleHint::showLength(bool drag, bool rubbing) const {
  if (!drag) return kAppear + 2 * kPress + kHold + kFade;
  return kAppear + kPress + kCarry + (rubbing ? kRub : 0) + kPress + kFade;
}

bool IdleHint::rubsAt(int i) const {
  if (i >= 0 && i < static_cast<int>(rubs.size())) return rubs[i].on;
  return rub;
}

int IdleHint::firstTarget() const {
  auto* take = dynamic_cast<const TakeEvent*>(controller.get());
  return take ? std::max(take->HintStep(), 0) : 0;
}

Vec2 IdleHint::aimOf(const Object& o) const {
  engine::Rect r = engine::screenRectOf(Engine::get(), o);
  return {r.x + r.w / 2, r.y + r.h / 2};
}

bool IdleHint::live(const Object* o) const {
  if (!o || o->destroyed() || !o->activeInHierarchy()) return false;
  Engine& e = Engine::get();
  Vec2 p = aimOf(*o);
  return p.x >= 0 && p.y >= 0 && p.x <= e.screenWidth() && p.y <= e.screenHeight();
}

Object* IdleHint::liveTarget(int* index) const {
  for (size_t i = static_cast<size_t>(firstTarget()); i < targets.size(); ++i) {
    Object* o = targets[i].get();
    if (!live(o)) continue;
    // A target whose goal is gone waits: a tap in place of its drag would
    // show the child the wrong thing.
    if (i < goals.size() && goals[i].unsafeRaw() && !live(goals[i].get())) continue;
    if (index) *index = static_cast<int>(i);
    return o;
  }
  return nullptr;
}

void IdleHint::update() {
  const engine::Input& in = Engine::get().input();
  bool touched =
      in.mouseButton() || in.mouseButtonDown() || in.mouseButtonUp() || in.touchCount() > 0;
  if (touched || gameBusy() || !hand) {
    if (showing_) finish();
    idle_ = 0;
    return;
  }
  idle_ += deltaTime();
  if (!showing_ && idle_ >= idleSeconds && !begin())
    idle_ = idleSeconds - 1;  // nothing to show yet: look again in a second
  if (showing_) step(deltaTime());
}

bool IdleHint::gameBusy() const {
  engine::Component* game = controller.get();
  if (!game) return false;
  if (auto* take = dynamic_cast<TakeEvent*>(game); take && (take->move || take->iswin)) return true;
  return game->isInvoking("RePlay") || game->isInvoking("replay") || game->isInvoking("Reset");
}

bool IdleHint::begin() {
  int i = -1;
  Object* t = liveTarget(&i);
  if (!t) return false;
  Object* g = i < static_cast<int>(goals.size()) ? goals[i].get() : nullptr;
  target_.reset(t);
  goal_.reset(g);
  drag_ = g != nullptr;
  rub_ = drag_ && rubsAt(i);
  showing_ = true;
  t_ = 0;
  turned_ = 0;
  hand->object()->setActive(true);
  hand->object()->setAsLastSibling();
  return true;
}

void IdleHint::finish() {
  setWiggle(0);
  showing_ = false;
  target_.reset();
  goal_.reset();
  if (engine::Image* h = hand.get()) h->object()->setActive(false);
}

void IdleHint::setWiggle(float degrees) {
  Object* t = target_.get();
  if (!t) {
    turned_ = 0;
    return;
  }
  // Added to whatever turn the game gives the target, and taken off again.
  engine::Vec3 e = t->localEuler();
  e.z += degrees - turned_;
  t->setLocalEuler(e);
  turned_ = degrees;
}

void IdleHint::step(float dt) {
  Object* t = target_.get();
  Object* g = goal_.get();
  if (!t || !t->activeInHierarchy() || (drag_ && (!g || !g->activeInHierarchy()))) {
    finish();  // the target went away mid-show: the next showing picks another
    idle_ = 0;
    return;
  }
  t_ += dt;
  float w = t_ < kWiggleTime
                ? wiggle * std::sin(t_ / kWiggleTime * 5 * kPi) * std::sin(t_ / kWiggleTime * kPi)
                : 0;
  setWiggle(w);

  Vec2 from = aimOf(*t);
  float alpha = smooth(t_ / kAppear);
  float scale = 1;
  Vec2 offset = kApproach * (1 - smooth(t_ / kAppear));
  Vec2 at = from;
  float end = showLength(drag_, rub_);
  if (!drag_) {
    float p = t_ - kAppear;
    if (p > 0 && p < kPress)
      scale = 1 + (kHandPressedScale - 1) * smooth(p / kPress);
    else if (p >= kPress && p < 2 * kPress)
      scale = kHandPressedScale + (1 - kHandPressedScale) * smooth((p - kPress) / kPress);
  } else {
    Vec2 to = aimOf(*g);
    float p = t_ - kAppear;
    float rubEnd = kPress + kCarry + (rub_ ? kRub : 0);
    if (p > 0) scale = 1 + (kHandPressedScale - 1) * smooth(p / kPress);
    if (p > rubEnd)
      scale = kHandPressedScale + (1 - kHandPressedScale) * smooth((p - rubEnd) / kPress);
    float carry = smooth((p - kPress) / kCarry);
    at = from + (to - from) * carry;
    float r = p - kPress - kCarry;
    if (rub_ && r > 0 && r < kRub) offset.x += kRubReach * std::sin(r / kRub * 4 * kPi);
  }
  alpha *= 1 - smooth((t_ - (end - kFade)) / kFade);
  placeHand(at, offset, scale, alpha);
  if (t_ >= end) {
    finish();
    idle_ = 0;  // another quiet spell brings it back
  }
}

void IdleHint::placeHand(Vec2 screen, Vec2 offset, float scale, float alpha) {
  engine::Image* h = hand.get();
  if (!h) return;
  Object* o = h->object();
  Object* parent = o->parent();
  if (!parent) return;
  Engine& e = Engine::get();
  std::optional<Vec2> local = engine::screenToLocal(*parent, screen, engine::viewOf(e, *parent));
  if (!local) return;
  Vec2 p = *local + offset;
  o->setLocalPosition({p.x, p.y, o->localPosition().z});
  o->setLocalScale({scale, scale, 1});
  h->color.a = alpha;
}
