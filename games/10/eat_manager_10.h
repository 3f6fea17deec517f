// Scene 10, feeding the lion: the child drags food from the blanket to the
// lion's head "shizitou"; when every piece is eaten they all come back with
// new pictures. EatManager_10 is the controller, Food_10 each piece.
// Depends on the controller base, the audio service and the armature.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/armature.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/texture.h"
#include "engine/ui.h"
#include "framework/take_event.h"

class Food_10;

// The pieces are direct children of the controller's object and register
// when they start. Every picture in foodsprites needs a sound of its own name
// under "Audio/10/". Pictures are dealt from the pool foodnow without
// repeats; the pool is refilled with all of foodsprites after each cycle and
// whenever it runs dry while dealing.
class EatManager_10 : public TakeEvent {
  ENGINE_COMPONENT(EatManager_10, TakeEvent)
 public:
  std::vector<std::shared_ptr<engine::Sprite>> foodsprites;  // every food picture (scene)
  std::vector<std::shared_ptr<engine::Sprite>> foodnow;      // the pool not dealt yet
  std::vector<engine::Ref<Food_10>> foods;                   // the pieces, in start order
  engine::Ref<engine::Armature> shizi;                       // the lion (scene)
  int isdone = 0;                                            // pieces eaten this cycle
  int range = -1;                                            // index of the last draw
  std::shared_ptr<engine::Sprite> sp;                        // the picture drawn last
  engine::Vec3 lastclickpos;                                 // world position at touch-down
  engine::Ref<engine::Object> getmovepos;                    // drop target at the last release

  // The drop target that feeds the lion.
  static constexpr const char* kLionHead = "shizitou";

  static void describe(engine::TypeBuilder<EatManager_10>& t);

  // Takes a random picture out of the pool (refilling an empty pool first);
  // null only when foodsprites is empty.
  std::shared_ptr<engine::Sprite> GetSprite();

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object* click) override;
  void FatherUpdate() override;

  // "Audio/10/" plus the picture's own name ("Sprite/10/apple" -> "Audio/10/apple").
  static std::string soundOf(const engine::Sprite& picture);

 protected:
  // Fills the pool before any piece starts and deals from it.
  void awake() override;
  void start() override;

 private:
  bool toldShortPool_ = false;  // the short pool is logged once per scene
};

// One food piece. It keeps its home position and shows the picture dealt to it.
class Food_10 : public engine::Component {
  ENGINE_COMPONENT(Food_10, engine::Component)
 public:
  engine::Ref<EatManager_10> manager;  // the parent's controller
  engine::Ref<engine::Object> myrect;  // this piece's rectangle
  engine::Vec2 mypos;                  // home anchored position, read at start
  engine::Ref<engine::Image> myimage;  // the picture shown

  static void describe(engine::TypeBuilder<Food_10>& t);

  // Back home, with a new picture from the pool at its native size.
  void WakeUp();

 protected:
  void start() override;
};
