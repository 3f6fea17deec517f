// Scene 07: peel the fruit. The child rubs the peel off a tangerine with a
// finger; when most of it is off, a twinkle, and the next fruit (a kiwi, a
// pineapple, a boiled egg ...) slides in still in its peel, says its name,
// and the peeling goes on. Depends on the changing-picture drawing games
// and the audio service.
#pragma once

#include <memory>
#include <optional>

#include "painting/drow_change.h"

class Drow_07 : public DrowChange {
  ENGINE_COMPONENT(Drow_07, DrowChange)
 public:
  static void describe(engine::TypeBuilder<Drow_07>& t);

  static constexpr const char* kWorking = "Audio/7/1";
  static constexpr const char* kHello = "Audio/7/3";   // also the tangerine's name
  static constexpr const char* kPeelOn = "Audio/7/4";  // said at every new fruit

 protected:
  void start() override;
  float slideRow() const override { return 0; }
  const char* workingSound() const override { return kWorking; }
  std::optional<float> rateFor(int index) const override;
  void winOwn() override;
  void changeOwn() override;
};
