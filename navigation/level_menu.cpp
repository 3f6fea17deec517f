// The in-game bars LevelMenu and StartMenu.
// Depends on the engine's UI, scene manager and log, the game state and the audio service.
#include "navigation/level_menu.h"

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "framework/audio_manager.h"
#include "navigation/services.h"

using engine::Button;
using engine::Engine;
using engine::Object;

ENGINE_REGISTER_COMPONENT(LevelMenu)
ENGINE_REGISTER_COMPONENT(StartMenu)

namespace {

// The button on child `i` of `o`, or null (logged) when the bar lacks it.
Button* barButton(const engine::Component& bar, size_t i) {
  Object* child = bar.object()->child(i);
  Button* b = child ? child->getComponent<Button>() : nullptr;
  if (!b)
    engine::logErrorOnce(fmt::format("{} on {}: child {} has no Button; that button is left out",
                                     bar.type().name(), engine::logQuoted(bar.object()->path()),
                                     i));
  return b;
}

}  // namespace

void loadRandomGame() {
  Engine& e = Engine::get();
  auto& scenes = e.scenes();
  GameManager& gm = GameManager::Main();
  // The menu fills the draw when it first shows; before that (a run started
  // straight in a game) the title's catalogue is what there is.
  if (gm.randomlevels.empty()) gm.randomlevels = gm.levels;
  std::string next = gm.RandomLeval();
  if (!next.empty() && !scenes.exists(next)) {
    // While some games are still being made, the draw may name one without
    // a scene; the child gets one of those that play rather than a dead button.
    std::vector<std::string> playable;
    for (const std::string& name : gm.randomlevels)
      if (!name.empty() && scenes.exists(name)) playable.push_back(name);
    next = playable.empty() ? "" : playable[e.randomInt(0, static_cast<int>(playable.size()))];
  }
  if (next.empty()) {
    engine::logWarningOnce("random game: no game with a scene to choose from yet; staying");
    return;
  }
  if (AudioManager* audio = AudioManager::Main()) audio->StopAll();
  scenes.load(next);
}

// --- LevelMenu -----------------------------------------------------------------

void LevelMenu::describe(engine::TypeBuilder<LevelMenu>& t) {
  t.method("Home", &LevelMenu::Home).method("RandomLevel", &LevelMenu::RandomLevel);
}

void LevelMenu::awake() {
  GameManager::Main().levelmenu.reset(this);
  if (Button* b = barButton(*this, 0)) {
    home.reset(b);
    listen(*b, this, &LevelMenu::Home);
  }
  if (Button* b = barButton(*this, 1)) {
    randomlevel.reset(b);
    listen(*b, this, &LevelMenu::RandomLevel);
  }
  engine::GraphicRaycaster* raycaster = object()->getComponentInParent<engine::GraphicRaycaster>();
  gr.reset(raycaster);
  if (!raycaster)
    engine::logErrorOnce(
        fmt::format("LevelMenu on {}: no GraphicRaycaster on the bar's canvas; "
                    "presses on the bar will reach the game",
                    engine::logQuoted(object()->path())));
  pointerEventData = {};
}

bool LevelMenu::GetTouch() {
  results.clear();
  engine::GraphicRaycaster* raycaster = gr.get();
  if (!raycaster) return false;
  pointerEventData.position = pointerScreenPosition();
  for (engine::Graphic* g : raycaster->raycast(pointerEventData.position))
    if (g->object()->isDescendantOf(object()) || g->object() == object()) results.push_back(g);
  pointerEventData.hit = results.empty() ? nullptr : results.front()->object();
  return pointerEventData.hit != nullptr;
}

void LevelMenu::Home() {
  Engine::get().scenes().loadAsync("MenuGame");
}

void LevelMenu::RandomLevel() {
  loadRandomGame();
}

// --- StartMenu -----------------------------------------------------------------

void StartMenu::describe(engine::TypeBuilder<StartMenu>& t) {
  t.method("Home", &StartMenu::Home).method("RandomLecel", &StartMenu::RandomLecel);
}

void StartMenu::start() {
  if (Button* b = barButton(*this, 0)) listen(*b, this, &StartMenu::Home);
  if (Button* b = barButton(*this, 1)) listen(*b, this, &StartMenu::RandomLecel);
}

void StartMenu::Home() {
  Engine::get().scenes().load("Start");
}

void StartMenu::RandomLecel() {
  loadRandomGame();
}
