// The desktop stand-in for the native plugin: its screens, its memory of the
// consent and the delivery of its callbacks on the plugin thread. Depends on
// the engine's UI, texts, tweens, settings and audio.
#include "platform/plugin_stand_in.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "platform/plugin_texts.h"

namespace plugin {

using engine::Color;
using engine::Object;
using engine::Vec2;

namespace {

// Colour channels are floats from 0 to 1, so each byte is divided by 255: 0x2B is 43, which gives
// a red of about 0.17.
constexpr Color kInk{0x2B / 255.f, 0x22 / 255.f, 0x50 / 255.f};
constexpr Color kInkSoft{0x8E / 255.f, 0x86 / 255.f, 0xB5 / 255.f};
constexpr Color kWhite = Color::white();
// The same ink at 60 percent opacity, used by makeScreen() as the backdrop that darkens the scene
// without hiding it.
constexpr Color kDim{0x2B / 255.f, 0x22 / 255.f, 0x50 / 255.f, 0.6f};
constexpr Color kSplashSky{0xC4 / 255.f, 0xEE / 255.f, 0xFF / 255.f};
// Above every canvas a scene may have, as a native window would be.
constexpr int kSortingOrder = 1000;

// Sets only position and size; the other layout values keep their defaults. The screens below
// count offsets from the middle of the parent, with y growing upwards, so a positive y lies above
// the middle and a negative x to its left.
Object* uiChild(Object* parent, const char* name, Vec2 pos, Vec2 size) {
  Object* o = parent->world().createObject(name, parent);
  engine::RectLayout r;
  r.anchoredPosition = pos;
  r.sizeDelta = size;
  o->setRectLayout(r);
  return o;
}

Object* fullScreenChild(Object* parent, const char* name) {
  Object* o = parent->world().createObject(name, parent);
  engine::RectLayout r;
  // Anchors in opposite corners with no extra size make the child as large as its parent, whatever
  // the screen's resolution.
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  o->setRectLayout(r);
  return o;
}

engine::Image* addImage(Object* o, const char* sprite, Color color = kWhite) {
  auto* image = o->addComponent<engine::Image>();
  // A null sprite leaves the image without a picture, so it shows as a plain area of `color`; the
  // backdrop relies on this.
  if (sprite) image->sprite = engine::Engine::get().resources().sprite(sprite);
  image->color = color;
  return image;
}

engine::Text* addText(Object* parent, const char* name, const std::string& text, int fontSize,
                      Color color, Vec2 pos, Vec2 size,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  Object* o = uiChild(parent, name, pos, size);
  auto* t = o->addComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = alignment;
  // Text must not catch taps: a label lies on top of its button and would otherwise take the tap
  // meant for it.
  t->raycastTarget = false;
  return t;
}

// Looks for the word inside the language name instead of comparing the whole name, so a longer
// name for a variant of Chinese counts too.
bool chineseSystem(engine::Engine& e) {
  return e.systemLanguage().find("Chinese") != std::string::npos;
}

}  // namespace

// Null when no engine runs, so every caller has to check. Otherwise it is the instance belonging
// to the running engine, and a new engine brings a new one with its own screens and listeners.
StandIn* standIn() {
  engine::Engine* e = engine::Engine::tryGet();
  return e ? &e->service<StandIn>() : nullptr;
}

StandIn::StandIn(engine::Engine& engine)
    : engine_(engine),
      memory_(engine.config().dataDir.empty()
                  ? engine::Settings()
                  : engine::Settings(engine.config().dataDir / kMemoryFile)),
      activity_{&engine},
      thread_(std::make_unique<PluginThread>()) {
  if (!engine.dataFolderNotOwned().empty()) memory_.keepInMemory(engine.dataFolderNotOwned());
}

StandIn::~StandIn() = default;

bool StandIn::consentRemembered() const {
  // A missing key reads as 0 and only 1 counts as consent, so whatever cannot be read as an
  // agreement leads to asking again.
  return memory_.getInt(kConsentKey, 0) == 1;
}

// Posts the job and then blocks the calling thread for up to 2000 ms. When the wait gives up, the
// job may still run later, so it must own what it uses: callers capture their listener as a
// shared_ptr by value and never refer to locals of their own.
void StandIn::deliver(std::function<void()> job) {
  thread_->post(std::move(job));
  if (!thread_->waitIdle(kDeliveryLimit))
    engine::logWarning("plugin: a callback took longer than {} ms; going on without it",
                       kDeliveryLimit.count());
}

// --- the overlay and its screens ------------------------------------------------

Object* StandIn::ensureRoot() {
  // The root is built on first use and shared by all the screens; later calls return the one
  // already kept in root_.
  if (Object* r = root_.get()) return r;
  Object* r = engine_.world().createObject("NativePlugin");
  r->setRectLayout(engine::RectLayout{});
  auto* canvas = r->addComponent<engine::Canvas>();
  canvas->renderMode = engine::CanvasRenderMode::Overlay;
  canvas->sortingOrder = kSortingOrder;
  // The screens are laid out in fixed numbers, up to 1560 high, and depend on this scaler to fit
  // them to the real screen size.
  auto* scaler = r->addComponent<engine::CanvasScaler>();
  scaler->screenMatchMode = engine::ScreenMatchMode::Expand;
  r->addComponent<engine::GraphicRaycaster>();
  auto* tap = r->addComponent<engine::AudioSource>();
  tap->clip = engine_.resources().audio("Audio/Fx/click");
  // A scene load would otherwise take the root away together with an open screen and the answer it
  // is waiting for.
  engine_.world().keepAcrossLoads(r);
  root_.reset(r);
  return r;
}

Object* StandIn::screen(const char* name) const {
  Object* r = root_.get();
  if (!r) return nullptr;
  // A destroyed child can still be in the list for a while. Skipping it lets a screen be closed
  // and made again under the same name at once, with the lookup finding the new one.
  for (auto& child : r->children())
    if (!child->destroyed() && child->name() == name) return child.get();
  return nullptr;
}

Object* StandIn::makeScreen(const char* name) {
  // Closing the old screen first keeps at most one per name. The new one is added as the last
  // child, which puts a page opened from the consent screen on top of it.
  closeScreen(name);
  Object* s = fullScreenChild(ensureRoot(), name);
  // The dimmed backdrop takes every tap, so nothing below reacts while a
  // screen shows, as under a native window.
  addImage(s, nullptr, kDim);
  return s;
}

void StandIn::closeScreen(const char* name) {
  if (Object* s = screen(name)) s->destroy();
}

void StandIn::tapSound() {
  // The sound source sits on the root and not on the button, because a tap often destroys the
  // screen its button belongs to.
  if (Object* r = root_.get())
    if (auto* source = r->getComponent<engine::AudioSource>()) source->play();
}

engine::Button* StandIn::addButton(Object* parent, const char* name, const char* sprite,
                                   const std::string& label, int fontSize, Color textColor, float x,
                                   float y, float w, float h, std::function<void()> action,
                                   const char* mark) {
  Object* o = uiChild(parent, name, {x, y}, {w, h});
  addImage(o, sprite);
  auto* button = o->addComponent<engine::Button>();
  // A mark (a tick, a cross) at the left says what the button does even
  // where no font draws the label; the label takes the rest.
  const float markSpace = mark ? h * 0.8f : 0.f;
  if (mark) {
    // Example with the accept button, 660 by 170: markSpace is 136, so the mark is centred at -330
    // + 20 + 68 = -242 and is 85 wide, ending at -199.5. The label is centred at 68 and is 660 -
    // 40 - 136 = 484 wide, so it starts at -174 and the two stay apart.
    Object* m = uiChild(o, "mark", {-w / 2 + 20 + markSpace / 2, h * 0.04f}, {h * 0.5f, h * 0.5f});
    addImage(m, mark)->raycastTarget = false;
  }
  // The label sits a little above the middle: the button's lip is below.
  if (!label.empty())
    addText(o, "label", label, fontSize, textColor, {markSpace / 2, h * 0.04f},
            {w - 40 - markSpace, h - 20});
  // The sound comes first and the action last, since the action may close the screen that holds
  // this very button; nothing of the button is used afterwards.
  button->addListener([this, action = std::move(action)] {
    tapSound();
    action();
  });
  return button;
}

// --- consent -----------------------------------------------------------------------

void StandIn::askConsent(std::shared_ptr<PrivacyListener> listener, const std::string& privacyPage,
                         const std::string& protocolPage) {
  // Checked before any member changes, so a call without a listener leaves an earlier question and
  // its screen as they were.
  if (!listener) {
    engine::logError("plugin: consent asked for without a listener; nothing shown");
    return;
  }
  privacyPage_ = privacyPage;
  protocolPage_ = protocolPage;
  // Stored before the early answers below, because answerConsent() takes the listener from here.
  // An earlier asker still waiting is replaced and gets no answer.
  consentListener_ = std::move(listener);
  // A saved agreement comes before the preset, so a preset refusal has no effect once consent is
  // on file.
  if (consentRemembered()) {
    engine::logInfo("plugin: consent was given in an earlier run");
    answerConsent(true);
    return;
  }
  // The optional tells "no preset" apart from "refuse". It is not cleared after use, so later asks
  // in the same run get the same answer.
  if (preset_) {
    engine::logInfo("plugin: consent answered ahead of time: {}", *preset_ ? "accept" : "refuse");
    answerConsent(*preset_);
    return;
  }

  engine::logInfo("plugin: consent screen shown (pages {} and {})", engine::logQuoted(privacyPage_),
                  engine::logQuoted(protocolPage_));
  const ConsentTexts& t = consentTexts(chineseSystem(engine_));
  Object* s = makeScreen("consent");
  // The panel's y runs from 780 down to -780. The body, 540 high around 100, ends at -170, exactly
  // where the links, 120 high around -230, begin; making one block taller means moving those below
  // it.
  Object* panel = uiChild(s, "panel", {0, 0}, {940, 1560});
  addImage(panel, "Sprite/Plugin/panel");
  addImage(uiChild(panel, "icon", {0, 590}, {220, 220}), "Sprite/Plugin/bear");
  addText(panel, "title", t.title, 64, kInk, {0, 440}, {820, 110});
  addText(panel, "body", t.body, 38, kInk, {0, 100}, {800, 540}, engine::TextAnchor::UpperCenter);
  addButton(panel, "privacy", "Sprite/Common/key_wide", t.privacyLink, 36, kInk, -205, -230, 370,
            120, [this] { showPage(Page::Privacy); });
  addButton(panel, "protocol", "Sprite/Common/key_wide", t.protocolLink, 36, kInk, 205, -230, 370,
            120, [this] { showPage(Page::Protocol); });
  // Both answer buttons capture only `this`, so the answer goes to the listener stored at the
  // moment of the tap.
  addButton(
      panel, "accept", "Sprite/Plugin/button_yes", t.accept, 54, kWhite, 0, -410, 660, 170,
      [this] { answerConsent(true); }, "Sprite/Plugin/tick");
  addButton(
      panel, "decline", "Sprite/Plugin/button_no", t.decline, 42, kInk, 0, -570, 480, 130,
      [this] { answerConsent(false); }, "Sprite/Plugin/cross");
  addText(panel, "note", t.note, 30, kInkSoft, {0, -690}, {820, 96});
}

void StandIn::answerConsent(bool accept) {
  // Taking the listener out of the member is what makes an answer final: from here on the question
  // counts as answered.
  std::shared_ptr<PrivacyListener> listener = std::move(consentListener_);
  consentListener_.reset();
  if (!listener) return;  // already answered: a second tap in the closing frame
  // Only a new agreement is written; a refusal leaves the file untouched. Saving comes before the
  // delivery, so the consent has been stored by the time the app hears of it.
  if (accept && !consentRemembered()) {
    memory_.setInt(kConsentKey, 1);
    memory_.save();  // a failure is logged; the consent still holds for this run
  }
  // There is no screen when the answer came from the memory or a preset on a first ask; then there
  // is nothing to close or report here.
  if (screen("consent")) {
    engine::logInfo("plugin: consent {}", accept ? "accepted" : "declined");
    closeScreen("consent");
    closeScreen("page");  // a page opened from the consent screen goes with it
  }
  // The local shared_ptr is copied into the job and keeps the listener alive until the callback
  // has run, even if the wait runs out.
  deliver([listener, accept] { listener->onPrivacyClosed(accept); });
}

// --- pages ---------------------------------------------------------------------------

void StandIn::showPage(Page page) {
  const bool chinese = chineseSystem(engine_);
  // The enum's order is the index of the texts: About is 0, Privacy 1 and Protocol 2. Reordering
  // Page would put the wrong text on a page.
  const PageTexts& t = pageTexts(static_cast<int>(page), chinese);
  // All three pages share one screen name, so opening one from another replaces it, and closing it
  // does not lead back to the previous page.
  Object* s = makeScreen("page");
  Object* panel = uiChild(s, "panel", {0, 0}, {940, 1560});
  addImage(panel, "Sprite/Plugin/panel");
  addText(panel, "title", t.title, 60, kInk, {0, 640}, {700, 110});
  addText(panel, "body", t.body, 38, kInk, {0, 60}, {800, 1000}, engine::TextAnchor::UpperLeft);
  // With an empty label addButton() creates no text, so the font size of 10 has no effect; the
  // picture alone marks the button.
  addButton(panel, "x", "Sprite/Plugin/close", "", 10, kInk, 380, 690, 130, 130,
            [this] { closeScreen("page"); });
  // Only the about page links to the others. Its links fill y from -440 to -560, between the
  // body's lower edge and the close button, whose top is at -595.
  if (page == Page::About) {
    const ConsentTexts& links = consentTexts(chinese);
    addButton(panel, "privacy", "Sprite/Common/key_wide", links.privacyLink, 36, kInk, -205, -500,
              370, 120, [this] { showPage(Page::Privacy); });
    addButton(panel, "protocol", "Sprite/Common/key_wide", links.protocolLink, 36, kInk, 205, -500,
              370, 120, [this] { showPage(Page::Protocol); });
  }
  addButton(panel, "close", "Sprite/Plugin/button_yes", t.close, 50, kWhite, 0, -670, 520, 150,
            [this] { closeScreen("page"); });
}

// --- start-up services and their splash ------------------------------------------------

void StandIn::startServices(std::shared_ptr<AdsListener> listener) {
  if (!listener) {
    engine::logError("plugin: services started without a listener; nothing runs");
    return;
  }
  // The open splash itself is the sign that the services are running. A second caller's listener
  // is dropped, and only the first one hears of the end.
  if (screen("splash")) {
    engine::logWarning("plugin: services started twice; the running splash goes on");
    return;
  }
  engine::logInfo("plugin: start-up services running; splash for {} s", kSplashSeconds);
  Object* s = makeScreen("splash");
  // Replaces the dim colour of the backdrop; this needs the Image that makeScreen() has put on the
  // screen object.
  s->getComponent<engine::Image>()->color = kSplashSky;
  Object* star = uiChild(s, "star", {0, 60}, {300, 300});
  addImage(star, "Sprite/Lizi/star");
  // The star starts at a fifth of its size and grows to full size in 0.45 s, while it turns once
  // over the whole splash.
  star->setLocalScale({0.2f, 0.2f, 1});
  engine::tweenScale(star, 1.0f, 0.45f).setEase(engine::Ease::OutBack);
  engine::tweenRotate(star, {0, 0, -360}, kSplashSeconds, engine::RotateMode::FastBeyond360)
      .setEase(engine::Ease::InOutSine);
  // The dots stand at x -70, 0 and 70 and start 0, 0.15 and 0.3 s apart from the first, so the
  // pulse between a quarter and full opacity runs from left to right. A loop count of -1 sets no
  // end.
  for (int i = 0; i < 3; ++i) {
    Object* dot = uiChild(s, "dot", {-70.f + 70.f * i, -200}, {44, 44});
    auto* image = addImage(dot, "Sprite/Lizi/dot", Color{1, 0.82f, 0.25f});
    image->color.a = 0.25f;
    engine::tweenAlpha(image, 1, 0.3f).setDelay(0.15f * i).setLoops(-1, engine::LoopKind::Yoyo);
  }
  // This tween changes nothing and serves as the splash's timer. On completion the screen closes
  // before the callback is delivered, so the app never sees the splash still open when it is told
  // of the end.
  engine::tweenFloat(0, 1, kSplashSeconds, [](float) {})
      .setEase(engine::Ease::Linear)
      .setTarget(s)
      .onComplete([this, listener] {
        closeScreen("splash");
        deliver([listener] { listener->OnSplashComplete(); });
      });
}

// --- alerts ----------------------------------------------------------------------------

void StandIn::showAlert(const std::vector<std::string>& texts,
                        std::shared_ptr<AlertPlugin::AlertViewCallback> callback) {
  if (!alertClass_.mainActivity) {
    engine::logError(
        "plugin: an alert was asked for before AlertPlugin.mainActivity was set; "
        "nothing shown");
    return;
  }
  // Refused before makeScreen(), so a call with a wrong number of texts leaves an alert that is
  // already open in place.
  if (texts.size() != 3 && texts.size() != 4) {
    engine::logError(
        "plugin: an alert needs a title, a message and one or two button labels, not {} texts; "
        "nothing shown",
        texts.size());
    return;
  }
  Object* s = makeScreen("alert");
  Object* panel = uiChild(s, "panel", {0, 0}, {960, 640});
  addImage(panel, "Sprite/Common/panel");
  addText(panel, "title", texts[0], 54, kInk, {0, 215}, {840, 90});
  addText(panel, "message", texts[1], 36, kInk, {0, 45}, {820, 230});
  // Each button gets its own copy of this lambda, which keeps the callback alive after showAlert()
  // returns. Without a callback the alert still shows, and a tap just closes it.
  auto answer = [this, callback](int index) {
    closeScreen("alert");
    if (callback) deliver([callback, index] { callback->onButtonTapped(index); });
  };
  // The third text changes its role with the count: of four texts it labels the negative button on
  // the left and the fourth the positive one; of three it labels the single positive button in the
  // middle.
  if (texts.size() == 4) {
    addButton(panel, "negative", "Sprite/Plugin/button_no", texts[2], 38, kInk, -220, -200, 410,
              130, [answer] { answer(AlertPlugin::kNegativeButton); });
    addButton(panel, "positive", "Sprite/Plugin/button_yes", texts[3], 40, kWhite, 220, -200, 410,
              130, [answer] { answer(AlertPlugin::kPositiveButton); });
  } else {
    addButton(panel, "positive", "Sprite/Plugin/button_yes", texts[2], 40, kWhite, 0, -200, 480,
              130, [answer] { answer(AlertPlugin::kPositiveButton); });
  }
}

// --- the plugin's classes, as the app calls them ----------------------------------------

Activity* currentActivity() {
  StandIn* s = standIn();
  return s ? &s->activity() : nullptr;
}

namespace {
// Goes by the engine the activity belongs to, not by whichever one is running. `call` only names
// the caller in the log when the activity or its engine is missing.
StandIn* standInOf(Activity* activity, const char* call) {
  if (!activity || !activity->engine) {
    engine::logError("plugin: {} without an activity; ignored", call);
    return nullptr;
  }
  return &activity->engine->service<StandIn>();
}
}  // namespace

PrivacyManager* PrivacyManager::getInstance() {
  StandIn* s = standIn();
  return s ? &s->privacyManager() : nullptr;
}

void PrivacyManager::init(Activity* activity, std::shared_ptr<PrivacyListener> listener,
                          const std::string& privacyHtmlFile, const std::string& protocolHtmlFile) {
  if (StandIn* s = standInOf(activity, "PrivacyManager.init"))
    s->askConsent(std::move(listener), privacyHtmlFile, protocolHtmlFile);
}

// Unlike init(), the page calls need no activity, and without a running engine they do nothing and
// log nothing.
void PrivacyManager::showPrivacy() {
  if (StandIn* s = standIn()) s->showPage(Page::Privacy);
}
void PrivacyManager::showProtocol() {
  if (StandIn* s = standIn()) s->showPage(Page::Protocol);
}
void PrivacyManager::showAbout() {
  if (StandIn* s = standIn()) s->showPage(Page::About);
}

void AdsManager::init(Activity* activity, std::shared_ptr<AdsListener> listener, bool, bool,
                      const std::string&, bool, int, const std::string&) {
  // Only the activity and the listener matter here; the unnamed arguments have no effect on the
  // splash.
  if (StandIn* s = standInOf(activity, "AdsManager.init")) s->startServices(std::move(listener));
}

void AdsManager::cacheAds() {}

void AlertPlugin::showAlertView(const std::vector<std::string>& texts,
                                std::shared_ptr<AlertViewCallback> callback) {
  if (StandIn* s = standIn()) s->showAlert(texts, std::move(callback));
}

AlertPlugin* AlertPluginClass::getInstance() {
  StandIn* s = standIn();
  return s ? &s->alertPlugin() : nullptr;
}

// The caller has to set mainActivity on this object before showing an alert, or showAlert()
// refuses it.
AlertPluginClass* findAlertPluginClass() {
  StandIn* s = standIn();
  return s ? &s->alertPluginClass() : nullptr;
}

void answerConsentScreen(engine::Engine& engine, bool accept) {
  // Has to come before the consent is asked for: it only stores the answer and does not touch a
  // screen that already shows.
  engine.service<StandIn>().presetConsent(accept);
}

}  // namespace plugin
