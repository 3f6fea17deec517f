// Scene 38, baking: the child drags the dough into the oven; the oven shuts
// and heats, its timer knob runs down for 2 s, then it opens on a loaf drawn
// at random, with a twinkle, and the scene starts over 5 s later.
// Manager_38 is the controller. Depends on the controller base, the audio
// service, bursts and tweens.
#pragma once

#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/texture.h"
#include "engine/ui.h"
#include "framework/take_event.h"

// The dough is a direct child of the controller's object with GetClick and
// GetMoveToPos; any drop target (MovePos) counts as the oven.
class Manager_38 : public TakeEvent {
  ENGINE_COMPONENT(Manager_38, TakeEvent)
 public:
  engine::Ref<engine::Object> anniu;                      // the timer knob's layout box (scene)
  std::vector<std::shared_ptr<engine::Sprite>> mianbaos;  // the loaves (scene)
  std::shared_ptr<engine::Sprite> miantuansprite;         // raw dough (scene)
  engine::Ref<engine::Image> kaomiantuan;  // what is in the oven, hidden at first (scene)
  engine::Vec3 lastpos;                    // world position of the dough at the press
  engine::Ref<engine::Object> heshang;     // the oven shut (scene)
  engine::Ref<engine::Object> dakai;       // the oven open (scene)
  engine::Ref<engine::Object> reqi;        // heat over the oven (scene)

  // How long the bread bakes, the knob's local y when it has run down, and
  // the wait from the loaf to the fresh start.
  static constexpr float kBakeSeconds = 2;
  static constexpr float kKnobDownY = -275;
  static constexpr float kRestartSeconds = 5;

  static void describe(engine::TypeBuilder<Manager_38>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object* click) override;
  void FatherUpdate() override {}
  // The baking is done: the oven opens on a random loaf. Called by name.
  void Kaohao();

 protected:
  void start() override;
};
