// Scene 57, the faces: a big face above a row of its parts (eyes, ears,
// nose, mouth, tongue, a hand); a tap on a part wobbles it, plays one of the
// shared hit sounds and shows the face that goes with it. Depends on the
// engine core, the controller base and the sound board's wobble.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "framework/take_event.h"

// The tappable parts are siblings ordered like `faces`: the part at sibling
// index i shows face i. After a tap the whole board rests for half a second
// (no wobble, no sound, no new face). A part without a face of its own (past
// the end of `faces`) wobbles and sounds but keeps the face shown, and the
// board says so once.
class Manager_57 : public TakeEvent {
  ENGINE_COMPONENT(Manager_57, TakeEvent)
 public:
  std::vector<engine::Ref<engine::Object>> faces;  // the big faces, one a part
  bool canclick = true;                            // false for half a second after a tap

  static void describe(engine::TypeBuilder<Manager_57>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}

  // Hides every face, then shows face i (nothing more when there is none).
  void CloseAllface(int i);

 protected:
  // Stops the main source.
  void start() override;

 private:
  engine::TweenHandle wobble_;
  bool toldMissingFace_ = false;
};
