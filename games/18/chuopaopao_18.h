// Scene 18, bubble wrap: every bubble pops once under a tap with a snap and
// a flash, a few breathe to draw the eye, and the sheet starts over after
// the last pop. Chuopaopao_18 is the controller, PaoPao_18 each bubble.
// Depends on the controller base, the audio service, scene copies and tweens.
#pragma once

#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/resources.h"
#include "engine/texture.h"
#include "engine/tween.h"
#include "framework/take_event.h"

class PaoPao_18;

// The bubbles are direct children of the controller's object, each with a
// GetClick receiver and a name of its own (receivers answer by name).
class Chuopaopao_18 : public TakeEvent {
  ENGINE_COMPONENT(Chuopaopao_18, TakeEvent)
 public:
  std::vector<std::shared_ptr<engine::Sprite>> sp;  // the whole bubbles' pictures (scene)
  std::vector<engine::Ref<PaoPao_18>> p;            // the bubbles; each adds itself at start
  int po = 0;                                       // bubbles popped

  static void describe(engine::TypeBuilder<Chuopaopao_18>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}
  // The hint points at the first whole bubble: its targets are the bubbles
  // in child order.
  int HintStep() const override;

 protected:
  // The menu's music stops: the pops bring their own sounds.
  void start() override;
};

// One bubble. Its child 0 is the popped picture, hidden until the pop.
class PaoPao_18 : public engine::Component {
  ENGINE_COMPONENT(PaoPao_18, engine::Component)
 public:
  engine::Ref<Chuopaopao_18> c;            // the parent's controller
  bool isclick = false;                    // popped
  std::shared_ptr<engine::Template> jing;  // the flash of a pop (scene)
  engine::TweenHandle t;                   // its breathing; none for most bubbles

  static constexpr int kBreatheOneIn = 5;  // one bubble in five breathes
  static constexpr float kBreatheScale = 0.9f;
  static constexpr float kFlashSeconds = 0.5f;  // the flash's life
  static constexpr int kSounds = 3;             // "Audio/18/1" to "Audio/18/3"

  static void describe(engine::TypeBuilder<PaoPao_18>& t);

  // Pops the bubble and returns true; false when it was popped already.
  bool Chuopo();

 protected:
  // Registers with the parent's controller, takes a random picture of its
  // `sp` and, one time in five, starts breathing.
  void start() override;
};
