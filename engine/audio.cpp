// The audio service, sources and listeners over SDL2_mixer. Depends on
// engine, log, audio_formats (measuring without a device) and SDL2_mixer.
#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

namespace {

// The device format asked for; SDL may change rate and channel count, and
// clips are decoded to whatever was granted.
constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency at 44.1 kHz
constexpr int kFirstChannels = 16;

// A volume from scene data, made safe for the mixer: NaN and negatives are 0.
float unit(float v) {
  return v >= 0 ? std::min(v, 1.f) : 0.f;
}

}  // namespace

// --- AudioSystem --------------------------------------------------------------

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), thread_(std::this_thread::get_id()) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logWarning("sound is off, clips are only measured: no audio device ({})", SDL_GetError());
  } else if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kChunkFrames) != 0) {
    logWarning("sound is off, clips are only measured: cannot open the audio device ({})",
               Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    deviceOpen_ = true;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency_, &format, &channels);
    frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    channelCount_ = Mix_AllocateChannels(kFirstChannels);
    for (int ch = 0; ch < channelCount_; ++ch) freeChannels_.push_back(ch);
    // SDL_mixer loads and opens its decoders lazily, on whichever thread
    // first decodes, without a lock. Asked for here, with the device open,
    // the Ogg decoder is loaded and opened at once, on this thread, before
    // the clip loader below lets any clip be decoded.
    oggDecoder_ = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
    if (!oggDecoder_)
      logError("sound: Ogg clips cannot be decoded ({}); they are only measured and play unheard",
               Mix_GetError());
  }
  engine_.resources().setAudioClipLoader(
      [this](AudioClip& clip, std::string& error) { return loadClip(clip, error); });
  stepId_ = engine_.world().addSystem(Phase::Animation, [this](float) { step(); });
}

AudioSystem::~AudioSystem() {
  // Services go after every object and before the world and the resources,
  // which would otherwise call into a system that is gone.
  engine_.world().removeSystem(stepId_);
  engine_.resources().setAudioClipLoader(nullptr);
  if (deviceOpen_) {
    // Clips still cached keep their samples; freeing them later is safe
    // with the device closed.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool AudioSystem::loadClip(AudioClip& clip, std::string& error) {
  // The mixer's decoders are not safe to share between threads (see the
  // constructor); clips are decoded where the device was opened.
  assert(std::this_thread::get_id() == thread_ &&
         "clips are decoded on the thread that made the engine");
  if (std::this_thread::get_id() != thread_) {
    error = "asked for off the thread that opened the sound device";
    return false;
  }
  float seconds = 0;
  std::shared_ptr<void> samples;
  bool ogg = clip.file().extension() == ".ogg";
  if (deviceOpen_ && (oggDecoder_ || !ogg)) {
    SDL_RWops* rw = SDL_RWFromFile(clip.file().string().c_str(), "rb");
    if (!rw) {
      error = SDL_GetError();
      return false;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) {
      error = Mix_GetError();
      return false;
    }
    samples = std::shared_ptr<Mix_Chunk>(chunk, Mix_FreeChunk);
    // Decoded to the device's format: frames over the device's rate.
    if (frameBytes_ > 0 && frequency_ > 0)
      seconds = static_cast<float>(static_cast<double>(chunk->alen) / frameBytes_ / frequency_);
  } else if (!measureAudioFile(clip.file(), seconds, error)) {
    return false;
  }
  if (!(seconds > 0)) {
    error = "it holds no samples";
    return false;
  }
  clip = AudioClip(clip.path(), clip.file(), seconds);
  clip.data = std::move(samples);
  return true;
}

void AudioSystem::setMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  for (AudioSource* s : playing_) {
    if (!s) continue;
    if (muted) {
      silence(*s, true);
    } else if (s->looping_ && s->channel_ < 0) {
      sound(*s);
      if (s->state_ == AudioSource::State::Paused && s->channel_ >= 0) Mix_Pause(s->channel_);
    }
  }
}

float AudioSystem::listenerVolume() const {
  return listeners_.empty() ? 1.f : unit(listeners_.front()->volume);
}

void AudioSystem::step() {
  float now = engine_.world().time().time;
  float listener = listenerVolume();
  // Compacts the list in place, keeping start order, so that clips running
  // out in the same frame write their ends in the order they started.
  size_t kept = 0;
  for (size_t i = 0; i < playing_.size(); ++i) {
    AudioSource* s = playing_[i];
    if (!s) continue;
    if (s->state_ == AudioSource::State::Playing && !s->looping_ &&
        now >= s->startTime_ + s->playing_->length()) {
      s->slot_ = -1;  // already out of the list: retire must not touch it
      s->retire(false);
      continue;
    }
    if (s->channel_ >= 0) applyVolume(*s, listener);
    s->slot_ = static_cast<int>(kept);
    playing_[kept++] = s;
  }
  playing_.resize(kept);
}

void AudioSystem::track(AudioSource& s) {
  assert(s.slot_ < 0);
  s.slot_ = static_cast<int>(playing_.size());
  playing_.push_back(&s);
}

void AudioSystem::untrack(AudioSource& s) {
  if (s.slot_ < 0) return;
  playing_[s.slot_] = nullptr;  // dropped by the next step
  s.slot_ = -1;
}

void AudioSystem::sound(AudioSource& s) {
  if (!deviceOpen_ || muted_) return;
  auto* chunk = static_cast<Mix_Chunk*>(s.playing_->data.get());
  if (!chunk) return;  // measured only: loaded before installAudio
  int ch = acquireChannel();
  if (ch < 0) return;
  s.channel_ = ch;
  s.appliedVolume_ = -1;
  applyVolume(s, listenerVolume());
  if (Mix_PlayChannel(ch, chunk, s.looping_ ? -1 : 0) < 0) {
    logErrorOnce(fmt::format("sound {} ({}) cannot be played: {}", logQuoted(s.playing_->path()),
                             s.playing_->file().string(), Mix_GetError()));
    s.channel_ = -1;
    freeChannels_.push_back(ch);
  }
}

void AudioSystem::silence(AudioSource& s, bool halt) {
  if (s.channel_ < 0) return;
  // A clip that ran out by the game clock is left to finish its last
  // buffer in the mixer; see acquireChannel.
  if (halt) Mix_HaltChannel(s.channel_);
  freeChannels_.push_back(s.channel_);
  s.channel_ = -1;
  s.appliedVolume_ = -1;
}

int AudioSystem::acquireChannel() {
  // The channel freed longest ago: a clip that ran out by the game clock has
  // had the most time to finish its tail there, and playing on it cuts off
  // whatever is left, so channels grow only with the sources sounding at once.
  if (!freeChannels_.empty()) {
    int ch = freeChannels_.front();
    freeChannels_.pop_front();
    return ch;
  }
  int first = channelCount_;
  int grown = Mix_AllocateChannels(std::max(kFirstChannels, channelCount_ * 2));
  if (grown <= first) {
    logErrorOnce(fmt::format("no more sound channels beyond {}: {}", first, Mix_GetError()));
    return -1;
  }
  channelCount_ = grown;
  for (int ch = first + 1; ch < grown; ++ch) freeChannels_.push_back(ch);
  return first;
}

void AudioSystem::applyVolume(AudioSource& s, float listener) {
  int v = static_cast<int>(std::lround(unit(s.volume) * listener * MIX_MAX_VOLUME));
  if (v == s.appliedVolume_) return;
  Mix_Volume(s.channel_, v);
  s.appliedVolume_ = v;
}

void installAudio(Engine& engine, bool muted) {
  engine.service<AudioSystem>().setMuted(muted);
}

// --- AudioSource --------------------------------------------------------------

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("loop", &AudioSource::loop)
      .field("volume", &AudioSource::volume)
      .field("playOnEnable", &AudioSource::playOnEnable)
      .method("play", &AudioSource::play)
      .method("stop", &AudioSource::stop)
      .method("pause", &AudioSource::pause)
      .method("unPause", &AudioSource::unPause);
}

AudioSource::~AudioSource() {
  // Only a source torn down without its onDisable can still be listed.
  if (system_ && state_ != State::Stopped) {
    system_->silence(*this, true);
    system_->untrack(*this);
  }
}

AudioSystem& AudioSource::system() {
  if (!system_) system_ = &Engine::get().service<AudioSystem>();
  return *system_;
}

void AudioSource::play() {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    logWarningOnce(fmt::format("sound {} not played: its source on {} is not active and enabled",
                               logQuoted(clip->path()), logQuoted(object()->path())));
    return;
  }
  retire(true);
  AudioSystem& sys = system();
  playing_ = clip;
  looping_ = loop;
  startTime_ = now();
  pausedAt_ = 0;
  state_ = State::Playing;
  sys.track(*this);
  writeEvent("start");
  sys.sound(*this);
}

void AudioSource::stop() {
  retire(true);
}

void AudioSource::retire(bool halt) {
  if (state_ == State::Stopped) return;
  bool ranOut = state_ == State::Playing && !looping_ && now() >= startTime_ + playing_->length();
  writeEvent(ranOut ? "end" : "stop");
  AudioSystem& sys = system();
  sys.silence(*this, halt && !ranOut);
  sys.untrack(*this);
  state_ = State::Stopped;
  playing_.reset();
}

void AudioSource::pause() {
  if (!isPlaying()) return;
  pausedAt_ = position(now());
  state_ = State::Paused;
  if (channel_ >= 0) Mix_Pause(channel_);
}

void AudioSource::unPause() {
  if (state_ != State::Paused) return;
  startTime_ = now() - pausedAt_;
  state_ = State::Playing;
  if (channel_ >= 0) Mix_Resume(channel_);
}

bool AudioSource::isPlaying() const {
  return state_ == State::Playing && (looping_ || now() < startTime_ + playing_->length());
}

float AudioSource::time() const {
  if (state_ == State::Paused) return pausedAt_;
  return isPlaying() ? position(now()) : 0.f;
}

float AudioSource::position(float now) const {
  float p = std::max(now - startTime_, 0.f);
  float length = playing_->length();
  return looping_ && length > 0 ? std::fmod(p, length) : std::min(p, length);
}

void AudioSource::writeEvent(const char* action) const {
  EventLog& events = Engine::get().events();
  if (!events.isOpen()) return;
  events.write("sound",
               {{"action", action}, {"clip", playing_->path()}, {"source", object()->path()}});
}

void AudioSource::onEnable() {
  if (playOnEnable) play();
}

void AudioSource::onDisable() {
  stop();
}

void AudioSource::onDestroy() {
  stop();
}

ENGINE_REGISTER_COMPONENT(AudioSource)

// --- AudioListener ------------------------------------------------------------

void AudioListener::describe(TypeBuilder<AudioListener>& t) {
  t.field("volume", &AudioListener::volume);
}

void AudioListener::onEnable() {
  Engine::get().service<AudioSystem>().listeners_.push_back(this);
}

void AudioListener::onDisable() {
  std::erase(Engine::get().service<AudioSystem>().listeners_, this);
}

ENGINE_REGISTER_COMPONENT(AudioListener)

}  // namespace engine
