// The game state: settings of the daily logic, the random game, the
// armature restart, the pointer queries and the particle bursts.
// Depends on the engine core, the armature module and the audio service.
#include "framework/game_manager.h"

#include "engine/armature.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_io.h"
#include "framework/audio_manager.h"
#include "framework/grown_up_gate.h"

using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

ENGINE_REGISTER_COMPONENT(LevelMenuBase)

namespace {

constexpr const char* kHaoPingKey = "HaoPing";
constexpr const char* kLastdayKey = "Lastday";

// The reference size a query means: (0, 0) stands for 1080 by 1920.
Vec2 referenceOrDefault(Vec2 vv) {
  return vv == Vec2{} ? kReferenceSize : vv;
}

// Whether the screen is narrower than the reference shape, compared without
// dividing so that exactly 9:16 is not narrower.
bool narrowerThan(double w, double h, Vec2 vv) {
  return w * vv.y < static_cast<double>(vv.x) * h;
}

}  // namespace

float pixelsPerReferenceUnit(Vec2 referenceSize) {
  Engine& e = Engine::get();
  Vec2 vv = referenceOrDefault(referenceSize);
  double w = e.screenWidth(), h = e.screenHeight();
  return static_cast<float>(narrowerThan(w, h, vv) ? w / vv.x : h / vv.y);
}

Vec2 pointerScreenPosition() {
  Engine& e = Engine::get();
  auto& in = e.input();
  if (e.deviceType() != engine::DeviceType::Desktop && in.touchCount() > 0)
    return in.touch(0).position;
  // On a handheld device the mouse position follows the first touch and
  // keeps its last place once every finger is up.
  return in.mousePosition();
}

GameManager& GameManager::Main() {
  return Engine::get().service<GameManager>();
}

// --- persisted settings ------------------------------------------------------

bool GameManager::ishaopingteday() const {
  return engine_.settings().getInt(kHaoPingKey, 0) != -1;
}

void GameManager::ishaopingteday(bool value) {
  auto& s = engine_.settings();
  s.setInt(kHaoPingKey, value ? 1 : -1);
  s.save();
}

std::string GameManager::lastday() const {
  return engine_.settings().getString(kLastdayKey, "");
}

void GameManager::lastday(const std::string& value) {
  auto& s = engine_.settings();
  s.setString(kLastdayKey, value);
  s.save();
}

std::string GameManager::slotKey(int slot) {
  return std::string(kSlotKeyPrefix) + "_" + std::to_string(slot);
}

void GameManager::SaveRandomButton() {
  auto& s = engine_.settings();
  for (size_t k = 0; k < randombutton.size(); ++k)
    s.setInt(slotKey(static_cast<int>(k)), randombutton[k]);
  s.save();
}

void GameManager::LoadRandomButton(int i) {
  auto& s = engine_.settings();
  // A loop rather than one call per slot: the order has no fixed length.
  for (int slot = i;; ++slot) {
    int value = s.getInt(slotKey(slot), -1);
    if (value == -1) break;
    randombutton.push_back(value);
  }
}

// --- helpers -----------------------------------------------------------------

std::string GameManager::RandomLeval() {
  // Drawing again on an empty entry never ends on a list without a name.
  bool anyName = false;
  for (auto& l : randomlevels) anyName = anyName || !l.empty();
  if (!anyName) {
    engine::logWarningOnce("RandomLeval: no game to choose from; staying in this scene");
    return "";
  }
  const int count = static_cast<int>(randomlevels.size());
  for (;;) {
    const std::string& name = randomlevels[engine_.randomInt(0, count)];
    if (!name.empty()) return name;
  }
}

engine::Routine GameManager::Wait(float time, std::function<void()> action) {
  co_await engine::WaitSeconds{time};
  if (action) action();
}

void GameManager::AnimPlay(engine::Ref<engine::Armature>& anim, const std::string& name,
                           int playertime) {
  engine::Armature* old = anim.get();
  if (!old) {
    engine::logWarning("AnimPlay \"{}\": the armature is gone; nothing to restart", name);
    return;
  }
  engine::Object* source = old->object();
  engine::Object* copy = engine::cloneObject(*source, source->parent());
  if (!copy) {
    engine::logError("AnimPlay \"{}\": could not copy {}", name, engine::logQuoted(source->path()));
    return;
  }
  copy->setName(source->name());
  copy->setSiblingIndex(source->siblingIndex());
  source->destroy();
  gameanim.reset(copy);
  anim.reset(copy->getComponent<engine::Armature>());
  if (anim) anim->play(name, playertime);
}

bool GameManager::ischinese() const {
  return engine_.systemLanguage().find("Chinese") != std::string::npos;
}

bool GameManager::ispc() const {
  return engine_.deviceType() == engine::DeviceType::Desktop;
}

// --- pointer queries ---------------------------------------------------------

bool GameManager::GetClick() {
  auto& in = engine_.input();
  bool pressed = ispc() ? in.mouseButtonDown()
                        : in.touchCount() > 0 && in.touch(0).phase == engine::TouchPhase::Began;
  // A press on the in-game bar belongs to the bar, not to the game.
  if (pressed)
    if (LevelMenuBase* bar = levelmenu.get(); bar && bar->GetTouch()) pressed = false;
  // Under the grown-ups' gate the game hears no press.
  if (GrownUpGate::Showing()) pressed = false;
  forif = pressed;
  return forif;
}

bool GameManager::GetClickAlways() {
  auto& in = engine_.input();
  forif = ispc() ? in.mouseButton()
                 : in.touchCount() > 0 && in.touch(0).phase == engine::TouchPhase::Moved;
  if (GrownUpGate::Showing()) forif = false;
  return forif;
}

bool GameManager::GetClickUp() {
  auto& in = engine_.input();
  forif = ispc() ? in.mouseButtonUp()
                 : in.touchCount() > 0 && in.touch(0).phase == engine::TouchPhase::Ended;
  return forif;
}

Vec3 GameManager::GetPos() {
  return ispc() ? GetMousePos() : GetHandPos();
}

Vec3 GameManager::GetMousePos() {
  return GetMousePos(kReferenceSize);
}

Vec3 GameManager::GetMousePos(Vec2 vv) {
  return toReference(engine_.input().mousePosition(), vv);
}

Vec3 GameManager::GetHandPos() {
  return GetHandPos(kReferenceSize);
}

Vec3 GameManager::GetHandPos(Vec2 vv) {
  auto& in = engine_.input();
  // With no finger down (a cancelled touch) the pointer stays where it was,
  // so a drag in progress holds its piece still.
  if (in.touchCount() == 0) return pos;
  return toReference(in.touch(0).position, vv);
}

Vec3 GameManager::toReference(Vec2 pixels, Vec2 vv) {
  vv = referenceOrDefault(vv);
  double w = engine_.screenWidth(), h = engine_.screenHeight();
  if (narrowerThan(w, h, vv))
    pos = Vec3(static_cast<float>(vv.x * (pixels.x / w)), static_cast<float>(vv.x * (pixels.y / w)),
               0);
  else
    pos = Vec3(static_cast<float>(vv.y * (pixels.x / h)), static_cast<float>(vv.y * (pixels.y / h)),
               0);
  return pos;
}

// --- bursts --------------------------------------------------------------------

namespace {

struct BurstKind {
  const char* particles;  // template
  const char* sound;
  float stopAfter;  // seconds; 0 lets the sound run out
};

const BurstKind* burstKind(::Lizi lizi) {
  static const BurstKind kinds[] = {
      {"Prefab/lizi/xiao", "Audio/Lizi/xiao", 0},
      {"Prefab/lizi/da", "Audio/Lizi/da", 0},
      {"Prefab/lizi/yanwu", "Audio/Lizi/yan", 0},
      {"Prefab/lizi/buling", "Audio/Lizi/buling", 4.4f},
  };
  int i = static_cast<int>(lizi);
  return i >= 0 && i < 4 ? &kinds[i] : nullptr;
}

}  // namespace

Object* GameManager::Lizi(::Lizi lizi, Object* parent, Vec3 vpos, float big) {
  const BurstKind* kind = burstKind(lizi);
  if (!kind) return nullptr;
  Object* burst = nullptr;
  // A missing template or sound is logged once by the resources; the burst
  // then goes on without that part.
  if (auto templ = engine_.resources().templ(kind->particles)) {
    burst = engine::instantiate(*templ, parent);
    if (burst) {
      // 10 units toward the camera, which looks along +z.
      burst->setWorldPosition(vpos - Vec3(0, 0, 1) * 10.f);
      burst->setLocalScale({big, big, big});
    }
  }
  if (auto clip = engine_.resources().audio(kind->sound)) {
    if (AudioManager* audio = AudioManager::Main())
      audio->AddPlay(clip, kind->stopAfter);
    else
      engine::logWarningOnce("Lizi: no AudioManager yet, so bursts play without their sound");
  }
  return burst;
}
