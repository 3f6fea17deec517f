// Scene 55, the pudding: happy taps, quick runs that throw food, the head
// grabbed, startled and put back. Depends on the controller base, the
// audio service, the game state's pointer queries and the engine's tweens.
#include "games/55/manager_55.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/get_hand.h"

using engine::Object;

// Drives a pudding that answers taps on its body and the pulling of its head. Both arrive in
// SetClick, which tells them apart by the GetMoveToPos on the head: a grab lifts the head into
// another layer, while a tap makes a happy face or, late in a quick run, throws food. FatherUpdate
// brings the calm face back and startles the pudding when the held head is far enough away, and
// MoveEnd puts the head back. handtake links these steps, and canclick spaces out the taps.
ENGINE_REGISTER_COMPONENT(Manager_55)

namespace {

void playSound(const char* path) {
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(engine::Engine::get().resources().audio(path), 0);
}

}  // namespace

void Manager_55::describe(engine::TypeBuilder<Manager_55>& t) {
  t.field("buding", &Manager_55::buding)
      .field("canvas", &Manager_55::canvas)
      .field("foods", &Manager_55::foods)
      .field("biaoqing", &Manager_55::biaoqing)
      .field("lastclick", &Manager_55::lastclick)
      .field("canclick", &Manager_55::canclick)
      .field("handtake", &Manager_55::handtake)
      .field("head", &Manager_55::head)
      .field("facetime", &Manager_55::facetime)
      .field("v", &Manager_55::v)
      .field("clicknumber", &Manager_55::clicknumber)
      .field("clicktime", &Manager_55::clicktime)
      .field("istalk", &Manager_55::istalk)
      .method("Canclick", &Manager_55::Canclick);
}

void Manager_55::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  v = {0, -180, 0};
  // The first tap of the game starts a run of its own.
  clicktime = now() - kQuickRun;
  if (biaoqing.size() < 4)
    engine::logError(
        "Manager_55 on {}: {} faces (biaoqing) where there are four, so some never show",
        engine::logQuoted(object()->path()), biaoqing.size());
}

Object* Manager_55::face(FaceMode_55 f) const {
  // A negative number becomes a huge index here, so the range check turns it away as well.
  const size_t i = static_cast<size_t>(f);
  return i < biaoqing.size() ? biaoqing[i].get() : nullptr;
}

bool Manager_55::shows(FaceMode_55 f) const {
  Object* o = face(f);
  return o && o->activeSelf();
}

void Manager_55::Changeface(int i) {
  // All faces go off first, so a number without a face leaves none showing.
  for (auto& f : biaoqing)
    if (f) f->setActive(false);
  if (Object* o = face(static_cast<FaceMode_55>(i))) o->setActive(true);
}

bool Manager_55::GetHnadLeft() const {
  engine::Engine& e = engine::Engine::get();
  const bool down = e.deviceType() == engine::DeviceType::Desktop ? e.input().mouseButton()
                                                                  : e.input().touchCount() > 0;
  if (!down) return false;
  // On a screen 1080 wide, x up to 540 + 25 = 565 counts as left.
  return pointerScreenPosition().x <= std::floor(e.screenWidth() / 2.f) + kLeftSlack;
}

void Manager_55::SetClick(Object* click) {
  if (!click) return;
  // Handled before the canclick test, so the head can be grabbed even just after a tap.
  if (click->getComponent<GetMoveToPos>()) {
    istalk = true;
    // Both the place the head returns to and the point its pull is measured from.
    lastclick = click->worldPosition();
    if (canvas) {
      click->setParent(canvas.get(), /*keepWorld=*/true);
      // A drag that began in this frame measured the head in the body's
      // frame; it goes on from the head's place in its new one.
      if (move && moverect.get() == click) oldpos = engine::Vec3(click->anchoredPosition(), 0);
    }
    canclick = false;
    invoke("Canclick", kBusy);
    handtake = true;
    return;
  }
  if (!canclick) return;
  canclick = false;
  const float t = now();
  // Taps at 2.0, 2.6, 3.2 and 3.8 give 0, 1, 2 and 3, so the fourth throws. A refused tap never
  // gets here and leaves the run as it was.
  if (clicktime > t - kQuickRun)
    ++clicknumber;
  else
    clicknumber = 0;
  clicktime = t;
  invoke("Canclick", kBusy);
  facetime = t + kFaceTime;
  engine::Engine& e = engine::Engine::get();
  if (clicknumber >= kThrowFrom) {
    playSound(kEatSound);
    Changeface(static_cast<int>(FaceMode_55::Eat));
    std::erase_if(foods, [](const engine::Ref<Object>& f) { return !f; });
    // The sound and the face have already been given, so without food the pudding still eats.
    if (foods.empty() || !buding) return;
    Object* food = foods[static_cast<size_t>(e.randomInt(0, static_cast<int>(foods.size())))].get();
    food->setActive(true);
    const bool left = e.randomInt(0, 2) == 0;
    // Sets the turn for both sides, as the face may still be turned from an earlier throw.
    if (Object* eat = face(FaceMode_55::Eat)) eat->setLocalEuler(left ? v : engine::Vec3{});
    const engine::Vec2 body = buding->anchoredPosition();
    const float side = left ? -1.f : 1.f;
    const engine::Vec2 from = body + engine::Vec2{side * kThrowFromBody.x, kThrowFromBody.y};
    // A food thrown before still lies where it landed, so it is put at the start again. To the
    // left it goes from 100 to 820 beside the body.
    food->setAnchoredPosition(from);
    engine::tweenAnchoredMove(food, from + engine::Vec2{side * kThrow, 0}, kFaceTime);
  } else {
    playSound(kHappySound);
    Changeface(static_cast<int>(FaceMode_55::Happy));
    engine::shakeScale(click, kFaceTime, 0.25f, 10, 90, true);
  }
}

void Manager_55::MoveEnd(Object* click) {
  if (!click) return;
  // Back in place before the change of parent, which keeps the world position, so the head sits on
  // the body as before.
  click->setWorldPosition(lastclick);
  handtake = false;
  if (buding) click->setParent(buding.get(), /*keepWorld=*/true);
}

void Manager_55::FatherUpdate() {
  // A tap's face stays until facetime; a held head keeps its face, and a startled one calms down
  // here after the release.
  if (now() > facetime && !shows(FaceMode_55::Num) && !handtake)
    Changeface(static_cast<int>(FaceMode_55::Num));
  if (!handtake) return;
  Object* jing = face(FaceMode_55::Jing);
  // Turned on every frame of a grab, even while hidden, so the face already looks the right way
  // when it appears.
  if (jing) jing->setLocalEuler(GetHnadLeft() ? engine::Vec3{} : v);
  // Once startled, the distance no longer matters: bringing the head back does not calm the
  // pudding while it is held.
  if (!head || shows(FaceMode_55::Jing)) return;
  const engine::Vec3 d = head->worldPosition() - lastclick;
  if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > kStartleDistance) {
    // Sounds once per grab, even if there is no startled face to end the check above.
    if (istalk) playSound(kStartleSound);
    istalk = false;
    Changeface(static_cast<int>(FaceMode_55::Jing));
  }
}
