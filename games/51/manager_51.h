// Scene 51, the mouth: the child picks up the one thing on the table and the
// face opens its mouth; at the release a copy of the thing falls and fades
// away, and a new thing drawn at random waits in its place. The game has no
// end. Manager_51 is the controller. Depends on the controller base, the
// audio service, the game state's bursts, scene copies and tweens.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"
#include "framework/take_event.h"

// The things (`zhijin`) are direct children of the controller's object, each
// with GetClick and GetMoveToPos receivers; exactly one is shown at a time.
// The falling copies go under `canvas`, which lies behind the things so the
// new one is never hidden by a copy; the copies take no touches.
class Manager_51 : public TakeEvent {
  ENGINE_COMPONENT(Manager_51, TakeEvent)
 public:
  std::vector<engine::Ref<engine::Object>> zhijin;  // the things to feed (scene)
  engine::Vec3 lastpos;                             // world position of the thing at the press
  engine::Ref<engine::Object> zhangzui;             // the open mouth (scene)
  engine::Ref<engine::Object> bizui;                // the shut mouth (scene)
  engine::Ref<engine::Object> canvas;               // the layer of the falling copies (scene)
  int range = -1;                                   // index of the thing shown

  // The thing whose pick-up says "yum yum" instead of a sparkle.
  static constexpr int kTalker = 0;
  static constexpr const char* kTalk = "Audio/51/1";
  // A copy fades out in kFadeSeconds while it falls towards local y kFallTo
  // over kFallSeconds; it is gone when the fade ends.
  static constexpr float kFadeSeconds = 1;
  static constexpr float kFallSeconds = 5;
  static constexpr float kFallTo = -1500;

  static void describe(engine::TypeBuilder<Manager_51>& t);

  // Hides every thing and shows one drawn uniformly (it may be the same again).
  void Change();

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object* click) override;
  void FatherUpdate() override {}

 protected:
  void start() override;

 private:
  // The falling, fading copy of `thing` where it was let go.
  void DropCopy(engine::Object& thing);
  int copies_ = 0;  // copies made, for their names
};
