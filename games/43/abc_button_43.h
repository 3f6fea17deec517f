// Scene 43, the alphabet board: letter buttons that say their letter and
// wiggle, on pages of letters the child swipes. While the pages are being
// swiped the letters keep quiet. Depends on the engine's UI and tweens, the
// game state, the audio service and the sound board's wiggle.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/texture.h"
#include "engine/tween.h"
#include "engine/ui.h"

// On each letter button, beside its Button. Its object name is its clip
// below "Audio/43/" ("a" says "A"); on a Chinese system the clip below
// "Audio/43/zh/" says it as Chinese children learn it (a, bo, ci, de ...).
class AbcButton_43 : public engine::Component {
  ENGINE_COMPONENT(AbcButton_43, engine::Component)
 public:
  static constexpr float kBusyTime = 0.5f;

  bool canclick = true;  // false for kBusyTime after a tap

  static void describe(engine::TypeBuilder<AbcButton_43>& t);

  // Unless busy or the pages are being swiped (GameManager::cangogame is
  // false): says the letter on a free source (several letters overlap),
  // wiggles by scale and is busy for kBusyTime.
  void Click();
  // Frees the button again; run by name kBusyTime after a tap.
  void Canclick();
  // The clip it says in the running language.
  std::string soundPath() const;

 protected:
  // Stops the main source and listens to its own Button's clicks.
  void start() override;

 private:
  engine::TweenHandle wiggle_;
};

// The strip of letter pages: a press on the board (anywhere but the bar)
// takes the strip, which follows the finger sideways once it has moved
// kSlop units, with GameManager::cangogame false from then until the
// release; the release flicks to the next page or snaps to the nearest.
// Page p shows at local x = -kPageWidth * p, so on the widest screens (3:4)
// the neighbouring pages stay out of sight. One light per page shows which
// page is up.
class AbcPages_43 : public engine::Component {
  ENGINE_COMPONENT(AbcPages_43, engine::Component)
 public:
  static constexpr float kPageWidth = 1440;
  static constexpr float kSlop = 24;         // reference units before a press is a swipe
  static constexpr float kFlickSpeed = 900;  // reference units a second
  static constexpr float kSnapTime = 0.25f;

  engine::Ref<engine::Object> layout;              // the strip of pages
  std::vector<engine::Ref<engine::Image>> lights;  // one per page
  std::shared_ptr<engine::Sprite> openlight;       // the lit light
  std::shared_ptr<engine::Sprite> closelight;      // an unlit light
  int page = 0;                                    // the page shown (or snapped to)
  bool move = false;                               // a finger holds the strip
  bool swiping = false;                            // ...and has moved it past the slop

  static void describe(engine::TypeBuilder<AbcPages_43>& t);

  // Pages, at least one.
  int pages() const;

 protected:
  void start() override;
  void update() override;
  // The letters must not stay deaf after the board: leaving mid-swipe frees them.
  void onDestroy() override;

 private:
  void release(bool cancelled);
  void showPage(int p);
  float handX_ = 0, layX_ = 0, moveTime_ = 0;
  engine::TweenHandle snap_;
};
