// The title screen "Start": makes the services that live for the whole run,
// asks for a rating once a day, hands the game catalogue to the game state
// and leads to the menu. Depends on the engine's UI, armature and tweens,
// the game state and the audio service.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/armature.h"
#include "engine/handle.h"
#include "engine/texture.h"
#include "engine/tween.h"
#include "engine/ui.h"

// Lives on the title object, whose children "moreapp", "logo", "start" and
// "about" are found by name ("logo" an Image, the others Buttons).
class StartGame : public engine::Component {
  ENGINE_COMPONENT(StartGame, engine::Component)
 public:
  engine::Ref<engine::Armature> tuzi;      // the mascot: "dakai" once, then "hd" for ever
  std::shared_ptr<engine::Sprite> logoEn;  // "Sprite/Start/logo", for every language but Chinese
  engine::Ref<engine::Image> logo;         // the child "logo"; the scene gives it the Chinese logo
  std::vector<std::string> levels;         // the catalogue: game scene names in menu-slot order
  static void describe(engine::TypeBuilder<StartGame>& t);

  // The start button: its sound, then the menu.
  void GoMenu();
  // The more-apps button: our developer page in the store of this platform,
  // behind the grown-ups' gate; nothing on a desktop.
  void MoreApp();
  // The about button: the native about page behind the grown-ups' gate.
  void About();

  // Services made by the title, from the resources of these names.
  static constexpr const char* kFiveStartManagerTemplate = "Prefab/FiveStartManager";
  static constexpr const char* kMusic = "Audio/Start/bgm";

 protected:
  void start() override;
  void update() override;

 private:
  void makeServices();
  engine::Button* childButton(const char* name);
  engine::TweenHandle pulse_;
};
