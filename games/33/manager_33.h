// Scene 33, colour stamps: the child picks a colour from the swatches (or
// the rainbow swatch for random colours), then every tap on the board
// prints a random shape in it. Every tap first says the name of what it
// touched. Manager_33 is the controller, Color_33 each swatch. Depends on
// the controller base, the placed-picture pile, tweens and the audio service.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/texture.h"
#include "framework/placed_pile.h"
#include "framework/take_event.h"

class Color_33;

// The controller's object covers the screen: the stamp template is anchored
// at its bottom-left corner so a stamp lands under the finger. Each
// receiver's sound is "Audio/33/<its name>" ("Audio/33/zh/<its name>" on a
// Chinese system, so the colours are spoken in the child's language).
class Manager_33 : public TakeEvent {
  ENGINE_COMPONENT(Manager_33, TakeEvent)
 public:
  std::vector<std::shared_ptr<engine::Sprite>> wuzisprite;  // the stamp shapes (scene)
  std::vector<engine::Color> colors;                        // random mode's colours (scene)
  bool rangecolor = false;                                  // random mode is on
  engine::Color color = engine::Color::white();             // the chosen colour
  std::shared_ptr<engine::Template> wuzi;                   // one stamp (scene)
  engine::Ref<engine::Object> w;                            // the stamp made last
  int range = 0;                                            // the last random value drawn
  std::shared_ptr<engine::Sprite> bingdu;  // what random mode prints one time in n + 1 (scene)

  static void describe(engine::TypeBuilder<Manager_33>& t);

  // A fixed colour: random mode off.
  void SetColor(engine::Color c);
  // Random mode on.
  void Rangecolor();

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}

  // The clip a tap on `receiver` plays, for the system's language.
  static std::string SoundOf(const std::string& receiver);

  PlacedPile& pile() { return pile_; }

 protected:
  void start() override;

 private:
  void Stamp();
  PlacedPile pile_;
  int made_ = 0;  // stamps made so far, for their names
};

// A swatch; its object also carries a press receiver.
class Color_33 : public engine::Component {
  ENGINE_COMPONENT(Color_33, engine::Component)
 public:
  engine::Color color = engine::Color::white();  // (scene)
  bool range = false;                            // this is the random swatch (scene)
  bool wait = false;                             // busy: the last accepted tap was just now

  static constexpr float kBusySeconds = 0.5f;  // busy, and shaking, after an accepted tap

  static void describe(engine::TypeBuilder<Color_33>& t);

  // A tap: unless busy, sets the controller's colour (or random mode),
  // shakes the swatch's scale for 0.5 s and is busy until Back.
  void Click(Manager_33* m);
  // Ready again; run by name kBusySeconds after Click.
  void Back();
};
