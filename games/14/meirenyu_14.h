// Scene 14, the singing mermaid: a tap on her ("ren") starts or stops her
// song, any other tap makes a fish leap where the finger touched. While she
// sings her mouth cycles through its frames, also after the song has run
// out, until the next tap on her. Depends on the controller base, skeletal
// animation and the audio service.
#pragma once

#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/texture.h"
#include "engine/ui.h"
#include "framework/take_event.h"

// The controller's object covers the screen and its first child is the sea
// behind everything: a new fish goes in just above it (sibling index 1), so
// it leaps behind the mermaid. The fish template is anchored at the
// controller's bottom-left corner, so it leaps under the finger.
class Meirenyu_14 : public TakeEvent {
  ENGINE_COMPONENT(Meirenyu_14, TakeEvent)
 public:
  engine::Ref<engine::Image> zui;                           // the singing mouth (scene)
  std::vector<std::shared_ptr<engine::Sprite>> songsprite;  // the mouth's frames (scene)
  engine::Ref<engine::Object> yinfu;                        // the notes (scene)
  std::shared_ptr<engine::Template> xiaoyu;                 // a fish (scene)
  engine::Ref<engine::Object> gg;                           // the fish made last
  std::shared_ptr<engine::Sprite> song;                     // her face singing (scene)
  std::shared_ptr<engine::Sprite> notsong;                  // ...and silent (scene)
  engine::Ref<engine::Image> renyulian;                     // her face (scene)
  bool issong = false;                                      // she is singing

  static constexpr const char* kSinger = "ren";  // her receiver's object name
  static constexpr const char* kSong = "Audio/14/1";
  static constexpr const char* kLeapSound = "Audio/14/2";
  static constexpr float kFrameSeconds = 0.1f;  // one mouth frame
  static constexpr float kFishLife = 1.5f;      // seconds from its tap until a fish goes

  static void describe(engine::TypeBuilder<Meirenyu_14>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  // While she sings: the mouth frame of this moment.
  void FatherUpdate() override;

 protected:
  void start() override;

 private:
  void ShowSinging(bool singing);
  void LeapFish();
  int made_ = 0;  // fish made so far, for their names
};
