// Scene 40, the singing characters: each character bobs in its idle loop,
// and a tap makes it dance once and sing its own song from the beginning.
// Depends on the engine's armatures, the controller base, the game state
// and the audio service.
#pragma once

#include <memory>

#include "engine/armature.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "framework/take_event.h"

// On each character's button (a UI rectangle with a GetClick receiver). The
// character itself, `anim`, is an armature object of its own (a child of
// the button): the game state's AnimPlay puts a fresh copy in its place at
// every restart, so nothing else may live on it.
class Song_40 : public engine::Component {
  ENGINE_COMPONENT(Song_40, engine::Component)
 public:
  std::shared_ptr<engine::AudioClip> audio;  // the character's song
  engine::Ref<engine::Armature> anim;        // the character

  static void describe(engine::TypeBuilder<Song_40>& t);

  // Dances "dj" once and sings: the song stops wherever it plays and starts
  // again on a free source. Not gated: every tap restarts both.
  void Click();

 protected:
  // Starts the idle loop "hd".
  void start() override;
  // Brings the idle loop back whenever nothing plays (after "dj").
  void update() override;
};

// The controller of scene 40: a tap on a character runs its Click(). When
// the scene starts it stops the main source.
class Sing_40 : public TakeEvent {
  ENGINE_COMPONENT(Sing_40, TakeEvent)
 public:
  static void describe(engine::TypeBuilder<Sing_40>&) {}

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}

 protected:
  void start() override;
};
