// Scene 03's weather controller: the weather states, their depths and sounds.
// Depends on the engine core, the game state (GetClick) and the audio service.
#include "games/03/manager_3.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

using engine::Engine;
using engine::Object;

ENGINE_REGISTER_COMPONENT(Manager_3)

namespace {

AudioManager::Clip clip(const std::string& path) {
  return Engine::get().resources().audio(path);
}

}  // namespace

// --- Manager_3 -----------------------------------------------------------------

void Manager_3::describe(engine::TypeBuilder<Manager_3>& t) {
  t.field("index", &Manager_3::index)
      .field("yuns", &Manager_3::yuns)
      .field("xve", &Manager_3::xve)
      .field("bao", &Manager_3::bao)
      .field("baopos", &Manager_3::baopos)
      .field("xvepos", &Manager_3::xvepos);
}

int Manager_3::current() const {
  int n = static_cast<int>(yuns.size());
  return n > 0 ? index % n : 0;
}

void Manager_3::start() {
  if (Object* o = bao.get()) baopos = o->worldPosition();
  if (Object* o = xve.get()) xvepos = o->worldPosition();
  if (yuns.empty())
    engine::logError("Manager_3 on {}: no weather states in yuns; taps change nothing",
                     engine::logQuoted(object()->path()));
  else
    showOnly(current());
  // The weather's own sound takes the main source first, so the greeting
  // finds a free source in the pool and is not replaced by it a moment later.
  playWeatherSound();
  if (AudioManager* audio = AudioManager::MainOrMake()) audio->AddPlay(clip("Audio/3/1_1"), 0);
}

void Manager_3::update() {
  if (yuns.empty()) return;
  playWeatherSound();
  if (!GameManager::Main().GetClick()) return;
  ++index;
  int m = current();
  showOnly(m);
  placeDepths(m);
  if (AudioManager* audio = AudioManager::MainOrMake())
    audio->AddPlay(clip("Audio/3/" + std::to_string(m + 1) + "_1"), 0);
}

void Manager_3::playWeatherSound() {
  if (yuns.empty()) return;
  if (AudioManager* audio = AudioManager::MainOrMake())
    audio->Play(clip("Audio/3/" + std::to_string(current() + 1)), AudioMode::always, 0);
}

void Manager_3::showOnly(int m) {
  // Hidden first, so a state listed twice still ends up shown.
  for (auto& state : yuns)
    if (Object* o = state.get()) o->setActive(false);
  if (Object* o = yuns[static_cast<size_t>(m)].get()) o->setActive(true);
}

void Manager_3::placeDepths(int m) {
  float xveZ = m == 2 ? kFront : kBack;
  float baoZ = m == 1 ? kFront : kBack;
  if (Object* o = xve.get()) o->setWorldPosition({xvepos.x, xvepos.y, xveZ});
  if (Object* o = bao.get()) o->setWorldPosition({baopos.x, baopos.y, baoZ});
}
