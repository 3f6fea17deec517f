// Scene 32, the season book: next and back buttons turn the pages of the
// four seasons (round and round, each saying its season's name); on the
// pages, hidden details appear where they are tapped, two apple trees drop
// their apples one by one with a puff of leaves, and a snowman wobbles.
// Depends on the engine's UI buttons and tweens, the controller base, the
// game state's routines, the audio service and the sound board's wobble.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "framework/take_event.h"

// The pages are `siji`, one shown at a time. The tappable things are the
// scene's GetClick receivers, told apart by name: "hua1", "hua2",
// "pugongying" and "huangdiandian" show the detail of the same name (until
// the next page turn), "pingguoshu1" and "pingguoshu2" drop their tree's
// next apple (a bare tree gets all its apples back), "xveren" wobbles. The
// fallen-apple counts are kept across page turns.
class Manager_32 : public TakeEvent {
  ENGINE_COMPONENT(Manager_32, TakeEvent)
 public:
  engine::Ref<engine::Object> huangdiandian, pugongying, hua1, hua2;  // hidden details
  engine::Ref<engine::Object> shuye1, shuye2;  // leaf puffs of the trees (templates)
  std::vector<engine::Ref<engine::Object>> pingguo1, pingguo2;  // each tree's apples, in order
  int pingguo1num = 0, pingguo2num = 0;                         // apples fallen from each
  std::vector<engine::Ref<engine::Object>> siji;                // the season pages
  engine::Ref<engine::Button> next, back;                       // the page buttons
  int index = 0;                                                // the page shown
  bool canclick = true;                                         // false while the snowman wobbles

  static constexpr float kLeavesTime = 2.5f;  // seconds a puff of leaves lasts
  static constexpr float kFallTime = 2;       // seconds an apple takes to fall out of view
  static constexpr int kPageSound = 5;        // "Audio/32/5", the page turn

  static void describe(engine::TypeBuilder<Manager_32>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}

  // Hides the page at `index`; Open shows it; Reload hides the details.
  void Close();
  void Open();
  void Reload();
  // Turns forwards or backwards, round past the ends, and says the season.
  void Next();
  void Back();

 protected:
  // Says the first season's name and registers the page buttons.
  void start() override;

 private:
  void turn(int step);
  // Drops the tree's next apple, or brings all its apples back when bare.
  void shake(std::vector<engine::Ref<engine::Object>>& apples, int& fallen, engine::Object* leaves);
};
