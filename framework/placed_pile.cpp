// The pile of placed pictures: the newest kept, the oldest faded out.
// Depends on the engine core, UI graphics, sprites and tweens.
#include "framework/placed_pile.h"

#include <algorithm>
#include <cassert>

#include "engine/render.h"
#include "engine/tween.h"
#include "engine/ui.h"

using engine::Object;
using engine::Ref;

PlacedPile::PlacedPile(int keep, float fade) : keep_(keep), fade_(fade) {
  assert(keep >= 1 && "a pile keeps at least one picture");
  assert(fade >= 0 && "a fade lasts zero seconds or more");
}

// A Ref tests false once its object is destroyed, so both lists come out holding live pictures
// only; add, kept and fading run this before they count or hand out entries.
void PlacedPile::prune() {
  kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [](const Ref<Object>& r) { return !r; }),
              kept_.end());
  fading_.erase(
      std::remove_if(fading_.begin(), fading_.end(), [](const Ref<Object>& r) { return !r; }),
      fading_.end());
}

void PlacedPile::add(Object* placed) {
  if (!placed || placed->destroyed()) return;
  // Pruning first keeps a destroyed picture from pushing out a live one: with keep 3 and a
  // destroyed, adding b, c and d fades nothing.
  prune();
  kept_.emplace_back(placed);
  while (static_cast<int>(kept_.size()) > keep_) {
    // A copy, since pop_front ends the element that front() refers to.
    Ref<Object> oldest = kept_.front();
    kept_.pop_front();
    if (Object* o = oldest.get()) fadeOut(*o);
  }
}

void PlacedPile::fadeOut(Object& o) {
  // Never enters fading_, so fading() stays 0.
  if (fade_ <= 0) {
    o.destroy();
    return;
  }
  for (engine::Graphic* g : o.getComponentsInChildren<engine::Graphic>(true)) {
    g->raycastTarget = false;
    engine::tweenAlpha(g, 0, fade_).setEase(engine::Ease::Linear);
  }
  for (engine::SpriteRenderer* s : o.getComponentsInChildren<engine::SpriteRenderer>(true)) {
    // The tween's getter and setter hold a Ref: if the sprite is destroyed mid-fade they read 0
    // and write nothing.
    Ref<engine::SpriteRenderer> ref(s);
    engine::tweenFloatTo([ref] { return ref ? ref->color.a : 0.f; },
                         [ref](float a) {
                           if (ref) ref->color.a = a;
                         },
                         0, fade_)
        .setEase(engine::Ease::Linear)
        .setTarget(s);
  }
  // The delay matches the tweens' length; until then the picture counts in fading_.
  o.destroy(fade_);
  fading_.emplace_back(&o);
}

std::vector<Object*> PlacedPile::kept() {
  prune();
  std::vector<Object*> out;
  out.reserve(kept_.size());
  for (auto& r : kept_) out.push_back(r.get());
  return out;
}

int PlacedPile::fading() {
  prune();
  return static_cast<int>(fading_.size());
}
