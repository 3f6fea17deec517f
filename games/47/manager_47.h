// Scene 47, the balloon: each tap pumps the balloon up a little and changes
// its face; the ninth tap bursts it, and a pause of 2 s once it has had
// three taps lets it float away. Either way the game starts over. Depends
// on the controller base, the audio service, the animator and tweens.
#pragma once

#include <vector>

#include "engine/animator.h"
#include "engine/handle.h"
#include "engine/tween.h"
#include "framework/take_event.h"

// The balloon (`qiqiu`) and the pump carry GetClick receivers. The
// balloon's parent is its holder: it carries the faces and is what floats
// away, so the faces stay the same size while the balloon grows.
class Manager_47 : public TakeEvent {
  ENGINE_COMPONENT(Manager_47, TakeEvent)
 public:
  engine::Ref<engine::Animator> anim;                 // the pump, with its stroke "qiqiu"
  engine::Ref<engine::Object> qiqiu;                  // the balloon picture
  std::vector<engine::Ref<engine::Object>> biaoqing;  // faces 0 to 3
  int clicknumber = 0;                                // counted taps
  bool canclick = true;                               // false for kGate after a tap
  engine::Ref<engine::Object> boom;                   // the burst, hidden at first
  float waittime = 0;  // seconds without a counted tap, counted from the third tap on

  static constexpr float kGate = 0.5f;      // one pump stroke at most this often
  static constexpr float kGrowTime = 0.5f;  // the balloon's growth after a tap
  static constexpr int kBurstAt = 9;        // the tap that bursts it
  static constexpr int kPatientFrom = 3;    // taps before a pause lets it go
  static constexpr int kPatientTo = 13;     // ... counted up to this many taps
  static constexpr float kLetGoAfter = 2;   // the pause that lets it float away
  static constexpr float kFlyTime = 4;      // each step of the flight aims this far ahead
  static constexpr engine::Vec3 kFlyTo{204.8f, 2000, 0};  // where it floats to, off the top
  static constexpr float kBurstGrow = 0.25f;              // the burst's growth
  static constexpr float kBurstShows = 0.5f;              // the burst shows this long
  static constexpr float kRestartAfter = 1;
  static constexpr const char* kPumpSound = "Audio/47/1";
  static constexpr const char* kBurstSound = "Audio/47/5";

  // The balloon's scale after n counted taps.
  static float ScaleFor(int n) { return static_cast<float>(n) / 15 + 0.5f; }

  static void describe(engine::TypeBuilder<Manager_47>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  // Counts the pause after the third tap on; once it is long enough the
  // balloon floats away.
  void FatherUpdate() override;
  // Hides every face but face i.
  void Changeface(int i);
  // Bursts the balloon: it vanishes behind the burst picture.
  void Boom();
  // The end of the burst: the balloon's holder goes and the game restarts.
  void BoomEnd();
  // Ends the wait after a tap.
  void Canclick() { canclick = true; }

  // Whether the balloon is floating away.
  bool flying() const { return flying_; }

 protected:
  void start() override;

 private:
  void flyStep();
  engine::TweenHandle grow_;
  engine::TweenHandle fly_;
  bool flying_ = false;
};
