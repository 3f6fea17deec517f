// Scene 44, the magic wand: while the child holds a finger on the night sky
// the wand follows it, its trail glows behind (DaoGuang), stars and twinkles
// light up along the way and a chime rings now and then. Each star twinkles
// for a few seconds and fades. Mofa_44 is the controller. Depends on the
// game state's pointer queries, the audio service and the engine's tweens.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/resources.h"
#include "engine/texture.h"
#include "engine/ui.h"

// On a full-screen UI object centred on the screen; the stars are made
// under `stars`, in reference units from the screen centre.
class Mofa_44 : public engine::Component {
  ENGINE_COMPONENT(Mofa_44, engine::Component)
 public:
  engine::Ref<engine::Object> wand;                        // the wand picture (scene)
  engine::Ref<engine::Object> stars;                       // where stars are made (scene)
  std::vector<std::shared_ptr<engine::Sprite>> pictures;   // star pictures, in turn (scene)
  std::vector<std::shared_ptr<engine::AudioClip>> chimes;  // one is picked for each chime (scene)
  std::shared_ptr<engine::AudioClip> swish;                // the wand raised (scene)
  engine::Vec2 tip{85, 85};  // from the wand's centre to its star, reference units (scene)
  float spacing = 90;        // reference units of stroke between two stars (scene)
  int chimeEvery = 4;        // a chime with every this many stars (scene)
  bool held = false;         // a finger draws
  int made = 0;              // stars made so far
  engine::Vec2 laststar;     // where the last star was made, reference units

  // How long a star twinkles before it fades, and how long it fades.
  static constexpr float kStarSeconds = 4.5f;
  static constexpr float kFadeSeconds = 0.6f;

  static void describe(engine::TypeBuilder<Mofa_44>& t);

  // The pointer in reference units from the screen centre.
  static engine::Vec2 fingerNow();

 protected:
  void start() override;
  void update() override;

 private:
  void makeStar(engine::Vec2 at);
  void wandTo(engine::Vec2 finger);
  engine::Vec2 home_;
  int lastChime_ = -1;
};
