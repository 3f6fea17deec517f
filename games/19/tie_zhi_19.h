// Scene 19, stickers: every tap sticks a random sticker where the finger
// touched, with one of four tap sounds. The board keeps the newest two
// hundred; older ones fade away, so mashing never piles up without end.
// Depends on the controller base, the placed-picture pile and the audio service.
#pragma once

#include <memory>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/texture.h"
#include "framework/placed_pile.h"
#include "framework/take_event.h"

// `canvas` covers the screen and carries the press receiver; the sticker
// template is anchored at its bottom-left corner and takes no touch itself,
// so a tap on an old sticker sticks a new one on top of it.
class TieZhi_19 : public TakeEvent {
  ENGINE_COMPONENT(TieZhi_19, TakeEvent)
 public:
  std::vector<std::shared_ptr<engine::Sprite>> sprites;  // the sticker pictures (scene)
  engine::Ref<engine::Object> canvas;                    // parent of the stickers (scene)
  std::shared_ptr<engine::Template> tiezhi;              // one sticker (scene)
  engine::Ref<engine::Object> t;                         // the sticker made last

  static constexpr int kSounds = 4;            // "Audio/Hit/1" to "Audio/Hit/4"
  static constexpr float kPopSeconds = 0.25f;  // a new sticker grows to full size

  static void describe(engine::TypeBuilder<TieZhi_19>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}

  PlacedPile& pile() { return pile_; }

 protected:
  void start() override;

 private:
  PlacedPile pile_;
  int made_ = 0;  // stickers made so far, for their names
};
