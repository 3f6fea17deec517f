// Scene 50's balls: the one-second gate, the throw to the next place, the
// landing, and the restart after the fourth. Depends on the game state's
// pointer queries, routines and bursts, the audio service and the engine's
// tweens and animators.
#include "games/50/manager_50.h"

#include <string>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene_io.h"
#include "engine/scene_manager.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

using engine::Engine;
using engine::Object;

// Serves a ball for each accepted touch and restarts the scene after the fourth. update() takes a
// touch only while canclick is set and iswin is not; it shuts the gate, starts the wait that opens
// it, and calls serve(), where num is both the ball's number and the index of its place. With the
// fourth ball serve() calls LateReplay, which sets iswin and invokes RePlay, which invokes Reset.
// Nothing here clears iswin: the reload brings a new controller.
ENGINE_REGISTER_COMPONENT(Manager_50)

void Manager_50::describe(engine::TypeBuilder<Manager_50>& t) {
  // RePlay and Reset are invoked by name, so both must be registered here under exactly the names
  // passed to invoke.
  t.field("poss", &Manager_50::poss)
      .field("sprites", &Manager_50::sprites)
      .field("wanzi", &Manager_50::wanzi)
      .field("num", &Manager_50::num)
      .field("iswin", &Manager_50::iswin)
      .field("canclick", &Manager_50::canclick)
      .field("thrower", &Manager_50::thrower)
      .method("RePlay", &Manager_50::RePlay)
      .method("Reset", &Manager_50::Reset);
}

void Manager_50::start() {
  if (AudioManager* audio = AudioManager::MainOrMake()) audio->Stop();
  std::erase(sprites, nullptr);  // a missing picture was logged when the scene named it
  const std::string here = engine::logQuoted(object()->path());
  if (!wanzi) engine::logError("Manager_50 on {}: no ball template, so nothing is served", here);
  if (poss.size() < kPlaces)
    engine::logError("Manager_50 on {}: {} places where four are needed; the balls land in place",
                     here, poss.size());
}

void Manager_50::update() {
  if (!GameManager::Main().GetClick() || iswin || !canclick) return;
  canclick = false;
  // The wait can outlast the controller when the scene is reloaded, so the callback holds a Ref
  // and checks it.
  engine::Ref<Manager_50> self(this);
  startRoutine(GameManager::Wait(kGateSeconds, [self] {
    if (Manager_50* m = self.get()) m->canclick = true;
  }));
  serve();
}

void Manager_50::serve() {
  Engine& e = Engine::get();
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(e.resources().audio(kServeSound), 0);
  if (Object* t = thrower.get()) {
    // A bob cut short would leave the thrower enlarged and the next would grow from there; so the
    // old tween goes and the scale returns to 1 first.
    e.service<engine::TweenRunner>().killTweensOf(t);
    t->setLocalScale({1, 1, 1});
    engine::tweenScale(t, 1.15f, 0.15f).setLoops(2, engine::LoopKind::Yoyo);
  }
  Object* ball = wanzi ? engine::instantiate(*wanzi, object()) : nullptr;
  if (ball) {
    ball->setName("wanzi" + std::to_string(num));
    const size_t i = static_cast<size_t>(num);
    Object* place = i < poss.size() ? poss[i].get() : nullptr;
    if (place)
      engine::tweenMove(ball, place->worldPosition(), kFlightSeconds).setEase(engine::Ease::Linear);
    Object* inner = ball->child(0);
    if (inner) {
      engine::Ref<Object> spin(inner);
      // -360 ends in the pose it began in; without FastBeyond360 the shortest way would be no turn
      // at all.
      engine::tweenRotate(inner, {0, 0, -360}, kFlightSeconds, engine::RotateMode::FastBeyond360)
          .setEase(engine::Ease::Linear);
      // The landing state starts at 0.4 s, a tenth before the 0.5 s flight ends.
      startRoutine(GameManager::Wait(kLandSeconds, [spin] {
        if (Object* o = spin.get())
          if (auto* animator = o->getComponent<engine::Animator>()) animator->play(kLandState);
      }));
      if (auto* image = inner->getComponent<engine::Image>(); image && !sprites.empty())
        image->sprite =
            sprites[static_cast<size_t>(e.randomInt(0, static_cast<int>(sprites.size())))];
    }
  }
  // Counted even when no ball could be made, so four touches still end the round.
  ++num;
  if (num > kPlaces - 1 && !iswin) LateReplay(1);
}

// --- the restart -------------------------------------------------------------------

void Manager_50::LateReplay(float tt) {
  if (iswin) return;
  iswin = true;
  invoke("RePlay", tt);
}

void Manager_50::RePlay() {
  Object* self = object();
  GameManager::Main().Lizi(::Lizi::da, self, self->worldPosition(), 1);
  invoke("Reset", 4);
}

void Manager_50::Reset() {
  auto& scenes = Engine::get().scenes();
  if (!scenes.activeName().empty()) scenes.load(scenes.activeName());
}
