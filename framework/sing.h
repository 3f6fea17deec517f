// The generic sound board: buttons (Song) that play the sound named by
// their own object name and wiggle when tapped, and the controller (Sing)
// that hands the taps of the buttons' GetClick receivers to them. The
// wiggles and the short busy time are shared by every board of the app.
// Depends on the engine's tweens and routines, the controller base, the
// game state and the audio service.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/tween.h"
#include "framework/take_event.h"

// The wiggle of a tapped button.
enum class ClcikType : int { Scale = 0, Position = 1, Rotation = 2 };
ENGINE_ENUM(ClcikType, "Scale", "Position", "Rotation")

// Seconds a tapped button ignores further taps, and how long its wiggle lasts.
inline constexpr float kSongBusyTime = 0.5f;

// Shakes `button` by `type` for kSongBusyTime: its scale by 0.25, its local
// position by 10 layout units (not snapped to whole units) or its turn by 15
// degrees, vibrato 10, randomness 90, dying down at the end. A shake already
// running in `last` first jumps to its end, so a new one always starts from
// the button's rest and the button never drifts. Returns the new shake.
engine::TweenHandle Wiggle(engine::Object* button, ClcikType type, engine::TweenHandle last = {});

// A button of a generic board. Its object name is its sound below "Audio/"
// (a folder and a clip: "4/drum" plays "Audio/4/drum").
class Song : public engine::Component {
  ENGINE_COMPONENT(Song, engine::Component)
 public:
  // The wiggle (scene-set). Named clickType, not type, in C++ and in scene
  // files, where "type" names the component (as an Image's imageType).
  ClcikType clickType = ClcikType::Scale;
  bool needback = false;  // busy: taps are ignored until it clears

  static void describe(engine::TypeBuilder<Song>& t);

  // Unless busy: writes "<name> is song" to the debug log, plays its sound on
  // the audio service's main source in mode now (so a tap on any button cuts
  // the sound playing), wiggles, and is busy for kSongBusyTime.
  void song();
  // The sound it plays: "Audio/" + its object name.
  std::string soundPath() const;

 protected:
  // A button hidden while busy would never hear the end of its busy time
  // (its routine ends with it): it is free again when it is shown.
  void onDisable() override;

 private:
  engine::TweenHandle wiggle_;
};

// The controller of a generic board: a tap on a button (its GetClick
// receiver) runs that button's song(). When the scene starts it stops the
// main source, so the menu's music gives way to the board.
class Sing : public TakeEvent {
  ENGINE_COMPONENT(Sing, TakeEvent)
 public:
  static void describe(engine::TypeBuilder<Sing>&) {}

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}

 protected:
  void start() override;
};

// Stops the audio service's main source, as every board does when its scene
// starts; nothing before the service exists.
void StopMainSource();
