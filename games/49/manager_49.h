// Scene 49, memory: twelve cards lie face down, each picture on two of them.
// The child turns two; a pair sparkles and leaves, two different pictures
// turn back. When every pair is found the game deals again. Manager_49 is
// the controller, Card_49 each card. Depends on the controller base, the
// audio service, bursts and tweens.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/texture.h"
#include "engine/ui.h"
#include "framework/take_event.h"

// The cards are the controller's direct children, each with an Image, a
// GetClick and a Card_49. Every face in `rangecards` goes to two cards; a
// table with an odd card, or with fewer faces than pairs, deals the pairs it
// can, leaves the other cards off the table and says so once in the log.
class Manager_49 : public TakeEvent {
  ENGINE_COMPONENT(Manager_49, TakeEvent)
 public:
  std::vector<std::shared_ptr<engine::Sprite>> rangecards;  // faces not yet dealt (scene)
  std::vector<int> numbers;                                 // card indices not yet dealt
  int rangecardnumber = 0;                // the face chosen in the current dealing step
  int rangechildnumber = 0;               // the position in `numbers` chosen in that step
  std::string clickname;                  // the face of the first card of this try; empty: none
  engine::Ref<engine::Object> lastclick;  // that first card
  int winnumber = 0;                      // cards matched so far
  int maxnumber = 0;                      // cards dealt: all of them are matched for the win
  bool canclick = true;                   // false for a moment after a mismatch

  // How long a mismatch keeps every card still, and how long a found pair
  // stays on the table (and the win waits) before it goes.
  static constexpr float kGate = 0.5f;
  static constexpr float kPairLeaves = 1;
  // The flip of a card turning up, and the "boing" of two that differ.
  static constexpr const char* kFlipSound = "Audio/49/2";
  static constexpr const char* kMismatchSound = "Audio/49/1";

  static void describe(engine::TypeBuilder<Manager_49>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}
  // Ends the still moment after a mismatch.
  void Canclick() { canclick = true; }

 protected:
  void start() override;

 private:
  void deal();
};

class Card_49 : public engine::Component {
  ENGINE_COMPONENT(Card_49, engine::Component)
 public:
  std::shared_ptr<engine::Sprite> open;   // the face, dealt by the controller
  std::shared_ptr<engine::Sprite> close;  // the back: the card's picture when it starts
  engine::Ref<engine::Image> me;          // the card's picture

  // Half a turn each way of a flip.
  static constexpr float kHalfTurn = 0.25f;
  // A card turned back waits this long before it turns.
  static constexpr float kBackDelay = 0.5f;

  static void describe(engine::TypeBuilder<Card_49>& t);

  // Turns the card face up, with its tap receiver off, and returns the
  // face's name at once ("" for a card that was dealt no face).
  std::string Click();
  // Turns the card face down after kBackDelay; its receiver comes back on
  // when it lies face down again.
  void Back();
  // The turn back itself, run by name.
  void back();
  // Removes the card's tap receiver for good (a found pair).
  void Setover();
  void SetCard(std::shared_ptr<engine::Sprite> sprite) { open = std::move(sprite); }
  // Whether the card takes taps now.
  bool takesTaps() const;

 protected:
  void start() override;

 private:
  void setReceiver(bool on);
  bool over_ = false;
};
