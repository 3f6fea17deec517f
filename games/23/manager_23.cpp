// Scene 23, strawberries: faces on taps, the drop, the legs and the run, and
// the comeback once five have run off. Depends on the controller base, the
// audio service, the animator and tweens.
#include "games/23/manager_23.h"

#include <cmath>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"

using engine::Object;

// Taps reach Manager_23, which passes each to the tapped strawberry. Behit counts it, and once the
// faces are used up starts a chain of tweens: drop, legs, run. At the end of the run the
// strawberry puts itself on the controller's caomeis list. FatherUpdate watches that list, and a
// full one goes through Reload, which has each runner invoke reback after its own delay. isdown
// spans the whole trip, so taps and the hint pass over a strawberry until it has grown back.
ENGINE_REGISTER_COMPONENT(Manager_23)
ENGINE_REGISTER_COMPONENT(Caomei_23)

namespace {

void addPlay(const char* clip) {
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(engine::Engine::get().resources().audio(clip), 0);
}

// The height of the root canvas rectangle above `o`, reference units.
float rootCanvasHeight(Object* o) {
  float h = 1920;
  for (Object* p = o; p; p = p->parent())
    if (auto* canvas = p->getComponent<engine::Canvas>(); canvas && canvas->isRoot())
      h = p->size().y;
  return h;
}

// The sprite goes in before the resize, because the native size is the new sprite's. With no
// sprite the old picture stays.
void showAtNativeSize(engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite) {
  if (!image || !sprite) return;
  image->sprite = sprite;
  image->setNativeSize();
}

}  // namespace

void Manager_23::describe(engine::TypeBuilder<Manager_23>& t) {
  t.field("numsprite", &Manager_23::numsprite).field("biaoqing", &Manager_23::biaoqing);
}

void Manager_23::SetClick(Object* click) {
  if (auto* caomei = click->getComponent<Caomei_23>()) caomei->Behit();
}

void Manager_23::FatherUpdate() {
  if (static_cast<int>(caomeis.size()) >= kToReturn) {
    Reload();
    Win();
  }
}

// A runner that no longer exists still uses up its index, so the others keep their delays.
// Clearing the list stops FatherUpdate from firing again on the same five.
void Manager_23::Reload() {
  for (size_t i = 0; i < caomeis.size(); ++i)
    if (Caomei_23* c = caomeis[i].get()) c->Reback(static_cast<int>(i));
  caomeis.clear();
}

// Counts strawberries only, skipping other children. With all of them away it returns their
// number, one past the last target.
int Manager_23::HintStep() const {
  int i = 0;
  for (const auto& child : object()->children()) {
    auto* caomei = child->getComponent<Caomei_23>();
    if (!caomei) continue;
    if (!caomei->isdown) return i;
    ++i;
  }
  return i;
}

// --- Caomei_23 --------------------------------------------------------------------

void Caomei_23::describe(engine::TypeBuilder<Caomei_23>& t) {
  t.field("tui1", &Caomei_23::tui1)
      .field("tui2", &Caomei_23::tui2)
      .method("reback", &Caomei_23::reback);
}

void Caomei_23::start() {
  if (Object* face = object()->child(1)) {
    me = face->getComponent<engine::Animator>();
    myimage = face->getComponent<engine::Image>();
  }
  if (Object* legs = object()->child(0)) tui = legs->getComponent<engine::Image>();
  Object* parent = object()->parent();
  m = parent ? parent->getComponent<Manager_23>() : nullptr;
  if (!m)
    engine::logError("Caomei_23 on {}: its parent has no Manager_23, so it never comes back",
                     engine::logQuoted(object()->path()));
  rect = object();
  const engine::Vec2 home = object()->anchoredPosition();
  mypos = {home.x, home.y, 0};
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
}

void Caomei_23::Behit() {
  Manager_23* manager = m.get();
  const int n = manager ? static_cast<int>(manager->biaoqing.size()) : 0;
  // With six faces n - 3 is 3: taps one to three pull faces and the fourth falls through to the
  // run. Without a manager n is 0, so this branch, which uses manager unchecked, is not entered.
  if (hitnumber < n - 3) {
    if (hitnumber == 0) addPlay(kFaceSound);
    if (engine::Animator* a = me.get()) a->play("caomei");
    ++hitnumber;
    // The last face before the run comes from the first three only.
    const int c = hitnumber == n - 3 ? 3 : n;
    showAtNativeSize(myimage.get(), manager->biaoqing[engine::Engine::get().randomInt(0, c)]);
    return;
  }
  // hitnumber stays at its limit while the strawberry is away, so later taps get this far and must
  // not start a second drop.
  if (isdown) return;
  engine::Engine& e = engine::Engine::get();
  range = e.randomInt(0, 2);
  if (engine::Image* legs = tui.get())
    legs->object()->setLocalEuler({0, range == 1 ? 180.f : 0.f, 0});
  isdown = true;
  const engine::Vec3 p = object()->localPosition();
  // A canvas 1920 high gives -384, one 2400 high gives -480.
  const float ground = rootCanvasHeight(object()) / -5;
  // The tweens finish later, so each callback looks the strawberry up again through this handle
  // instead of keeping a raw pointer.
  engine::Ref<Caomei_23> self(this);
  engine::tweenLocalMove(object(), {p.x, ground, p.z}, kDropSeconds).onComplete([self] {
    Caomei_23* c = self.get();
    Object* legs = c && c->tui ? c->tui->object() : nullptr;
    if (!legs) return;
    engine::tweenScale(legs, 1, kLegsSeconds).setEase(engine::Ease::Linear).onComplete([self] {
      Caomei_23* c = self.get();
      if (!c) return;
      addPlay(kRunSound);
      c->change = true;
      const engine::Vec3 q = c->object()->localPosition();
      const float x = c->range == 1 ? q.x - kRun : q.x + kRun;
      engine::tweenLocalMove(c->object(), {x, q.y, q.z}, kRunSeconds)
          .setEase(engine::Ease::Linear)
          .onComplete([self] {
            Caomei_23* c = self.get();
            if (!c) return;
            // Joining only now makes the list's order the order of finishing, which Reback turns
            // into delays.
            if (Manager_23* manager = c->m.get()) manager->caomeis.push_back(self);
            c->change = false;
          });
    });
  });
}

void Caomei_23::Reback(int t) {
  // The name must match the method registered in describe. Index 0 comes back without delay, index
  // 4 after 4/3 s.
  invoke("reback", static_cast<float>(t) * Manager_23::kReturnGap);
}

void Caomei_23::reback() {
  if (Manager_23* manager = m.get()) showAtNativeSize(myimage.get(), manager->numsprite);
  if (engine::Image* legs = tui.get()) legs->object()->setLocalScale({0, 0, 0});
  // Shrunk to nothing before the move, so the jump home is not seen.
  object()->setLocalScale({0, 0, 0});
  object()->setAnchoredPosition({mypos.x, mypos.y});
  engine::Ref<Caomei_23> self(this);
  engine::tweenScale(object(), 1, kGrowSeconds).onComplete([self] {
    if (Caomei_23* c = self.get()) {
      // Reset only when fully grown; a tap during the growth still does nothing.
      c->isdown = false;
      c->hitnumber = 0;
    }
  });
}

void Caomei_23::update() {
  if (!change) return;
  if (engine::Image* legs = tui.get()) {
    // now() / kStep counts tenths of a second, and odd ones show tui2: 0.25 s gives 2.5, hence
    // tui1; 0.37 s gives 3.7, hence tui2.
    const bool second = static_cast<int>(std::fmod(now() / kStep, 2.f)) == 1;
    const auto& step = second ? tui2 : tui1;
    if (step) legs->sprite = step;
  }
}
