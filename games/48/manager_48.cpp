// Scene 48, popcorn: the pop of a kernel, the faces, the ending with its
// double burst, and each piece's fling and spin. Depends on the controller
// base, templates, 2D physics, the audio service and the game state.
#include "games/48/manager_48.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/scene_io.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/get_hand.h"

using engine::Object;

// Turns a tap on a kernel into a piece of popcorn and counts the pops towards the end of the
// round. SetClick hides the kernel, makes the piece and raises the count; the piece then runs by
// itself, drawing its fling in start and leaving by its own timer. SetClick also moves facetime
// on, which FatherUpdate reads to choose the face until iswin is set. At the last kernel SetClick
// schedules the replay, whose override here makes the burst and then asks for the reset.
ENGINE_REGISTER_COMPONENT(Manager_48)
ENGINE_REGISTER_COMPONENT(BaoMiHua_48)

// --- Manager_48 --------------------------------------------------------------------

void Manager_48::describe(engine::TypeBuilder<Manager_48>& t) {
  t.field("baomihua", &Manager_48::baomihua)
      .field("sprite", &Manager_48::sprite)
      .field("face", &Manager_48::face)
      .field("facetime", &Manager_48::facetime)
      .field("max", &Manager_48::max)
      .field("now", &Manager_48::now)
      .field("m", &Manager_48::m);
}

void Manager_48::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
  screensetsize = kReferenceScreen;
  std::erase(sprite, nullptr);
  if (!baomihua)
    engine::logError(
        "Manager_48 on {}: no popcorn template (baomihua), so kernels pop into nothing",
        engine::logQuoted(object()->path()));
  Changeface(0);
}

void Manager_48::SetClick(Object* click) {
  if (!click || !click->getComponent<GetClick>() || !click->activeSelf()) return;
  // Hidden before anything else: a second tap on this kernel then fails the activeSelf test above
  // and is not counted.
  click->setActive(false);
  engine::Engine& e = engine::Engine::get();
  if (AudioManager* audio = AudioManager::Main()) audio->AddPlay(e.resources().audio(kPopSound), 0);
  if (baomihua) {
    if (Object* piece = engine::instantiate(*baomihua, object())) {
      piece->setName(piece->name() + std::to_string(now + 1));
      piece->setAnchoredPosition(click->anchoredPosition());
      auto* image = piece->getComponent<engine::Image>();
      if (image && !sprite.empty())
        image->sprite =
            sprite[static_cast<size_t>(e.randomInt(0, static_cast<int>(sprite.size())))];
      m.reset(piece);
    }
  }
  // Counted even when no piece could be made, so a scene without the template can still reach its
  // end.
  ++now;
  // The qualified now() is the clock, since the plain name is the kernel count here. A pop at 10.0
  // s keeps face 1 until 10.5 s, and a later pop moves that on.
  facetime = engine::Component::now() + kPleased;
  if (now >= max) {
    LateReplay(kRestartAfter);
    Changeface(2);
  }
}

void Manager_48::FatherUpdate() {
  // Without this the next frame would put face 1 or 0 in place of face 2.
  if (iswin) return;
  Changeface(engine::Component::now() < facetime ? 1 : 0);
}

void Manager_48::Changeface(int i) {
  if (i == shown_) return;
  shown_ = i;
  for (auto& f : face)
    if (f) f->setActive(false);
  if (i >= 0 && i < static_cast<int>(face.size()) && face[static_cast<size_t>(i)])
    face[static_cast<size_t>(i)]->setActive(true);
}

void Manager_48::RePlay() {
  Object* self = object();
  GameManager::Main().Lizi(::Lizi::da, self, self->worldPosition() - self->forward() * 10.f,
                           kBurstScale);
  // Added to the 1.5 s that LateReplay waits, this brings the reset 5.5 s after the last pop.
  invoke("Reset", 4);
}

// --- BaoMiHua_48 -------------------------------------------------------------------

void BaoMiHua_48::describe(engine::TypeBuilder<BaoMiHua_48>& t) {
  t.field("range", &BaoMiHua_48::range).field("s", &BaoMiHua_48::s);
}

void BaoMiHua_48::start() {
  engine::Engine& e = engine::Engine::get();
  range = e.randomInt(0, 2);
  const bool left = e.randomInt(0, 2) == 0;
  const int x = e.randomInt(kSideways[0], kSideways[1]);
  const int y = e.randomInt(kUpwards[0], kUpwards[1]);
  force_ = {static_cast<float>(left ? -x : x), static_cast<float>(y)};
  body_.reset(getComponent<engine::Rigidbody2D>());
  if (body_) {
    // An impulse changes the speed by its size over the mass, so the mass factor cancels out: an
    // upward force of 1000 gives 1200 units a second to a light piece and a heavy one alike.
    body_->addForce(force_ * (kKickPerForce * body_->currentMass()), engine::ForceMode2D::Impulse);
    // The body turns the piece: its steady spin is the turn of every frame.
    body_->setAngularVelocity(spin());
  } else {
    engine::logError("BaoMiHua_48 on {}: no Rigidbody2D, so the popcorn is not flung",
                     engine::logQuoted(object()->path()));
  }
  object()->destroy(kLife);
}

float BaoMiHua_48::spin() const {
  if (range < 0 || range >= static_cast<int>(s.size())) return 0;
  return static_cast<float>(s[static_cast<size_t>(range)]);
}

void BaoMiHua_48::update() {
  // With a body the physics already turns the piece; adding the spin here as well would double it.
  if (body_) return;
  engine::Vec3 r = object()->localEuler();
  r.z += spin() * deltaTime();
  object()->setLocalEuler(r);
}
