// Scene 38, baking: the drop into the oven, the knob's run-down, the loaf
// and the fresh start. Depends on the controller base, the audio service,
// the game state's bursts, random picks and the engine's tweens.
#include "games/38/manager_38.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/random_pick.h"

using engine::Object;

// Runs one round of baking as a chain of calls. A press stores the dough's position in lastpos;
// the release reaches MoveEnd, which either reports a miss or shuts the oven and starts the knob's
// tween and the timed Kaohao together. Kaohao opens the oven, shows a loaf and arranges the
// restart. MoveEnd reads lastpos, so a press must come before it.
ENGINE_REGISTER_COMPONENT(Manager_38)

void Manager_38::describe(engine::TypeBuilder<Manager_38>& t) {
  t.field("anniu", &Manager_38::anniu)
      .field("mianbaos", &Manager_38::mianbaos)
      .field("miantuansprite", &Manager_38::miantuansprite)
      .field("kaomiantuan", &Manager_38::kaomiantuan)
      .field("heshang", &Manager_38::heshang)
      .field("dakai", &Manager_38::dakai)
      .field("reqi", &Manager_38::reqi)
      .method("Kaohao", &Manager_38::Kaohao);
}

void Manager_38::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  if (!kaomiantuan)
    engine::logError("Manager_38 on {}: no kaomiantuan is set, so no bread comes out",
                     engine::logQuoted(object()->path()));
  if (mianbaos.empty())
    engine::logError("Manager_38 on {}: mianbaos is empty, so the oven bakes no loaf",
                     engine::logQuoted(object()->path()));
}

void Manager_38::SetClick(Object* click) {
  lastpos = click->worldPosition();
}

void Manager_38::MoveEnd(Object* click) {
  if (GetMovePos(click->anchoredPosition())) {
    if (Object* o = heshang.get()) o->setActive(true);
    if (Object* o = dakai.get()) o->setActive(false);
    if (Object* o = reqi.get()) o->setActive(true);
    if (engine::Image* in = kaomiantuan.get()) {
      in->sprite = miantuansprite;
      in->object()->setActive(true);
    }
    click->setActive(false);
    if (Object* knob = anniu.get())
      engine::tweenLocalMove(knob, {knob->anchoredPosition().x, kKnobDownY, 0}, kBakeSeconds)
          .setEase(engine::Ease::Linear);
    // Uses the same kBakeSeconds as the tween, so the knob is down when the oven opens. The call
    // goes by the name registered in describe, so a rename must change both strings.
    invoke("Kaohao", kBakeSeconds);
    if (AudioManager* audio = AudioManager::Main())
      audio->Play(engine::Engine::get().resources().audio("Audio/38/1"), AudioMode::always, 0);
  } else {
    MissedDrop();
  }
  // Both outcomes end here: a missed dough returns to where it was pressed, and a baked one is put
  // back while hidden.
  click->setWorldPosition(lastpos);
}

void Manager_38::Kaohao() {
  if (Object* o = heshang.get()) o->setActive(false);
  if (Object* o = dakai.get()) o->setActive(true);
  if (Object* o = reqi.get()) o->setActive(false);
  engine::Image* loaf = kaomiantuan.get();
  if (loaf) {
    // A negative pick leaves the raw dough showing. The size is set after the sprite because it
    // comes from the new picture.
    if (int i = randomPick(mianbaos); i >= 0) {
      loaf->sprite = mianbaos[static_cast<size_t>(i)];
      loaf->setNativeSize();
    }
  }
  if (AudioManager* audio = AudioManager::Main())
    audio->Play(engine::Engine::get().resources().audio("Audio/38/2"), AudioMode::now, 0);
  GameManager::Main().Lizi(::Lizi::buling, object(),
                           loaf ? loaf->object()->worldPosition() : object()->worldPosition(), 1);
  LateReplay(kRestartSeconds);
  Win();
}
