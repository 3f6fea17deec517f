// Scene 17, bite by bite: the child drags food to a face; every drop takes
// one bite and the face chews for a while. When two foods are finished the
// face is full and the scene starts over. Manager_17 is the controller,
// Food_17 each food. Depends on the controller base, the audio service,
// bursts and tweens.
#pragma once

#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/texture.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "framework/take_event.h"

// The foods are direct children of the controller's object. Any drop target
// (MovePos) counts as the mouth. The face's first child is a part that
// pulses while the face chews.
class Manager_17 : public TakeEvent {
  ENGINE_COMPONENT(Manager_17, TakeEvent)
 public:
  std::shared_ptr<engine::Sprite> eat;     // the face while chewing (scene)
  std::shared_ptr<engine::Sprite> eatend;  // after the win (scene)
  std::shared_ptr<engine::Sprite> noteat;  // at rest (scene)
  engine::Ref<engine::Image> face;         // the face (scene)
  float eattime = 0;                       // game time until which the face chews
  int number = 0;                          // foods finished
  engine::Vec3 lastclickpos;               // world position of the food at touch-down
  engine::TweenHandle t;                   // the pulse of the face's first child
  bool istalk = false;                     // the after-win sound has played

  // Foods to finish for the win, and how long one bite is chewed.
  static constexpr int kFoodsToWin = 2;
  static constexpr float kChewSeconds = 1.5f;

  static void describe(engine::TypeBuilder<Manager_17>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object* click) override;
  void FatherUpdate() override;

 protected:
  void start() override;

 private:
  engine::Object* pulsePart() const;
};

// One food: its bite pictures in order. A food with n bite pictures is
// finished, and hidden, by its (n + 1)-th drop.
class Food_17 : public engine::Component {
  ENGINE_COMPONENT(Food_17, engine::Component)
 public:
  std::vector<std::shared_ptr<engine::Sprite>> food;  // pictures after each bite (scene)
  int index = 0;                                      // bites taken

  static void describe(engine::TypeBuilder<Food_17>& t);

  // Shows the next bite picture and returns false, or, when every one has
  // been shown, hides the food and returns true.
  bool Seteat();
};
