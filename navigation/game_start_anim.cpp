// The boot sequence: consent, the plugin's services and splash, three logo
// animations chained by their complete events, then the title.
// Depends on the engine's armatures, audio and scenes, the game state and
// the platform bridges (Platform, PrivacyManager, LumoAds).
#include "navigation/game_start_anim.h"

#include <nlohmann/json.hpp>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "framework/game_manager.h"
#include "platform/lumo_ads.h"
#include "platform/platform.h"
#include "platform/privacy_manager.h"

using engine::Armature;
using engine::Engine;
using engine::Object;

// --- scene-set listeners -----------------------------------------------------------

bool readValue(const engine::Json& j, SceneListener& v, engine::LoadContext& ctx) {
  // A wrong shape is refused here, before the target is looked at. Both keys must be present and
  // "method" must be a string, so {"target": "listener", "method": 3} returns false.
  if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["method"].is_string())
    return false;
  v.method = j["method"].get<std::string>();
  // The result is that of the target's own read, so a listener counts as read only when both
  // halves are good.
  return engine::readAny(j["target"], v.target, ctx);
}

engine::Json writeValue(const SceneListener& v, const engine::SaveContext& ctx) {
  return {{"target", engine::writeAny(v.target, ctx)}, {"method", v.method}};
}

namespace {

// Runs one listener of the finished sequence. `where` is a plain string taken beforehand, so
// nothing here reads the boot component, which a listener may have changed by now.
void call(const SceneListener& l, const std::string& where) {
  engine::Component* c = l.target.get();
  if (!c) {
    engine::logErrorOnce(fmt::format("{}: a listener of animFinished has no target", where));
    return;
  }
  // The reference names an object: take whichever component has the operation.
  if (!c->type().findMethod(l.method))
    for (auto& other : c->object()->components())
      if (!other->destroyed() && other->type().findMethod(l.method)) {
        // If no component has the operation, `c` stays the one the reference gave, and the failed
        // call is reported on that one.
        c = other.get();
        break;
      }
  c->callMethod(l.method);  // an unknown operation is logged there
}

// An unset or vanished logo is skipped, so the steps of the sequence can show and hide without
// checking first.
void show(const engine::Ref<Armature>& a, bool visible) {
  if (Armature* arm = a.get()) arm->object()->setActive(visible);
}

}  // namespace

// --- the component -----------------------------------------------------------------

ENGINE_REGISTER_COMPONENT(GameStartAnim)

void GameStartAnim::describe(engine::TypeBuilder<GameStartAnim>& t) {
  t.field("UAC_paopaoqiu", &GameStartAnim::UAC_paopaoqiu)
      .field("UAC_qiu", &GameStartAnim::UAC_qiu)
      .field("UAC_paopaotu", &GameStartAnim::UAC_paopaotu)
      .field("UAC_lumoword", &GameStartAnim::UAC_lumoword)
      .field("animFinished", &GameStartAnim::animFinished)
      .field("lumowordChinese", &GameStartAnim::lumowordChinese)
      .method("StartAnimation", &GameStartAnim::StartAnimation)
      .method("PlayPaopaotu", &GameStartAnim::PlayPaopaotu);
}

// Adds to the armature's complete handlers and ignores the clip name they are given. The closure
// holds a Ref rather than `this`, so a completion that comes after the component is gone does
// nothing.
void GameStartAnim::whenDone(Armature* a, void (GameStartAnim::*handler)()) {
  if (!a) return;
  a->onComplete.push_back([self = engine::Ref<GameStartAnim>(this), handler](const std::string&) {
    if (GameStartAnim* s = self.get()) (s->*handler)();
  });
}

void GameStartAnim::start() {
  engine::World& world = Engine::get().world();
  // Inactive listeners count too, so a second one is never added beside one that is only switched
  // off.
  if (!world.findFirst<engine::AudioListener>(/*includeInactive=*/true))
    object()->addComponent<engine::AudioListener>();

  // Names just the first logo that is unset. UAC_qiu is left out because the sequence runs without
  // it.
  const char* missing = !UAC_paopaoqiu  ? "UAC_paopaoqiu"
                        : !UAC_paopaotu ? "UAC_paopaotu"
                        : !UAC_lumoword ? "UAC_lumoword"
                                        : nullptr;
  if (missing)
    engine::logError("GameStartAnim on {}: {} is not set; the logos go straight on to the title",
                     engine::logQuoted(object()->path()), missing);

  // The file is swapped before the word logo is first played, so "hd" is looked up in the Chinese
  // armature.
  if (Armature* word = UAC_lumoword.get();
      word && !lumowordChinese.empty() && GameManager::Main().ischinese())
    word->armature = lumowordChinese;

  // No logo shows before the plugin's splash has ended.
  show(UAC_paopaoqiu, false);
  show(UAC_qiu, false);
  show(UAC_paopaotu, false);
  show(UAC_lumoword, false);
  // These handlers form the chain: first logo, firstDone, second logo, secondDone, word logo,
  // finished. They are registered once, here; the steps below call the next handler themselves
  // only when no clip started, since no complete event would come then.
  whenDone(UAC_paopaoqiu.get(), &GameStartAnim::firstDone);
  whenDone(UAC_qiu.get(), &GameStartAnim::qiuDone);
  whenDone(UAC_paopaotu.get(), &GameStartAnim::secondDone);
  whenDone(UAC_lumoword.get(), &GameStartAnim::finished);
  startRoutine(boot());
}

// Asks for consent after a short wait and ends; the sequence goes on from the answer's callback.
engine::Routine GameStartAnim::boot() {
  co_await engine::WaitSeconds{0.1f};
  Platform::Init(kChannel);
  PrivacyManager::Instance().Init(kPrivacyPage, kProtocolPage,
                                  [self = engine::Ref<GameStartAnim>(this)](bool traceable) {
                                    if (GameStartAnim* s = self.get()) s->consentClosed(traceable);
                                  });
}

// Nothing of LumoAds is touched before consent is given; a refusal returns before its instance is
// even fetched.
void GameStartAnim::consentClosed(bool traceable) {
  if (!traceable) {
    engine::logInfo("boot: consent refused; the app closes");
    Engine::get().quit();
    return;
  }
  LumoAds& ads = LumoAds::Instance();
  // Added before Init, so the handler is in place however soon the splash ends. The list may still
  // hold the handler of an earlier boot; its Ref is empty by then and it does nothing.
  ads.onSplashCompleteCallback.push_back([self = engine::Ref<GameStartAnim>(this)] {
    if (GameStartAnim* s = self.get()) s->StartAnimation();
  });
  ads.Init(true, true, kChannel);
}

void GameStartAnim::StartAnimation() {
  // The splash callback and a scene's registered call can both arrive here; only the first one
  // starts the logos.
  if (started_) return;
  started_ = true;
  if (auto* sound = object()->getComponent<engine::AudioSource>()) sound->setEnabled(true);
  Armature* first = UAC_paopaoqiu.get();
  // With no logo set at all, firstDone, secondDone and finished run one inside the other, and the
  // title is asked for within this call.
  if (!first) {
    firstDone();
    return;
  }
  show(UAC_paopaoqiu, true);
  if (!first->play("hd_1", 1)) firstDone();  // a missing clip is logged; go on
}

void GameStartAnim::firstDone() {
  // Hiding one logo and showing the next happen in the same call, so no frame shows both or
  // neither.
  show(UAC_paopaoqiu, false);
  Armature* second = UAC_paopaotu.get();
  show(UAC_paopaotu, true);
  if (!second || !second->play("hd", 1)) secondDone();
}

void GameStartAnim::qiuDone() {
  show(UAC_qiu, false);
}

void GameStartAnim::secondDone() {
  show(UAC_paopaotu, false);
  Armature* word = UAC_lumoword.get();
  show(UAC_lumoword, true);
  if (!word || !word->play("hd", 1)) finished();
}

void GameStartAnim::finished() {
  show(UAC_lumoword, false);
  std::string where = object()->path();
  auto listeners = animFinished;  // a listener may change the list
  // Switched off before the listeners run, so they already find the boot object inactive. The
  // title is asked for last, after each listener has been called.
  object()->setActive(false);
  for (const SceneListener& l : listeners) call(l, where);
  Engine::get().scenes().load(kTitleScene);
}

// Not guarded by started_ and not part of the logo chain; qiuDone hides the animation again when
// its clip completes.
void GameStartAnim::PlayPaopaotu() {
  startRoutine(paopaotuLater());
}

engine::Routine GameStartAnim::paopaotuLater() {
  co_await engine::WaitSeconds{1.17f};
  show(UAC_qiu, true);
  if (Armature* qiu = UAC_qiu.get()) qiu->play("hd", 1);
}
