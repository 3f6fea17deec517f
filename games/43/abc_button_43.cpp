// Scene 43's letter buttons and the swipe of their pages.
// Depends on the engine's UI, tweens and resources, the game state, the
// audio service and the sound board's wiggle.
#include "games/43/abc_button_43.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/sing.h"
#include "framework/take_event.h"

using engine::Object;

// A letter button turns a tap into a clip and a wiggle, then ignores taps until a delayed call
// frees it. The pager polls the pointer each frame: a press notes where finger and strip stood, a
// drag past the slop moves the strip, and letting go picks a page and tweens to it. The two share
// GameManager's cangogame, which the pager clears during a swipe and the buttons read before they
// answer.
ENGINE_REGISTER_COMPONENT(AbcButton_43)
ENGINE_REGISTER_COMPONENT(AbcPages_43)

// --- AbcButton_43 ------------------------------------------------------------------

void AbcButton_43::describe(engine::TypeBuilder<AbcButton_43>& t) {
  t.field("canclick", &AbcButton_43::canclick)
      .method("Click", &AbcButton_43::Click)
      .method("Canclick", &AbcButton_43::Canclick);
}

std::string AbcButton_43::soundPath() const {
  return (GameManager::Main().ischinese() ? "Audio/43/zh/" : "Audio/43/") + object()->name();
}

void AbcButton_43::start() {
  StopMainSource();
  auto* button = getComponent<engine::Button>();
  if (!button) {
    engine::logError("AbcButton_43 on {}: no Button beside it; the letter stays quiet",
                     engine::logQuoted(object()->path()));
    return;
  }
  button->addListener([this] { Click(); });
}

void AbcButton_43::Click() {
  if (!canclick || !GameManager::Main().cangogame) return;
  // Without an audio service the letter still wiggles and goes busy.
  if (AudioManager* audio = AudioManager::MainOrMake())
    audio->AddPlay(engine::Engine::get().resources().audio(soundPath()), 0);
  wiggle_ = Wiggle(object(), ClcikType::Scale, wiggle_);
  canclick = false;
  // The string must match the name registered in describe, or the button would stay busy after its
  // first tap.
  invoke("Canclick", kBusyTime);
}

void AbcButton_43::Canclick() {
  canclick = true;
}

// --- AbcPages_43 -------------------------------------------------------------------

void AbcPages_43::describe(engine::TypeBuilder<AbcPages_43>& t) {
  t.field("layout", &AbcPages_43::layout)
      .field("lights", &AbcPages_43::lights)
      .field("openlight", &AbcPages_43::openlight)
      .field("closelight", &AbcPages_43::closelight)
      .field("page", &AbcPages_43::page)
      .field("move", &AbcPages_43::move)
      .field("swiping", &AbcPages_43::swiping);
}

// Counts the strip's children; the floor of one keeps the upper bound of the page clamps from
// falling below zero.
int AbcPages_43::pages() const {
  if (Object* strip = layout.get()) return std::max(static_cast<int>(strip->children().size()), 1);
  return 1;
}

void AbcPages_43::start() {
  GameManager::Main().cangogame = true;  // no swipe is under way on a fresh board
  if (!layout)
    engine::logError("AbcPages_43 on {}: no layout; the pages do not swipe",
                     engine::logQuoted(object()->path()));
  page = std::clamp(page, 0, pages() - 1);
  if (Object* strip = layout.get()) strip->setLocalPosition({-kPageWidth * page, 0, 0});
  showPage(page);
}

void AbcPages_43::onDestroy() {
  GameManager::Main().cangogame = true;
}

void AbcPages_43::update() {
  GameManager& gm = GameManager::Main();
  Object* strip = layout.get();
  if (!strip) return;
  if (!move) {
    if (!gm.GetClick()) return;
    // This frame just notes the starting points; later offsets are measured from them, not from
    // the previous frame.
    move = true;
    swiping = false;
    moveTime_ = 0;
    handX_ = gm.GetPos().x;
    layX_ = strip->localPosition().x;
    return;
  }
  if (pointerCancelled()) {
    release(true);
    return;
  }
  moveTime_ += deltaTime();
  float dx = gm.GetPos().x - handX_;
  if (!swiping && std::abs(dx) > kSlop) {
    swiping = true;
    snap_.kill();  // the finger takes the strip from a snap under way
    gm.cangogame = false;
  }
  if (swiping) {
    // Past the first and the last page the strip follows at half the pace.
    float x = layX_ + dx, last = -kPageWidth * (pages() - 1);
    // With three pages last is -2880: x = 200 becomes 100, and x = -3080 becomes -2980.
    if (x > 0) x *= 0.5f;
    if (x < last) x = last + (x - last) * 0.5f;
    strip->setLocalPosition({x, 0, 0});
  }
  // Comes after the move, so the nearest page is judged from this frame's position.
  if (gm.GetClickUp()) release(false);
}

void AbcPages_43::release(bool cancelled) {
  GameManager& gm = GameManager::Main();
  move = false;
  Object* strip = layout.get();
  // A press that stayed within the slop leaves the page and a running snap alone.
  if (swiping && strip) {
    float dx = gm.GetPos().x - handX_;
    // Averaged over the whole press: -200 units in 0.1 s gives -2000, a flick; -150 in 0.5 s gives
    // -300, too slow.
    float speed = moveTime_ > 0 ? dx / moveTime_ : 0;
    float x = strip->localPosition().x;
    int nearest = static_cast<int>(std::lround(-x / kPageWidth));
    int target = nearest;
    if (!cancelled && std::abs(speed) > kFlickSpeed) {
      // Counted from the page at the press, not the nearest one: from page 0 a quick -200 goes to
      // page 1, although the nearest is still 0.
      int from = static_cast<int>(std::lround(-layX_ / kPageWidth));
      target = from + (speed < 0 ? 1 : -1);
    }
    page = std::clamp(target, 0, pages() - 1);
    snap_.kill();
    snap_ = engine::tweenLocalMove(strip, {-kPageWidth * page, 0, 0}, kSnapTime);
    showPage(page);
  }
  swiping = false;
  gm.cangogame = true;
}

void AbcPages_43::showPage(int p) {
  for (size_t i = 0; i < lights.size(); ++i)
    if (engine::Image* light = lights[i].get())
      light->sprite = static_cast<int>(i) == p ? openlight : closelight;
}
