// Scene 33's swatches and stamps: the colour choice, random mode with its
// rare germ, the printed shapes and the spoken names.
// Depends on the controller base, the pile, tweens and the audio service.
#include "games/33/manager_33.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/random_pick.h"

using engine::Engine;
using engine::Object;

// Prints a shape where the child taps, in a colour chosen on the swatches. A tap enters SetClick,
// which queues its sound and then either hands it to the swatch or calls Stamp. The swatch writes
// color and rangecolor on the controller, and Stamp reads them for the prints that follow. A
// swatch then ignores further taps until its delayed Back call.
ENGINE_REGISTER_COMPONENT(Manager_33)
ENGINE_REGISTER_COMPONENT(Color_33)

// --- Manager_33 ----------------------------------------------------------------

void Manager_33::describe(engine::TypeBuilder<Manager_33>& t) {
  t.field("wuzisprite", &Manager_33::wuzisprite)
      .field("colors", &Manager_33::colors)
      .field("rangecolor", &Manager_33::rangecolor)
      .field("color", &Manager_33::color)
      .field("wuzi", &Manager_33::wuzi)
      .field("w", &Manager_33::w)
      .field("range", &Manager_33::range)
      .field("bingdu", &Manager_33::bingdu);
}

void Manager_33::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  if (!wuzi)
    engine::logError("Manager_33 on {}: no stamp template is set, so nothing prints",
                     engine::logQuoted(object()->path()));
}

void Manager_33::SetColor(engine::Color c) {
  color = c;
  rangecolor = false;
}

void Manager_33::Rangecolor() {
  rangecolor = true;
}

std::string Manager_33::SoundOf(const std::string& receiver) {
  return (GameManager::Main().ischinese() ? "Audio/33/zh/" : "Audio/33/") + receiver;
}

void Manager_33::SetClick(Object* click) {
  // The sound comes first, so even a busy swatch answers.
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(Engine::get().resources().audio(SoundOf(click->name())), 0);
  // A tapped swatch returns here even while busy, so it never prints a stamp.
  if (Color_33* swatch = click->getComponent<Color_33>()) {
    swatch->Click(this);
    return;
  }
  Stamp();
}

void Manager_33::Stamp() {
  if (!wuzi) return;
  Object* s = engine::instantiate(*wuzi, object());
  if (!s) return;
  Engine& e = Engine::get();
  s->setName("wuzi_" + std::to_string(made_++));
  auto* image = s->getComponent<engine::Image>();
  int k = randomPick(wuzisprite);
  // A negative pick or an unset shape leaves the template's own picture on the stamp.
  if (image && k >= 0 && wuzisprite[static_cast<size_t>(k)]) {
    image->sprite = wuzisprite[static_cast<size_t>(k)];
    image->setNativeSize();
  }
  engine::Vec3 at = GameManager::Main().GetPos();
  s->setAnchoredPosition({at.x, at.y});
  if (image) {
    const int n = static_cast<int>(colors.size());
    // With no colours listed, random mode falls through to the last chosen colour.
    if (rangecolor && n > 0) {
      // The upper bound is exclusive. With 4 colours the draw is 0 to 4, and 4 means the germ, one
      // time in five.
      range = e.randomInt(0, n + 1);
      if (range == n) {
        // The germ keeps the template's own colour.
        if (bingdu) {
          image->sprite = bingdu;
          image->setNativeSize();
        }
      } else {
        // A second draw picks the colour, so range is not the index of the colour used.
        image->color = colors[static_cast<size_t>(e.randomInt(0, n))];
      }
    } else {
      image->color = color;
    }
  }
  // Because of from, the stamp starts at 0.6 and grows to the scale it already had.
  engine::tweenScale(s, 0.6f, 0.15f).setEase(engine::Ease::OutBack).from();
  w.reset(s);
  pile_.add(s);
  Win();
}

// --- Color_33 ------------------------------------------------------------------

void Color_33::describe(engine::TypeBuilder<Color_33>& t) {
  t.field("color", &Color_33::color)
      .field("range", &Color_33::range)
      .field("wait", &Color_33::wait)
      .method("Back", &Color_33::Back);
}

void Color_33::Click(Manager_33* m) {
  if (wait || !m) return;
  if (range)
    m->Rangecolor();
  else
    m->SetColor(color);
  engine::shakeScale(object(), kBusySeconds, 0.25f, 10, 90, true);
  wait = true;
  // Back is found by name, so it must stay registered in describe, or wait would never clear. The
  // delay equals the shake's length, so shakes do not overlap.
  invoke("Back", kBusySeconds);
}

void Color_33::Back() {
  wait = false;
}
