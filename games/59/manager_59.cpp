// Scene 59's picture board. Depends on the engine core and the sound
// board's buttons.
#include "games/59/manager_59.h"

#include "engine/log.h"
#include "framework/sing.h"

ENGINE_REGISTER_COMPONENT(Manager_59)

using engine::Object;

void Manager_59::describe(engine::TypeBuilder<Manager_59>& t) {
  t.field("number", &Manager_59::number)
      .field("change", &Manager_59::change)
      .field("lastopen", &Manager_59::lastopen);
}

// Exactly twelve pictures are enough: the button at kClearIndex needs none, so the count is
// compared with that index and not with the number of buttons.
void Manager_59::start() {
  StopMainSource();
  Object* pictures = change.get();
  if (!pictures)
    engine::logError("Manager_59 on {}: no change; the buttons only play their sounds",
                     engine::logQuoted(object()->path()));
  else if (pictures->children().size() < static_cast<size_t>(kClearIndex))
    engine::logWarning("Manager_59 on {}: {} holds {} pictures for {} buttons; the rest only play",
                       engine::logQuoted(object()->path()), engine::logQuoted(pictures->path()),
                       pictures->children().size(), kClearIndex);
}

void Manager_59::SetClick(Object* click) {
  if (!click) return;
  // The sound and the number come before any look at the pictures, so a button without a picture
  // still plays and is still recorded.
  if (Song* s = click->getComponent<Song>()) s->song();
  number = click->siblingIndex();
  if (number == kClearIndex) {
    if (Object* shown = lastopen.get()) shown->setActive(false);
    return;
  }
  Object* pictures = change.get();
  Object* next = pictures && number >= 0 ? pictures->child(static_cast<size_t>(number)) : nullptr;
  if (!next) return;  // no picture for this button: it only plays
  // Hiding has to come before showing. When the same button is tapped twice, shown and next are
  // the same object, and the other order would leave it hidden.
  if (Object* shown = lastopen.get()) shown->setActive(false);
  lastopen.reset(next);
  next->setActive(true);
}
