// Scene 31, the toy messenger: the child types on a keyboard of letter keys,
// each saying its letter; the send key posts the line as a bubble in a chat
// column and a second later a picture answers. "I LOVE YOU" always gets the
// love letter and a hug. The column can be dragged and springs back. There
// is no win and no restart: the child plays until leaving through the bar.
// Manager_31 is the controller; the keys answer Iclick_31. Depends on the
// controller base, the receivers, the audio service, the game state's
// routines and the engine's UI, text and tweens.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/scene_io.h"
#include "engine/text.h"
#include "engine/texture.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "framework/take_event.h"

class Manager_31;

// What every key does when pressed: Zimu_31 types its letter, Send_31
// posts the line, Clear_31 empties it.
class Iclick_31 {
 public:
  virtual ~Iclick_31() = default;
  virtual void click(Manager_31& m) = 0;
};

// The chat column `rect` hangs from the top of a viewport 2 * fatherY high
// (anchors at the top, pivot at its top edge), so its local y is its
// anchored y plus fatherY. Bubbles are its children, placed top down;
// `indexY` is the height used so far.
class Manager_31 : public TakeEvent {
  ENGINE_COMPONENT(Manager_31, TakeEvent)
 public:
  engine::Ref<engine::Image> logo;                          // the title (scene)
  std::shared_ptr<engine::Sprite> logoEn;                   // the title in English (scene)
  std::shared_ptr<engine::Sprite> Lovetext;                 // first answer to "I LOVE YOU" (scene)
  std::vector<std::shared_ptr<engine::Sprite>> redsprites;  // random answers (scene)
  std::shared_ptr<engine::Template> blue;  // a sent bubble; its first child holds a Text (scene)
  std::shared_ptr<engine::Template> red;   // an answer bubble holding an Image (scene)
  float fatherY = 431.1f;                  // half the viewport's height (scene)
  std::string str;                         // the line being typed
  engine::Ref<engine::Text> text;          // the input field (scene)
  engine::Ref<engine::Object> rect;        // the chat column (scene)
  float indexY = 0;                        // height of the column used so far
  std::shared_ptr<engine::Sprite> lastsprite;  // the random answer drawn last

  static constexpr const char* kKeySound = "Audio/31/1";
  static constexpr const char* kSendSound = "Audio/31/2";
  static constexpr const char* kAnswerSound = "Audio/31/3";
  static constexpr const char* kLoveLine = "I LOVE YOU";
  static constexpr int kLoveHug = 3;  // redsprites[3] follows the love letter
  static constexpr float kAnswerDelay = 1;
  static constexpr float kHugDelay = 1.5f;
  static constexpr float kGap = 10;          // between bubbles, layout units
  static constexpr float kAnswerX = 179;     // answers stand to the right
  static constexpr float kOverscroll = 250;  // how far the column follows past its ends
  static constexpr float kSnapSeconds = 0.5f;
  // The longest line a message takes: more keys still click and speak their
  // letters but add nothing, so a mashed line stays a bubble that fits the
  // column and the field.
  static constexpr size_t kMaxLine = 30;

  static void describe(engine::TypeBuilder<Manager_31>& t);

  void SetClick(engine::Object* click) override;
  void SetClickOver(engine::Object*) override {}
  void MoveEnd(engine::Object*) override {}
  void FatherUpdate() override {}

  // Types `s` after the line (with the key's click).
  void Add(const std::string& s);
  // Empties the line.
  void Clera();
  // Posts the line and asks for the answer; an empty line does nothing.
  void Send();
  // Posts an answer bubble with `sprite`, or with a random answer picture,
  // never the one drawn at random just before (when there is another).
  void BackSend(std::shared_ptr<engine::Sprite> sprite);
  static float math(float f) { return f < 0 ? 0 : f; }

 protected:
  void start() override;
  // Scrolls the chat column after the finger, with the elastic ends and the
  // snap back at release.
  void Move() override;

 private:
  void place(engine::Object& bubble, float x);
  void snapBack();
  engine::TweenHandle snap_;
};

// A letter key: its object's name is the letter (a blank for the space bar).
class Zimu_31 : public engine::Component, public Iclick_31 {
  ENGINE_COMPONENT(Zimu_31, engine::Component)
 public:
  static void describe(engine::TypeBuilder<Zimu_31>&) {}
  void click(Manager_31& m) override;
};

class Send_31 : public engine::Component, public Iclick_31 {
  ENGINE_COMPONENT(Send_31, engine::Component)
 public:
  static void describe(engine::TypeBuilder<Send_31>&) {}
  void click(Manager_31& m) override { m.Send(); }
};

class Clear_31 : public engine::Component, public Iclick_31 {
  ENGINE_COMPONENT(Clear_31, engine::Component)
 public:
  static void describe(engine::TypeBuilder<Clear_31>&) {}
  void click(Manager_31& m) override { m.Clera(); }
};

// The spoken letter of a key: "Audio/Voice/en/letter/<a..z>", or none for
// anything but a single letter (the space bar).
std::string letterVoice(const std::string& key);
