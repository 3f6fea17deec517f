// Scene 03, the weather: every tap anywhere shows the next weather picture
// with its sound, and brings the rain or the snow in front of the backdrop.
// Depends on the engine core, the game state's pointer and the audio service.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"

// The controller of scene 03. It polls GameManager::GetClick every frame, so
// a tap anywhere but on the in-game bar changes the weather. The weather
// states `yuns` are shown one at a time, in order, for ever. The effects
// `xve` and `bao` are world objects that stay where the scene puts them;
// only their depth changes: at kFront (85) they are seen in front of the
// backdrop canvas (drawn at 90), at kBack (95) they are hidden behind it.
class Manager_3 : public engine::Component {
  ENGINE_COMPONENT(Manager_3, engine::Component)
 public:
  static constexpr float kFront = 85;
  static constexpr float kBack = 95;

  int index = 0;                                  // taps so far
  std::vector<engine::Ref<engine::Object>> yuns;  // the weather states, shown one at a time
  engine::Ref<engine::Object> xve;                // brought forward in the third state
  engine::Ref<engine::Object> bao;                // brought forward in the second state
  engine::Vec3 baopos, xvepos;                    // world positions at start; only z changes later

  static void describe(engine::TypeBuilder<Manager_3>& t);

  // The weather state shown now: index mod the number of states (0 without any).
  int current() const;

 protected:
  void start() override;
  void update() override;

 private:
  // The current weather's sound on the main source in mode always, so it
  // starts again in the first frame after it has ended.
  void playWeatherSound();
  void showOnly(int m);
  void placeDepths(int m);
};
