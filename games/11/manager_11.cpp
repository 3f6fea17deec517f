// Scene 11, the fruit toss: the tosses from both sides, each piece's own
// name, picture and two seconds, and the burst of a tapped piece. Depends on
// the controller base, the audio service, scene copies, UI images and 2D
// physics.
#include "games/11/manager_11.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/scene_io.h"
#include "engine/ui.h"
#include "framework/audio_manager.h"

using engine::Object;
using engine::Vec2;
using engine::Vec3;

ENGINE_REGISTER_COMPONENT(Manager_11)

void Manager_11::describe(engine::TypeBuilder<Manager_11>& t) {
  t.field("sp", &Manager_11::sp);
  t.field("left", &Manager_11::left);
  t.field("right", &Manager_11::right);
  t.field("lizi", &Manager_11::lizi);
  t.field("gg", &Manager_11::gg);
  t.field("waittime", &Manager_11::waittime);
  t.field("number", &Manager_11::number);
}

void Manager_11::start() {
  if (AudioManager* audio = AudioManager::Main()) audio->Stop();
}

void Manager_11::FatherUpdate() {
  engine::Engine& e = engine::Engine::get();
  if (e.world().time().time < waittime) return;
  toss();
  waittime = e.world().time().time + kInterval;
}

void Manager_11::toss() {
  engine::Engine& e = engine::Engine::get();
  const bool fromRight = e.randomInt(0, 2) == 1;
  const std::shared_ptr<engine::Template>& templ = fromRight ? right : left;
  const float side = fromRight ? -kSideForce : kSideForce;
  const float up = static_cast<float>(e.randomInt(kUpForceLow, kUpForceHigh));
  if (!templ) {
    engine::logErrorOnce("Manager_11 on {}: no {} template, so nothing is tossed from that side",
                         engine::logQuoted(object()->path()), fromRight ? "right" : "left");
    return;
  }
  Object* piece = engine::instantiate(*templ, object());
  if (!piece) return;  // the template's own problem is logged by the loader
  // The push of one physics step, given at once: the same toss whatever the
  // frame rate, where a force would push for as long as the frame lasted.
  if (auto* body = piece->getComponent<engine::Rigidbody2D>())
    body->addForce(Vec2{side, up} * engine::Physics2D::kFixedStep, engine::ForceMode2D::Impulse);
  else
    engine::logErrorOnce("Manager_11: the piece {} has no Rigidbody2D, so it is not thrown",
                         engine::logQuoted(piece->path()));
  piece->setName(piece->name() + std::to_string(number));
  ++number;
  if (!sp.empty())
    if (auto* image = piece->getComponent<engine::Image>()) {
      image->sprite = sp[static_cast<size_t>(e.randomInt(0, static_cast<int>(sp.size())))];
      image->setNativeSize();
    }
  piece->destroy(kLife);
  gg.reset(piece);
}

void Manager_11::SetClick(Object* click) {
  // Only the pieces in the air burst; a piece already going is left alone.
  if (!click || click->destroyed() || click->parent() != object()) return;
  engine::Engine& e = engine::Engine::get();
  // The burst shows in front of the piece: nearer the camera, which looks
  // along +z (beyond the piece it would hide behind the canvas).
  if (lizi)
    if (Object* burst = engine::instantiate(*lizi, object()))
      burst->setWorldPosition(click->worldPosition() - Vec3(0, 0, 1) * kBurstDepth);
  const int k = e.randomInt(1, kSounds + 1);
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(e.resources().audio("Audio/11/" + std::to_string(k)), 0);
  click->destroy();
}
