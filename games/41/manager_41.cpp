// Scene 41's fireworks: the touch, its ray, the firework where it meets the
// sky, the bang, and the oldest going early when too many burn at once.
// Depends on the game state's pointer queries, ray casts, the audio service
// and the engine's tweens.
#include "games/41/manager_41.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene_io.h"
#include "engine/tween.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/take_event.h"

using engine::Engine;
using engine::Object;

ENGINE_REGISTER_COMPONENT(Manager_41)

void Manager_41::describe(engine::TypeBuilder<Manager_41>& t) {
  t.field("yanhua", &Manager_41::yanhua);
}

void Manager_41::start() {
  if (AudioManager* audio = AudioManager::MainOrMake()) audio->Stop();
  if (!yanhua)
    engine::logError("Manager_41 on {}: no firework template, so the touches only bang",
                     engine::logQuoted(object()->path()));
}

void Manager_41::update() {
  // Fireworks that ended by themselves leave the front of the queue.
  while (!fireworks_.empty() && !fireworks_.front()) fireworks_.pop_front();
  if (GameManager::Main().GetClick()) fire();
}

void Manager_41::fire() {
  Engine& e = Engine::get();
  const engine::Ray ray = engine::screenPointToRay(e, pointerScreenPosition());
  std::optional<engine::RaycastHit> met = engine::raycast(e, ray);
  if (met && yanhua) {
    hit = *met;
    if (Object* f = engine::instantiate(*yanhua, nullptr)) {
      f->setName("yanhua" + std::to_string(made_++));
      f->setWorldPosition(hit.point - engine::Vec3(0, 0, 1) * kLift);
      f->destroy(kLife);
      fireworks_.emplace_back(f);
    }
    while (static_cast<int>(fireworks_.size()) > kMaxFireworks) {
      Object* oldest = fireworks_.front().get();
      fireworks_.pop_front();
      if (!oldest) continue;
      engine::tweenScale(oldest, 0.f, kShrinkSeconds).setEase(engine::Ease::InQuad);
      oldest->destroy(kShrinkSeconds);
    }
  }
  const int k = e.randomInt(1, kBangs + 1);
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(e.resources().audio("Audio/41/" + std::to_string(k)), 0);
}
