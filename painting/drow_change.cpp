// The drawing games with changing pictures: choosing the next picture, the
// working sound, the wait after a win and the slide to a fresh cover.
// Depends on the audio service, the engine's tweens, randomness and log.
#include "painting/drow_change.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

using engine::Object;

ENGINE_REGISTER_COMPONENT(DrowChange)

void DrowChange::describe(engine::TypeBuilder<DrowChange>& t) {
  t.method("Change", &DrowChange::Change).method("CanDrow", &DrowChange::CanDrow);
}

Object* DrowChange::holderAt(int i) const {
  return i >= 0 && i < static_cast<int>(holders.size()) ? holders[i].get() : nullptr;
}

void DrowChange::start() {
  DrowLine::start();
  working_ = engine::Engine::get().resources().audio(workingSound());
  if (holders.empty())
    engine::logWarning("{}: no picture holders, so no picture comes after the first", where());
  if (covers.size() < holders.size())
    engine::logWarning(
        "{}: {} holders but {} cover textures; a holder without one keeps its "
        "own cover",
        where(), holders.size(), covers.size());
  nowindex = 0;
  now = engine::Ref<Object>(holderAt(0));
  SetNext();
}

void DrowChange::SetNext() {
  const int n = static_cast<int>(holders.size());
  if (n == 0) return;
  // A draw among the others: as drawing again until it differs, without the
  // endless loop that would give a single holder.
  if (n == 1) {
    range = 0;
  } else {
    range = engine::Engine::get().randomInt(0, n - 1);
    if (range >= nowindex) ++range;
  }
  next = engine::Ref<Object>(holderAt(range));
  Object* coming = next.get();
  // A lone holder is on show now; it leaves before it comes back.
  if (coming && coming != now.get()) coming->setAnchoredPosition({-kOffScreen, slideRow()});
}

void DrowChange::update() {
  DrowLine::update();
  if (StrokeEnds() && working_)
    if (AudioManager* audio = AudioManager::Main()) audio->Stop(working_);
}

void DrowChange::dragin() {
  if (AudioManager* audio = AudioManager::Main()) audio->Play(working_, AudioMode::always, 0);
}

void DrowChange::win() {
  winOwn();
  invoke("Change", kWaitSeconds);
}

void DrowChange::Change() {
  Object* coming = next.get();
  if (!coming) return;
  if (std::optional<float> r = rateFor(range)) rate = *r;
  changeOwn();
  // The incoming picture's cover, shown again with its fresh texture.
  Object* cover = coming->child(0);
  engine::RawImage* image = cover ? cover->getComponent<engine::RawImage>() : nullptr;
  if (!image) {
    engine::logWarning("{}: holder {} has no cover (a RawImage as its first child)", where(),
                       engine::logQuoted(coming->path()));
    return;
  }
  raw = engine::Ref<engine::RawImage>(image);
  candrow = false;
  uiTex = raw;

  const float y = slideRow();
  engine::Ref<DrowChange> self(this);
  // The fresh cover shows as the picture starts to come in.
  auto slideIn = [self, y] {
    DrowChange* game = self.get();
    Object* in = game ? game->next.get() : nullptr;
    engine::RawImage* fresh = game ? game->raw.get() : nullptr;
    if (!in || !fresh) return;
    fresh->object()->setActive(true);
    if (game->range < static_cast<int>(game->covers.size()) && game->covers[game->range])
      fresh->texture = game->covers[game->range];
    engine::tweenAnchoredMove(in, {0, y}, kSlideSeconds)
        .setEase(engine::Ease::Linear)
        .onComplete([self] {
          if (DrowChange* g = self.get()) g->slideDone();
        });
  };
  Object* leaving = now.get();
  if (leaving == coming) {
    // A lone picture: out to the right, then in again from the left.
    engine::tweenAnchoredMove(leaving, {kOffScreen, y}, kSlideSeconds)
        .setEase(engine::Ease::Linear)
        .onComplete([self, y, slideIn] {
          DrowChange* game = self.get();
          Object* in = game ? game->next.get() : nullptr;
          if (!in) return;
          in->setAnchoredPosition({-kOffScreen, y});
          slideIn();
        });
    return;
  }
  if (leaving)
    engine::tweenAnchoredMove(leaving, {kOffScreen, y}, kSlideSeconds)
        .setEase(engine::Ease::Linear);
  slideIn();
}

void DrowChange::slideDone() {
  SetTexture();
  now = next;
  nowindex = range;
  SetNext();
  invoke("CanDrow", kCanDrowDelay);
}
