// Scene 27: wipe the window. The child takes the cloth and wipes the misted
// glass, which squeaks, until the garden behind it shows; let go, the cloth
// goes back to the floor, and a twinkle ends the game before it starts over.
// Works in a 1300 x 2311 layout. Depends on the painting surface and audio.
#pragma once

#include <memory>

#include "engine/resources.h"
#include "engine/ui.h"
#include "painting/drow_line.h"

class Drow_27 : public DrowLine {
  ENGINE_COMPONENT(Drow_27, DrowLine)
 public:
  engine::Ref<engine::Image> bu1;  // the cloth folded on the sill
  engine::Ref<engine::Image> bu2;  // the cloth in the hand; the tool
  engine::Color color1{1, 1, 1, 1};
  engine::Color color2{1, 1, 1, 0};
  engine::Vec3 lastpos;  // where bu2 starts, world position

  static constexpr engine::Vec2 kLayout{1300, 2311};

  static void describe(engine::TypeBuilder<Drow_27>& t);

  // A touch takes the cloth up: the folded one goes, the spread one shows.
  void SetClick(engine::Object* click) override;
  // Let go, the cloth is folded on the sill again.
  void MoveEnd(engine::Object* click) override;

 protected:
  void start() override;
  void update() override;
  // The drag-follow in this scene's own layout units, so the cloth stays
  // under the finger (the base measures the finger in 1080 x 1920 units).
  engine::Vec2 DragPosition(engine::Vec3 way) override;
  void drag() override {}
  void dragin() override;
  void win() override;

 private:
  std::shared_ptr<engine::AudioClip> squeak_;  // "Audio/27/1"
};
