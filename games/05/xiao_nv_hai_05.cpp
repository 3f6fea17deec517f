// Scene 05's turns: the girl's four moods, the hands that open empty and
// close, the guess drawn at the tap, the cheer or the sorry.
// Depends on the controller base, AnimPlay, the bursts and the audio service.
#include "games/05/xiao_nv_hai_05.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/world.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

using engine::Engine;
using engine::Object;

// Runs the guessing game as a loop of timed steps that schedule each other by name: Takehand opens
// the hands and queues HandClose, HandClose lets a guess in, and SetClick answers it and queues
// Takehand again. The steps share havehand, which is true from HandClose until the first tap that
// counts. HandClose queues nothing, so the closed hands wait for a tap however long it takes.
ENGINE_REGISTER_COMPONENT(XiaoNvHai_05)

namespace {

engine::Image* imageNamed(engine::World& w, const char* name) {
  Object* o = w.find(name);
  engine::Image* image = o ? o->getComponent<engine::Image>() : nullptr;
  if (!image)
    engine::logError("XiaoNvHai_05: no image named {} in the scene", engine::logQuoted(name));
  return image;
}

void say(const char* clip) {
  if (AudioManager* audio = AudioManager::Main())
    audio->Play(Engine::get().resources().audio(clip), AudioMode::now, 0);
}

}  // namespace

// The two method names are the strings given to invoke below, so a rename has to change both.
void XiaoNvHai_05::describe(engine::TypeBuilder<XiaoNvHai_05>& t) {
  t.field("wupins", &XiaoNvHai_05::wupins)
      .field("touming", &XiaoNvHai_05::touming)
      .field("lefthand", &XiaoNvHai_05::lefthand)
      .field("righthand", &XiaoNvHai_05::righthand)
      .field("girl", &XiaoNvHai_05::girl)
      .field("havehand", &XiaoNvHai_05::havehand)
      .field("handrange", &XiaoNvHai_05::handrange)
      .field("range", &XiaoNvHai_05::range)
      .method("Takehand", &XiaoNvHai_05::Takehand)
      .method("HandClose", &XiaoNvHai_05::HandClose);
}

void XiaoNvHai_05::start() {
  lefthand.reset(imageNamed(world(), "lefthand"));
  righthand.reset(imageNamed(world(), "righthand"));
  Object* body = world().find("Armature");
  girl.reset(body ? body->getComponent<engine::Armature>() : nullptr);
  if (!girl) engine::logError("XiaoNvHai_05: no armature on an object named \"Armature\"");
  Takehand();
}

// The girl goes in as the handle itself, since each clip puts a fresh copy behind it.
void XiaoNvHai_05::PlayGirl(const char* clip) {
  if (girl) GameManager::Main().AnimPlay(girl, clip, 0);
}

void XiaoNvHai_05::Takehand() {
  for (engine::Image* hand : {lefthand.get(), righthand.get()})
    if (hand) hand->sprite = touming;
  PlayGirl("hd1");
  invoke("HandClose", kOpenSeconds);
  say(kAsk);
}

void XiaoNvHai_05::HandClose() {
  havehand = true;
  PlayGirl("hd2");
}

void XiaoNvHai_05::SetClick(Object* click) {
  if (!havehand) return;
  Engine& e = Engine::get();
  handrange = e.randomInt(0, 2);
  // With no things range stays 0, the bounds check below fails and the hand stays empty, but the
  // turn still gets its answer.
  range = wupins.empty() ? 0 : e.randomInt(0, static_cast<int>(wupins.size()));
  if (engine::Image* hand = handrange == 0 ? lefthand.get() : righthand.get();
      hand && range < static_cast<int>(wupins.size()) && wupins[static_cast<size_t>(range)]) {
    hand->sprite = wupins[static_cast<size_t>(range)];
    hand->setNativeSize();
  }
  // Tapping righthand with handrange 1 compares false with false, so it is right; lefthand with
  // handrange 1 is wrong.
  const bool right = (click->name() == "lefthand") == (handrange == 0);
  if (right) {
    PlayGirl("hd3");
    say(kRight);
    GameManager::Main().Lizi(::Lizi::xiao, object(), click->worldPosition(), 1);
  } else {
    PlayGirl("hd4");
    say(kWrong);
  }
  // Shuts out further taps, which would draw again and queue another Takehand.
  havehand = false;
  invoke("Takehand", kAnswerSeconds);
}
