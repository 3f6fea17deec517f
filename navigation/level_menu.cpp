// The in-game bars LevelMenu and StartMenu.
// Depends on the engine's UI, scene manager and log, the game state and the audio service.
#include "navigation/level_menu.h"

#include <algorithm>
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
  authoredX_.clear();
  for (size_t i = 0; i < object()->childCount(); ++i) {
    const engine::RectLayout* r = object()->child(i)->rectLayout();
    authoredX_.push_back(r ? r->anchoredPosition.x : 0.f);
  }
  keepOnThePicture();
}

void LevelMenu::lateUpdate() {
  keepOnThePicture();
}

void LevelMenu::keepOnThePicture() {
  Engine& e = Engine::get();
  engine::Canvas* canvas = engine::canvasOf(*object());
  float sf = canvas ? canvas->scaleFactor() : 1.f;
  if (!(sf > 0)) return;
  // The games' backgrounds reach out to 3:4 (the widest tablet) around the
  // 9:16 reference; past that a wider screen shows the border.
  float pictureWidth = std::min(static_cast<float>(e.screenWidth()),
                                kReferenceSize.y * 0.75f * pixelsPerReferenceUnit());
  float border = std::max(0.f, (static_cast<float>(e.screenWidth()) - pictureWidth) / 2) / sf;
  for (size_t i = 0; i < object()->childCount() && i < authoredX_.size(); ++i) {
    Object* child = object()->child(i);
    const engine::RectLayout* r = child->rectLayout();
    if (!r) continue;
    engine::RectLayout moved = *r;
    // Anchored to the left edge: moved right by the border; to the right
    // edge: moved left; anything else stays where it was put.
    float shift = r->anchorMax.x <= 0 ? border : r->anchorMin.x >= 1 ? -border : 0.f;
    moved.anchoredPosition.x = authoredX_[i] + shift;
    if (!(moved == *r)) child->setRectLayout(moved);
  }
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
