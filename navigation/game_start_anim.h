// The boot scene "Boot": asks the plugin for the parents' consent (quits when
// it is refused), starts the plugin's services, and after their splash plays
// the three logo animations one after another, then loads the title "Start".
// Depends on the engine's armatures and audio and on the platform bridges.
#pragma once

#include <string>
#include <vector>

#include "engine/armature.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"

// One listener of an event set in a scene file: the registered operation
// `method` of the object `target` (whichever of its components has it).
// In a scene file: {"target": "Canvas/boot", "method": "Name"}.
struct SceneListener {
  engine::Ref<engine::Component> target;
  std::string method;
};
template <>
struct engine::FieldTraits<SceneListener> {
  static constexpr bool isRef = false;
  static std::string name() { return "listener {target, method}"; }
};
// How scene files read and the dump writes a listener.
bool readValue(const engine::Json& j, SceneListener& v, engine::LoadContext& ctx);
engine::Json writeValue(const SceneListener& v, const engine::SaveContext& ctx);

class GameStartAnim : public engine::Component {
  ENGINE_COMPONENT(GameStartAnim, engine::Component)
 public:
  engine::Ref<engine::Armature> UAC_paopaoqiu;  // first logo: plays "hd_1"
  engine::Ref<engine::Armature> UAC_qiu;        // side animation: only through PlayPaopaotu
  engine::Ref<engine::Armature> UAC_paopaotu;   // second logo: plays "hd"
  engine::Ref<engine::Armature> UAC_lumoword;   // third logo, the word: plays "hd"
  std::vector<SceneListener> animFinished;      // told when the sequence has ended
  // The armature file UAC_lumoword shows on a Chinese system (the Chinese
  // word logo); empty keeps the scene's.
  std::string lumowordChinese;

  static constexpr const char* kChannel = "huawei";
  static constexpr const char* kPrivacyPage = "privacy_huawei.html";
  static constexpr const char* kProtocolPage = "protocol.html";
  static constexpr const char* kTitleScene = "Start";

  static void describe(engine::TypeBuilder<GameStartAnim>& t);

  // Starts the logo sequence (once; a second call does nothing).
  void StartAnimation();
  // After 1.17 s shows UAC_qiu and plays its "hd" once. Nothing in the boot
  // calls it; a scene may.
  void PlayPaopaotu();

 protected:
  void start() override;

 private:
  engine::Routine boot();
  engine::Routine paopaotuLater();
  void consentClosed(bool traceable);
  void finished();
  // Registers `handler` on the armature's complete event while this lives.
  void whenDone(engine::Armature* a, void (GameStartAnim::*handler)());
  void firstDone();
  void qiuDone();
  void secondDone();

  bool started_ = false;
};
