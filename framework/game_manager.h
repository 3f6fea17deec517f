// The game state of a run, one per engine: the game catalogue, the daily
// menu order and its settings, the pointer queries in reference units,
// small helpers and the particle bursts. Depends on the engine core
// (settings, input, routines, scene copies) and the armature module.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Armature;
class Engine;
}  // namespace engine

// The kinds of particle burst the games play on success, each with its
// picture template and sound (see GameManager::Lizi).
enum class Lizi : int { xiao = 0, da = 1, yanwu = 2, buling = 3 };
ENGINE_ENUM(Lizi, "xiao", "da", "yanwu", "buling")

// What the game state needs from the in-game bar of a scene: its own hit
// test. The bar (LevelMenu) derives from this and registers itself in
// GameManager::levelmenu when it is created, so that presses on the bar do
// not reach the game.
class LevelMenuBase : public engine::Component {
  ENGINE_COMPONENT(LevelMenuBase, engine::Component)
 public:
  // True when the bar's canvas has a UI element under the pointer.
  virtual bool GetTouch() = 0;
};

// The reference size game logic works in: a 1080 by 1920 portrait screen.
inline constexpr engine::Vec2 kReferenceSize{1080, 1920};

// Screen pixels per reference unit when a reference rectangle of
// `referenceSize` is fitted inside the screen: a screen narrower than the
// reference scales by its width, any other by its height. (0, 0) stands for
// kReferenceSize.
float pixelsPerReferenceUnit(engine::Vec2 referenceSize = kReferenceSize);

// The pointer in screen pixels: the mouse on a desktop device, the first
// touch elsewhere (its last known position once every finger is up).
engine::Vec2 pointerScreenPosition();

// A service of the engine (Engine::service<GameManager>()): made on first
// use and gone with its engine, so a new engine starts with a fresh game
// state and nothing it holds refers into an engine that has gone.
class GameManager {
 public:
  // The running engine's instance.
  static GameManager& Main();
  explicit GameManager(engine::Engine& engine) : engine_(engine) {}
  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

  // --- catalogue and menu state --------------------------------------------
  std::vector<std::string> levels;        // scene names in menu-slot order; "" = empty slot
  std::vector<std::string> randomlevels;  // what RandomLeval draws from; never cleared
  bool forif = false;                     // result of the last pointer query
  engine::Vec3 pos;                       // last pointer position in reference units
  engine::Vec3 MenulayPos;                // the menu page strip's local position
  bool cangogame = true;                  // a menu button may start its game
  engine::Ref<LevelMenuBase> levelmenu;   // the in-game bar of the running scene
  engine::Ref<engine::Object> gameanim;   // the object made by the last AnimPlay
  std::vector<int> randombutton;          // daily order: slot k holds button randombutton[k]
  std::string today;                      // today's date text, set by the title screen

  // --- persisted settings (each write saves the store at once) -------------
  // False means the daily rating prompt is due. Stored as 1 / -1 under
  // "HaoPing"; a missing key reads 0, which counts as true.
  bool ishaopingteday() const;
  void ishaopingteday(bool value);
  // The day of the last menu reshuffle, under "Lastday"; "" when missing.
  std::string lastday() const;
  void lastday(const std::string& value);

  // The daily order is kept as one integer per menu slot under
  // kSlotKeyPrefix + "_" + k ("Slot_0" ... "Slot_59").
  static constexpr const char* kSlotKeyPrefix = "Slot";
  static std::string slotKey(int slot);
  // Writes randombutton[k] to slot k's key for every entry, then saves once.
  void SaveRandomButton();
  // Appends the stored slots from `i` on, up to the first missing one.
  // Appends to what the list holds; the caller empties it first.
  void LoadRandomButton(int i);

  // --- helpers -------------------------------------------------------------
  // A scene name drawn uniformly from randomlevels, skipping empty entries;
  // the running scene may come out. "" when the list has no non-empty name,
  // so the caller stays where it is.
  std::string RandomLeval();
  // A routine that waits `time` game seconds, then runs `action` once. Run it
  // with someComponent->startRoutine(...): it ends with that component's
  // object, and then the action never runs.
  static engine::Routine Wait(float time, std::function<void()> action);
  // Restarts an armature: a fresh copy takes the old object's place (same
  // parent, name and sibling index), the old one is destroyed, `anim` then
  // refers to the copy's armature, and clip `name` plays `playertime` times
  // (0 = loop forever, -1 = the clip's default count).
  void AnimPlay(engine::Ref<engine::Armature>& anim, const std::string& name, int playertime);
  // The system language is a Chinese variant.
  bool ischinese() const;
  // The device is a desktop (the mouse is the pointer).
  bool ispc() const;

  // --- pointer queries (fixed for the frame) -------------------------------
  // Pressed this frame. A press on the in-game bar (anything its canvas
  // hit-tests) does not count, so it never reaches the game; nor does any
  // press while the grown-ups' gate shows.
  bool GetClick();
  // Held this frame. On a touch device only a moving finger counts. Never
  // while the grown-ups' gate shows.
  bool GetClickAlways();
  // Released this frame. A cancelled touch is no release.
  bool GetClickUp();
  // The pointer in reference units (z = 0); also stored in `pos`.
  engine::Vec3 GetPos();
  engine::Vec3 GetMousePos();
  engine::Vec3 GetMousePos(engine::Vec2 vv);  // vv: reference size; (0, 0) = 1080 by 1920
  // The first touch in reference units; with no touch, the last `pos`.
  engine::Vec3 GetHandPos();
  engine::Vec3 GetHandPos(engine::Vec2 vv);

  // --- bursts --------------------------------------------------------------
  // Plays burst `lizi` under `parent` at world position `vpos` (moved 10
  // units toward the camera) with uniform scale `big`, and its sound on a
  // free source of the audio service. Returns the burst object, or null when
  // its template is missing or the kind is unknown.
  engine::Object* Lizi(::Lizi lizi, engine::Object* parent, engine::Vec3 vpos, float big);

 private:
  engine::Vec3 toReference(engine::Vec2 pixels, engine::Vec2 vv);

  engine::Engine& engine_;
};
