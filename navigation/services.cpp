// Reaching services by class name, the title and menu music, store settings.
// Depends on the engine core, the settings store and the audio service.
#include "navigation/services.h"

#include <fmt/format.h>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene_io.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "navigation/start_game.h"

using engine::Engine;

namespace {

// Walks depth first, an object before its children. An inactive or destroyed object hides its
// whole subtree. An object with the right name but no such method does not end the search, which
// goes on among its children.
engine::Component* findIn(engine::Object& o, std::string_view method, std::string_view name) {
  if (!o.activeSelf() || o.destroyed()) return nullptr;
  if (name.empty() || o.name() == name)
    for (auto& c : o.components())
      if (!c->destroyed() && c->type().findMethod(method)) return c.get();
  for (auto& child : o.children())
    if (engine::Component* c = findIn(*child, method, name)) return c;
  return nullptr;
}

}  // namespace

engine::Component* findServiceWith(std::string_view method, std::string_view objectName) {
  for (engine::Object* root : Engine::get().world().allRoots())
    if (engine::Component* c = findIn(*root, method, objectName)) return c;
  return nullptr;
}

bool keptObjectNamed(std::string_view name) {
  // Unlike findServiceWith this looks at roots alone and counts an inactive one too. A destroyed
  // root may still be in the list, so it is skipped.
  for (auto& root : Engine::get().world().keptRoots())
    if (!root->destroyed() && root->name() == name) return true;
  return false;
}

engine::Object* makeKeptService(const char* templatePath, const char* name) {
  Engine& e = Engine::get();
  auto templ = e.resources().templ(templatePath);
  if (!templ) return nullptr;
  engine::Object* o = engine::instantiate(*templ, nullptr);
  if (!o) return nullptr;
  // keptObjectNamed finds the copy by this name, so a caller must ask for the same one.
  o->setName(name);
  e.world().keepAcrossLoads(o);
  return o;
}

std::vector<std::string> gameCatalogue() {
  std::vector<std::string> names;
  // Two digits with a leading zero: 1 gives "01", 60 gives "60".
  for (int i = 1; i <= 60; ++i) names.push_back(fmt::format("{:02d}", i));
  return names;
}

void startWithoutTitle() {
  if (!Engine::get().resources().resolve(AudioManager::kTemplate, {".json"}).empty())
    AudioManager::MainOrMake();
  GameManager& gm = GameManager::Main();
  // Fills an empty list only, so a catalogue the title has handed over stays.
  if (gm.levels.empty()) gm.levels = gameCatalogue();
}

bool playMenuMusic() {
  AudioManager* audio = AudioManager::Main();
  if (!audio) return false;
  audio->Play(Engine::get().resources().audio(StartGame::kMusic), AudioMode::always, 0);
  return true;
}

bool musicHasStopped() {
  AudioManager* audio = AudioManager::Main();
  // Without a service the answer is false, not true, so StartGame::update does not call
  // playMenuMusic every frame in vain.
  engine::AudioSource* main = audio ? audio->audio.get() : nullptr;
  return main && !main->isPlaying();
}

std::string storeSetting(const char* key, const char* fallback) {
  // Asking with "" as the default makes an unset key and a stored empty text the same case.
  std::string value = Engine::get().settings().getString(key, "");
  return value.empty() ? fallback : value;
}
