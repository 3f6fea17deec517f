// Scene 22: iron the clothes. The child pushes an iron over a crumpled
// t-shirt until it lies flat; a twinkle, the next piece of clothing (a
// dress, a pair of shorts ...) slides in crumpled, and the ironing goes
// on. Depends on the changing-picture drawing games and the audio service.
#pragma once

#include <optional>

#include "engine/math.h"
#include "painting/drow_change.h"

class Drow_22 : public DrowChange {
  ENGINE_COMPONENT(Drow_22, DrowChange)
 public:
  engine::Vec3 penpos;  // where the iron was at the start, world units

  static void describe(engine::TypeBuilder<Drow_22>& t);

  static constexpr const char* kWorking = "Audio/22/1";  // the iron's hiss
  static constexpr const char* kSlide = "Audio/22/2";    // the next piece comes in

 protected:
  void start() override;
  // The painting area's zoom shifts only the height, about the slide row.
  engine::Vec2 GetChange(engine::Vec2 pos) override;
  float slideRow() const override { return -150; }
  const char* workingSound() const override { return kWorking; }
  std::optional<float> rateFor(int index) const override;
  void winOwn() override;
  void changeOwn() override;
};
