// Scene 06: brush the teeth. The child scrubs the dirty teeth with a
// toothbrush that leaves foam bubbles; once they are clean, the child drags
// the glass of water to the mouth, which drinks, and the game starts over.
// Depends on the painting surface, the audio service and tweens.
#pragma once

#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "painting/drow_line.h"

class Drow_06 : public DrowLine {
  ENGINE_COMPONENT(Drow_06, DrowLine)
 public:
  std::vector<engine::Ref<engine::Object>> paopaos;  // the bubbles made so far
  std::shared_ptr<engine::Template> paopao;          // one bubble
  engine::Ref<engine::Object> p;                     // the last bubble made
  engine::Vec3 lastpoapopos;                         // layout position of the last bubble
  engine::Vec3 lastpos;                              // world position of the last object touched
  float drowtime = -1;                        // the brush shows its foamy picture until this time
  std::shared_ptr<engine::Sprite> num, drow;  // the brush at rest and at work
  engine::Ref<engine::Image> yashua;          // the brush's image
  engine::Ref<engine::Image> zui;             // the mouth
  std::shared_ptr<engine::Sprite> drink, numzui;  // the mouth drinking and at rest
  engine::Ref<engine::Image> zhuangshi;  // stands where the glass rests while it is not held
  engine::Ref<engine::Image> shui;       // the glass; its first child is the water
  engine::TweenHandle t;                 // the mouth's drinking

  // The brush head, relative to the brush's anchored position.
  static constexpr engine::Vec2 kHead{100, 30};
  // Where the glass stands while the mouth drinks.
  static constexpr engine::Vec2 kDrinkAt{350, -150};

  static void describe(engine::TypeBuilder<Drow_06>& t);

  // A touch on the glass shows it full; any touch remembers where the
  // touched object was, to put it back there.
  void SetClick(engine::Object* click) override;
  // The brush goes back; the glass is drunk from when it is let go on the
  // mouth after the teeth are clean, and goes back otherwise.
  void MoveEnd(engine::Object* click) override;
  // The end of the drink: the mouth at rest, a sparkle, then the restart.
  void Back();

 protected:
  void start() override;
  void update() override;
  engine::Vec2 GetPenPos() override;
  void drag() override {}
  void dragin() override;
  void win() override;

 private:
  void showGlass(bool held);
  std::shared_ptr<engine::AudioClip> hello_, brushing_, gulp_;  // "Audio/6/1", "6/2", "6/4"
};

// On each bubble: it swells to 1.5 and back, for as long as it lives.
class PaoPao_06 : public engine::Component {
  ENGINE_COMPONENT(PaoPao_06, engine::Component)
 protected:
  void start() override;
};
