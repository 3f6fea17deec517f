// Sound: decoding clips, the AudioSource and AudioListener components, and
// the per-engine AudioSystem that owns the mixer device and its channels.
// Depends on engine (world clock, events file, resources), log and SDL2_mixer.
//
// The app calls installAudio(engine) right after making its Engine and before
// loading any scene or clip: it opens the device and installs the clip
// decoder on Resources. A clip loaded before that has length 0 and no samples,
// so it never sounds and ends at once. Tests call it the same way; calling it
// again only changes whether the engine is muted.
//
// Whether a source is playing follows the game clock and the clip's length,
// never the mixer: a source started at t0 with a clip of length L (not
// looping) plays while now < t0 + L. A headless run, which mixes nothing,
// therefore behaves exactly as the window does.
//
// Every start and stop goes to the events file as
//   {"type":"sound","action":"start"|"stop"|"end","clip":..,"source":..}
// where "end" is a clip that ran out by itself and "source" is the object's
// path. Every "start" is followed, sooner or later, by exactly one "stop" or
// "end" for the same source: a restart writes the old sound's first, and so
// does a source still playing when the engine shuts down. Pauses are not
// written. A natural end is noticed in the first frame at or past it.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio_formats.h"
#include "engine/component.h"
#include "engine/resources.h"

namespace engine {

class Engine;
class AudioListener;
class AudioSource;

// The mixer device, its channels and the sources that are playing; one per
// engine, made by installAudio (or the first Engine::service<AudioSystem>()).
class AudioSystem {
 public:
  // Opens the device (SDL's "dummy" driver in headless runs and tests, so
  // nothing reaches the speakers), installs the clip loader and adds the
  // per-frame step that retires sources whose clips have run out. Without a
  // device, clips are only measured and everything else works unheard.
  explicit AudioSystem(Engine& engine);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  bool deviceOpen() const { return deviceOpen_; }
  // Muted, nothing is mixed; sources still play by the game clock and write
  // their events. Muting silences what sounds now; unmuting brings back the
  // looping sources (from their clip's start) but not one-shots already under
  // way, which the mixer cannot join midway.
  void setMuted(bool muted);
  bool muted() const { return muted_; }
  // The enabled listener's volume (the first one enabled), 1 without one.
  float listenerVolume() const;

 private:
  friend class AudioSource;
  friend class AudioListener;

  bool loadClip(AudioClip& clip, std::string& error);
  void step();
  void track(AudioSource& s);
  void untrack(AudioSource& s);
  // Starts the source's clip on a channel of its own when anything may be
  // heard; leaves channel -1 otherwise.
  void sound(AudioSource& s);
  void silence(AudioSource& s, bool halt);
  int acquireChannel();
  void applyVolume(AudioSource& s, float listener);

  Engine& engine_;
  bool deviceOpen_ = false;
  bool oggDecoder_ = false;  // Mix_Init granted the Ogg decoder
  std::thread::id thread_;   // the one that opened the device and decodes clips
  bool muted_ = false;
  int frequency_ = 0;
  int frameBytes_ = 0;  // bytes of one sample frame in the device's format
  int channelCount_ = 0;
  int stepId_ = 0;
  std::deque<int> freeChannels_;  // oldest freed first
  // Started and not yet stopped or ended (paused included), in start order;
  // a null entry is a source stopped since the last step.
  std::vector<AudioSource*> playing_;
  std::vector<AudioListener*> listeners_;
};

// Creates the engine's AudioSystem (see the banner); muted for headless runs.
void installAudio(Engine& engine, bool muted = false);

// Plays one clip. Disabling the component or deactivating its object stops
// it; so does destroying it.
class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource, Component)
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;  // read when play() starts the clip
  float volume = 1;   // 0..1, times the listener's; follows changes while playing
  // Starts the clip whenever the component or its object becomes enabled.
  bool playOnEnable = false;

  static void describe(TypeBuilder<AudioSource>& t);

  // Starts the clip from its beginning, cutting short the sound under way.
  // Does nothing without a clip, and (with a warning) on a source that is
  // not active and enabled.
  void play();
  void stop();
  // Holds the clip where it is; unPause goes on from there. A paused source
  // is not playing, and its clock does not run out.
  void pause();
  void unPause();
  // By the game clock; see the banner.
  bool isPlaying() const;
  bool isPaused() const { return state_ == State::Paused; }
  // Seconds into the clip while playing or paused; 0 otherwise.
  float time() const;
  // The mixer channel sounding this source, or -1 (muted, no device, not
  // playing, or a one-shot that was muted midway).
  int channel() const { return channel_; }

  ~AudioSource() override;

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Playing, Paused };

  AudioSystem& system();
  // Ends the sound under way, if any, writing "end" when the game clock has
  // passed the clip's end and "stop" otherwise; `halt` cuts the mixer short.
  void retire(bool halt);
  void writeEvent(const char* action) const;
  float position(float now) const;

  State state_ = State::Stopped;
  std::shared_ptr<AudioClip> playing_;  // the clip started; `clip` may change meanwhile
  bool looping_ = false;
  float startTime_ = 0;  // game time at which the clip's start was (moved on by pauses)
  float pausedAt_ = 0;   // seconds into the clip when paused
  int channel_ = -1;
  int appliedVolume_ = -1;  // the mixer volume last set on channel_
  int slot_ = -1;           // index in AudioSystem::playing_
  AudioSystem* system_ = nullptr;
};

// Marks the listening point and sets the volume of everything heard. One is
// enough; with several enabled, the first enabled one counts.
class AudioListener : public Component {
  ENGINE_COMPONENT(AudioListener, Component)
 public:
  float volume = 1;  // 0..1, applied to every channel; follows changes

  static void describe(TypeBuilder<AudioListener>& t);

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
