// The grown-ups' gate: the hold with its ring, the numbers in words and
// spoken, the backdrop that closes it, and the tally of what it saw.
// Depends on the engine's UI, text, audio, scene files and events, the game
// state (language) and the audio service.
#include "framework/grown_up_gate.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene_io.h"
#include "engine/text.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"

using engine::Engine;
using engine::Object;

// Guards an action behind two steps that a grown-up has to complete. Ask() reuses the open gate or
// builds one from the template, and begin() stores the caller's action and shows the hold step.
// update() fills the ring while a single pointer holds the button, then showNumbers() switches to
// the numbers and Choose() compares taps with answer_ in order. A pass, a wrong number and Close()
// all end in finish(), which runs the action only after a pass. asking_ tells the two steps apart,
// and done_ shuts out input once the gate has ended.
ENGINE_REGISTER_COMPONENT(GateHold)
ENGINE_REGISTER_COMPONENT(GrownUpGate)

namespace {

// The open gate, shared by the whole file: Ask() sets it, and finish() and onDestroy() empty it.
engine::Ref<GrownUpGate> showing;

// Walks up from the hit element, so a picture or label inside the button counts as the button. A
// null hit is never within.
bool within(const Object* hit, const Object* o) {
  for (const Object* p = hit; p; p = p->parent())
    if (p == o) return true;
  return false;
}

}  // namespace

// --- the hold button ------------------------------------------------------------

void GateHold::onPointerDown(const engine::PointerEvent& e) {
  // The first pointer holds it; another one pressing it breaks the hold.
  if (pointer_)
    pointer_.reset();
  else
    pointer_ = e.pointerId;
}

void GateHold::onDrag(const engine::PointerEvent& e) {
  // Sliding off ends the hold for good: pointer_ is set only by a new press, so sliding back does
  // not resume it.
  if (pointer_ && *pointer_ == e.pointerId && !within(e.hit, object())) pointer_.reset();
}

void GateHold::onPointerUp(const engine::PointerEvent& e) {
  // The id check keeps the release of some other pointer from ending the hold.
  if (pointer_ && *pointer_ == e.pointerId) pointer_.reset();
}

// --- words ------------------------------------------------------------------------

std::string gateNumberWord(int n, bool chinese) {
  static const char* kEnglish[] = {"one", "two",   "three", "four", "five",
                                   "six", "seven", "eight", "nine"};
  static const char* kChinese[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
  // Outside 1 to 9 there is no word in the tables, so the digits are returned: 12 gives "12". This
  // also keeps the index n - 1 in range.
  if (n < 1 || n > 9) return std::to_string(n);
  return chinese ? kChinese[n - 1] : kEnglish[n - 1];
}

// The numbers 3 and 7 give "Tap three, then seven" in English. An empty list gives an empty text.
std::string gateNumbersPrompt(const std::vector<int>& numbers, bool chinese) {
  std::string text;
  for (size_t i = 0; i < numbers.size(); ++i) {
    std::string word = gateNumberWord(numbers[i], chinese);
    if (chinese)
      text += (i == 0 ? "请先点 " : "，再点 ") + word;
    else
      text += (i == 0 ? "Tap " : ", then ") + word;
  }
  return text;
}

// --- the gate ---------------------------------------------------------------------

void GrownUpGate::describe(engine::TypeBuilder<GrownUpGate>& t) {
  t.field("title", &GrownUpGate::title)
      .field("prompt", &GrownUpGate::prompt)
      .field("hold", &GrownUpGate::hold)
      .field("ring", &GrownUpGate::ring)
      .field("numbers", &GrownUpGate::numbers)
      .field("backdrop", &GrownUpGate::backdrop)
      .field("close", &GrownUpGate::close)
      .field("voice", &GrownUpGate::voice)
      .method("Close", &GrownUpGate::Close);
}

GrownUpGate* GrownUpGate::Showing() {
  GrownUpGate* g = showing.get();
  // A gate that has finished no longer counts, even while its object still exists.
  return g && !g->done_ ? g : nullptr;
}

bool GrownUpGate::Ask(const std::string& purpose, std::function<void()> passed) {
  if (GrownUpGate* open = Showing()) {
    // A second request takes over the open gate: it starts again at the hold step for the new
    // purpose, and the earlier action is dropped without being run.
    open->begin(purpose, std::move(passed));
    return true;
  }
  Engine& e = Engine::get();
  auto templ = e.resources().templ(kTemplate);
  Object* root = templ ? engine::instantiate(*templ, nullptr) : nullptr;
  GrownUpGate* gate = root ? root->getComponent<GrownUpGate>() : nullptr;
  if (!gate) {
    engine::logErrorOnce(
        fmt::format("{}: cannot be shown (no template, or no GrownUpGate on its "
                    "root); {} stays in the app",
                    engine::logQuoted(kTemplate), purpose));
    // A template without the component would otherwise leave a dead object on screen. `passed` is
    // not called on this path.
    if (root) root->destroy();
    return false;
  }
  root->setName("GrownUpGate");
  e.world().keepAcrossLoads(root);
  showing.reset(gate);
  gate->begin(purpose, std::move(passed));
  return true;
}

void GrownUpGate::start() {
  // Both begin() and the engine call start(), and begin() runs again when an open gate is reused.
  // Without this flag a button would get its listeners twice, and one tap would count as two
  // choices.
  if (wired_) return;
  wired_ = true;
  if (!voice.get()) voice.reset(getComponent<engine::AudioSource>());
  // The listeners hold a reference and not `this`, so a click that arrives after the gate has gone
  // finds null and does nothing.
  engine::Ref<GrownUpGate> self(this);
  if (engine::Button* b = backdrop.get())
    b->addListener([self] {
      if (GrownUpGate* g = self.get()) g->Close();
    });
  if (engine::Button* b = close.get())
    b->addListener([self] {
      if (GrownUpGate* g = self.get()) g->Close();
    });
  if (Object* row = numbers.get()) {
    // Slots here count the children that have a Button, while showNumbers() labels children by
    // position. The first three children of the row must therefore each carry a Button, or a tap
    // would choose a different number from the one shown.
    int slot = 0;
    for (auto& child : row->children()) {
      if (auto* b = child->getComponent<engine::Button>()) {
        b->addListener([self, slot] {
          if (GrownUpGate* g = self.get()) g->Choose(slot);
        });
        ++slot;
      }
    }
  }
}

void GrownUpGate::begin(const std::string& purpose, std::function<void()> passed) {
  Engine& e = Engine::get();
  purpose_ = purpose;
  passed_ = std::move(passed);
  ++e.service<GateTally>().opened;
  engine::logInfo("grown-ups' gate: shown for {}", purpose_);
  e.events().write("gate", {{"action", "open"}, {"for", purpose_}});
  // Listeners are wired here too, so a tap in the gate's first frame counts.
  start();
  if (engine::Text* t = title.get())
    t->text = GameManager::Main().ischinese() ? "家长验证" : "For grown-ups";
  showHoldStep();
}

// Resets both steps, not just the first, because a reused gate may already be showing its numbers.
void GrownUpGate::showHoldStep() {
  asking_ = false;
  held_ = 0;
  tapped_ = 0;
  answer_.clear();
  shown_.clear();
  if (engine::Text* t = prompt.get())
    t->text = GameManager::Main().ischinese()
                  ? "请按住圆形按钮，直到圆圈填满"
                  : "Press and hold the round button until its ring is full";
  if (GateHold* h = hold.get()) {
    // Drops a pointer left from an earlier hold, so the ring starts filling only after a new
    // press.
    h->release();
    h->object()->setActive(true);
  }
  if (engine::Image* r = ring.get()) r->fillAmount = 0;
  if (Object* row = numbers.get()) row->setActive(false);
}

bool GrownUpGate::onePointerDown() const {
  engine::Input& in = Engine::get().input();
  if (Engine::get().deviceType() == engine::DeviceType::Desktop) return in.mouseButton();
  // Touches that ended or were cancelled can still be listed in this frame and are left out. Two
  // fingers give 2 and so false, which breaks the hold.
  int down = 0;
  for (const engine::Touch& t : in.touches())
    down += t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled;
  return down == 1;
}

void GrownUpGate::update() {
  if (done_ || asking_) return;
  GateHold* h = hold.get();
  // This comes before the time is added, so a frame with a second finger down does not count
  // toward the hold.
  if (h && h->held() && !onePointerDown()) h->release();  // a second finger, or it let go
  if (h && h->held()) {
    held_ += Engine::get().world().time().deltaTime;
  } else {
    // Time does not add up across presses: letting go just before the ring is full starts again
    // from zero.
    held_ = 0;
  }
  if (engine::Image* r = ring.get()) r->fillAmount = std::clamp(held_ / kHoldSeconds, 0.f, 1.f);
  // showNumbers() sets asking_, which makes update() return early from then on, so the step
  // changes once per hold.
  if (held_ >= kHoldSeconds) showNumbers();
}

void GrownUpGate::showNumbers() {
  Engine& e = Engine::get();
  asking_ = true;
  ++e.service<GateTally>().filled;
  if (GateHold* h = hold.get()) {
    h->release();
    h->object()->setActive(false);
  }
  // Three different numbers from 1 to 9, shown in a random order; the ones
  // to tap are two of them in a random order.
  std::vector<int> pool = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  shown_.clear();
  for (int i = 0; i < 3; ++i) {
    // The upper bound is exclusive: with nine numbers left, k runs from 0 to 8. Erasing the drawn
    // entry makes a repeat impossible.
    int k = e.randomInt(0, static_cast<int>(pool.size()));
    shown_.push_back(pool[static_cast<size_t>(k)]);
    pool.erase(pool.begin() + k);
  }
  std::vector<int> order = shown_;
  // A Fisher-Yates shuffle from the back: entry 2 swaps with one of 0 to 2, then entry 1 with 0 or
  // 1. If 4, 9, 2 are shown and the shuffle gives 2, 4, 9, the numbers to tap are 2 and then 4.
  for (size_t i = order.size() - 1; i > 0; --i)
    std::swap(order[i], order[static_cast<size_t>(e.randomInt(0, static_cast<int>(i) + 1))]);
  answer_.assign(order.begin(), order.begin() + kAnswers);
  tapped_ = 0;
  const bool chinese = GameManager::Main().ischinese();
  if (engine::Text* t = prompt.get()) t->text = gateNumbersPrompt(answer_, chinese);
  if (Object* row = numbers.get()) {
    row->setActive(true);
    size_t slot = 0;
    for (auto& child : row->children()) {
      if (slot >= shown_.size()) break;
      if (Object* label = child->findChild("label"))
        if (auto* text = label->getComponent<engine::Text>())
          text->text = std::to_string(shown_[slot]);
      ++slot;
    }
  }
  e.events().write("gate", {{"action", "numbers"}, {"for", purpose_}});
  sayNext();
}

void GrownUpGate::sayNext() {
  // Speaks just the number to tap next, so the voice moves on with each right tap. The check keeps
  // the index within answer_.
  if (tapped_ >= answer_.size()) return;
  const bool chinese = GameManager::Main().ischinese();
  play(fmt::format("Audio/Voice/{}/number/{}", chinese ? "zh" : "en", answer_[tapped_]));
}

void GrownUpGate::play(const std::string& clip) {
  engine::AudioSource* source = voice.get();
  // Without a source or clip the gate stays silent but can still be solved from the written
  // prompt.
  if (!source) return;
  auto c = Engine::get().resources().audio(clip);
  if (!c) return;  // logged by the resources
  source->clip = c;
  source->play();
}

void GrownUpGate::Choose(int slot) {
  // While asking_ is set and done_ is not, tapped_ is below answer_.size(), so the comparison
  // below stays in range. Taps in the hold step are ignored.
  if (done_ || !asking_ || slot < 0 || static_cast<size_t>(slot) >= shown_.size()) return;
  // With 4, 9, 2 shown and 2, 4 to tap, slot 2 and then slot 0 passes. Slot 0 first ends the gate
  // at once, and so does tapping slot 2 twice.
  if (shown_[static_cast<size_t>(slot)] != answer_[tapped_]) {
    engine::logInfo("grown-ups' gate: a wrong number; {} stays in the app", purpose_);
    if (AudioManager* audio = AudioManager::Main())
      audio->AddPlay(Engine::get().resources().audio("Audio/Fx/oops"), 0);
    finish(false);
    return;
  }
  ++tapped_;
  if (tapped_ < answer_.size()) {
    if (AudioManager* audio = AudioManager::Main())
      audio->AddPlay(Engine::get().resources().audio("Audio/Fx/click"), 0);
    sayNext();
    return;
  }
  if (AudioManager* audio = AudioManager::Main())
    audio->AddPlay(Engine::get().resources().audio("Audio/Fx/chime"), 0);
  finish(true);
}

void GrownUpGate::Close() {
  if (done_) return;
  engine::logInfo("grown-ups' gate: closed; {} stays in the app", purpose_);
  finish(false);
}

void GrownUpGate::finish(bool passed) {
  Engine& e = Engine::get();
  done_ = true;
  GateTally& tally = e.service<GateTally>();
  ++(passed ? tally.passed : tally.refused);
  e.events().write("gate", {{"action", passed ? "passed" : "closed"}, {"for", purpose_}});
  if (passed) engine::logInfo("grown-ups' gate: passed for {}", purpose_);
  // The action is moved into a local so that it outlives the gate, which is destroyed before the
  // action runs.
  std::function<void()> action = std::move(passed_);
  passed_ = nullptr;
  // Emptied before the action runs, so an action that calls Ask() itself gets a new gate.
  if (showing.get() == this) showing.reset(nullptr);
  object()->destroy();
  // Comes last and uses only locals, since the action may do anything, including loading another
  // scene.
  if (passed && action) action();
}

void GrownUpGate::onDestroy() {
  // Covers a gate destroyed without finish(); its action is then never run. Comparing with `this`
  // keeps an old gate from clearing the reference to a newer one.
  if (showing.get() == this) showing.reset(nullptr);
}
