// The audio service: the main source, loop mode and the growing pool.
// Depends on the engine's audio, the world and the game state (Wait).
#include "framework/audio_manager.h"

#include <fmt/format.h>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene_io.h"
#include "engine/world.h"
#include "framework/game_manager.h"

using engine::AudioSource;

ENGINE_REGISTER_COMPONENT(AudioManager)

engine::Ref<AudioManager> AudioManager::main;

// The handle yields null before awake() has registered a service, so callers must check the
// result.
AudioManager* AudioManager::Main() {
  return main.get();
}

AudioManager* AudioManager::MainOrMake() {
  if (AudioManager* audio = main.get()) return audio;
  engine::Engine& e = engine::Engine::get();
  auto templ = e.resources().templ(kTemplate);
  if (!templ) return nullptr;
  // The new component's awake() has to run within this call: it is what sets main, and the check
  // below reads main to learn whether the template carried the component.
  engine::Object* o = engine::instantiate(*templ, nullptr);
  if (!o) return nullptr;
  if (!main.get()) {
    // Kept, it would be made again at every call.
    engine::logErrorOnce(fmt::format("{}: no AudioManager on its root; the app stays silent",
                                     engine::logQuoted(kTemplate)));
    o->destroy();
    return nullptr;
  }
  o->setName("AudioManager");
  e.world().keepAcrossLoads(o);
  return main.get();
}

void AudioManager::awake() {
  if (AudioManager* other = main.get(); other && other != this) {
    // Two services would play over each other; the first one stays.
    engine::logWarning("AudioManager on {}: one already runs on {}; removing this one",
                       engine::logQuoted(object()->path()),
                       engine::logQuoted(other->object()->path()));
    object()->destroy();
    return;
  }
  // A source already on the object is reused, so settings made on it in the template stay in
  // force.
  AudioSource* own = getComponent<AudioSource>();
  if (!own) own = object()->addComponent<AudioSource>();
  audio.reset(own);
  // Emptying the list first guarantees that the main source lands at index 0, the first one
  // AddPlay() tries.
  audios.clear();
  audios.emplace_back(own);
  main.reset(this);
  // Only whole trees survive a load: the service becomes a root of its own.
  if (object()->parent()) object()->setParent(nullptr, true);
  world().keepAcrossLoads(object());
  // The hook captures this, so it must not outlive the component; onDestroy() removes it by the id
  // kept here.
  switchHook_ = engine::Engine::get().scenes().addSwitchHook(
      [this](const std::string&, const std::string&) { sceneSwitching(); });
}

void AudioManager::onDestroy() {
  // A duplicate that awake() turned away never added a hook: its id is still 0 and there is
  // nothing to remove.
  if (switchHook_) engine::Engine::get().scenes().removeSwitchHook(switchHook_);
  switchHook_ = 0;
}

void AudioManager::sceneSwitching() {
  // The old scene is still there: its bar says whether it is a game.
  if (GameManager::Main().levelmenu) StopAll();
}

// Loop mode is a check made each frame: once the loop clip ends, or another clip has taken the
// main source, PlayAlways() starts it again.
void AudioManager::update() {
  if (loop) PlayAlways(loopaudio);
}

AudioSource* AudioManager::mainSource() {
  return audio.get();
}

AudioManager::Clip AudioManager::Audio() const {
  AudioSource* s = audio.get();
  return s ? s->clip : nullptr;
}

// --- the main source -----------------------------------------------------------

void AudioManager::Play(const Clip& clip, AudioMode mode, float time) {
  switch (mode) {
    case AudioMode::now:
      // Loop mode has to end here, or the next update() would put loopaudio back in place of this
      // clip.
      loop = false;
      PlayNow(clip);
      break;
    case AudioMode::always:
      loop = false;
      PlayAlways(clip);
      break;
    case AudioMode::loop:
      PlayLoop(clip);
      break;
  }
  if (time != 0) WaittimeToStop(clip, time);
}

void AudioManager::PlayNow(const Clip& clip) {
  AudioSource* s = mainSource();
  if (!s || !clip) return;
  if (s->clip != clip) s->clip = clip;
  s->play();
}

void AudioManager::PlayAlways(const Clip& clip) {
  AudioSource* s = mainSource();
  if (!s || !clip) return;
  // With clip A playing, a call for A changes nothing, while a call for B, or for A after it has
  // ended, starts the clip from PlayNow().
  if (!s->isPlaying() || s->clip != clip) PlayNow(clip);
}

void AudioManager::PlayLoop(const Clip& clip) {
  loopaudio = clip;
  loop = true;
}

// --- the pool ------------------------------------------------------------------

void AudioManager::playOn(AudioSource& source, const Clip& clip, float time) {
  if (source.clip != clip) source.clip = clip;
  source.play();
  // The timer remembers the clip and not the source, so a source that has since moved on to
  // another clip is left alone.
  if (time != 0) WaittimeToStop(clip, time);
}

void AudioManager::AddPlay(const Clip& clip, float time) {
  if (!clip) return;
  for (auto& ref : audios)
    if (AudioSource* s = ref.get(); s && !s->isPlaying()) {
      playOn(*s, clip, time);
      return;
    }
  // As a child of the service's object the new source survives loads with it. Three overlapping
  // sounds on a fresh, idle pool use the main source and add two children, which later calls reuse
  // once idle.
  engine::Object* extra = world().createObject("Source", object());
  AudioSource* s = extra->addComponent<AudioSource>();
  audios.emplace_back(s);
  playOn(*s, clip, time);
}

void AudioManager::AddPlay(const Clip& clip, AudioMode, float time) {
  AddPlay(clip, time);
}

// --- stopping ------------------------------------------------------------------

void AudioManager::Stop() {
  loop = false;
  if (AudioSource* s = mainSource()) s->stop();
}

void AudioManager::Stop(const Clip& clip) {
  if (!clip) return;
  for (auto& ref : audios)
    if (AudioSource* s = ref.get(); s && s->clip == clip && s->isPlaying()) {
      // Without this, update() would start the clip again on the next frame.
      if (clip == loopaudio) loop = false;
      s->stop();
      return;
    }
}

void AudioManager::StopAll() {
  loop = false;
  for (auto& ref : audios)
    if (AudioSource* s = ref.get()) s->stop();
}

void AudioManager::StopAll(const Clip& clip) {
  // A source with no clip set would compare equal to a null clip, so null is turned away first.
  if (!clip) return;
  for (auto& ref : audios)
    if (AudioSource* s = ref.get(); s && s->clip == clip) {
      if (clip == loopaudio) loop = false;
      s->stop();
    }
}

void AudioManager::WaittimeToStop(float time) {
  startRoutine(GameManager::Wait(time, [this] { Stop(); }));
}

void AudioManager::WaittimeToStop(const Clip& clip, float time) {
  // The clip is captured by value because the caller's reference may be gone when the wait ends;
  // the copy also keeps the clip alive until then.
  startRoutine(GameManager::Wait(time, [this, clip] { Stop(clip); }));
}
