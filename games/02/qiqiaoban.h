// Scene 02, the puzzle in four colours: the child drags coloured pieces
// onto outlines of the same colour. A piece on its own outline vanishes, the
// outline fills in and the colour is named; on another colour, or beside
// every outline, it goes back. The fourth match restarts the scene.
// Qiqiaoban is the controller; GetColor_02 tells the colour of a piece or an
// outline. Depends on the controller base, the audio service, the game
// state's bursts and routines.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "framework/take_event.h"

enum class TakeColor : int32_t { blue = 0, red = 1, yellow = 2, green = 3 };
ENGINE_ENUM(::TakeColor, "blue", "red", "yellow", "green")

// On every piece and every drop target.
class GetColor_02 : public engine::Component {
  ENGINE_COMPONENT(GetColor_02, engine::Component)
 public:
  ::TakeColor color = ::TakeColor::blue;
  static void describe(engine::TypeBuilder<GetColor_02>& t);
};

// The pieces are children of the controller's object (GetClick and
// GetMoveToPos receivers, a GetColor_02), beside the four filled pictures
// "greenok", "blueok", "redok" and "yellowok", which start clear. The drop
// targets (MovePos and GetColor_02) lie above the pieces in the canvas, and
// their names differ from the pieces' (a hit test knows its target by name).
class Qiqiaoban : public TakeEvent {
  ENGINE_COMPONENT(Qiqiaoban, TakeEvent)
 public:
  engine::Ref<engine::Image> greenok, blueok, redok, yellowok;
  ::TakeColor clickcolor = ::TakeColor::blue;  // the colour of the piece in hand
  engine::Ref<engine::Object> lastclick;       // the piece in hand
  engine::Vec3 lastclickpos;                   // its world position at the touch
  int number = 0;                              // matches made

  static constexpr int kMatches = 4;
  // The colour is named this long after the match sound.
  static constexpr float kSayColorSeconds = 0.25f;
  static constexpr const char* kHelloSound = "Audio/2/1";
  static constexpr const char* kMatchSound = "Audio/2/2";
  static constexpr const char* kWrongSound = "Audio/2/5";
  // The spoken name of a colour: "Audio/2/3-1" .. "Audio/2/3-4".
  static const char* ColorSound(::TakeColor c);

  static void describe(engine::TypeBuilder<Qiqiaoban>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object* click) override;
  void FatherUpdate() override {}

  // The filled picture of a colour.
  engine::Image* OkImage(::TakeColor c) const;

 protected:
  void start() override;
};
