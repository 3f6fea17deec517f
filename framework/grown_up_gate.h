// The grown-ups' gate: one screen in front of everything that leaves the app
// (store pages, outside links, quitting). It asks what a toddler cannot do
// by mashing: press and hold the button for three seconds while its ring
// fills, then tap, of three numbers, the two that are spoken and written in
// words, in that order. Letting go early, a second finger or sliding off the
// button empties the ring; a wrong number or a tap on the dimmed backdrop
// (or the close button) closes the gate and nothing leaves the app.
// Depends on the engine's UI, text, audio and events, and the game state
// (language).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui.h"

namespace engine {
class AudioSource;
class Engine;
class Text;
}  // namespace engine

// What the gates of one engine saw: a service of the engine
// (Engine::service<GateTally>()), read by the monkey soak and tests.
struct GateTally {
  explicit GateTally(engine::Engine&) {}
  long opened = 0;   // the gate was shown
  long filled = 0;   // its ring was held full and the numbers showed
  long passed = 0;   // a grown-up passed it: the action ran
  long refused = 0;  // it closed without passing
};

// The hold button of the gate: knows whether one pointer holds it now.
class GateHold : public engine::Component, public engine::PointerHandler {
  ENGINE_COMPONENT(GateHold, engine::Component)
 public:
  static void describe(engine::TypeBuilder<GateHold>&) {}
  bool held() const { return pointer_.has_value(); }
  void release() { pointer_.reset(); }

  void onPointerDown(const engine::PointerEvent& e) override;
  void onDrag(const engine::PointerEvent& e) override;
  void onPointerUp(const engine::PointerEvent& e) override;

 private:
  std::optional<int> pointer_;
};

// On the root of "Prefab/GrownUpGate", an overlay canvas drawn above every
// scene and the plugin's screens; kept across scene loads while it shows.
class GrownUpGate : public engine::Component {
  ENGINE_COMPONENT(GrownUpGate, engine::Component)
 public:
  static constexpr const char* kTemplate = "Prefab/GrownUpGate";
  static constexpr float kHoldSeconds = 3;
  static constexpr int kAnswers = 2;  // numbers to tap, in order

  // Shows the gate for `purpose` (a few words for the log and the events
  // file); `passed` runs once, after the gate has closed, when a grown-up
  // passes it. A gate already showing starts again for the newer request.
  // False (logged) when the gate cannot be shown: then nothing happens.
  static bool Ask(const std::string& purpose, std::function<void()> passed);
  // The gate showing now, or null.
  static GrownUpGate* Showing();

  // Set by the template.
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> prompt;
  engine::Ref<GateHold> hold;
  engine::Ref<engine::Image> ring;
  engine::Ref<engine::Object> numbers;  // parent of the three number buttons
  engine::Ref<engine::Button> backdrop;
  engine::Ref<engine::Button> close;
  engine::Ref<engine::AudioSource> voice;  // the root's source when unset

  // Where the gate stands: holding (the ring) or the numbers.
  bool askingNumbers() const { return asking_; }
  float heldSeconds() const { return held_; }
  // The numbers to tap, in order (known once the ring is full), and the
  // three shown, left to right.
  const std::vector<int>& answer() const { return answer_; }
  const std::vector<int>& shown() const { return shown_; }
  const std::string& purpose() const { return purpose_; }

  // The number button `slot` (0 to 2, left to right) was tapped.
  void Choose(int slot);
  // Closes without passing.
  void Close();

  static void describe(engine::TypeBuilder<GrownUpGate>& t);

 protected:
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void begin(const std::string& purpose, std::function<void()> passed);
  void showHoldStep();
  void showNumbers();
  void sayNext();
  void play(const std::string& clip);
  void finish(bool passed);
  bool onePointerDown() const;

  std::string purpose_;
  std::function<void()> passed_;
  bool asking_ = false;
  bool done_ = false;
  float held_ = 0;
  size_t tapped_ = 0;  // numbers tapped right so far
  std::vector<int> answer_, shown_;
  bool wired_ = false;
};

// The words of the gate in English or Chinese: the number `n` (1 to 9) in
// words, and the prompt asking for `numbers` in order.
std::string gateNumberWord(int n, bool chinese);
std::string gateNumbersPrompt(const std::vector<int>& numbers, bool chinese);
