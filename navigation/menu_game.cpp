// The game menu: building and placing the buttons in the order of the day,
// the swipe of the pages with its lights, and the game buttons.
// Depends on the engine's UI, tweens and settings, the game state and the
// audio service.
#include "navigation/menu_game.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "navigation/services.h"
#include "navigation/start_game.h"

using engine::Engine;
using engine::Object;

// Builds the game menu from the catalogue, keeps one shuffled button order per day, and lets the
// child swipe between pages and start a game. Slots are filled first, then the buttons are moved
// to the pages in the stored order, and each page's grid places whatever is active on it. The
// strip's local x is the shared truth for swiping: drags and snaps write it, while the lights and
// the page visibility are derived from it. The game state's cangogame flag links the swipe to the
// buttons, so a drag that ends on a button does not start its game.
ENGINE_REGISTER_COMPONENT(SetGameButton)
ENGINE_REGISTER_COMPONENT(MenuGame)
ENGINE_REGISTER_COMPONENT(GameButton)
ENGINE_REGISTER_COMPONENT(PageGrid)

// --- SetGameButton --------------------------------------------------------------

void SetGameButton::describe(engine::TypeBuilder<SetGameButton>& t) {
  t.field("cn", &SetGameButton::cn).field("en", &SetGameButton::en);
}

// Equal size, every value in range and no repeats together prove that each button appears exactly
// once. For three buttons {2, 0, 1} passes, while {0, 0, 1} fails at the second 0. LoadLevels
// relies on this before it uses the values as indices.
bool SetGameButton::isPermutation(const std::vector<int>& order, size_t buttons) {
  if (order.size() != buttons) return false;
  std::vector<bool> seen(buttons, false);
  for (int v : order) {
    // The range tests must come before seen[v], which would otherwise be read out of bounds.
    if (v < 0 || static_cast<size_t>(v) >= buttons || seen[v]) return false;
    seen[v] = true;
  }
  return true;
}

// The order of steps matters: gamebuttons must be complete before RandomLevels sizes its pool from
// it and before LoadLevels checks the stored order against its size.
void SetGameButton::start() {
  GameManager& gm = GameManager::Main();
  Object* strip = object()->findChild("layout");
  layout.reset(strip);
  if (!strip) {
    engine::logError("SetGameButton on {}: no child \"layout\"; the menu has no buttons",
                     engine::logQuoted(object()->path()));
    return;
  }
  bool chinese = gm.ischinese();
  if (Object* o = (chinese ? en : cn).get()) o->setActive(false);
  if (Object* o = (chinese ? cn : en).get()) o->setActive(true);

  // Every slot starts hidden; a slot that gets a game shows.
  std::vector<Object*> slots;
  for (auto& page : strip->children())
    for (auto& slot : page->children()) slots.push_back(slot.get());
  for (Object* slot : slots) slot->setActive(false);

  gamebuttons.clear();
  if (gm.levels.empty())
    engine::logWarning("menu: the catalogue is empty (the title screen fills it); no buttons");
  for (size_t i = 0; i < gm.levels.size(); ++i) {
    // An empty entry uses up its slot position but adds no button, so indices into gamebuttons can
    // differ from indices into levels. With {"a", "", "c"}, "c" sits in the third slot but is
    // button 1.
    if (gm.levels[i].empty()) continue;
    Object* page = strip->child(i / kPerPage);
    Object* slot = page ? page->child(i % kPerPage) : nullptr;
    if (!slot) {
      engine::logWarning("menu: no slot for game {} (catalogue entry {}); it is left out",
                         engine::logQuoted(gm.levels[i]), i);
      continue;
    }
    gamebutton.reset(slot);
    slot->setActive(true);
    GameButton* b = slot->getComponent<GameButton>();
    if (!b) b = slot->addComponent<GameButton>();
    b->SetButton(gm.levels[i]);
    gamebuttons.emplace_back(slot);
  }

  // The date is fetched when none is set yet, so a menu reopened after midnight in the same run
  // keeps its order as long as gm.today stays as it was.
  if (gm.today.empty()) gm.today = Engine::get().localDate();
  if (gm.today != gm.lastday()) {
    RandomLevels();
    gm.ishaopingteday(false);
    gm.lastday(gm.today);
    // Emptying the fresh order makes LoadLevels read it back from the store, and that read is what
    // lets it fill gm.randomlevels.
    gm.randombutton.clear();
  }
  LoadLevels();
}

// Makes and stores a new order: a list of indices into gamebuttons, not of game names. It moves no
// buttons; LoadLevels does that afterwards.
void SetGameButton::RandomLevels() {
  GameManager& gm = GameManager::Main();
  gm.randombutton.clear();
  std::vector<int> pool(gamebuttons.size());
  for (size_t i = 0; i < pool.size(); ++i) pool[i] = static_cast<int>(i);
  RandomAdd(pool);
  gm.SaveRandomButton();
  // An order shorter than the one stored before must not read back with the
  // old tail behind it.
  auto& settings = Engine::get().settings();
  bool dropped = false;
  // Walks up from the first key past the new order until one is missing. If 12 entries were stored
  // and 10 are now, keys 10 and 11 are deleted.
  for (int k = static_cast<int>(gm.randombutton.size()); settings.hasKey(GameManager::slotKey(k));
       ++k) {
    settings.deleteKey(GameManager::slotKey(k));
    dropped = true;
  }
  if (dropped) settings.save();
}

// Draws without replacement, so the result is a permutation of the pool, which ends up empty. From
// {0, 1, 2}, drawing positions 1, 1, 0 gives the order 1, 2, 0. The upper bound of randomInt has
// to be exclusive, since the result is used directly as an index.
void SetGameButton::RandomAdd(std::vector<int>& random) {
  GameManager& gm = GameManager::Main();
  Engine& e = Engine::get();
  while (!random.empty()) {
    int at = e.randomInt(0, static_cast<int>(random.size()));
    gm.randombutton.push_back(random[at]);
    random.erase(random.begin() + at);
  }
}

void SetGameButton::readOrderFromStore(bool& loadedNow) {
  GameManager& gm = GameManager::Main();
  gm.randombutton.clear();
  gm.LoadRandomButton(0);
  loadedNow = true;
}

// Applies the order to the pages. An order still in memory from an earlier menu is reused;
// otherwise it comes from the store.
void SetGameButton::LoadLevels() {
  GameManager& gm = GameManager::Main();
  Object* strip = layout.get();
  if (!strip) return;
  bool loadedNow = false;
  if (gm.randombutton.empty()) readOrderFromStore(loadedNow);
  // This also catches a catalogue that changed size since the order was stored, for instance 13
  // buttons against 12 entries.
  if (!isPermutation(gm.randombutton, gamebuttons.size())) {
    engine::logWarning(
        "menu: the stored order of the buttons is broken ({} entries for {} buttons, or a "
        "missing, repeated or out-of-range one); shuffling a new one",
        gm.randombutton.size(), gamebuttons.size());
    RandomLevels();
    readOrderFromStore(loadedNow);
  }
  for (size_t k = 0; k < gm.randombutton.size(); ++k) {
    Object* b = gamebuttons[gm.randombutton[k]].get();
    Object* page = strip->child(k / kPerPage);
    if (!b || !page) continue;
    b->setParent(page);
    // Appending in order of k leaves the buttons of a page in the day's order, behind any hidden
    // slots, which PageGrid skips.
    b->setAsLastSibling();
    // Names are added just after a read from the store. Without this test every return to the menu
    // would append the same games to the draw again.
    if (loadedNow)
      if (GameButton* g = b->getComponent<GameButton>()) gm.randomlevels.push_back(g->scenename);
  }
}

// --- MenuGame -------------------------------------------------------------------

void MenuGame::describe(engine::TypeBuilder<MenuGame>& t) {
  t.field("savechange", &MenuGame::savechange)
      .field("openlight", &MenuGame::openlight)
      .field("closelight", &MenuGame::closelight)
      .field("layout", &MenuGame::layout)
      .field("lights", &MenuGame::lights)
      .method("ChangeLight", &MenuGame::ChangeLight)
      .method("GoStart", &MenuGame::GoStart);
}

// The strip moves left to show later pages, and the page changes halfway: x = -539 gives -1079 /
// -1080 = 0, x = -540 gives 1, and x = -2160 gives 2. The result is clamped to the lights, so
// dragging past either end keeps the outer light lit.
int MenuGame::litPage(float x) const {
  int a = static_cast<int>(x) - 540;  // truncated toward zero, as the page snap
  int page = a < 1080 ? a / -1080 : 0;
  int count = static_cast<int>(lights.size());
  if (page >= count) page = count - 1;
  return std::max(page, 0);
}

void MenuGame::ChangeLight() {
  Object* strip = layout.get();
  if (!strip || lights.empty()) return;
  int lit = litPage(strip->localPosition().x);
  // A negative lit_ means no page has been lit yet, so the first call sets the lights without a
  // pop.
  if (lit != lit_ && lit_ >= 0)
    if (engine::Button* light = lights[lit].get()) {
      // The light that comes on pops, so the child sees the page change.
      engine::killTweensOf(light->object());
      // The pop runs from 1.5 back to the light's own scale, so a scale left over from an
      // interrupted pop has to be reset first.
      light->object()->setLocalScale({1, 1, 1});
      engine::tweenScale(light->object(), 1.5f, 0.3f).from().setEase(engine::Ease::OutBack);
    }
  lit_ = lit;
  for (size_t i = 0; i < lights.size(); ++i) {
    engine::Button* light = lights[i].get();
    if (!light) continue;
    auto* image = light->object()->getComponent<engine::Image>();
    if (image) image->sprite = static_cast<int>(i) == lit ? openlight : closelight;
  }
}

bool MenuGame::inSwipeBand(float y, int screenWidth, int screenHeight) {
  return y > screenWidth / 2 - 365 && y < screenHeight / 2 + 670;
}

// Picks the page to settle on, possibly one beyond either end; releaseStrip clamps it. A fast move
// to the right goes back one page from where the press began and a fast move to the left goes on
// one; anything slower takes the nearest page by the same rounding as litPage.
int MenuGame::releaseTarget(float speed, int pressedPage, float stripX) {
  if (speed > kFlickSpeed) return pressedPage - 1;
  if (speed < -kFlickSpeed) return pressedPage + 1;
  return (static_cast<int>(stripX) - 540) / -1080;
}

float MenuGame::pointerX() const {
  GameManager& gm = GameManager::Main();
  return gm.ispc() ? gm.GetMousePos().x : gm.GetHandPos().x;
}

void MenuGame::start() {
  GameManager& gm = GameManager::Main();
  gm.cangogame = true;  // no drag is under way in a fresh menu
  if (savechange)
    if (Object* strip = layout.get()) {
      strip->setLocalPosition(gm.MenulayPos);
      ChangeLight();
    }
  showWholePages();
  if (AudioManager* audio = AudioManager::Main()) {
    auto music = Engine::get().resources().audio(StartGame::kMusic);
    // Music already playing from the title carries on without a break; any other track is stopped
    // along with all sounds.
    if (audio->Audio() != music) audio->StopAll();
    playMenuMusic();
  } else {
    engine::logWarningOnce(
        "menu: no audio service (the title screen makes it); the menu is silent");
  }
}

// Shows just the pages that overlap the window. With pages 1080 wide and the strip at -1080, page
// 1 shows alone; at -1500, pages 1 and 2 lie at -420 and 660 and both show.
void MenuGame::showWholePages() {
  Object* strip = layout.get();
  if (!strip) return;
  float x = strip->localPosition().x;
  for (auto& page : strip->children()) {
    // Half a unit of slack: a snap ends exactly on the page.
    bool inWindow = std::abs(page->localPosition().x + x) < kPageWidth - 0.5f;
    if (page->activeSelf() == inWindow) continue;
    page->setActive(inWindow);
    // A page hidden from the start has not laid out its buttons yet; it must
    // not show them heaped up for a frame.
    if (inWindow)
      if (auto* grid = page->getComponent<PageGrid>()) grid->arrange();
  }
}

void MenuGame::lateUpdate() {
  showWholePages();
}

// The order within a frame matters: press sets the anchors that drag measures from, and drag
// brings the strip and movetime up to date before releaseStrip computes the speed.
void MenuGame::update() {
  GameManager& gm = GameManager::Main();
  ChangeLight();
  if (gm.GetClick()) press();
  if (move) drag();
  if (gm.GetClickUp()) {
    // move is false here when the press began outside the swipe band, so the release counts as a
    // tap and cannot flick.
    releaseStrip(move);
  } else if (move && !gm.ispc() && Engine::get().input().touchCount() == 0) {
    releaseStrip(false);  // the touch was cancelled: settle on the nearest page
  }
  if (musicHasStopped()) playMenuMusic();  // the music file does not loop by itself
}

void MenuGame::press() {
  Engine& e = Engine::get();
  Object* strip = layout.get();
  handinmoveway = inSwipeBand(pointerScreenPosition().y, e.screenWidth(), e.screenHeight());
  if (!handinmoveway || !strip) return;
  snap_.kill();  // the finger takes the strip from a snap under way
  movetime = 0;
  move = true;
  // The page at the moment of the press, from which a flick counts. The cast truncates, so a strip
  // caught at -1500 with 1080-wide pages gives page 1.
  index = -static_cast<int>(strip->localPosition().x / kPageWidth);
  handX = GameManager::Main().GetPos().x;
  layX = strip->localPosition().x;
}

void MenuGame::drag() {
  GameManager& gm = GameManager::Main();
  Object* strip = layout.get();
  if (!strip) return;
  movetime += deltaTime();
  float x = pointerX();
  // Measured from the press rather than added up per frame, so no error builds up. Pressed at 800
  // with the strip at -1080, a finger now at 700 puts the strip at -1180.
  layPos.x = x - handX + layX;
  // Moving more than one unit turns the press into a drag. Moving back does not undo this; the
  // flag stays down until releaseStrip.
  if (std::abs(x - handX) > 1) gm.cangogame = false;
  strip->setLocalPosition(layPos);
}

void MenuGame::releaseStrip(bool fromDrag) {
  GameManager& gm = GameManager::Main();
  move = false;
  Object* strip = layout.get();
  if (!strip) {
    // Even without a strip the flag must be raised again, or LoadScene would go on refusing every
    // game.
    gm.cangogame = true;
    return;
  }
  // Only a drag flicks: a tap outside the band leaves the page where it is
  // rather than reusing the speed of an older drag.
  float speed = 0;
  if (fromDrag) {
    float dx = pointerX() - handX;
    // With no time elapsed the direction alone decides. Twice the threshold is used because
    // releaseTarget asks for strictly more than kFlickSpeed.
    if (movetime > 0)
      speed = dx / movetime;
    else
      speed = dx > 0 ? kFlickSpeed * 2 : dx < 0 ? -kFlickSpeed * 2 : 0;
  }
  int target = releaseTarget(speed, index, strip->localPosition().x);
  // A flick back from page 0 asks for -1 and stays at 0. The inner max keeps the upper bound from
  // falling below the lower one when there are no lights, which std::clamp does not allow.
  target = std::clamp(target, 0, std::max(static_cast<int>(lights.size()) - 1, 0));
  layPos = {target * -kPageWidth, 0, 0};
  // A tap outside the band does not stop a running snap in press, so it is stopped here before a
  // second one moves the same strip.
  snap_.kill();
  snap_ = engine::tweenLocalMove(strip, layPos, kSnapTime).setEase(engine::Ease::Linear);
  // Saves the page being settled on, not the current position, so a menu left in mid-snap reopens
  // on a whole page.
  if (savechange) gm.MenulayPos = layPos;
  gm.cangogame = true;
}

void MenuGame::GoStart() {
  Engine::get().scenes().load("Start");
}

// --- GameButton -----------------------------------------------------------------

void GameButton::describe(engine::TypeBuilder<GameButton>& t) {
  t.field("scenename", &GameButton::scenename).method("LoadScene", &GameButton::LoadScene);
}

void GameButton::SetButton(const std::string& s) {
  // Set before the Button check, so LoadLevels can still add this game to the random draw when the
  // slot has no Button.
  scenename = s;
  auto* button = object()->getComponent<engine::Button>();
  if (!button) {
    engine::logError("GameButton on {}: no Button to answer; game {} cannot be started",
                     engine::logQuoted(object()->path()), engine::logQuoted(s));
    return;
  }
  listen(*button, this, &GameButton::LoadScene);
}

// The sound comes first, so a press is heard even when a drag or a missing scene keeps the menu
// where it is.
void GameButton::LoadScene() {
  Engine& e = Engine::get();
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(e.resources().audio("Audio/Start/game"), 0);
  if (!GameManager::Main().cangogame) return;
  if (!e.scenes().exists(scenename)) {
    engine::logWarning("menu: game {} has no scene yet; the menu stays",
                       engine::logQuoted(scenename));
    return;
  }
  e.scenes().load(scenename);
}

// --- PageGrid -------------------------------------------------------------------

void PageGrid::describe(engine::TypeBuilder<PageGrid>& t) {
  t.field("columns", &PageGrid::columns)
      .field("pitch", &PageGrid::pitch)
      .field("firstCell", &PageGrid::firstCell);
}

// Fills rows from the left and downwards, counting active children only, so hidden slots leave no
// gaps. With 3 columns the fifth active child has place 4: column 1, row 1, one pitch right of and
// one below firstCell. At least one column is assumed, which avoids dividing by zero.
void PageGrid::arrange() {
  int cols = std::max(columns, 1);
  int place = 0;
  for (auto& child : object()->children()) {
    if (!child->activeSelf() || child->destroyed()) continue;
    child->setAnchoredPosition(
        {firstCell.x + (place % cols) * pitch.x, firstCell.y - (place / cols) * pitch.y});
    ++place;
  }
}

void PageGrid::start() {
  arrange();
}

// Repeated every frame, so buttons that LoadLevels moves to this page, or that are shown or hidden
// later, fall into place whichever component started first.
void PageGrid::lateUpdate() {
  arrange();
}
