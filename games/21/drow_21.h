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

 protected:
  void start() override;
  void update() override;
  engine::Vec2 GetPenPos() override;
  void drag() override {}
  void dragin() override;
  void win() override;

 private:
  std::shared_ptr<engine::AudioClip> hum_;  // "Audio/21/1"
};
