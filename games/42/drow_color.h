// Scene 42: the colouring book. The child picks a crayon (it rises and says
// its colour) or the eraser, and colours a line drawing with a finger: the
// colour goes only where the page is paper, under the drawing's lines, so
// the lines stay crisp. Several pages to colour; a coloured page is kept in
// the data folder and comes back coloured on a visit the same day, and the
// fresh-sheet button starts the page on show clean. Depends on the
// controller base, the audio service, the engine's textures, UI, tweens and
// settings, and the picture files of the painting layer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/texture.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "framework/take_event.h"
#include "painting/drow_line.h"

namespace engine {
class AudioClip;
}

// One crayon of the row (or the eraser), on a touchable picture.
class ColorForDrow : public engine::Component {
  ENGINE_COMPONENT(ColorForDrow, engine::Component)
 public:
  engine::Color colorr{1, 1, 1, 1};  // the colour it paints
  bool canmove = true;               // kept for the scene files; changes nothing
  engine::Vec3 pos;                  // its rest position (anchored), z = 0
  engine::Ref<engine::Object> rect;  // its own rectangle
  bool moveup = false;               // it starts raised, in hand
  bool isxiangpi = false;            // it is the eraser

  static constexpr float kRise = 50;  // layout units a crayon in hand rises
  static constexpr float kRiseSeconds = 0.5f;

  static void describe(engine::TypeBuilder<ColorForDrow>& t);

  // The colour; unless this is the eraser, every read also says the
  // colour's name ("Audio/42/<name>", "Audio/42/zh/<name>" on a Chinese
  // system) beside the sounds already playing.
  engine::Color color();
  // The sound path of its name in the system's language.
  std::string nameSound() const;
  // Rises 50 units above its rest position over 0.5 s; Back goes down again.
  void MoveOn();
  void Back();

 protected:
  void start() override;

 private:
  void rest();  // takes the rest position once, whichever of start or MoveOn comes first
  bool rested_ = false;
  engine::TweenHandle tween_;
};

class DrowColor : public TakeEvent {
  ENGINE_COMPONENT(DrowColor, TakeEvent)
 public:
  // --- scene-set -----------------------------------------------------------
  bool candrow = true;  // while false (a page turning), stamps change nothing
  float poschange = 1;  // zoom of the painting area in the position mapping
  ::绘画方式 绘画方式 = ::绘画方式::圆形;
  engine::Ref<engine::Camera> camera;   // renders a camera-mode canvas's picture
  bool isEndEraser = false;             // cleared at set-up; a colouring book never ends
  engine::Ref<engine::RawImage> uiTex;  // the page on show: its paper, painted
  int chang = 0, kuan = 0;              // half width and height of the square stamp
  int brushSize = 50;                   // radius of the round brush, texels
  engine::Ref<ColorForDrow> lastclick;  // the crayon in hand
  // The pages of the book, each a holder whose first child is its paper (a
  // RawImage, opaque where colour may go) and whose second is the line
  // drawing over it; the paper of the page on show is uiTex.
  std::vector<engine::Ref<engine::Object>> pages;

  // --- state ---------------------------------------------------------------
  std::shared_ptr<engine::Texture> tex;    // the clean page
  std::shared_ptr<engine::Texture> MyTex;  // the page as coloured, shown
  int mWidth = 0, mHeight = 0;
  engine::Vec2 lastPos;             // where the stroke's previous stamp was made
  float distance = 25;              // stamps along a drag: brushSize / 2 apart
  bool ismove = false;              // a stroke is under way
  engine::Vec2 pos;                 // the last brush position
  engine::Color color{1, 1, 1, 1};  // what is painted
  bool isxiangpi = false;           // the crayon in hand is the eraser
  float dis = 0;                    // the last move's length, then the frame's stamp count
  int page = 0;                     // the page on show

  static constexpr const char* kEraserSound = "Audio/42/xiangpi";
  static constexpr const char* kCrayonSound = "Audio/42/huabi";
  static constexpr const char* kTurnSound = "Audio/42/fanye";
  static constexpr const char* kFreshSound = "Audio/42/xinye";
  static constexpr float kTurnSeconds = 0.5f;
  static constexpr float kTurnShift = 1400;  // layout units a page slides away

  static void describe(engine::TypeBuilder<DrowColor>& t);

  // A touched crayon goes into the hand; the page buttons "fanye" (the next
  // page) and "xinye" (a fresh sheet of the page on show) do their job.
  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  // A press stamps and starts a stroke, a stroke stamps along the way, a
  // release or a cancelled touch ends it and its sound.
  void FatherUpdate() override;
  void PointerDown();
  void Drag();
  // One round stamp at a screen point, then one upload of what it touched.
  void CheckPoint(engine::Vec2 pScreenPos);
  // One square stamp, (2 chang + 1) by (2 kuan + 1) texels.
  void CheckPointCube(engine::Vec2 pPos);
  engine::Vec2 GetMousePos();
  engine::Vec2 GetChange(engine::Vec2 p);

  // The next page slides in from the right, the page on show is kept
  // first (in memory and in the data folder).
  void NextPage();
  // The page on show starts clean, and its kept copy is forgotten.
  void NewPage();
  // Writes the page on show to the data folder when it changed since it
  // was last written or opened. The file is written beside the game, from
  // a copy of the page, so a turn of the page never waits for it (a PNG of
  // the page takes tens of milliseconds). False without a data folder.
  bool SavePage();
  // Waits for the write under way, if any. A write that failed is logged
  // and its page counts as not kept, so the next turn or leave writes it.
  void waitForSave();

  // Where the page with this holder name is kept, or empty without a data folder.
  static std::filesystem::path savedFile(const std::string& pageName);
  // The settings key that holds the day a page was kept.
  static std::string dayKey(const std::string& pageName);
  static constexpr const char* kPageKey = "42/page";
  static constexpr const char* kPageDayKey = "42/pageday";

  // The page on show has strokes not yet written to the data folder.
  bool unsaved() const;
  // A page is turning: painting waits for it.
  bool turning() const { return turning_; }

 protected:
  void start() override;
  void onDestroy() override;

 private:
  std::string where() const;
  std::optional<engine::Vec2> pictureLocal(engine::Vec2 screenPoint) const;
  // Shows page i: its paper becomes uiTex, painted as it was left in this
  // visit, or as kept today, or clean.
  void OpenPage(int i);
  engine::Object* holder(int i) const;
  engine::RawImage* paperOf(int i) const;
  std::string pageName(int i) const;
  // The kept copy of a page, when it was kept today and fits the page.
  std::shared_ptr<engine::Texture> reopen(int i) const;
  // Paints the texel at (col, row) with `color` if the page is paper there.
  bool paintTexel(engine::Color32* texels, int col, int row, engine::Color32 c);
  void workingSound(bool painted);
  void stopWorkingSound();

  struct PageState {
    std::shared_ptr<engine::Texture> clean;    // the scene's picture
    std::shared_ptr<engine::Texture> painted;  // as coloured in this visit
    bool unsaved = false;
    std::string name;  // its holder's name, which names its file
  };
  std::vector<PageState> states_;
  bool turning_ = false;
  std::future<std::string> saving_;  // the write under way: its error, empty when written
  int savingPage_ = -1;              // the page it writes
  std::shared_ptr<engine::AudioClip> eraser_, crayon_, turn_, fresh_;
};
