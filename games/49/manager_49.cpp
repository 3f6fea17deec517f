// Scene 49, memory: the dealing, the two cards of a try, the found pair and
// the mismatch with its still moment; the card's own turns up and back.
// Depends on the controller base, the audio service, the game state's
// bursts and the engine's tweens.
#include "games/49/manager_49.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/get_hand.h"

using engine::Object;

// Deals pairs of faces to the controller's cards and judges each try of two. SetClick turns a card
// through Click, which gives the face's name at once while the tweens still run, and keeps it in
// clickname and lastclick until a second card comes. Equal names retire both cards through Setover
// and count towards maxnumber; different ones send both back through Back and shut out taps for a
// moment. Each card guards itself as well, with its receiver off from the tap until it lies face
// down again.
ENGINE_REGISTER_COMPONENT(Manager_49)
ENGINE_REGISTER_COMPONENT(Card_49)

namespace {

void playSound(const char* clip) {
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(engine::Engine::get().resources().audio(clip), 0);
}

}  // namespace

// --- Manager_49 --------------------------------------------------------------------

void Manager_49::describe(engine::TypeBuilder<Manager_49>& t) {
  t.field("rangecards", &Manager_49::rangecards)
      .field("numbers", &Manager_49::numbers)
      .field("rangecardnumber", &Manager_49::rangecardnumber)
      .field("rangechildnumber", &Manager_49::rangechildnumber)
      .field("clickname", &Manager_49::clickname)
      .field("lastclick", &Manager_49::lastclick)
      .field("winnumber", &Manager_49::winnumber)
      .field("maxnumber", &Manager_49::maxnumber)
      .field("canclick", &Manager_49::canclick)
      .method("Canclick", &Manager_49::Canclick);
}

void Manager_49::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  deal();
}

void Manager_49::deal() {
  std::vector<Card_49*> cards;
  for (const auto& child : object()->children())
    if (auto* card = child->getComponent<Card_49>()) cards.push_back(card);
  // Empty faces must go: a card without a face gives an empty name, which SetClick reads as no
  // first card turned.
  rangecards.erase(std::remove(rangecards.begin(), rangecards.end(), nullptr), rangecards.end());
  // Two cards a face: an odd card, or cards beyond the faces there are,
  // would lie on the table with no partner and the game could never end.
  const int pairs =
      std::min(static_cast<int>(cards.size()) / 2, static_cast<int>(rangecards.size()));
  const int dealt = pairs * 2;
  if (dealt != static_cast<int>(cards.size()))
    engine::logError(
        "Manager_49 on {}: {} cards and {} faces; {} pairs are dealt, {} cards left out",
        engine::logQuoted(object()->path()), cards.size(), rangecards.size(), pairs,
        cards.size() - dealt);
  maxnumber = dealt;
  clickname.clear();
  numbers.clear();
  for (int i = 0; i < static_cast<int>(cards.size()); ++i) numbers.push_back(i);
  engine::Engine& e = engine::Engine::get();
  for (int i = 0; i < dealt; ++i) {
    // A face is drawn on even steps and kept for the odd step after it, so two cards get the same
    // one.
    if (i % 2 == 0) rangecardnumber = e.randomInt(0, static_cast<int>(rangecards.size()));
    // This is a position in the list, not a card. With 0, 1, 2, 3 left, position 1 is card 1; once
    // that is removed, position 1 is card 2, so no card is dealt twice.
    rangechildnumber = e.randomInt(0, static_cast<int>(numbers.size()));
    cards[numbers[rangechildnumber]]->SetCard(rangecards[rangecardnumber]);
    // The face leaves the list only after its second card; removed sooner, the index would point
    // to another face or past the end.
    if (i % 2 == 1) rangecards.erase(rangecards.begin() + rangecardnumber);
    numbers.erase(numbers.begin() + rangechildnumber);
  }
  // What is left of `numbers` are the cards with no partner.
  for (int i : numbers) cards[i]->object()->setActive(false);
}

void Manager_49::SetClick(Object* click) {
  if (!canclick || !click) return;
  Card_49* card = click->getComponent<Card_49>();
  // Refuses a card that is face up, still turning or already matched.
  if (!card || !card->takesTaps()) return;
  if (clickname.empty() || !lastclick) {
    clickname = card->Click();
    lastclick.reset(click);
    playSound(kFlipSound);
    return;
  }
  if (lastclick.get() == click) return;
  Card_49* first = lastclick->getComponent<Card_49>();
  const std::string name = card->Click();
  playSound(kFlipSound);
  if (first && name == clickname) {
    // A found pair stays on the table for another second, and this keeps it from being tapped
    // meanwhile.
    first->Setover();
    card->Setover();
    // Counts cards, not pairs: with twelve dealt, the sixth pair brings it to 12 and wins.
    winnumber += 2;
    GameManager& gm = GameManager::Main();
    for (Object* o : {lastclick.get(), click}) {
      // The burst is put under the card's parent, so it does not hang on the card that is about to
      // be destroyed.
      gm.Lizi(::Lizi::xiao, o->parent(), o->worldPosition(), 1);
      o->destroy(kPairLeaves);
    }
    if (winnumber >= maxnumber) {
      Win();
      LateReplay(kPairLeaves);
    }
  } else {
    if (first) first->Back();
    card->Back();
    playSound(kMismatchSound);
    // The gate covers the whole table for 0.5 s. The two cards themselves stay shut longer, until
    // their turn back ends about 1 s from now.
    canclick = false;
    invoke("Canclick", kGate);
  }
  // Both outcomes end the try, so the next tap counts as a first card again.
  clickname.clear();
  lastclick.reset();
}

// --- Card_49 ------------------------------------------------------------------------

void Card_49::describe(engine::TypeBuilder<Card_49>& t) {
  t.field("open", &Card_49::open)
      .field("close", &Card_49::close)
      .field("me", &Card_49::me)
      .method("back", &Card_49::back);
}

void Card_49::start() {
  me.reset(getComponent<engine::Image>());
  if (!me) {
    engine::logError("Card_49 on {}: the card has no Image to turn",
                     engine::logQuoted(object()->path()));
    return;
  }
  // The back is whatever picture the card shows now, before any flip. Dealing writes only the open
  // face, so it may come before or after this.
  close = me->sprite;
}

void Card_49::setReceiver(bool on) {
  if (auto* receiver = getComponent<GetClick>()) receiver->setEnabled(on && !over_);
}

bool Card_49::takesTaps() const {
  auto* receiver = getComponent<GetClick>();
  return !over_ && receiver && receiver->enabled();
}

std::string Card_49::Click() {
  // Off before the turn begins, so a second tap during the flip cannot start it again.
  setReceiver(false);
  Object* o = object();
  // The card may be destroyed while a tween runs; the callback checks this reference before it
  // touches the card.
  engine::Ref<Card_49> self(this);
  // The picture changes at 90 degrees, when the card is edge on and the swap does not show; a
  // second tween then finishes the turn.
  engine::tweenRotate(o, {0, 90, 0}, kHalfTurn).setEase(engine::Ease::Linear).onComplete([self] {
    if (!self) return;
    if (self->me) self->me->sprite = self->open;
    engine::tweenRotate(self->object(), {0, 180, 0}, kHalfTurn).setEase(engine::Ease::Linear);
  });
  return open ? open->path() : std::string();
}

void Card_49::Back() {
  // The delay equals the two quarter-second halves of the turn up, so the second card of a try is
  // fully open before it turns back.
  invoke("back", kBackDelay);
}

void Card_49::back() {
  engine::Ref<Card_49> self(this);
  engine::tweenRotate(object(), {0, 90, 0}, kHalfTurn)
      .setEase(engine::Ease::Linear)
      .onComplete([self] {
        if (!self) return;
        if (self->me) self->me->sprite = self->close;
        engine::tweenRotate(self->object(), {0, 0, 0}, kHalfTurn)
            .setEase(engine::Ease::Linear)
            .onComplete([self] {
              // Only now does the card take taps again. A sooner tap would start a turn up against
              // the turn back.
              if (self) self->setReceiver(true);
            });
      });
}

void Card_49::Setover() {
  // The flag makes takesTaps refuse at once and keeps setReceiver from switching the receiver on
  // again.
  over_ = true;
  if (auto* receiver = getComponent<GetClick>()) receiver->destroy();
}
