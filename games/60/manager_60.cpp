// Scene 60's stamps: the tap, the stamp under the finger with its picture
// and sound, and the oldest fading once the counter is full. Depends on the
// controller base, the game state's pointer queries, the audio service and
// the engine's tweens.
#include "games/60/manager_60.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene_io.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

using engine::Engine;
using engine::Object;

ENGINE_REGISTER_COMPONENT(Manager_60)

void Manager_60::describe(engine::TypeBuilder<Manager_60>& t) {
  t.field("sprites", &Manager_60::sprites)
      .field("canvas", &Manager_60::canvas)
      .field("bingqiling", &Manager_60::bingqiling)
      .field("t", &Manager_60::t);
}

void Manager_60::start() {
  if (AudioManager* audio = AudioManager::MainOrMake()) audio->Stop();
  std::erase(sprites, nullptr);  // a missing picture was logged when the scene named it
  const std::string here = engine::logQuoted(object()->path());
  if (!canvas || !bingqiling)
    engine::logError("Manager_60 on {}: needs its stamp layer and its stamp template", here);
  else if (sprites.empty())
    engine::logError("Manager_60 on {}: no ice-cream pictures, so the stamps show nothing", here);
}

void Manager_60::SetClick(Object*) {
  Engine& e = Engine::get();
  if (AudioManager* audio = AudioManager::Main()) {
    const int k = e.randomInt(1, kHitSounds + 1);
    audio->AddPlay(e.resources().audio("Audio/Hit/" + std::to_string(k)), 0);
  }
  Object* layer = canvas.get();
  if (!layer || !bingqiling) return;
  Object* stamp = engine::instantiate(*bingqiling, layer);
  if (!stamp) return;
  stamp->setName("bingqiling" + std::to_string(made_++));
  const engine::Vec3 at = GameManager::Main().GetPos();
  stamp->setAnchoredPosition({at.x, at.y});
  t.reset(stamp);
  Object* picture = stamp->childCount() > 0 ? stamp->child(0) : nullptr;
  engine::Image* image = picture ? picture->getComponent<engine::Image>() : nullptr;
  if (image && !sprites.empty()) {
    image->sprite = sprites[static_cast<size_t>(e.randomInt(0, static_cast<int>(sprites.size())))];
    image->setNativeSize();
  }
  // It lands with a little squash.
  stamp->setLocalScale({0.4f, 0.4f, 1});
  engine::tweenScale(stamp, 1.f, 0.3f).setEase(engine::Ease::OutBack);

  stamps_.emplace_back(stamp);
  while (static_cast<int>(stamps_.size()) > kMaxStamps) {
    Object* oldest = stamps_.front().get();
    stamps_.pop_front();
    if (!oldest) continue;
    Object* p = oldest->childCount() > 0 ? oldest->child(0) : nullptr;
    if (auto* g = p ? p->getComponent<engine::Image>() : nullptr)
      engine::tweenAlpha(g, 0.f, kFadeSeconds);
    oldest->destroy(kFadeSeconds);
  }
}
