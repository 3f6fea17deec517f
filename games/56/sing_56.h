// Scene 56, the music board: a xylophone whose bars sound together when
// tapped together, each sending a note picture up that fades out in a
// second. Depends on the engine's UI, tweens and templates, the controller
// base, the game state, the audio service and the sound board's wiggle.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "framework/sing.h"
#include "framework/take_event.h"

// On each bar. Its object name is its clip below "Audio/56/".
class Song_56 : public engine::Component {
  ENGINE_COMPONENT(Song_56, engine::Component)
 public:
  static constexpr float kRiseTo = 1500;  // local y the note heads for
  static constexpr float kRiseTime = 5;   // seconds of that whole path
  static constexpr float kFadeTime = 1;   // seconds until the note is gone
  static constexpr const char* kNoteName = "yinfu";

  // The wiggle (scene-set), named as Song's is (see framework/sing.h).
  ClcikType clickType = ClcikType::Scale;
  std::shared_ptr<engine::Template> yinfu;  // the note that floats up; holds an Image
  bool needback = false;                    // busy: taps are ignored until Back

  static void describe(engine::TypeBuilder<Song_56>& t);

  // Unless busy: writes "<name> is song" to the debug log, plays its clip on
  // a free source (bars overlap), wiggles, is busy until Back runs
  // kSongBusyTime later, and floats a copy of yinfu up from the template's
  // own anchored position under the bar's parent: it heads for kRiseTo over
  // kRiseTime and fades out over kFadeTime, when it is destroyed. A note
  // without an Image cannot fade and goes after kFadeTime all the same, so
  // notes never pile up.
  void song();
  // Frees the bar again.
  void Back();
  std::string soundPath() const;

 private:
  engine::TweenHandle wiggle_;
};

// The controller of scene 56: a tap on a bar (its GetClick receiver) runs
// its song(). When the scene starts it stops the main source and works in
// the board's reference size, 1300 by 2311.
class Sing_56 : public TakeEvent {
  ENGINE_COMPONENT(Sing_56, TakeEvent)
 public:
  static constexpr engine::Vec2 kBoardSize{1300, 2311};
  static void describe(engine::TypeBuilder<Sing_56>&) {}

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}

 protected:
  void start() override;
};
