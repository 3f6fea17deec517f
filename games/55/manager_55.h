// Scene 55, the pudding: taps make it happy, a quick run of taps makes it
// throw out food, and pulling its head away startles it until the head is
// let go and goes back. Depends on the controller base, the audio service,
// the game state's pointer queries and tweens.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "framework/take_event.h"

// The pudding's faces, also their places in Manager_55::biaoqing.
enum class FaceMode_55 : int { Num = 0, Happy = 1, Eat = 2, Jing = 3 };
ENGINE_ENUM(FaceMode_55, "Num", "Happy", "Eat", "Jing")

// The body (`buding`) carries a GetClick; the head, its child, a GetClick
// and a GetMoveToPos, so a press on it grabs it. While held the head is
// lifted into `canvas`, so it draws over everything; the faces are the
// head's. The foods and the body share one parent.
class Manager_55 : public TakeEvent {
  ENGINE_COMPONENT(Manager_55, TakeEvent)
 public:
  engine::Ref<engine::Object> buding;                 // the body
  engine::Ref<engine::Object> canvas;                 // the layer a held head is lifted into
  std::vector<engine::Ref<engine::Object>> foods;     // thrown out by a quick run, hidden at first
  std::vector<engine::Ref<engine::Object>> biaoqing;  // the faces, by FaceMode_55
  engine::Vec3 lastclick;                             // the head's world position at the grab
  bool canclick = true;
  bool handtake = false;  // the head is held
  engine::Ref<engine::Object> head;
  float facetime = 0;  // a tap's face stays until then
  engine::Vec3 v;      // the mirror turn of a face, (0, -180, 0) from the start
  int clicknumber = 0;
  float clicktime = 0;  // game time of the last counted tap
  bool istalk = false;  // the startled sound is still due for this grab

  static constexpr float kBusy = 0.5f;      // after every tap and grab
  static constexpr float kQuickRun = 1;     // taps closer than this form a run
  static constexpr int kThrowFrom = 3;      // the run's fourth tap and on throw food
  static constexpr float kFaceTime = 0.5f;  // a tap's face
  static constexpr float kThrow = 720;      // how far a food flies
  static constexpr engine::Vec2 kThrowFromBody{100, -100};
  static constexpr float kStartleDistance = 3;  // world units the head must leave its place
  static constexpr float kLeftSlack = 25;       // pixels past the middle that still count as left
  static constexpr const char* kHappySound = "Audio/55/1";
  static constexpr const char* kEatSound = "Audio/55/2";
  static constexpr const char* kStartleSound = "Audio/55/3";

  static void describe(engine::TypeBuilder<Manager_55>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  // The released head goes back where it was grabbed, into the body.
  void MoveEnd(engine::Object* click) override;
  void FatherUpdate() override;
  // Hides every face but face i.
  void Changeface(int i);
  void Canclick() { canclick = true; }
  // Whether the pointer is held on the left half of the screen (its middle
  // and kLeftSlack pixels past it); false with no pointer down.
  bool GetHnadLeft() const;

  bool shows(FaceMode_55 f) const;

 protected:
  void start() override;

 private:
  engine::Object* face(FaceMode_55 f) const;
};
