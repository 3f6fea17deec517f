// Scene 51, the mouth: the pick-up that opens the mouth, the falling copy at
// every release and the new thing drawn each time. Depends on the controller
// base, the audio service, the game state's bursts, scene copies and tweens.
#include "games/51/manager_51.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene_io.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/get_hand.h"

using engine::Object;

ENGINE_REGISTER_COMPONENT(Manager_51)

void Manager_51::describe(engine::TypeBuilder<Manager_51>& t) {
  t.field("zhijin", &Manager_51::zhijin)
      .field("zhangzui", &Manager_51::zhangzui)
      .field("bizui", &Manager_51::bizui)
      .field("canvas", &Manager_51::canvas);
}

void Manager_51::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  if (zhijin.empty())
    engine::logError("Manager_51 on {}: zhijin lists no things, so there is nothing to feed",
                     engine::logQuoted(object()->path()));
  if (!canvas)
    engine::logError("Manager_51 on {}: no canvas is set, so let-go things leave no copy",
                     engine::logQuoted(object()->path()));
  Change();
}

void Manager_51::Change() {
  for (auto& thing : zhijin)
    if (Object* o = thing.get()) o->setActive(false);
  if (zhijin.empty()) return;
  range = engine::Engine::get().randomInt(0, static_cast<int>(zhijin.size()));
  if (Object* o = zhijin[static_cast<size_t>(range)].get()) o->setActive(true);
}

void Manager_51::SetClick(Object* click) {
  lastpos = click->worldPosition();
  if (range != kTalker) {
    if (Object* open = zhangzui.get())
      GameManager::Main().Lizi(::Lizi::xiao, object(),
                               open->worldPosition() + engine::Vec3{0, 1, 0}, 1);
  } else if (AudioManager* audio = AudioManager::Main()) {
    audio->AddPlay(engine::Engine::get().resources().audio(kTalk), 0);
  }
  if (Object* open = zhangzui.get()) open->setActive(true);
  if (Object* shut = bizui.get()) shut->setActive(false);
}

void Manager_51::MoveEnd(Object* click) {
  DropCopy(*click);
  click->setWorldPosition(lastpos);
  Change();
  Win();
  if (Object* shut = bizui.get()) shut->setActive(true);
  if (Object* open = zhangzui.get()) open->setActive(false);
}

void Manager_51::DropCopy(Object& thing) {
  Object* layer = canvas.get();
  if (!layer) return;
  Object* copy = engine::cloneObject(thing, layer);
  if (!copy) return;
  copy->setName(thing.name() + " falling " + std::to_string(++copies_));
  copy->setWorldPosition(thing.worldPosition());
  // The copy is only a picture: it answers no touch and hides nothing.
  for (GetHand* receiver : copy->getComponents<GetHand>()) receiver->setEnabled(false);
  engine::Ref<Object> self(copy);
  auto* image = copy->getComponent<engine::Image>();
  if (image) {
    image->raycastTarget = false;
    engine::tweenAlpha(image, 0, kFadeSeconds).onComplete([self] {
      if (Object* c = self.get()) c->destroy();
    });
  } else {
    copy->destroy(kFadeSeconds);  // nothing to fade: it goes when a fade would end
  }
  engine::tweenLocalMove(copy, {copy->anchoredPosition().x, kFallTo, 0}, kFallSeconds);
}
