// The in-game bar: two big buttons in a top corner of every game scene, one
// home (the menu, or the title for StartMenu) and one to a random game.
// Depends on the engine's UI and scene manager, the game state and the audio service.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/ui.h"
#include "framework/game_manager.h"

// The bar that leads home to the menu. It registers itself with the game
// state as soon as it exists, so presses on it never reach the game. Its
// buttons are children 0 (home) and 1 (random game) of its own object, and
// its own object should carry a Canvas with a GraphicRaycaster that holds
// nothing but those buttons ("Prefab/LevelMenu").
class LevelMenu : public LevelMenuBase {
  ENGINE_COMPONENT(LevelMenu, LevelMenuBase)
 public:
  engine::Ref<engine::Button> home;
  engine::Ref<engine::Button> randomlevel;
  // The raycaster of the bar's own canvas. When the bar is placed inside a
  // game's canvas, that canvas is not asked: it would count every press on
  // the game as a press on the bar.
  engine::Ref<engine::GraphicRaycaster> gr;
  engine::PointerEvent pointerEventData;  // reused for every hit test
  std::vector<engine::Graphic*> results;  // reused for every hit test
  static void describe(engine::TypeBuilder<LevelMenu>& t);

  // The pointer is over one of the bar's elements.
  bool GetTouch() override;
  bool GetInButton() { return !GetTouch(); }
  // Opens the menu in the background; the game runs until it is ready.
  void Home();
  // Stops every sound, then loads a game drawn from the menu's games (the
  // running one included, which then restarts). Stays when there is none.
  void RandomLevel();

 protected:
  void awake() override;
  // On a screen wider than the games' picture (3:4 at its widest), the
  // picture stands in the middle with a border on each side: the buttons
  // follow its corner, every frame, so a resized window keeps them on it.
  void lateUpdate() override;

 private:
  void keepOnThePicture();
  std::vector<float> authoredX_;  // each child's anchoredPosition.x as loaded
};

// The bar that leads home to the title screen; it does not register, so it
// does not shield the game from presses.
class StartMenu : public engine::Component {
  ENGINE_COMPONENT(StartMenu, engine::Component)
 public:
  static void describe(engine::TypeBuilder<StartMenu>& t);
  void Home();
  void RandomLecel();

 protected:
  void start() override;
};

// Stops every sound and loads the random game; shared by both bars. Draws
// again when the drawn game has no scene yet; logs and stays (sounds and
// all) when no game with a scene can be drawn.
void loadRandomGame();
