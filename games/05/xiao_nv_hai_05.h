// Scene 05, which hand?: the girl opens her hands, closes them and waits for
// a guess; a tap on a hand opens it with a thing inside and she cheers a
// right guess or is sorry for a wrong one. The thing's hand is drawn at the
// tap, so a guess is right half the time whichever hand is tapped. Depends
// on the controller base, the game state's AnimPlay, the bursts and the
// audio service.
#pragma once

#include <memory>
#include <vector>

#include "engine/armature.h"
#include "engine/handle.h"
#include "engine/texture.h"
#include "engine/ui.h"
#include "framework/take_event.h"

// One turn: hands open ("hd1", 1 s) -> hands closed ("hd2", a guess is
// taken) -> the answer ("hd3" right, "hd4" wrong, 2 s) -> the next turn.
class XiaoNvHai_05 : public TakeEvent {
  ENGINE_COMPONENT(XiaoNvHai_05, TakeEvent)
 public:
  std::vector<std::shared_ptr<engine::Sprite>> wupins;  // the things (scene)
  std::shared_ptr<engine::Sprite> touming;              // an empty hand (scene)
  engine::Ref<engine::Image> lefthand;                  // found by name at the start
  engine::Ref<engine::Image> righthand;
  engine::Ref<engine::Armature> girl;  // on the object "Armature"; a fresh copy each clip
  bool havehand = false;               // the hands are closed: a guess is taken
  int handrange = 0;                   // the thing's hand: 0 left, 1 right
  int range = 0;                       // the thing, in wupins

  static constexpr float kOpenSeconds = 1;    // hands open before they close
  static constexpr float kAnswerSeconds = 2;  // the answer shows before the next turn
  static constexpr const char* kAsk = "Audio/5/1";
  static constexpr const char* kWrong = "Audio/5/2";
  static constexpr const char* kRight = "Audio/5/3";

  static void describe(engine::TypeBuilder<XiaoNvHai_05>& t);

  // A new turn: both hands empty and open; they close after a second.
  void Takehand();
  // The hands close: a guess is taken.
  void HandClose();

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}

 protected:
  void start() override;

 private:
  void PlayGirl(const char* clip);
};
