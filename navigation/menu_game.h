// The game menu "MenuGame": sixty game buttons on pages of twenty in the
// order of the day (reshuffled on the first visit of each new day and kept
// in the settings), a strip of pages the child swipes and flicks, one light
// per page, and the button that starts its game.
// Depends on the engine's UI and tweens, the game state and the audio service.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/texture.h"
#include "engine/tween.h"
#include "engine/ui.h"

// Turns the catalogue (GameManager::levels) into buttons and places them in
// the order of the day. Slot i of the catalogue is child i % 20 of page i / 20
// of the child "layout"; slots without a game are hidden.
class SetGameButton : public engine::Component {
  ENGINE_COMPONENT(SetGameButton, engine::Component)
 public:
  engine::Ref<engine::Object> cn;                        // shown for a Chinese system language
  engine::Ref<engine::Object> en;                        // shown for every other language
  std::vector<engine::Ref<engine::Object>> gamebuttons;  // slots with a GameButton, catalogue order
  engine::Ref<engine::Object> gamebutton;                // the slot handled last
  engine::Ref<engine::Object> layout;                    // the strip of pages
  static void describe(engine::TypeBuilder<SetGameButton>& t);

  static constexpr int kPerPage = 20;

  // A fresh uniform order of the buttons, stored in the slot settings.
  void RandomLevels();
  // Draws the rest of `random` (the indices not yet placed) into the order.
  void RandomAdd(std::vector<int>& random);
  // Places every button in the page and position its slot of the order says.
  // An order that is not a permutation of the buttons (keys missing, out of
  // range or repeated, or too few) is logged and replaced by a fresh one.
  void LoadLevels();

  // Whether `order` holds every index 0 .. buttons - 1 exactly once.
  static bool isPermutation(const std::vector<int>& order, size_t buttons);

 protected:
  void start() override;

 private:
  void readOrderFromStore(bool& loadedNow);
};

// The swipe of the strip of pages, the page lights, the remembered page and
// the menu music.
class MenuGame : public engine::Component {
  ENGINE_COMPONENT(MenuGame, engine::Component)
 public:
  float movetime = 0;       // seconds of the current or last drag
  bool savechange = false;  // the strip's place is kept in GameManager::MenulayPos
  std::shared_ptr<engine::Sprite> openlight;        // the lit page light
  std::shared_ptr<engine::Sprite> closelight;       // an unlit page light
  engine::Ref<engine::Object> layout;               // the strip; page p shows at local x = -1080 p
  std::vector<engine::Ref<engine::Button>> lights;  // one per page
  bool move = false;                                // a drag is in progress
  float handX = 0;                                  // pointer x at the press, reference units
  float layX = 0;                                   // the strip's local x at the press
  engine::Vec3 layPos;                              // where the strip goes; only x changes
  bool handinmoveway = false;                       // the last press fell inside the swipe band
  int index = 0;                                    // the page shown at the last press in the band
  static void describe(engine::TypeBuilder<MenuGame>& t);

  static constexpr float kPageWidth = 1080;
  static constexpr float kFlickSpeed = 1000;  // reference units a second
  static constexpr float kSnapTime = 0.2f;

  // Lights the light of the page shown.
  void ChangeLight();
  // The page the lit light stands for, for a strip at local x `x`.
  int litPage(float x) const;
  // Whether a press at screen pixel height `y` may drag the strip: above
  // the bottom buttons and below the top of the page area.
  static bool inSwipeBand(float y, int screenWidth, int screenHeight);
  // The page a release turns to, before clamping: one page on a flick,
  // otherwise the nearest page.
  static int releaseTarget(float speed, int pressedPage, float stripX);
  // Back to the title.
  void GoStart();
  // Shows only the pages that reach into the page window (the middle 1080
  // units): at rest that is the page shown alone, so a screen wider than a
  // page (3:4) shows no half-cut columns of the pages beside it, and none of
  // their buttons can be tapped unseen. A swipe brings the next one in.
  void showWholePages();

 protected:
  void start() override;
  void update() override;
  void lateUpdate() override;  // after the snap's tween has moved the strip

 private:
  void press();
  void drag();
  void releaseStrip(bool fromDrag);
  float pointerX() const;
  engine::TweenHandle snap_;
  int lit_ = -1;  // the light lit last, so a newly lit one can pop
};

// Added at run time to each slot that has a game.
class GameButton : public engine::Component {
  ENGINE_COMPONENT(GameButton, engine::Component)
 public:
  std::string scenename;
  static void describe(engine::TypeBuilder<GameButton>& t);

  // Remembers the scene and answers the Button on this object.
  void SetButton(const std::string& s);
  // The tap: its sound, then the game, unless the strip is being dragged or
  // the game has no scene yet (logged; the menu stays).
  void LoadScene();
};

// Lays a page's active children out in rows by their order among siblings,
// so a child's place on the page is its sibling index.
class PageGrid : public engine::Component {
  ENGINE_COMPONENT(PageGrid, engine::Component)
 public:
  int columns = 4;
  engine::Vec2 pitch{250, 245};       // from one cell centre to the next
  engine::Vec2 firstCell{-375, 510};  // the centre of the top-left cell
  static void describe(engine::TypeBuilder<PageGrid>& t);
  void arrange();

 protected:
  void start() override;
  void lateUpdate() override;
};
