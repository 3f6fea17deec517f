// Scene 37's cakes. Depends on the engine's UI images, the game state's
// bursts and the sound board's stop of the music.
#include "games/37/manager_37.h"

#include "engine/log.h"
#include "engine/ui.h"
#include "framework/game_manager.h"
#include "framework/sing.h"

ENGINE_REGISTER_COMPONENT(Manager_37)

using engine::Object;

void Manager_37::describe(engine::TypeBuilder<Manager_37>& t) {
  t.field("dangaos", &Manager_37::dangaos).field("index", &Manager_37::index);
}

void Manager_37::start() {
  StopMainSource();
  if (dangaos.empty())
    engine::logError("Manager_37 on {}: no dangaos; the cakes only puff",
                     engine::logQuoted(object()->path()));
}

void Manager_37::SetClick(Object* click) {
  if (!click) return;
  const int count = static_cast<int>(dangaos.size());
  if (count > 0) index = index + 1 < count && index >= 0 ? index + 1 : 0;
  GameManager::Main().Lizi(::Lizi::yanwu, object(), click->worldPosition(), kPuffScale);
  if (count > 0)
    if (auto* image = click->getComponent<engine::Image>()) image->sprite = dangaos[index];
  Win();
}
