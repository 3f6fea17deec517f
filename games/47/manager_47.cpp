// Scene 47, the balloon: the counted taps with their faces, sounds and
// growth, the burst at the ninth, and the flight after a pause. Depends on
// the controller base, the audio service, the animator and the engine's
// tweens.
#include "games/47/manager_47.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"

using engine::Object;

ENGINE_REGISTER_COMPONENT(Manager_47)

namespace {

AudioManager::Clip clip(const char* path) {
  return engine::Engine::get().resources().audio(path);
}

void makeClear(Object* o) {
  if (!o) return;
  if (auto* image = o->getComponent<engine::Image>()) image->color = engine::Color{1, 1, 1, 0};
}

}  // namespace

void Manager_47::describe(engine::TypeBuilder<Manager_47>& t) {
  t.field("anim", &Manager_47::anim)
      .field("qiqiu", &Manager_47::qiqiu)
      .field("biaoqing", &Manager_47::biaoqing)
      .field("clicknumber", &Manager_47::clicknumber)
      .field("canclick", &Manager_47::canclick)
      .field("boom", &Manager_47::boom)
      .field("waittime", &Manager_47::waittime)
      .method("BoomEnd", &Manager_47::BoomEnd)
      .method("Canclick", &Manager_47::Canclick);
}

void Manager_47::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  if (!qiqiu)
    engine::logError("Manager_47 on {}: no balloon (qiqiu), so nothing grows",
                     engine::logQuoted(object()->path()));
}

void Manager_47::SetClick(Object*) {
  if (!canclick) return;
  AudioManager* audio = AudioManager::Main();
  if (anim) anim->play("qiqiu");
  if (audio) audio->AddPlay(clip(kPumpSound), 0);
  canclick = false;
  invoke("Canclick", kGate);
  if (iswin) return;
  waittime = 0;
  const int n = ++clicknumber;
  if (n <= 3) {
    Changeface(0);
  } else if (n <= 6) {
    Changeface(1);
    if (audio) audio->Play(clip("Audio/47/2"), AudioMode::always, 0);
  } else if (n == 7) {
    Changeface(2);
    if (audio) audio->Play(clip("Audio/47/3"), AudioMode::always, 0);
  } else if (n == 8) {
    Changeface(3);
    if (audio) audio->Play(clip("Audio/47/4"), AudioMode::always, 0);
  } else {
    Win();
    if (audio) audio->AddPlay(clip(kBurstSound), 0);
    Boom();
    return;
  }
  if (qiqiu) {
    grow_.kill();
    const float s = ScaleFor(n);
    grow_ = engine::tweenScale(qiqiu.get(), {s, s, s}, kGrowTime).setEase(engine::Ease::Linear);
  }
}

void Manager_47::FatherUpdate() {
  if (clicknumber < kPatientFrom || clicknumber > kPatientTo) return;
  waittime += deltaTime();
  if (waittime >= kLetGoAfter) flyStep();
}

void Manager_47::flyStep() {
  flying_ = true;
  Win();
  Changeface(1);
  LateReplay(kRestartAfter);
  Object* holder = qiqiu ? qiqiu->parent() : nullptr;
  if (!holder) return;
  // Each frame aims a fresh 4 s tween at the point from where the holder is
  // now, so it slows as it nears it; the last frame's tween ends first, so
  // only one ever runs.
  fly_.kill();
  fly_ = engine::tweenAnchoredMove(holder, {kFlyTo.x, kFlyTo.y}, kFlyTime)
             .setEase(engine::Ease::Linear);
}

void Manager_47::Changeface(int i) {
  for (auto& face : biaoqing)
    if (face) face->setActive(false);
  if (i >= 0 && i < static_cast<int>(biaoqing.size()) && biaoqing[static_cast<size_t>(i)])
    biaoqing[static_cast<size_t>(i)]->setActive(true);
}

void Manager_47::Boom() {
  grow_.kill();
  makeClear(qiqiu.get());
  if (qiqiu) makeClear(qiqiu->parent());
  if (boom) {
    const engine::Vec3 size = boom->localScale();
    boom->setActive(true);
    boom->setLocalScale({0.2f, 0.2f, 0.2f});
    engine::tweenScale(boom.get(), size, kBurstGrow).setEase(engine::Ease::Linear);
  }
  for (auto& face : biaoqing)
    if (face) face->setActive(false);
  invoke("BoomEnd", kBurstShows);
}

void Manager_47::BoomEnd() {
  if (qiqiu && qiqiu->parent()) qiqiu->parent()->setActive(false);
  LateReplay(kRestartAfter);
}
