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
  // The more-apps button: behind the grown-ups' gate, the panel of our other
  // apps (ShowMoreApps); nothing on a desktop.
  void MoreApp();
  // The panel of our other apps over the title ("Prefab/MoreApps", its
  // slots filled from the catalogue), closed by its backdrop or close
  // button; its store button opens our developer page. Returns the panel
  // (the one already open, if any), or null (logged) without its template.
  static engine::Object* ShowMoreApps();
  static constexpr const char* kMoreAppsTemplate = "Prefab/MoreApps";
  static constexpr const char* kMoreAppsName = "MoreApps";
  // Our developer page in the store of this platform; "" on a desktop.
  static std::string DeveloperPage();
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
