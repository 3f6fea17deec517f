// A thunderclap that repeats: its armature plays "hd" once, rests for
// `waittime` seconds, and plays again; shown again, it strikes at once.
// Depends on the engine core and the armature module.
#pragma once

#include "engine/armature.h"
#include "engine/component.h"
#include "engine/handle.h"

// On an object with an Armature whose clip "hd" is one strike. The rest is
// counted only while the clip is not playing, so a long clip never shortens
// the pause.
class DaleiYanChi_3 : public engine::Component {
  ENGINE_COMPONENT(DaleiYanChi_3, engine::Component)
 public:
  float waittime = 2.5f;             // seconds of rest between two strikes (scene-set)
  float time = 0;                    // seconds rested so far
  engine::Ref<engine::Armature> me;  // the armature beside it, unless the scene names another

  static void describe(engine::TypeBuilder<DaleiYanChi_3>& t);

 protected:
  void awake() override;
  // The first showing and every later one strike at once.
  void onEnable() override;
  void update() override;

 private:
  void strike();
};
