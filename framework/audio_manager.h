// AudioManager: the app's one sound player, on an object that survives scene
// loads (made once a run from "Prefab/AudioManager" by MainOrMake): a main
// source for music and replacing sounds, a growing pool for overlapping ones.
// Depends on the engine's audio and the game state.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/resources.h"

namespace engine {
class AudioSource;
}

// How Play treats the main source: now restarts the clip, always leaves it
// running if it already plays, loop keeps it running from the next frame on.
enum class AudioMode : int { now = 0, always = 1, loop = 2 };
ENGINE_ENUM(AudioMode, "now", "always", "loop")

// A game's sounds end with it: at the switch away from a scene that holds the
// in-game bar (a game), after that scene's last frame, every source of the
// service stops, so nothing a game played sounds on in the next scene. The
// title and the menu manage their music themselves across their switches.
//
// Clips are compared by identity: the engine returns the same clip for the
// same path. A null clip (a missing sound, already logged by the engine's
// resources) plays nothing. Stop times are game seconds and run on the
// service's own object, so they outlive the scene that asked for them.
class AudioManager : public engine::Component {
  ENGINE_COMPONENT(AudioManager, engine::Component)
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  std::vector<engine::Ref<engine::AudioSource>> audios;  // the pool; [0] is the main source
  engine::Ref<engine::AudioSource> audio;                // the main source, on this object
  Clip loopaudio;                                        // what loop mode keeps running
  bool loop = false;                                     // loop mode is on

  // The template the service is made from.
  static constexpr const char* kTemplate = "Prefab/AudioManager";
  // The service, or null before anything has made it.
  static AudioManager* Main();
  // The service, made from kTemplate as an object "AudioManager" kept across
  // loads when there is none yet: the one way the title, a game scene
  // started on its own and the tests make it. Null when the template is
  // missing (logged once by the resources) or holds no AudioManager.
  static AudioManager* MainOrMake();
  // The clip set on the main source.
  Clip Audio() const;

  // On the main source, by mode; then, if `time` is not 0, stops the clip
  // after `time` seconds.
  void Play(const Clip& clip, AudioMode mode, float time);
  // On the first idle source of the pool (the main one included), adding a
  // source named "Source" when all are busy; stopped after `time` unless 0.
  void AddPlay(const Clip& clip, float time);
  // The same; `mode` is ignored.
  void AddPlay(const Clip& clip, AudioMode mode, float time);
  // Ends loop mode and stops the main source.
  void Stop();
  // Stops the first source, in pool order, that plays `clip` (ending loop
  // mode if it is the loop clip).
  void Stop(const Clip& clip);
  // Ends loop mode and stops every source.
  void StopAll();
  // Stops every source that holds `clip`, playing or not.
  void StopAll(const Clip& clip);
  void WaittimeToStop(float time);
  void WaittimeToStop(const Clip& clip, float time);

 protected:
  // Registers the service as soon as it exists, so a sound asked for in the
  // frame that made it is not lost.
  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  // The scene manager's switch hook (see the banner).
  void sceneSwitching();
  int switchHook_ = 0;
  void PlayNow(const Clip& clip);
  void PlayAlways(const Clip& clip);
  void PlayLoop(const Clip& clip);
  engine::AudioSource* mainSource();
  void playOn(engine::AudioSource& source, const Clip& clip, float time);

  static engine::Ref<AudioManager> main;
};
