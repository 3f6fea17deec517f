// Scene 54, hammer and bricks: the swing in three turns, the brick knocked
// out, the drop of the others, and the new tower. Depends on the controller
// base, the audio service and the engine's tweens.
#include "games/54/manager_54.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/audio_manager.h"

using engine::Object;

// Swings a hammer at a tower of bricks and starts the game over once the tower is gone. A tap
// shuts the gate and turns the hammer back and then forward; the end of the second turn strikes
// the first brick in the list, and the end of the third drops those left. The order of the list,
// bottom first, decides which brick goes. The callbacks hold checked references, since the hammer
// or a brick may be gone when a turn ends.
ENGINE_REGISTER_COMPONENT(Manager_54)
ENGINE_REGISTER_COMPONENT(Zhuankuai_54)

// --- Manager_54 --------------------------------------------------------------------

void Manager_54::describe(engine::TypeBuilder<Manager_54>& t) {
  t.field("canclick", &Manager_54::canclick)
      .field("zhuankuai", &Manager_54::zhuankuai)
      .method("Canclick", &Manager_54::Canclick);
}

void Manager_54::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  std::erase_if(zhuankuai, [](const engine::Ref<Zhuankuai_54>& b) { return !b; });
  if (zhuankuai.empty())
    engine::logError("Manager_54 on {}: no bricks (zhuankuai), so the hammer has nothing to knock",
                     engine::logQuoted(object()->path()));
}

void Manager_54::SetClick(Object*) {
  // Clears dead references first, so a list holding nothing else counts as empty.
  std::erase_if(zhuankuai, [](const engine::Ref<Zhuankuai_54>& b) { return !b; });
  if (!canclick || zhuankuai.empty() || iswin) return;
  canclick = false;
  // The gate lasts 0.5 s and the three turns 0.3 s, so the hammer is at rest before the next
  // swing.
  invoke("Canclick", kGate);
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(engine::Engine::get().resources().audio(kKnockSound), 0);
  engine::Ref<Manager_54> self(this);
  engine::tweenRotate(object(), {0, 0, kWindUp}, kTurn)
      .setEase(engine::Ease::Linear)
      .onComplete([self] {
        if (!self) return;
        engine::tweenRotate(self->object(), {0, 0, kStrike}, kTurn)
            .setEase(engine::Ease::Linear)
            .onComplete([self] {
              if (self) self->strike();
            });
      });
}

void Manager_54::strike() {
  // A brick may have gone in the 0.2 s since the tap.
  std::erase_if(zhuankuai, [](const engine::Ref<Zhuankuai_54>& b) { return !b; });
  if (!zhuankuai.empty()) {
    zhuankuai.front()->Out();
    // Taken off the list now, so the drop below passes it by.
    zhuankuai.erase(zhuankuai.begin());
    if (zhuankuai.empty()) LateReplay(kRestartAfter);
  }
  engine::Ref<Manager_54> self(this);
  engine::tweenRotate(object(), {0, 0, 0}, kTurn).setEase(engine::Ease::Linear).onComplete([self] {
    if (!self) return;
    for (auto& brick : self->zhuankuai)
      if (brick) brick->Down();
  });
}

// --- Zhuankuai_54 ------------------------------------------------------------------

void Zhuankuai_54::describe(engine::TypeBuilder<Zhuankuai_54>& t) {
  t.field("rect", &Zhuankuai_54::rect);
}

void Zhuankuai_54::start() {
  if (!rect) rect.reset(object());
  // Out and Down call this too; reading the height again in mid-drop would lose the target.
  if (!started_) restingY_ = object()->anchoredPosition().y;
  started_ = true;
}

void Zhuankuai_54::Out() {
  start();
  move_.kill();
  engine::Ref<Object> self(object());
  move_ = engine::tweenAnchoredMove(object(), {kOutX, restingY_}, kMoveTime)
              .setEase(engine::Ease::Linear)
              .onComplete([self] {
                if (self) self->destroy();
              });
}

void Zhuankuai_54::Down() {
  start();
  move_.kill();
  // Steps from the target, not the present height: from 480, two quick drops end at 160.
  restingY_ -= kStep;
  move_ =
      engine::tweenAnchoredMove(object(), {object()->anchoredPosition().x, restingY_}, kMoveTime);
}
