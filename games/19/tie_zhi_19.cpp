// Scene 19's stickers: one under the finger at each tap, its picture and
// sound drawn at random, a little pop as it lands.
// Depends on the controller base, the pile, tweens and the audio service.
#include "games/19/tie_zhi_19.h"

#include <string>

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

ENGINE_REGISTER_COMPONENT(TieZhi_19)

void TieZhi_19::describe(engine::TypeBuilder<TieZhi_19>& t) {
  t.field("sprites", &TieZhi_19::sprites)
      .field("canvas", &TieZhi_19::canvas)
      .field("tiezhi", &TieZhi_19::tiezhi)
      .field("t", &TieZhi_19::t);
}

void TieZhi_19::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  if (!canvas || !tiezhi)
    engine::logError("TieZhi_19 on {}: no canvas or sticker template is set, so no sticker sticks",
                     engine::logQuoted(object()->path()));
}

void TieZhi_19::SetClick(Object*) {
  Engine& e = Engine::get();
  if (Object* parent = canvas.get(); parent && tiezhi) {
    if (Object* s = engine::instantiate(*tiezhi, parent)) {
      s->setName("tiezhi_" + std::to_string(made_++));
      engine::Vec3 at = GameManager::Main().GetPos();
      s->setAnchoredPosition({at.x, at.y});
      auto* image = s->getComponent<engine::Image>();
      int k = randomPick(sprites);
      if (image && k >= 0 && sprites[static_cast<size_t>(k)]) {
        image->sprite = sprites[static_cast<size_t>(k)];
        image->setNativeSize();
      }
      engine::tweenScale(s, 0.4f, kPopSeconds).setEase(engine::Ease::OutBack).from();
      t.reset(s);
      pile_.add(s);
    }
  }
  int n = e.randomInt(1, kSounds + 1);
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(e.resources().audio("Audio/Hit/" + std::to_string(n)), 0);
}
