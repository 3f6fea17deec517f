// Scene 17, bite by bite: drops on the face, chewing time, the pulse, the
// full face after the win. Depends on the controller base, the audio
// service, the game state's bursts and the engine's tweens.
#include "games/17/manager_17.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

using engine::Object;

// Turns drops of food into bites and shows them on the face. A press reaches SetClick, which
// stores where the food was; its release reaches MoveEnd, which looks for a target, sends the food
// back and asks Food_17 for its next picture. The two sides meet in eattime and iswin:
// FatherUpdate reads them to choose the face, the pulse and the after-win sound.
ENGINE_REGISTER_COMPONENT(Manager_17)
ENGINE_REGISTER_COMPONENT(Food_17)

void Manager_17::describe(engine::TypeBuilder<Manager_17>& t) {
  t.field("eat", &Manager_17::eat)
      .field("eatend", &Manager_17::eatend)
      .field("noteat", &Manager_17::noteat)
      .field("face", &Manager_17::face);
}

Object* Manager_17::pulsePart() const {
  engine::Image* f = face.get();
  return f ? f->object()->child(0) : nullptr;
}

void Manager_17::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  if (!face)
    engine::logError("Manager_17 on {}: no face is set, so nobody eats",
                     engine::logQuoted(object()->path()));
  if (Object* part = pulsePart())
    t = engine::tweenScale(part, 1.25f, 0.25f)
            .setEase(engine::Ease::Linear)
            .setLoops(-1, engine::LoopKind::Yoyo)
            .pause();
}

void Manager_17::SetClick(Object* click) {
  lastclickpos = click->worldPosition();
}

void Manager_17::MoveEnd(Object* click) {
  Object* target = GetMovePos(click->anchoredPosition());
  if (target) {
    if (AudioManager* audio = AudioManager::Main())
      audio->AddPlay(engine::Engine::get().resources().audio("Audio/17/1"), 0);
    GameManager::Main().Lizi(::Lizi::xiao, object(), click->worldPosition(), 1);
  }
  // Hit or miss, the food goes back. This follows the target test and the burst because both need
  // the place where it was let go.
  click->setWorldPosition(lastclickpos);
  if (!target) {
    MissedDrop();
    return;
  }
  // Restarts the chewing time rather than adding to it: drops at 10 s and 11 s chew until 12.5 s.
  eattime = now() + kChewSeconds;
  Food_17* food = click->getComponent<Food_17>();
  if (food && food->Seteat() && ++number == kFoodsToWin) {
    Win();
    LateReplay(1);
  }
}

void Manager_17::FatherUpdate() {
  engine::Image* f = face.get();
  Object* part = pulsePart();
  if (now() <= eattime) {
    if (f) f->sprite = eat;
    if (part) part->setActive(true);
    t.play();
    return;
  }
  if (f) f->sprite = iswin ? eatend : noteat;
  // The win comes while the last bite is still being chewed, so the sound waits for eattime to
  // pass.
  if (iswin && !istalk) {
    istalk = true;
    if (AudioManager* audio = AudioManager::Main())
      audio->AddPlay(engine::Engine::get().resources().audio("Audio/17/2"), 0);
  }
  if (part) part->setActive(false);
  t.pause();
}

// --- Food_17 ----------------------------------------------------------------------

void Food_17::describe(engine::TypeBuilder<Food_17>& t) {
  t.field("food", &Food_17::food);
}

// With 3 pictures, drops 1 to 3 raise index to 3 and drop 4 hides the food; an empty list finishes
// at once.
bool Food_17::Seteat() {
  if (index >= static_cast<int>(food.size())) {
    object()->setActive(false);
    return true;
  }
  if (auto* image = getComponent<engine::Image>(); image && food[index]) {
    image->sprite = food[index];
    image->setNativeSize();
  }
  ++index;
  return false;
}
