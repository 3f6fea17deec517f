// Scene 09, the snowball fight: each animal's round of rising, throwing and
// ducking, its snowball and splash, and the child's snowball and the hit.
// Depends on the controller base, the audio service, tweens, armatures,
// scene copies and delayed calls by name.
#include "games/09/manager_09.h"

#include <algorithm>
#include <string>

#include "engine/armature.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"

using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

ENGINE_REGISTER_COMPONENT(Manager_09)
ENGINE_REGISTER_COMPONENT(DongWu_09)

namespace {

constexpr const char* kSnowball = "Prefab/09-daxvezhang/xveqiu";
constexpr const char* kSplash = "Prefab/09-daxvezhang/xvehua";
constexpr const char* kPlayerSnowball = "Prefab/09-daxvezhang/playerxveqiu";

// Returns null when the parent, the template or the copy is missing, so callers check the result.
// `at` is an anchored position under `parent`.
Object* make(const char* path, Object* parent, Vec2 at) {
  if (!parent) return nullptr;
  auto templ = Engine::get().resources().templ(path);
  if (!templ) return nullptr;  // logged once by the resources
  Object* o = engine::instantiate(*templ, parent);
  if (o) o->setAnchoredPosition(at);
  return o;
}

void addPlay(const std::string& clip) {
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(Engine::get().resources().audio(clip), 0);
}

Vec2 xy(Vec3 v) {
  return {v.x, v.y};
}

}  // namespace

// --- Manager_09 ------------------------------------------------------------------

void Manager_09::describe(engine::TypeBuilder<Manager_09>&) {}

void Manager_09::start() {
  if (AudioManager* audio = AudioManager::Main())
    audio->Play(Engine::get().resources().audio("Audio/9/1"), AudioMode::now, 0);
}

void Manager_09::SetClick(Object* click) {
  DongWu_09* animal = click ? click->getComponent<DongWu_09>() : nullptr;
  if (!animal) return;  // only the animals take taps
  Object* ball = make(kPlayerSnowball, object(), {0, 0});
  // Comes before the check of the ball, so the hit counts even when no snowball could be made.
  animal->BeiDiu();
  if (!ball) return;
  rect.reset(ball);
  // Read before the ball is enlarged, because the flight shrinks it from five times this scale
  // back to it.
  const Vec3 ownScale = ball->localScale();
  // Ball and animal share a parent, so the anchored position can be used directly. The target is
  // fixed at the tap, and the flight lasts as long as the delay in BeiDiu(), so ball and hit
  // arrive together.
  engine::tweenAnchoredMove(ball, click->anchoredPosition(), kBallTime);
  ball->setLocalScale(ownScale * kBallScale);
  engine::tweenScale(ball, ownScale, kBallTime).setEase(engine::Ease::Linear);
  ball->destroy(kBallTime);
}

// --- DongWu_09 -------------------------------------------------------------------

void DongWu_09::describe(engine::TypeBuilder<DongWu_09>& t) {
  // The steps are listed under the same strings that invoke() is given, so a rename must change
  // both. Mind the case: BeiDiu() is called directly when the ball leaves, Beidiu is the delayed
  // hit.
  t.field("Canvas", &DongWu_09::Canvas)
      .field("moveto", &DongWu_09::moveto)
      .field("opentime", &DongWu_09::opentime)
      .method("HeadUp", &DongWu_09::HeadUp)
      .method("ForBack", &DongWu_09::ForBack)
      .method("Diu", &DongWu_09::Diu)
      .method("Diuxveqiu", &DongWu_09::Diuxveqiu)
      .method("Beidiu", &DongWu_09::Beidiu)
      .method("WakeUp", &DongWu_09::WakeUp);
}

void DongWu_09::start() {
  Object* o = object();
  Object* parent = o->parent();
  manager.reset(parent ? parent->getComponent<Manager_09>() : nullptr);
  if (manager)
    manager->Dongwus.emplace_back(this);
  else
    engine::logErrorOnce("DongWu_09 on {}: its parent has no Manager_09",
                         engine::logQuoted(o->path()));
  Object* first = o->child(0);
  anim.reset(first ? first->getComponent<engine::Armature>() : nullptr);
  if (!anim)
    engine::logErrorOnce("DongWu_09 on {}: its first child has no Armature, so it does not move",
                         engine::logQuoted(o->path()));
  myrect.reset(o);
  // Must be read before the next line moves the animal to its hiding place, or it would have no
  // position to rise to.
  mypos = {o->anchoredPosition().x, o->anchoredPosition().y, 0};
  o->setAnchoredPosition(xy(moveto));
  invoke("HeadUp", Engine::get().randomFloat(0, 2));
}

// Both calls count from now. With a wait of 2 s the throw starts at 2.0, the snowball leaves at
// 2.4, splashes at 2.9, and the animal ducks at 3.9.
void DongWu_09::scheduleThrow() {
  waittime = Engine::get().randomFloat(1.5f, 3);
  invoke("Diu", waittime);
  invoke("Diuxveqiu", waittime + kThrowLead);
}

// Used for the first rise only; later rounds start in WakeUp(). Here the wait for the throw begins
// once the animal is up.
void DongWu_09::HeadUp() {
  engine::Ref<DongWu_09> self(this);
  engine::tweenAnchoredMove(object(), xy(mypos), opentime).onComplete([self] {
    if (self) self->scheduleThrow();
  });
}

void DongWu_09::Diu() {
  if (behit || !anim) return;
  anim->play("reng1", 1);
}

void DongWu_09::Diuxveqiu() {
  // Checked again because a hit can land in the 0.4 s after Diu(). Returning does not stall the
  // round, as Beidiu() has already asked for ForBack.
  if (behit) return;
  const Vec2 at = object()->anchoredPosition();
  Object* ball = make(kSnowball, Canvas.get(), at);
  if (!ball) {
    invoke("ForBack", kSnowballTime + kDuckAfter);  // no snowball, but the round goes on
    return;
  }
  xveqiu.reset(ball);
  const Vec2 splashAt{at.x, at.y + kSnowballRise};
  engine::tweenScale(ball, kSnowballScale, kSnowballTime);
  engine::Ref<DongWu_09> self(this);
  engine::Ref<Object> ballRef(ball);
  engine::tweenAnchoredMove(ball, splashAt, kSnowballTime).onComplete([self, ballRef, splashAt] {
    addPlay("Audio/9/2");
    // The ball is removed even if its animal is gone; what follows needs the animal.
    if (ballRef) ballRef->destroy();
    if (!self) return;
    if (Object* splash = make(kSplash, self->Canvas.get(), splashAt)) {
      self->xvehua.reset(splash);
      engine::Ref<Object> splashRef(splash);
      if (auto* image = splash->getComponent<engine::Image>())
        engine::tweenAlpha(image, 0, kSplashFade).onComplete([splashRef] {
          if (splashRef) splashRef->destroy();
        });
      else
        splash->destroy(kSplashFade);
    }
    // Outside the splash block, so the animal ducks even when no splash could be made.
    self->invoke("ForBack", kDuckAfter);
  });
}

void DongWu_09::BeiDiu() {
  invoke("Beidiu", Manager_09::kBallTime);
}

void DongWu_09::Beidiu() {
  const int k = Engine::get().randomInt(3, 6);
  addPlay("Audio/9/" + std::to_string(k));
  if (anim) anim->play("zadao", 1);
  // Set when the ball lands, not at the tap, so a throw that falls due during the flight still
  // goes ahead.
  behit = true;
  invoke("ForBack", kDuckAfter);
}

void DongWu_09::ForBack() {
  engine::Ref<DongWu_09> self(this);
  engine::tweenAnchoredMove(object(), xy(moveto), opentime).onComplete([self] {
    if (!self) return;
    if (self->anim) self->anim->play("hd", 0);
    // A hit while the animal's own snowball is flying leads to two ForBack calls, one from the
    // splash and one from the hit. The flag lets only the first to finish ask for WakeUp, until
    // WakeUp() clears it.
    if (!self->isadddone) {
      self->invoke("WakeUp", Engine::get().randomFloat(1, 5));
      self->isadddone = true;
    }
  });
}

void DongWu_09::WakeUp() {
  engine::tweenAnchoredMove(object(), xy(mypos), opentime);
  // The wait starts together with the rise, but is at least 1.5 s against a default rise of 0.4 s.
  scheduleThrow();
  // Has to be cleared before the new throw falls due, or Diuxveqiu() would return without asking
  // for ForBack and the rounds would stop.
  behit = false;
  isadddone = false;
}
