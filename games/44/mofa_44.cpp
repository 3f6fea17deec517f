// Scene 44, the magic wand: the hold, the wand after the finger, the stars
// along the stroke and the chimes. Depends on the game state's pointer
// queries, the audio service and the engine's tweens.
#include "games/44/mofa_44.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/random_pick.h"
#include "framework/take_event.h"

using engine::Engine;
using engine::Object;
using engine::Vec2;

// Turns a held pointer into a moving wand, a line of stars and chimes. A press sets `held`, lifts
// the wand and makes a star at once; while the hold lasts, update() makes another whenever the
// finger is far enough from `laststar`. Release or cancellation sends the wand back to `home_`,
// which start() must read before wandTo() first overwrites the position.
ENGINE_REGISTER_COMPONENT(Mofa_44)

void Mofa_44::describe(engine::TypeBuilder<Mofa_44>& t) {
  t.field("wand", &Mofa_44::wand)
      .field("stars", &Mofa_44::stars)
      .field("pictures", &Mofa_44::pictures)
      .field("chimes", &Mofa_44::chimes)
      .field("swish", &Mofa_44::swish)
      .field("tip", &Mofa_44::tip)
      .field("spacing", &Mofa_44::spacing)
      .field("chimeEvery", &Mofa_44::chimeEvery);
}

// Moves the origin to the screen centre, then divides by the pixels per unit. With k = 1 on a 1080
// by 1920 screen, pixel (900, 300) gives (360, -660).
Vec2 Mofa_44::fingerNow() {
  Engine& e = Engine::get();
  const float k = pixelsPerReferenceUnit();
  const Vec2 p = pointerScreenPosition();
  return {(p.x - e.screenWidth() / 2.f) / k, (p.y - e.screenHeight() / 2.f) / k};
}

void Mofa_44::start() {
  if (AudioManager* audio = AudioManager::MainOrMake()) audio->Stop();
  if (Object* w = wand.get()) home_ = w->anchoredPosition();
  if (!stars) stars.reset(object());
  if (pictures.empty())
    engine::logWarning("Mofa_44 on {}: no star pictures, so the wand leaves only its trail",
                       engine::logQuoted(object()->path()));
  // A spacing of 0 would make a star on every held frame; the negated test also catches NaN.
  if (!(spacing > 0)) spacing = 90;
  // makeStar() takes a remainder by this, so it must not be 0.
  if (chimeEvery < 1) chimeEvery = 1;
}

void Mofa_44::wandTo(Vec2 finger) {
  Object* w = wand.get();
  if (!w) return;
  // The return tweens of the last release may still be running and would pull the wand off the
  // finger.
  Engine::get().service<engine::TweenRunner>().killTweensOf(w);
  w->setAnchoredPosition(finger - tip);
  w->setLocalScale({1.1f, 1.1f, 1});
}

void Mofa_44::update() {
  GameManager& gm = GameManager::Main();
  if (gm.GetClick()) {
    held = true;
    const Vec2 f = fingerNow();
    wandTo(f);
    if (AudioManager* audio = AudioManager::Main()) audio->AddPlay(swish, 0);
    makeStar(f);
  } else if (held && (gm.GetClickUp() || pointerCancelled())) {
    held = false;
    if (Object* w = wand.get()) {
      engine::tweenAnchoredMove(w, home_, 0.4f).setEase(engine::Ease::OutBack);
      engine::tweenScale(w, 1.f, 0.3f);
    }
    return;
  }
  if (!held) return;
  const Vec2 f = fingerNow();
  wandTo(f);
  // A star every `spacing` of the stroke, at most one a frame.
  if (engine::distance(laststar, f) >= spacing) makeStar(f);
}

void Mofa_44::makeStar(Vec2 at) {
  // Set before the picture check, so spacing and chimes keep working with no pictures.
  laststar = at;
  ++made;
  // With 4, stars 1, 5 and 9 chime. A remainder by 1 is never 1, hence the second test.
  if (made % chimeEvery == 1 || chimeEvery == 1) {
    if (AudioManager* audio = AudioManager::Main(); audio && !chimes.empty()) {
      lastChime_ = randomPick(static_cast<int>(chimes.size()), lastChime_);
      audio->AddPlay(chimes[lastChime_], 0);
    }
  }
  Object* parent = stars.get();
  if (!parent || pictures.empty()) return;
  Object* star = world().createObject("star" + std::to_string(made), parent);
  engine::RectLayout r;
  r.anchoredPosition = at;
  const float side = made % 3 == 0 ? 170.f : 130.f;
  r.sizeDelta = {side, side};
  star->setRectLayout(r);
  auto* image = star->addComponent<engine::Image>();
  image->sprite = pictures[static_cast<size_t>(made) % pictures.size()];
  image->raycastTarget = false;
  star->setLocalScale({0.2f, 0.2f, 1});
  // Tilts run from -30 to 29 degrees: star 1 gets 7, star 2 gets -16.
  star->setLocalEuler({0, 0, static_cast<float>((made * 37) % 60 - 30)});
  // Pops in, twinkles, fades.
  engine::tweenScale(star, 1.f, 0.25f).setEase(engine::Ease::OutBack).onComplete([star] {
    // Starts only once the pop-in is done, because both tweens drive the scale.
    engine::tweenScale(star, 1.3f, 0.5f)
        .setEase(engine::Ease::InOutQuad)
        .setLoops(-1, engine::LoopKind::Yoyo);
  });
  engine::tweenAlpha(image, 0.f, kFadeSeconds).setDelay(kStarSeconds);
  star->destroy(kStarSeconds + kFadeSeconds);
}
