// Scene 01: feed the cat. The child scoops a watermelon away with a spoon;
// the cat munches and beams while it is fed and looks sad while it waits,
// and when the plate is empty a watermelon reward bounces and the game
// starts over. Depends on the painting surface and the audio service.
#pragma once

#include <memory>

#include "engine/handle.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "painting/drow_line.h"

class Drow_01 : public DrowLine {
  ENGINE_COMPONENT(Drow_01, DrowLine)
 public:
  engine::Ref<engine::Image> cat;
  engine::Ref<engine::Object> xigualian;  // the reward, hidden until the win
  std::shared_ptr<engine::Sprite> happy, eat, sad;
  float happytime = -1;  // game time until which the cat is busy eating

  static void describe(engine::TypeBuilder<Drow_01>& t);

 protected:
  void start() override;
  // The cat's face: eating and beaming in turn every 0.125 s while busy,
  // beaming once the plate is empty.
  void update() override;
  void drag() override {}
  void dragin() override;
  void win() override;

 private:
  std::shared_ptr<engine::AudioClip> hello_, munch_, yum_;  // "Audio/1/1" .. "Audio/1/3"
};
