// Scene 39, who is hiding: the child rubs a cover of frost or mud away
// (EraseMask) and finds an animal under it, which greets the child with its
// sound and a burst; then a new cover hides another animal. Guaguale_39 is
// the controller. Depends on the scratch-off cover, the audio service, the
// game state's bursts and the engine's tweens.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/resources.h"
#include "engine/texture.h"
#include "engine/ui.h"
#include "painting/erase_mask.h"

// The cover sits over the animal's picture; `animals` and `voices` go in
// pairs, and `covers` are the pictures the cover takes in turn. The scene
// never reloads: a new animal follows every one that is found.
class Guaguale_39 : public engine::Component {
  ENGINE_COMPONENT(Guaguale_39, engine::Component)
 public:
  engine::Ref<EraseMask> mask;                             // the cover (scene)
  engine::Ref<engine::Image> animal;                       // the picture under it (scene)
  std::vector<std::shared_ptr<engine::Sprite>> animals;    // (scene)
  std::vector<std::shared_ptr<engine::AudioClip>> voices;  // what each animal says (scene)
  std::vector<std::shared_ptr<engine::Texture>> covers;    // frost, mud ... (scene)
  int index = -1;                                          // the animal under the cover now
  int cover = -1;                                          // the cover picture now
  int found = 0;                                           // animals found so far

  // How long a found animal greets the child before the next cover comes.
  static constexpr float kNextSeconds = 3.5f;
  static constexpr const char* kRubSound = "Audio/39/1";
  static constexpr const char* kFoundSound = "Audio/39/2";
  static constexpr const char* kCoverSound = "Audio/39/3";

  static void describe(engine::TypeBuilder<Guaguale_39>& t);

  // The cover is scratched off: the animal's sound, a bounce and a burst;
  // the next cover kNextSeconds later.
  void Found();
  // A new cover over another animal (never the same one twice running).
  void Next();

 protected:
  void start() override;
  // The rubbing sound while the finger scratches.
  void update() override;

 private:
  void pick();
  std::shared_ptr<engine::AudioClip> rub_, found_, cover_;
  engine::Vec2 lastRub_;
};
