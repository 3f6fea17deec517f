// Scene 10, feeding the lion: dealing pictures, the touch sound, the drop on
// the lion's head and the new cycle. Depends on the controller base, the
// audio service, the random pick helper and the engine's armature and tweens.
#include "games/10/eat_manager_10.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "framework/audio_manager.h"
#include "framework/random_pick.h"

using engine::Object;
using engine::Vec2;

ENGINE_REGISTER_COMPONENT(EatManager_10)
ENGINE_REGISTER_COMPONENT(Food_10)

namespace {

// Where an eaten piece waits, far above the screen, until the next cycle.
constexpr Vec2 kEatenPos{0, 5000};

std::string sceneLabel(const engine::Component& c) {
  return fmt::format("scene {} object {}",
                     engine::logQuoted(engine::Engine::get().scenes().activeName()),
                     engine::logQuoted(c.object()->path()));
}

}  // namespace

void EatManager_10::describe(engine::TypeBuilder<EatManager_10>& t) {
  t.field("foodsprites", &EatManager_10::foodsprites).field("shizi", &EatManager_10::shizi);
}

void EatManager_10::awake() {
  foodnow = foodsprites;
}

void EatManager_10::start() {
  if (engine::Armature* lion = shizi.get()) lion->play("hd", 0);
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
}

std::shared_ptr<engine::Sprite> EatManager_10::GetSprite() {
  if (foodnow.empty()) {
    if (foodsprites.empty()) {
      engine::logErrorOnce(
          fmt::format("EatManager_10 in {}: foodsprites is empty, so the food has no pictures",
                      sceneLabel(*this)));
      return nullptr;
    }
    // Fewer than twice as many pictures as pieces: deal all of them again
    // rather than draw from an empty pool.
    if (!toldShortPool_)
      engine::logWarning(
          "EatManager_10 in {}: its {} pictures ran out while dealing; give it at least twice as "
          "many pictures as food pieces so a cycle never repeats one",
          sceneLabel(*this), foodsprites.size());
    toldShortPool_ = true;
    foodnow = foodsprites;
  }
  sp = takeRandom(foodnow, range);
  return sp;
}

std::string EatManager_10::soundOf(const engine::Sprite& picture) {
  const std::string& path = picture.path();
  return "Audio/10/" + path.substr(path.find_last_of('/') + 1);
}

void EatManager_10::SetClick(Object* click) {
  lastclickpos = click->worldPosition();
  click->setAsLastSibling();  // drawn over the other pieces while it is carried
  auto* image = click->getComponent<engine::Image>();
  if (!image || !image->sprite) return;
  if (AudioManager* audio = AudioManager::Main())
    audio->Play(engine::Engine::get().resources().audio(soundOf(*image->sprite)), AudioMode::now,
                0);
}

void EatManager_10::MoveEnd(Object* click) {
  getmovepos.reset(GetMovePos(click->anchoredPosition()));
  Object* target = getmovepos.get();
  if (!target) {
    click->setWorldPosition(lastclickpos);
    MissedDrop();
    return;
  }
  if (target->name() != kLionHead) return;  // another target: it stays where it was dropped
  if (engine::Armature* lion = shizi.get()) lion->play("chi", 1);
  click->setAnchoredPosition(kEatenPos);
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(engine::Engine::get().resources().audio("Audio/10/1"), 0);
  ++isdone;
}

void EatManager_10::FatherUpdate() {
  if (engine::Armature* lion = shizi.get(); lion && !lion->isPlaying()) lion->play("hd", 0);
  std::erase_if(foods, [](const engine::Ref<Food_10>& f) { return !f; });
  if (foods.empty() || isdone < static_cast<int>(foods.size())) return;
  for (auto& food : foods)
    if (Food_10* f = food.get()) f->WakeUp();
  foodnow = foodsprites;
  isdone = 0;
  Win();
}

// --- Food_10 -------------------------------------------------------------------

void Food_10::describe(engine::TypeBuilder<Food_10>& t) {
  t.method("WakeUp", &Food_10::WakeUp);
}

void Food_10::start() {
  Object* parent = object()->parent();
  manager.reset(parent ? parent->getComponent<EatManager_10>() : nullptr);
  myrect.reset(object());
  mypos = object()->anchoredPosition();
  myimage.reset(getComponent<engine::Image>());
  if (!manager || !myimage) {
    engine::logErrorOnce(fmt::format(
        "Food_10 on {}: needs an Image and an EatManager_10 on its parent; it stays as it is",
        engine::logQuoted(object()->path())));
    return;
  }
  manager->foods.emplace_back(this);
  WakeUp();
}

void Food_10::WakeUp() {
  Object* self = myrect.get();
  EatManager_10* m = manager.get();
  engine::Image* image = myimage.get();
  if (!self || !m || !image) return;
  self->setAnchoredPosition(mypos);
  if (auto picture = m->GetSprite()) {
    image->sprite = picture;
    image->setNativeSize();
  }
  // A small pop so the child sees the new food arrive.
  self->setLocalScale({0.2f, 0.2f, 1});
  engine::tweenScale(self, 1.f, 0.35f).setEase(engine::Ease::OutBack);
}
