// Scene 08, the burger: ten taps anywhere stack a burger, bottom bun, eight
// different ingredients and the top bun; then a big burst and a fresh start.
// Depends on the engine core and UI, the game state, bursts and the audio service.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui.h"

// The controller of scene 08, on a UI object: the pieces are made under it
// from "Prefab/08-diehanbao/hanbao" and drop from (0, 1000) onto the stack
// at (0, i * jiange - 400). It polls GameManager::GetClick every frame and
// takes at most one tap every kTapGap seconds; taps in between are dropped,
// not kept for later.
class DieHanBao : public engine::Component {
  ENGINE_COMPONENT(DieHanBao, engine::Component)
 public:
  static constexpr int kPieces = 10;      // bottom bun, eight ingredients, top bun
  static constexpr float kTapGap = 0.5f;  // seconds between two accepted taps
  static constexpr float kDropTime = 0.5f;

  using SpritePtr = std::shared_ptr<engine::Sprite>;
  SpritePtr uphanbao, downhanbao;  // the top and the bottom bun
  // The ingredients not used yet in this burger; each one used is taken out.
  // When it runs out (a list shorter than eight), it is filled again from
  // the scene's whole list, so a short list repeats pictures but never stops
  // the burger.
  std::vector<SpritePtr> suijishicai;
  int index = 0;                    // pieces placed so far, 0 to 10
  engine::Ref<engine::Image> mage;  // the piece made last
  bool iswin = false;               // the burger is complete
  int jiange = 90;                  // vertical spacing of the pieces (set at start)
  bool canclcik = true;             // a tap is accepted now

  static void describe(engine::TypeBuilder<DieHanBao>& t);

  // The landing height of piece i (0 = the bottom bun).
  float landingY(int i) const { return static_cast<float>(i * jiange - 400); }

  void Canclick();  // accepts taps again (by name, kTapGap after a tap)
  void replay();    // by name 1 s after the top bun: the win ending
  void RePlay();    // the big burst, then Reset by name 5 s later
  void Reset();     // reloads the scene that is running

  void DownHanBao();
  void UpHanBao();
  void SuiJiShiCai();

 protected:
  void start() override;
  void update() override;

 private:
  // Makes the next piece with `picture` and drops it onto the stack.
  void place(const SpritePtr& picture);

  std::vector<SpritePtr> allshicai_;  // the scene's whole list, for refills
  SpritePtr lastshicai_;              // the ingredient placed last
};
