// Scene 25, mushrooms: the tap, the face, the jump and its sparkle, and the
// win at the ninth. Depends on the controller base, the game state, the
// audio service, the animator and tweens.
#include "games/25/manager_25.h"

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/random_pick.h"

using engine::Object;

// Each tap goes from SetClick to the tapped mushroom's Click, which gets the controller's own
// counter by reference and raises it on the first tap only; SetClick then compares that counter
// with kToWin. After that the mushroom runs on its own clock: Click schedules moveon by name, and
// moveon starts the tween and the routine that ends in the sparkle. HintStep reads the same
// isclick flag that Click sets.
ENGINE_REGISTER_COMPONENT(Manager_25)
ENGINE_REGISTER_COMPONENT(Mogu_25)

void Manager_25::describe(engine::TypeBuilder<Manager_25>&) {}

void Manager_25::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
}

void Manager_25::SetClick(Object* click) {
  auto* mogu = click->getComponent<Mogu_25>();
  if (!mogu) return;
  mogu->Click(number);
  if (number >= kToWin) {
    Win();
    LateReplay(1);
  }
}

// Children without a Mogu_25 do not raise i, so the result counts mushrooms, not children: with
// the first and third tapped it is 1. With all tapped it is their number, one past the last index.
int Manager_25::HintStep() const {
  int i = 0;
  for (const auto& child : object()->children()) {
    auto* mogu = child->getComponent<Mogu_25>();
    if (!mogu) continue;
    if (!mogu->isclick) return i;
    ++i;
  }
  return i;
}

// --- Mogu_25 ----------------------------------------------------------------------

void Mogu_25::describe(engine::TypeBuilder<Mogu_25>& t) {
  t.field("biaoqing", &Mogu_25::biaoqing).method("moveon", &Mogu_25::moveon);
}

void Mogu_25::start() {
  rect = object();
}

void Mogu_25::Click(int& number) {
  if (isclick) return;
  isclick = true;
  ++number;
  if (auto* animator = getComponent<engine::Animator>()) animator->play("mogu");
  invoke("moveon", kMoveDelay);
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(engine::Engine::get().resources().audio(kJumpSound), 0);
  Object* face = object()->child(0);
  auto* image = face ? face->getComponent<engine::Image>() : nullptr;
  // A negative pick or an empty slot leaves the old picture in place; the tap still counts and the
  // jump still comes, since both were settled above.
  const int pick = randomPick(biaoqing);
  if (image && pick >= 0 && biaoqing[pick]) {
    image->sprite = biaoqing[pick];
    image->setNativeSize();
  }
}

void Mogu_25::moveon() {
  engine::Vec3 p = object()->localPosition();
  engine::tweenLocalMove(object(), {p.x, p.y + kJump, p.z}, kJumpSeconds);
  // The wait is as long as the tween, and the position is read when the wait ends, so the sparkle
  // appears where the jump has taken the mushroom.
  startRoutine(GameManager::Wait(kJumpSeconds, [this] {
    GameManager::Main().Lizi(::Lizi::xiao, object(), object()->worldPosition(), 1);
  }));
}
