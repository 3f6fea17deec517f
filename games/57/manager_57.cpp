// Scene 57's faces. Depends on the engine core, the game state, the audio
// service and the sound board's wobble.
#include "games/57/manager_57.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/sing.h"

// Answers a tap on a part with a wobble, a random hit sound and a change of face. SetClick drives
// it all, using the part's sibling index to pick from faces, and CloseAllface does the switch. One
// canclick flag covers the whole board, so a tap on one part also blocks the others until the
// timer raises it.
ENGINE_REGISTER_COMPONENT(Manager_57)

using engine::Object;

namespace {

constexpr float kRest = 0.5f;  // seconds the board ignores taps after one
constexpr int kHitSounds = 4;  // "Audio/Hit/1" to "Audio/Hit/4"

}  // namespace

void Manager_57::describe(engine::TypeBuilder<Manager_57>& t) {
  t.field("faces", &Manager_57::faces).field("canclick", &Manager_57::canclick);
}

void Manager_57::start() {
  StopMainSource();
}

void Manager_57::CloseAllface(int i) {
  for (auto& f : faces)
    if (Object* o = f.get()) o->setActive(false);
  // An index outside the list, such as -1, leaves every face hidden.
  if (i >= 0 && static_cast<size_t>(i) < faces.size())
    if (Object* o = faces[static_cast<size_t>(i)].get()) o->setActive(true);
}

void Manager_57::SetClick(Object* click) {
  if (!click || !canclick) return;
  canclick = false;
  startRoutine(GameManager::Wait(kRest, [this] { canclick = true; }));
  wobble_ = Wiggle(click, ClcikType::Scale, wobble_);
  if (AudioManager* audio = AudioManager::MainOrMake()) {
    // The upper bound is exclusive: 1 and 5 give 1 to 4.
    const int n = engine::Engine::get().randomInt(1, kHitSounds + 1);
    audio->AddPlay(engine::Engine::get().resources().audio("Audio/Hit/" + std::to_string(n)), 0);
  }
  const int i = click->siblingIndex();
  // Checked before CloseAllface, which would hide the current face and show none. With two faces,
  // the part at index 2 stops here.
  if (i < 0 || static_cast<size_t>(i) >= faces.size() || !faces[static_cast<size_t>(i)].get()) {
    // One flag serves the whole board, so a second part without a face is not logged.
    if (!toldMissingFace_)
      engine::logWarning(
          "Manager_57 on {}: the part {} has no face (index {} of {}); the face "
          "shown stays",
          engine::logQuoted(object()->path()), engine::logQuoted(click->path()), i, faces.size());
    toldMissingFace_ = true;
    return;
  }
  CloseAllface(i);
}
