// Scene 21: vacuum the rug. The child pushes the vacuum cleaner, whose
// nozzle is 340 units below the hand, over a dusty rug until its toys show;
// it hums while it sucks, stops when let go, and a twinkle ends the game
// before it starts over. Depends on the painting surface and the audio service.
#pragma once

#include <memory>

#include "engine/resources.h"
#include "painting/drow_line.h"

class Drow_21 : public DrowLine {
  ENGINE_COMPONENT(Drow_21, DrowLine)
 public:
  // The nozzle, relative to the cleaner's anchored position.
  static constexpr engine::Vec2 kNozzle{0, -340};
  // The share of the cleaner's height, from its bottom, that a finger takes
  // it by and that stays in the play area.
  static constexpr float kBodyShare = 0.6f;

 protected:
  void start() override;
  void update() override;
  engine::Vec2 GetPenPos() override;
  // The cleaner's body, nozzle included: the top of its long handle may
  // reach past the screen's top or under the bar, so that the nozzle cleans
  // the rug right up to its top edge.
  engine::Rect GrabArea(engine::Object& piece) override;
  void drag() override {}
  void dragin() override;
  void win() override;

 private:
  std::shared_ptr<engine::AudioClip> hum_;  // "Audio/21/1"
};
