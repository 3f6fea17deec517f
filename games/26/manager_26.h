// Scene 26, washing plates: the child slides a dirty plate sideways through
// the water in the sink; 255 scrub steps clean it, it slides away and the
// next dirty plate comes in. Manager_26 is the controller, Panzi_26 each of
// the two plates. Depends on the controller base, the audio service, bursts
// and tweens.
#pragma once

#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/texture.h"
#include "engine/ui.h"
#include "framework/take_event.h"

class Panzi_26;

// Both plates are direct children of the controller's object, each with
// GetClick and GetMoveToPos receivers and the dirt as its first child; one
// is in front, the other waits off screen as `next`. The scene never reloads:
// the plates take turns for as long as the child plays.
class Manager_26 : public TakeEvent {
  ENGINE_COMPONENT(Manager_26, TakeEvent)
 public:
  std::vector<std::shared_ptr<engine::Sprite>> panzis;  // plate pictures (scene)
  std::vector<std::shared_ptr<engine::Sprite>> wuzi;    // dirt pictures (scene)
  engine::Ref<engine::Object> next;                     // the plate waiting off screen (scene)
  engine::Ref<engine::Object> water;                    // the water surface (scene)
  engine::Ref<engine::Object> r;                        // the plate cleaned last

  // The water's two heights: raised while a plate is in the scrub zone.
  static constexpr engine::Vec2 kWaterUp{31, 350};
  static constexpr engine::Vec2 kWaterDown{31, 30};
  static constexpr const char* kWaterSound = "Audio/26/1";

  static void describe(engine::TypeBuilder<Manager_26>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object* click) override;
  void FatherUpdate() override {}

  // The plate is clean: it cannot be touched until it has left the screen;
  // sparkles now, the plates change over 5 s later.
  void isOk(engine::Object* rect);
  // A random plate or dirt picture, never the one drawn just before (when
  // there is another), so each new plate looks new.
  std::shared_ptr<engine::Sprite> GetrangePanzi();
  std::shared_ptr<engine::Sprite> GetrangeWuzi();
  void SetWaterUp();
  void SetWaterDown();
  // The clean plate slides out to the right and the waiting one, made
  // ready, slides in (a delayed call by name from isOk).
  void Change();

 protected:
  void start() override;
  // The drag moves the plate sideways only.
  engine::Vec2 DragPosition(engine::Vec3 way) override;

 private:
  int lastPanzi_ = -1;
  int lastWuzi_ = -1;
};

class Panzi_26 : public engine::Component {
  ENGINE_COMPONENT(Panzi_26, engine::Component)
 public:
  engine::Ref<Manager_26> manager;   // the parent's controller
  bool isopen = false;               // the plate is held
  engine::Ref<engine::Image> me;     // the plate's picture
  engine::Ref<engine::Image> wuzi;   // the dirt: the first child's picture
  engine::Color color;               // its alpha is the dirt's opacity
  engine::Ref<engine::Object> rect;  // the plate's rectangle
  engine::Vec2 oldpos;               // anchored position at the last scrub step
  int index = 0;                     // scrub steps, 0 to kCleanSteps
  bool iskey = false;                // this plate drives the water level

  static constexpr int kCleanSteps = 255;
  // The scrub zone of the plate's anchored x, both bounds excluded.
  static constexpr float kZoneLeft = -240, kZoneRight = 300;

  static void describe(engine::TypeBuilder<Panzi_26>& t);

  // Touched: the plate is held and drives the water.
  void Open();
  // Let go.
  void Close();
  // Waiting off screen at the left with a new plate and new dirt, fully dirty.
  void Ready();

 protected:
  void start() override;
  void update() override;
};

// Switches a plate's touch receivers (GetClick, GetMoveToPos) on or off.
void setPlateTouchable(engine::Object* plate, bool on);
