// Scene 13's stars: the tap, its ray into the play area, the star and its
// sound, and the star's own twinkle.
// Depends on the engine core, ray casts, tweens, the game state and the audio service.
#include "games/13/diandeng_13.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/scene_io.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

using engine::Engine;
using engine::Object;

// Turns each click that GameManager reports into a ray, a hit point, a short-lived star and a
// random sound, all within one frame of the controller's update. The star's twinkle needs nothing
// from the controller: it runs on two endless tweens begun once in the picture's own start.
ENGINE_REGISTER_COMPONENT(Diandeng_13)
ENGINE_REGISTER_COMPONENT(XingXing_13)

namespace {

constexpr const char* kStarTemplate = "Prefab/lizi/xingxing";

}  // namespace

// --- Diandeng_13 -----------------------------------------------------------------

void Diandeng_13::describe(engine::TypeBuilder<Diandeng_13>& t) {
  t.field("g", &Diandeng_13::g);
}

void Diandeng_13::start() {
  if (AudioManager* audio = AudioManager::MainOrMake()) audio->Stop();
}

void Diandeng_13::update() {
  if (GameManager::Main().GetClick()) lightStar();
}

void Diandeng_13::lightStar() {
  Engine& e = Engine::get();
  ray = engine::screenPointToRay(e, pointerScreenPosition());
  std::optional<engine::RaycastHit> met = engine::raycast(e, ray);
  // A miss overwrites the earlier hit too, so a star never lands at the point of a previous tap.
  hit = met ? *met : engine::RaycastHit{};
  // A missing template is logged once by the resources; the sound still plays.
  if (auto templ = e.resources().templ(kStarTemplate)) {
    if (Object* star = engine::instantiate(*templ, object())) {
      star->setName("xingxing_" + std::to_string(stars_++));
      star->setWorldPosition(hit.point - engine::Vec3(0, 0, 1) * 10.f);
      star->setLocalScale({kStarScale, kStarScale, kStarScale});
      // Each star carries its own countdown, so later taps don't lengthen or shorten it.
      star->destroy(kStarLife);
      g.reset(star);
    }
  }
  // The upper bound is exclusive: kSounds = 5 gives 0 to 4. This stands outside the star's block,
  // so a tap sounds even when no star was made.
  int k = e.randomInt(0, kSounds);
  if (AudioManager* audio = AudioManager::MainOrMake())
    audio->AddPlay(e.resources().audio("Audio/13/" + std::to_string(k)), 0);
}

// --- XingXing_13 -----------------------------------------------------------------

void XingXing_13::start() {
  Object* o = object();
  // From 100 the scale reaches 108.33 after 0.5 s and 125 after 1.5 s, then runs back.
  engine::tweenScale(o, kSwellScale, kSwellTime)
      .setEase(engine::Ease::Linear)
      .setLoops(-1, engine::LoopKind::Yoyo);
  if (auto* picture = getComponent<engine::SpriteRenderer>()) {
    // The tween's callbacks hold this handle instead of the raw pointer, because the star can be
    // destroyed while the endless tween still calls them.
    engine::Ref<engine::SpriteRenderer> ref(picture);
    engine::tweenFloatTo([ref] { return ref ? ref->color.a : 0.f; },
                         [ref](float a) {
                           if (ref) ref->color.a = a;
                         },
                         0, kFadeTime)
        .setEase(engine::Ease::Linear)
        .setLoops(-1, engine::LoopKind::Yoyo)
        .setTarget(this);
  } else if (auto* graphic = getComponent<engine::Graphic>()) {
    engine::tweenAlpha(graphic, 0, kFadeTime)
        .setEase(engine::Ease::Linear)
        .setLoops(-1, engine::LoopKind::Yoyo);
  } else {
    engine::logErrorOnce(fmt::format("XingXing_13 on {}: no picture to fade; it only swells",
                                     engine::logQuoted(o->path())));
  }
}
