// Scene 26, washing plates: the sideways drag, scrub steps and the water
// level, the clean plate's sparkle and the change of plates. Depends on the
// controller base, the receivers, the audio service, the random pick helper,
// the game state's bursts and the engine's tweens.
#include "games/26/manager_26.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/get_hand.h"
#include "framework/random_pick.h"

using engine::Object;
using engine::Vec2;
using engine::Vec3;

ENGINE_REGISTER_COMPONENT(Manager_26)
ENGINE_REGISTER_COMPONENT(Panzi_26)

namespace {

// Where the clean plate goes, where the next one comes to, and how long each slide takes.
constexpr Vec3 kOutRight{1500, 0, 0};
constexpr Vec3 kFront{0, 0, 0};
constexpr float kSlideSeconds = 0.5f;
constexpr float kChangeDelay = 5;

Panzi_26* plateOf(Object* o) {
  return o ? o->getComponent<Panzi_26>() : nullptr;
}

}  // namespace

void setPlateTouchable(Object* plate, bool on) {
  if (!plate) return;
  if (auto* c = plate->getComponent<GetClick>()) c->setEnabled(on);
  if (auto* m = plate->getComponent<GetMoveToPos>()) m->setEnabled(on);
}

void Manager_26::describe(engine::TypeBuilder<Manager_26>& t) {
  t.field("panzis", &Manager_26::panzis)
      .field("wuzi", &Manager_26::wuzi)
      .field("next", &Manager_26::next)
      .field("water", &Manager_26::water)
      .method("Change", &Manager_26::Change);
}

void Manager_26::start() {
  if (AudioManager* audio = AudioManager::Main())
    audio->Play(engine::Engine::get().resources().audio(kWaterSound), AudioMode::loop, 0);
  if (!plateOf(next.get()))
    engine::logError("Manager_26 on {}: `next` is not a plate, so no second plate comes in",
                     engine::logQuoted(object()->path()));
}

Vec2 Manager_26::DragPosition(Vec3 w) {
  return {oldpos.x + w.x, oldpos.y};
}

void Manager_26::SetClick(Object* click) {
  if (Panzi_26* p = plateOf(click)) p->Open();
}

void Manager_26::MoveEnd(Object* click) {
  if (Panzi_26* p = plateOf(click)) p->Close();
}

void Manager_26::isOk(Object* rect) {
  r.reset(rect);
  setPlateTouchable(rect, false);
  Win();
  // The finger may still be down: the drag ends here as at a release.
  if (move && moverect.get() == rect) EndDrag();
  GameManager::Main().Lizi(::Lizi::buling, object(), rect->worldPosition(), 1);
  invoke("Change", kChangeDelay);
}

std::shared_ptr<engine::Sprite> Manager_26::GetrangePanzi() {
  lastPanzi_ = randomPick(panzis, lastPanzi_);
  return lastPanzi_ < 0 ? nullptr : panzis[lastPanzi_];
}

std::shared_ptr<engine::Sprite> Manager_26::GetrangeWuzi() {
  lastWuzi_ = randomPick(wuzi, lastWuzi_);
  return lastWuzi_ < 0 ? nullptr : wuzi[lastWuzi_];
}

void Manager_26::SetWaterUp() {
  if (Object* w = water.get()) w->setAnchoredPosition(kWaterUp);
}

void Manager_26::SetWaterDown() {
  if (Object* w = water.get()) w->setAnchoredPosition(kWaterDown);
}

void Manager_26::Change() {
  SetWaterDown();
  Object* clean = r.get();
  Object* coming = next.get();
  if (Panzi_26* p = plateOf(coming)) p->Ready();
  // The coming plate is not to be caught while it slides in, or the drag and
  // the slide would pull it two ways; it can be touched once it is in front.
  setPlateTouchable(coming, false);
  engine::Ref<Manager_26> self(this);
  engine::Ref<Object> cleanRef(clean), comingRef(coming);
  engine::tweenLocalMove(clean, kOutRight, kSlideSeconds).onComplete([self, cleanRef, comingRef] {
    setPlateTouchable(cleanRef.get(), true);
    engine::tweenLocalMove(comingRef.get(), kFront, kSlideSeconds)
        .onComplete([self, cleanRef, comingRef] {
          setPlateTouchable(comingRef.get(), true);
          if (Manager_26* m = self.get()) m->next = cleanRef;
        });
  });
}

// --- Panzi_26 ----------------------------------------------------------------------

void Panzi_26::describe(engine::TypeBuilder<Panzi_26>& t) {
  t.method("Open", &Panzi_26::Open)
      .method("Close", &Panzi_26::Close)
      .method("Ready", &Panzi_26::Ready);
}

void Panzi_26::start() {
  Object* parent = object()->parent();
  manager.reset(parent ? parent->getComponent<Manager_26>() : nullptr);
  me.reset(getComponent<engine::Image>());
  Object* dirt = object()->child(0);
  wuzi.reset(dirt ? dirt->getComponent<engine::Image>() : nullptr);
  color = engine::Color::white();
  rect.reset(object());
  if (!manager || !me || !wuzi)
    engine::logError(
        "Panzi_26 on {}: needs an Image, a first child with an Image (the dirt) and a Manager_26 "
        "on "
        "its parent; it will not get clean",
        engine::logQuoted(object()->path()));
}

void Panzi_26::Open() {
  oldpos = object()->anchoredPosition();
  isopen = true;
  iskey = true;
}

void Panzi_26::Close() {
  isopen = false;
}

void Panzi_26::Ready() {
  index = 0;
  iskey = true;
  object()->setAnchoredPosition({-1500, 0});
  Manager_26* m = manager.get();
  if (engine::Image* plate = me.get(); plate && m)
    if (auto picture = m->GetrangePanzi()) plate->sprite = picture;
  color.a = 1;
  if (engine::Image* dirt = wuzi.get()) {
    dirt->color = color;
    if (m)
      if (auto picture = m->GetrangeWuzi()) dirt->sprite = picture;
  }
}

void Panzi_26::update() {
  Manager_26* m = manager.get();
  engine::Image* dirt = wuzi.get();
  if (!m || !dirt) return;
  Vec2 at = object()->anchoredPosition();
  if (at.x <= kZoneLeft || at.x >= kZoneRight) {
    if (iskey) m->SetWaterDown();
    return;
  }
  if (iskey) m->SetWaterUp();
  // One step a frame at most, and only for a real move since the last step.
  if (!isopen || (at - oldpos).length() <= 1) return;
  ++index;
  color.a = 1 - static_cast<float>(index) / kCleanSteps;
  dirt->color = color;
  oldpos = at;
  if (index >= kCleanSteps) {
    iskey = false;
    m->isOk(object());
  }
}
