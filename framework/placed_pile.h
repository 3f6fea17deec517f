// PlacedPile: the pictures a child puts down over and over (stickers,
// stamps), kept to the most recent ones. Past the limit the oldest fades
// out and goes, so a toddler mashing for ten minutes leaves the same number
// of objects on the screen as one who stopped at two hundred. Depends on
// the engine core, its UI graphics, sprites and tweens.
#pragma once

#include <deque>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"

class PlacedPile {
 public:
  static constexpr int kDefaultKeep = 200;     // pictures kept before the oldest fades
  static constexpr float kDefaultFade = 0.5f;  // seconds an old picture takes to fade out

  // `keep` at least 1; `fade` seconds, 0 removes the oldest at once.
  explicit PlacedPile(int keep = kDefaultKeep, float fade = kDefaultFade);

  // Adds a picture just put down as the newest. With more than `keep` kept,
  // the oldest leaves the pile: every graphic and sprite under it fades to
  // clear over `fade` seconds and stops taking touches, and the object is
  // destroyed when the fade ends. Objects destroyed by others (a scene
  // switch) simply drop out. A null or destroyed object is ignored.
  void add(engine::Object* placed);

  // Kept pictures, newest last, without those destroyed since.
  std::vector<engine::Object*> kept();
  // Pictures fading out now.
  int fading();
  int keep() const { return keep_; }
  float fade() const { return fade_; }

 private:
  void fadeOut(engine::Object& o);
  void prune();

  int keep_;
  float fade_;
  std::deque<engine::Ref<engine::Object>> kept_;
  std::vector<engine::Ref<engine::Object>> fading_;
};
