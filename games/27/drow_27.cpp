// Scene 27's rules on top of the painting surface: the cloth's two
// pictures, its way back to the sill, the squeak while it wipes and the
// twinkle at the end. Depends on the audio service and the bursts.
#include "games/27/drow_27.h"

#include "engine/engine.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

using engine::Object;

ENGINE_REGISTER_COMPONENT(Drow_27)

void Drow_27::describe(engine::TypeBuilder<Drow_27>& t) {
  t.field("bu1", &Drow_27::bu1).field("bu2", &Drow_27::bu2);
}

void Drow_27::start() {
  screensetsize = kLayout;
  DrowLine::start();
  squeak_ = engine::Engine::get().resources().audio("Audio/27/1");
  if (engine::Image* cloth = bu2.get()) lastpos = cloth->object()->worldPosition();
  color1 = {1, 1, 1, 1};
  color2 = {1, 1, 1, 0};
}

void Drow_27::SetClick(Object*) {
  if (engine::Image* folded = bu1.get()) folded->color = color2;
  if (engine::Image* spread = bu2.get()) spread->color = color1;
}

void Drow_27::MoveEnd(Object*) {
  if (engine::Image* folded = bu1.get()) folded->color = color1;
  if (engine::Image* spread = bu2.get()) {
    spread->color = color2;
    spread->object()->setWorldPosition(lastpos);
  }
}

engine::Vec2 Drow_27::DragPosition(engine::Vec3 w) {
  // The finger's way in 1080 x 1920 units, turned into this layout's units.
  float k = pixelsPerReferenceUnit(kReferenceSize) / pixelsPerReferenceUnit(screensetsize);
  way = w * k;
  return {oldpos.x + way.x, oldpos.y + way.y};
}

void Drow_27::update() {
  DrowLine::update();
  if (StrokeEnds())
    if (AudioManager* audio = AudioManager::Main()) audio->Stop(squeak_);
}

void Drow_27::dragin() {
  if (AudioManager* audio = AudioManager::Main()) audio->Play(squeak_, AudioMode::always, 0);
}

void Drow_27::win() {
  GameManager::Main().Lizi(::Lizi::buling, object(), {0, 0, 0}, 3);
  LateReplay(5);
}
