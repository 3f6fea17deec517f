// Scene 20, eggs: cracking, hatching a drawn animal, the animals' clips and
// calls, and the win at the fourth hatch. Depends on the controller base,
// the audio service, scene copies and armatures.
#include "games/20/dan_manager_20.h"

#include <string>

#include "engine/armature.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/random_pick.h"

using engine::Object;

// Runs the nest as a chain of calls. A tap reaches DanManager_20::SetClick, which asks the egg's
// Hit(); on the second tap Hit() goes back to the manager for a template, makes the animal under
// the egg and has it take its place. Hit() returns true for the hatch alone, so number counts
// hatches. Egg and manager find each other as child and parent, so an egg must sit directly under
// the manager's object.
ENGINE_REGISTER_COMPONENT(DanManager_20)
ENGINE_REGISTER_COMPONENT(Dan_20)
ENGINE_REGISTER_COMPONENT(Dongwu_20)

namespace {

void playNow(const std::string& clip) {
  if (AudioManager* audio = AudioManager::Main())
    audio->Play(engine::Engine::get().resources().audio(clip), AudioMode::now, 0);
}

}  // namespace

void DanManager_20::describe(engine::TypeBuilder<DanManager_20>& t) {
  t.field("dongwus", &DanManager_20::dongwus);
}

void DanManager_20::start() {
  // Empty entries are dropped before the first draw, so GetDongWu() picks among real templates
  // only.
  for (const auto& d : dongwus)
    if (d) all_.push_back(d);
  dongwus = all_;
  if (all_.empty())
    engine::logError("DanManager_20 on {}: dongwus lists no animal, so the eggs hatch empty",
                     engine::logQuoted(object()->path()));
}

std::shared_ptr<engine::Template> DanManager_20::GetDongWu() {
  // With two animals the third call refills the list: hatches 1 and 2 differ, as do 3 and 4, but 2
  // and 3 may match.
  if (dongwus.empty()) dongwus = all_;
  dongwu = takeRandom(dongwus, range);
  return dongwu;
}

void DanManager_20::SetClick(Object* click) {
  auto* egg = click->getComponent<Dan_20>();
  if (!egg || !egg->Hit()) return;
  // An egg hatched in the pause after the win makes number 5 and comes through here again, so
  // Win() and LateReplay() must bear repeated calls.
  if (++number >= kToWin) {
    Win();
    LateReplay(1);
  }
}

int DanManager_20::HintStep() const {
  int i = 0;
  // Children without a Dan_20 are not counted, so the result is an index among the eggs; it equals
  // their number once all have hatched.
  for (const auto& child : object()->children()) {
    auto* egg = child->getComponent<Dan_20>();
    if (!egg) continue;
    if (!egg->iswin) return i;
    ++i;
  }
  return i;
}

// --- Dan_20 -----------------------------------------------------------------------

void Dan_20::describe(engine::TypeBuilder<Dan_20>& t) {
  t.field("liekai", &Dan_20::liekai);
}

void Dan_20::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  me = getComponent<engine::Image>();
}

bool Dan_20::Hit() {
  engine::Image* picture = me.get();
  if (!ishit) {
    if (picture && liekai) picture->sprite = liekai;
    engine::shakeRotation(object(), kWobbleSeconds, engine::Vec3{0, 0, kWobbleDegrees});
    playNow(kCrackSound);
    ishit = true;
    return false;
  }
  if (iswin) {
    if (Dongwu_20* animal = dongwu.get()) animal->Click();
    return false;
  }
  if (picture) picture->color = engine::Color{1, 1, 1, 0};
  // The shell must be fetched before the animal is made, because SetPos() moves the animal into
  // place 0.
  if (Object* shell = object()->child(0)) shell->setActive(true);
  Object* parent = object()->parent();
  auto* manager = parent ? parent->getComponent<DanManager_20>() : nullptr;
  std::shared_ptr<engine::Template> kind = manager ? manager->GetDongWu() : nullptr;
  if (Object* made = kind ? engine::instantiate(*kind, object()) : nullptr) {
    dongwu = made->getComponent<Dongwu_20>();
    if (Dongwu_20* animal = dongwu.get()) animal->SetPos();
    const std::string& name = made->name();
    if (!name.empty())
      playNow("Audio/20/" + name.substr(0, 1) +
              std::to_string(engine::Engine::get().randomInt(1, kCalls + 1)));
  }
  // Set even when no animal came out, so such an egg still counts as hatched, once.
  iswin = true;
  return true;
}

// --- Dongwu_20 --------------------------------------------------------------------

void Dongwu_20::describe(engine::TypeBuilder<Dongwu_20>& t) {
  t.field("Pos", &Dongwu_20::Pos);
}

void Dongwu_20::awake() {
  anim = getComponent<engine::Armature>();
}

void Dongwu_20::SetPos() {
  if (engine::Armature* a = anim.get()) a->play("chu", 1);
  object()->setLocalPosition(Pos);
  object()->setAsFirstSibling();
}

void Dongwu_20::Click() {
  if (engine::Armature* a = anim.get()) a->play("dj", 1);
}

void Dongwu_20::update() {
  engine::Armature* a = anim.get();
  if (a && !noIdle_ && !a->isPlaying()) noIdle_ = !a->play("hd", 0);
}
