// Scene 29, vegetables: dealing a set into the holes, the jump, the walk and
// the next set. Depends on the controller base, the audio service, scene
// copies, armatures and tweens.
#include "games/29/manager_29.h"

#include <string>

#include "engine/armature.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "engine/tween.h"
#include "framework/audio_manager.h"
#include "framework/random_pick.h"

using engine::Object;

ENGINE_REGISTER_COMPONENT(Manager_29)
ENGINE_REGISTER_COMPONENT(ShuCai_29)

void Manager_29::describe(engine::TypeBuilder<Manager_29>& t) {
  t.field("shucais", &Manager_29::shucais).field("poss", &Manager_29::poss);
}

void Manager_29::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  // A kind whose template did not load is left out (the resources logged it).
  std::erase_if(shucais, [](const auto& s) { return !s; });
  if (shucais.empty())
    engine::logError("Manager_29 on {}: shucais lists no vegetable, so the holes stay empty",
                     engine::logQuoted(object()->path()));
  if (poss.size() != static_cast<size_t>(kHoles))
    engine::logError("Manager_29 on {}: poss lists {} holes instead of {}",
                     engine::logQuoted(object()->path()), poss.size(), kHoles);
  lastrange = 100;
  SetNew();
}

void Manager_29::SetNew() {
  // The back row behind the middle ground, the front row behind the front
  // ground, however the taps reordered them.
  const int order[kHoles] = {1, 1, 5, 5};
  for (size_t i = 0; i < poss.size() && i < static_cast<size_t>(kHoles); ++i)
    if (Object* hole = poss[i].get()) hole->setSiblingIndex(order[i]);
  range = randomPick(static_cast<int>(shucais.size()), lastrange);
  if (range < 0) return;
  shucai = shucais[static_cast<size_t>(range)];
  for (size_t i = 0; i < poss.size(); ++i) {
    Object* hole = poss[i].get();
    if (!hole) continue;
    const int k = static_cast<int>(i) + 1;
    const std::string name = std::to_string(range + 1) + "_" + std::to_string(k);
    hole->setName(name);
    Object* made = engine::instantiate(*shucai, hole);
    if (!made) {
      ++number;  // nothing grew here: the set must still end
      continue;
    }
    cai = made;
    made->setName(name);
    made->setLocalPosition({0, kDepth, 0});
    made->addComponent<ShuCai_29>()->Setnumber(k);
  }
  lastrange = range;
}

void Manager_29::SetClick(Object* click) {
  if (auto* veg = click->getComponent<ShuCai_29>()) veg->Run(this);
}

void Manager_29::FatherUpdate() {
  if (number >= kHoles) {
    SetNew();
    Win();
    number = 0;
  }
}

int Manager_29::HintStep() const {
  for (size_t i = 0; i < poss.size(); ++i) {
    Object* hole = poss[i].get();
    if (!hole) continue;
    for (const auto& child : hole->children())
      if (auto* veg = child->getComponent<ShuCai_29>(); veg && !veg->isclick)
        return static_cast<int>(i);
  }
  return static_cast<int>(poss.size());
}

// --- ShuCai_29 --------------------------------------------------------------------

void ShuCai_29::describe(engine::TypeBuilder<ShuCai_29>&) {}

void ShuCai_29::Setnumber(int num) {
  number = num;
  anim = getComponent<engine::Armature>();
  if (engine::Armature* a = anim.get()) a->play("hd" + std::to_string(num), 0);
}

void ShuCai_29::Run(Manager_29* m) {
  if (isclick) return;
  isclick = true;
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(engine::Engine::get().resources().audio("Audio/29/" + object()->name()), 0);
  if (Object* hole = object()->parent()) hole->setAsLastSibling();
  manager = m;
  if (engine::Armature* a = anim.get()) a->play("zhang" + std::to_string(number), 1);
}

void ShuCai_29::update() {
  engine::Armature* a = anim.get();
  // Until the tap its looped peeking plays; a missing clip must not send it off.
  if (!isclick || (a && a->isPlaying())) return;
  if (a) a->play("zou" + std::to_string(number), 1);
  if (walking_) return;
  walking_ = true;
  const engine::Vec3 p = object()->localPosition();
  engine::Ref<ShuCai_29> self(this);
  engine::tweenLocalMove(object(), {kWalkTo, p.y, p.z}, kWalkSeconds)
      .setEase(engine::Ease::Linear)
      .onComplete([self] {
        ShuCai_29* veg = self.get();
        if (!veg) return;
        if (Manager_29* m = veg->manager.get()) ++m->number;
        veg->object()->destroy();
      });
}
