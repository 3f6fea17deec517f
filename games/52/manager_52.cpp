// Scene 52, rising balloons: the spawning, the rise, the pop, and the
// balloons that leave the screen. Depends on the controller base, the
// engine's templates and tweens, the render module's screen rectangles and
// the audio service.
#include "games/52/manager_52.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/scene_io.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"

using engine::Object;

// Manager_52 makes balloons on a timer and passes taps on to them; Qiqiu_52 moves, pops and
// removes a single balloon. A new balloon goes from FatherUpdate through SetPos to rise(), while
// those placed in the scene enter through SetGoOn. A balloon goes when its rise ends, when
// update() finds it above the screen, or shortly after Boom().
ENGINE_REGISTER_COMPONENT(Manager_52)
ENGINE_REGISTER_COMPONENT(Qiqiu_52)

// --- Manager_52 --------------------------------------------------------------------

void Manager_52::describe(engine::TypeBuilder<Manager_52>& t) {
  t.field("qiqiu", &Manager_52::qiqiu)
      .field("waittime", &Manager_52::waittime)
      .field("num", &Manager_52::num);
}

void Manager_52::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  waittime = now() + kEvery;
  // Empty entries go first, so FatherUpdate can dereference whichever kind it draws.
  std::erase(qiqiu, nullptr);
  if (qiqiu.empty())
    engine::logError("Manager_52 on {}: no balloon templates (qiqiu), so no balloon rises",
                     engine::logQuoted(object()->path()));
  for (const auto& child : object()->children())
    if (auto* balloon = child->getComponent<Qiqiu_52>()) balloon->SetGoOn();
}

void Manager_52::SetClick(Object* click) {
  if (!click) return;
  if (auto* balloon = click->getComponent<Qiqiu_52>()) {
    balloon->Boom();
    Win();
  }
}

void Manager_52::FatherUpdate() {
  if (now() < waittime || qiqiu.empty()) return;
  // Counted from now and not from the missed due time, so a slow frame delays later balloons
  // instead of releasing several at once.
  waittime = now() + kEvery;
  // The upper bound is exclusive, so the index stays inside the list.
  const auto& kind = qiqiu[static_cast<size_t>(
      engine::Engine::get().randomInt(0, static_cast<int>(qiqiu.size())))];
  Object* balloon = engine::instantiate(*kind, object());
  if (!balloon) return;
  ++num;
  balloon->setName(balloon->name() + std::to_string(num));
  if (auto* q = balloon->getComponent<Qiqiu_52>())
    q->SetPos();
  else
    balloon->destroy();
}

// --- Qiqiu_52 ----------------------------------------------------------------------

void Qiqiu_52::describe(engine::TypeBuilder<Qiqiu_52>& t) {
  t.field("rect", &Qiqiu_52::rect).field("isboom", &Qiqiu_52::isboom);
}

void Qiqiu_52::start() {
  if (!rect) rect.reset(object());
  // A gentle sway while it rises.
  engine::tweenRotate(object(), {0, 0, 5}, 1.3f)
      .setEase(engine::Ease::InOutSine)
      .setLoops(-1, engine::LoopKind::Yoyo);
}

void Qiqiu_52::SetPos() {
  // Set here as well as in start(), so it does not matter which runs first.
  if (!rect) rect.reset(object());
  const float x = static_cast<float>(engine::Engine::get().randomInt(-540, 540));
  object()->setAnchoredPosition({x, kStartY});
  rise();
}

void Qiqiu_52::SetGoOn() {
  if (!rect) rect.reset(object());
  rise();
}

void Qiqiu_52::rise() {
  Object* o = object();
  // From kStartY the way is 3000 units, so 10 s gives 300 units a second and 24 s gives 125.
  const float seconds = static_cast<float>(engine::Engine::get().randomInt(kRise[0], kRise[1] + 1));
  // The balloon may be gone before the tween completes; the Ref then tests false, where a raw
  // pointer would dangle.
  engine::Ref<Object> self(o);
  t = engine::tweenAnchoredMove(o, {o->anchoredPosition().x, kEndY}, seconds)
          .setEase(engine::Ease::Linear)
          .onComplete([self] {
            if (self) self->destroy();
          });
}

void Qiqiu_52::update() {
  // A popped balloon already has its removal scheduled.
  if (isboom) return;
  engine::Engine& e = engine::Engine::get();
  const engine::Rect r = engine::screenRectOf(e, *object());
  // Screen pixels run from the bottom: wholly above the top edge.
  if (r.y > static_cast<float>(e.screenHeight())) object()->destroy();
}

void Qiqiu_52::Boom() {
  if (isboom) return;
  isboom = true;
  t.pause();
  const int k = engine::Engine::get().randomInt(1, kSounds + 1);
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(engine::Engine::get().resources().audio("Audio/52/" + std::to_string(k)), 0);
  // Only the picture turns transparent; the object must stay active for its child, the burst, to
  // be seen.
  if (auto* image = getComponent<engine::Image>()) image->color = engine::Color{1, 1, 1, 0};
  if (Object* burst = object()->child(0)) {
    burst->setActive(true);
    burst->setLocalScale({0.5f, 0.5f, 0.5f});
    engine::tweenScale(burst, 1.2f, 0.25f).setEase(engine::Ease::OutBack);
  }
  // The burst grows for 0.25 s, so it reaches full size before the balloon goes at 0.5 s.
  object()->destroy(kPopLife);
}
