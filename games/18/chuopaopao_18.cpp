// Scene 18, bubble wrap: registering the bubbles, their breathing, the pop
// and the fresh sheet after the last one. Depends on the controller base,
// the audio service, scene copies and tweens.
#include "games/18/chuopaopao_18.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/random_pick.h"

using engine::Object;

// Pops bubbles under presses and starts the sheet over when none is left. Each PaoPao_18 adds
// itself to its controller's list at start, so the list's size is the number of pops needed.
// SetClick passes a press to the bubble's Chuopo and counts it only when that returns true.
ENGINE_REGISTER_COMPONENT(Chuopaopao_18)
ENGINE_REGISTER_COMPONENT(PaoPao_18)

void Chuopaopao_18::describe(engine::TypeBuilder<Chuopaopao_18>& t) {
  t.field("sp", &Chuopaopao_18::sp);
}

void Chuopaopao_18::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
}

void Chuopaopao_18::SetClick(Object* click) {
  auto* bubble = click->getComponent<PaoPao_18>();
  if (!bubble) return;
  if (bubble->Chuopo()) ++po;
  if (po >= static_cast<int>(p.size())) {
    Win();
    LateReplay(1);
  }
}

// Counts bubbles, not children, up to the first whole one: with bubbles 0 and 2 popped it returns
// 1. When all are popped it returns their number.
int Chuopaopao_18::HintStep() const {
  int i = 0;
  for (const auto& child : object()->children()) {
    auto* bubble = child->getComponent<PaoPao_18>();
    if (!bubble) continue;
    if (!bubble->isclick) return i;
    ++i;
  }
  return i;
}

// --- PaoPao_18 --------------------------------------------------------------------

void PaoPao_18::describe(engine::TypeBuilder<PaoPao_18>& t) {
  t.field("jing", &PaoPao_18::jing);
}

void PaoPao_18::start() {
  Object* parent = object()->parent();
  c = parent ? parent->getComponent<Chuopaopao_18>() : nullptr;
  Chuopaopao_18* controller = c.get();
  if (!controller) {
    engine::logError("PaoPao_18 on {}: its parent has no Chuopaopao_18, so it never pops",
                     engine::logQuoted(object()->path()));
    return;
  }
  controller->p.push_back(engine::Ref<PaoPao_18>(this));
  engine::Engine& e = engine::Engine::get();
  if (auto* image = getComponent<engine::Image>()) {
    int pick = randomPick(controller->sp);
    // A negative pick or an empty entry keeps the picture the bubble already has.
    if (pick >= 0 && controller->sp[pick]) image->sprite = controller->sp[pick];
  }
  // The upper bound is exclusive, so 0 to 4 come up and one in five breathes.
  if (e.randomInt(0, kBreatheOneIn) == 0)
    t = engine::tweenScale(object(), kBreatheScale, e.randomFloat(1, 2))
            .setEase(engine::Ease::Linear)
            .setLoops(-1, engine::LoopKind::Yoyo);
}

bool PaoPao_18::Chuopo() {
  if (isclick) return false;
  isclick = true;
  // Only the picture turns transparent; the object stays active because the popped picture and the
  // flash are its children.
  if (auto* image = getComponent<engine::Image>()) image->color = engine::Color{1, 1, 1, 0};
  if (Object* popped = object()->child(0)) popped->setActive(true);
  // Holds the scale where breathing had brought it.
  t.pause();
  if (jing)
    if (Object* flash = engine::instantiate(*jing, object())) flash->destroy(kFlashSeconds);
  engine::Engine& e = engine::Engine::get();
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(e.resources().audio("Audio/18/" + std::to_string(e.randomInt(1, kSounds + 1))),
                   0);
  return true;
}
