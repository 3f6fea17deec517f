// Scene 32's season book. Depends on the engine's UI buttons and tweens,
// the game state's routines, the audio service and the sound board's
// wobble.
#include "games/32/manager_32.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "engine/tween.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/sing.h"

// Turns a ring of season pages and answers taps on the things drawn on them. The page buttons
// reach turn through Next and Back; it hides the old page, moves index, shows the new page, hides
// the details and queues two sounds. Other taps arrive in SetClick, which chooses the reaction by
// the tapped object's name. The page index, the two fallen counts and canclick carry over from one
// tap to the next.
ENGINE_REGISTER_COMPONENT(Manager_32)

using engine::Object;

namespace {

AudioManager::Clip seasonSound(int n) {
  return engine::Engine::get().resources().audio("Audio/32/" + std::to_string(n));
}

void show(engine::Ref<engine::Object>& o, bool on) {
  if (Object* p = o.get()) p->setActive(on);
}

}  // namespace

void Manager_32::describe(engine::TypeBuilder<Manager_32>& t) {
  t.field("huangdiandian", &Manager_32::huangdiandian)
      .field("pugongying", &Manager_32::pugongying)
      .field("hua1", &Manager_32::hua1)
      .field("hua2", &Manager_32::hua2)
      .field("shuye1", &Manager_32::shuye1)
      .field("shuye2", &Manager_32::shuye2)
      .field("pingguo1", &Manager_32::pingguo1)
      .field("pingguo2", &Manager_32::pingguo2)
      .field("pingguo1num", &Manager_32::pingguo1num)
      .field("pingguo2num", &Manager_32::pingguo2num)
      .field("siji", &Manager_32::siji)
      .field("next", &Manager_32::next)
      .field("back", &Manager_32::back)
      .field("index", &Manager_32::index)
      .field("canclick", &Manager_32::canclick)
      .method("Close", &Manager_32::Close)
      .method("Open", &Manager_32::Open)
      .method("Reload", &Manager_32::Reload)
      .method("Next", &Manager_32::Next)
      .method("Back", &Manager_32::Back);
}

// No page is shown or hidden here, so the scene has to start with the page at index active and the
// others inactive.
void Manager_32::start() {
  if (AudioManager* audio = AudioManager::MainOrMake())
    audio->Play(seasonSound(0), AudioMode::now, 0);
  if (siji.empty())
    engine::logError("Manager_32 on {}: no siji; the page buttons turn nothing",
                     engine::logQuoted(object()->path()));
  if (engine::Button* b = next.get()) b->addListener([this] { Next(); });
  if (engine::Button* b = back.get()) b->addListener([this] { Back(); });
}

void Manager_32::Close() {
  // The sign is tested before the cast, because a negative index would become a huge size_t.
  if (index >= 0 && static_cast<size_t>(index) < siji.size()) show(siji[index], false);
}

void Manager_32::Open() {
  if (index >= 0 && static_cast<size_t>(index) < siji.size()) show(siji[index], true);
}

void Manager_32::Reload() {
  show(huangdiandian, false);
  show(pugongying, false);
  show(hua1, false);
  show(hua2, false);
}

void Manager_32::Next() {
  turn(1);
}

void Manager_32::Back() {
  turn(-1);
}

void Manager_32::turn(int step) {
  const int count = static_cast<int>(siji.size());
  if (count == 0) return;
  Close();
  // In C++ the remainder keeps the sign, so count is added before the second one. With 4 pages,
  // back from 0 gives -1, then 3; next from 3 gives 0.
  index = ((index + step) % count + count) % count;
  Open();
  Reload();
  if (AudioManager* audio = AudioManager::MainOrMake()) {
    audio->AddPlay(seasonSound(kPageSound), 0);
    // Name clips are numbered like the pages, so index must already be the new one; a page
    // numbered kPageSound would share the page-turn clip.
    audio->AddPlay(seasonSound(index), 0);
  }
}

void Manager_32::SetClick(Object* click) {
  if (!click) return;
  const std::string& name = click->name();
  if (name == "hua1") {
    show(hua1, true);
  } else if (name == "hua2") {
    show(hua2, true);
  } else if (name == "pugongying") {
    show(pugongying, true);
  } else if (name == "huangdiandian") {
    show(huangdiandian, true);
  } else if (name == "xveren") {
    if (!canclick) return;
    canclick = false;
    Wiggle(click, ClcikType::Scale).onComplete([this] { canclick = true; });
  } else if (name == "pingguoshu1") {
    shake(pingguo1, pingguo1num, shuye1.get());
  } else if (name == "pingguoshu2") {
    shake(pingguo2, pingguo2num, shuye2.get());
  }
}

void Manager_32::shake(std::vector<engine::Ref<engine::Object>>& apples, int& fallen,
                       Object* leaves) {
  // A negative count cast to size_t would pass for a bare tree.
  if (fallen < 0) fallen = 0;
  // With four apples, taps one to four each drop one and the fifth only restores them. An empty
  // list ends here on each tap, with the count at 0.
  if (static_cast<size_t>(fallen) >= apples.size()) {
    for (auto& a : apples) show(a, true);
    fallen = 0;
    return;
  }
  if (leaves) {
    if (Object* puff = engine::cloneObject(*leaves, leaves->parent())) {
      puff->setActive(true);
      puff->destroy(kLeavesTime);
    }
  }
  Object* apple = apples[static_cast<size_t>(fallen)].get();
  // Counted before the null check, so an unset entry uses up one tap instead of blocking the
  // apples after it.
  ++fallen;
  if (!apple) return;
  // The copy falls while the original is only hidden in its place, ready to be shown again.
  Object* copy = engine::cloneObject(*apple, apple->parent());
  apple->setActive(false);
  if (!copy) return;
  copy->setActive(true);
  const engine::Vec2 at = copy->anchoredPosition();
  // One height of the controller's box (the screen), so it falls out of view.
  float drop = object()->size().y;
  if (drop <= 0) drop = screensetsize.y;
  engine::tweenAnchoredMove(copy, {at.x, at.y - drop}, kFallTime)
      .setEase(engine::Ease::Linear)
      .onComplete([copy] { copy->destroy(); });
}
