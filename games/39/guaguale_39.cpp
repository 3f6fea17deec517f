// Scene 39, who is hiding: the cover's callbacks, the greeting and the next
// cover. Depends on the scratch-off cover, the audio service, the game
// state's bursts and the engine's tweens.
#include "games/39/guaguale_39.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/random_pick.h"

using engine::Engine;

// Runs an endless round of hide and find. start() hooks Found() to the mask's end-of-erasing event
// and has pick() choose the first animal and cover. Found() plays the greeting and schedules
// Next(), which picks again, and so the round repeats. index ties picture to voice: what pick()
// showed is what Found() plays. update() handles only the rubbing sound.
ENGINE_REGISTER_COMPONENT(Guaguale_39)

void Guaguale_39::describe(engine::TypeBuilder<Guaguale_39>& t) {
  t.field("mask", &Guaguale_39::mask)
      .field("animal", &Guaguale_39::animal)
      .field("animals", &Guaguale_39::animals)
      .field("voices", &Guaguale_39::voices)
      .field("covers", &Guaguale_39::covers)
      .method("Next", &Guaguale_39::Next);
}

void Guaguale_39::start() {
  AudioManager::MainOrMake();
  engine::Resources& res = Engine::get().resources();
  rub_ = res.audio(kRubSound);
  found_ = res.audio(kFoundSound);
  cover_ = res.audio(kCoverSound);
  const std::string here = engine::logQuoted(object()->path());
  if (!mask || !animal) {
    engine::logError("Guaguale_39 on {}: needs its mask and its animal picture", here);
    return;
  }
  if (animals.size() != voices.size())
    engine::logWarning("Guaguale_39 on {}: {} animals but {} voices; the extra ones are left out",
                       here, animals.size(), voices.size());
  engine::Ref<Guaguale_39> self(this);
  // The callback holds a Ref and checks it, so an event that comes after this component is gone
  // does nothing.
  mask->eraserEndEvent = [self] {
    if (Guaguale_39* g = self.get()) g->Found();
  };
  pick();
}

void Guaguale_39::pick() {
  const int n = static_cast<int>(std::min(animals.size(), voices.size()));
  // With either list empty n is 0: the picture stays as it is and index stays -1, which Found()
  // checks before playing a voice.
  if (n > 0) {
    index = randomPick(n, index);
    animal->sprite = animals[index];
  }
  std::shared_ptr<engine::Texture> picture;
  if (!covers.empty()) {
    // Starting from -1, the first pick shows cover 0; with two covers the order is 0, 1, 0, 1.
    cover = (cover + 1) % static_cast<int>(covers.size());
    picture = covers[cover];
  }
  animal->object()->setLocalScale({1, 1, 1});
  mask->SetTexture(picture);
}

void Guaguale_39::Found() {
  ++found;
  if (AudioManager* audio = AudioManager::Main()) {
    audio->Stop(rub_);
    audio->AddPlay(found_, 0);
    if (index >= 0 && index < static_cast<int>(voices.size())) audio->AddPlay(voices[index], 0);
  }
  engine::Object* a = animal->object();
  // Four yoyo loops of 0.25 s make two swells to 1.18 and back, over after 1 s, well before Next()
  // comes.
  engine::tweenScale(a, 1.18f, 0.25f)
      .setEase(engine::Ease::OutQuad)
      .setLoops(4, engine::LoopKind::Yoyo);
  GameManager::Main().Lizi(::Lizi::buling, object(), a->worldPosition(), 2);
  GameManager::Main().Lizi(::Lizi::xiao, object(), a->worldPosition(), 1);
  invoke("Next", kNextSeconds);
}

void Guaguale_39::Next() {
  if (!mask || !animal) return;
  pick();
  if (AudioManager* audio = AudioManager::Main()) audio->AddPlay(cover_, 0);
  engine::Object* c = mask->object();
  c->setLocalScale({0.85f, 0.85f, 1});
  engine::tweenScale(c, 1.f, 0.3f).setEase(engine::Ease::OutBack);
}

void Guaguale_39::update() {
  EraseMask* m = mask.get();
  if (!m) return;
  AudioManager* audio = AudioManager::Main();
  if (!audio) return;
  // A finger that rests keeps lastPos equal to lastRub_, so only a moving stroke asks for the
  // sound.
  if (m->startDraw && !m->isEndEraser && !(m->lastPos == lastRub_)) {
    audio->Play(rub_, AudioMode::always, 0);
  }
  lastRub_ = m->lastPos;
}
