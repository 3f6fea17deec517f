// A "rate us" button for a scene: shows its English or Chinese label after
// the system language and opens the app's reviews in the store when tapped.
// Depends on the engine's UI and store_review.h.
#pragma once

#include "engine/component.h"

// On a UI button with the children "lang/en" and "lang/zh".
class RateUs : public engine::Component {
  ENGINE_COMPONENT(RateUs, engine::Component)
 public:
  // Opens the review page of this platform's store (on a computer: the
  // Google Play website, which every desktop can open) once a grown-up has
  // passed the grown-ups' gate.
  void Rate();
  static void describe(engine::TypeBuilder<RateUs>& t);

 protected:
  void start() override;
};
