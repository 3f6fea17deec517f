// The rating prompt: texts after the language, the plugin's alert on
// Android, and the store link for the rating button. The plugin reports taps
// on its thread; they are queued and handled on the main thread.
// Depends on the engine core, the game state and the plugin.
#include "platform/five_start_manager.h"

#include <mutex>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "framework/game_manager.h"
#include "framework/grown_up_gate.h"
#include "platform/store_review.h"

ENGINE_REGISTER_COMPONENT(FiveStartManager)

// Button indices from the plugin thread, waiting for the main thread.
class FiveStartManager::Taps {
 public:
  void push(int index) {
    std::lock_guard lock(mutex_);
    indices_.push_back(index);
  }
  std::vector<int> takeAll() {
    std::lock_guard lock(mutex_);
    return std::exchange(indices_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<int> indices_;
};

void FiveStartManager::describe(engine::TypeBuilder<FiveStartManager>& t) {
  t.method("ShowHaoPing", &FiveStartManager::ShowHaoPing);
}

void FiveStartManager::awake() {
  main = this;
  if (GameManager::Main().ischinese())
    strs = {"请给个好评吧",
            "有了大家的支持我们会更加努力的做出更多的精品游戏,动动小手给个好评吧,谢谢!", "稍后提醒",
            "前往评价"};
  else
    strs = {"Rate this game",
            "Rate this game please! We appreciate your comments as they means a lot to us!",
            "Remind Me Later", "Rate it Now"};
  taps_ = std::make_shared<Taps>();
  click_ = std::make_shared<AndroidClick>([taps = taps_](int index) { taps->push(index); });
}

void FiveStartManager::onDestroy() {
  if (main == this) main = nullptr;
}

plugin::AlertPluginClass* FiveStartManager::PluginClass() {
  if (!_pluginClass) {
    _pluginClass = plugin::findAlertPluginClass();
    if (_pluginClass) _pluginClass->mainActivity = plugin::currentActivity();
  }
  return _pluginClass;
}

plugin::AlertPlugin* FiveStartManager::PluginInstance() {
  if (!_pluginInstance)
    if (plugin::AlertPluginClass* c = PluginClass()) _pluginInstance = c->getInstance();
  return _pluginInstance;
}

void FiveStartManager::ShowHaoPing() {
  if (engine::Engine::get().platform() != engine::PlatformKind::Android) return;
  plugin::AlertPlugin* alert = PluginInstance();
  if (!alert) {
    engine::logError("rating prompt: the plugin's alert is not available; nothing shown");
    return;
  }
  alert->showAlertView(strs, click_);
}

void FiveStartManager::update() {
  for (int index : taps_->takeAll()) buttonTapped(index);
}

void FiveStartManager::buttonTapped(int index) {
  engine::logDebug("alert btn++ {}", index);
  // The store is outside the app: only a grown-up goes there.
  if (index == plugin::AlertPlugin::kPositiveButton)
    GrownUpGate::Ask("the app's reviews in the store",
                     [] { engine::Engine::get().openLink(store::androidReviewLink()); });
}

void FiveStartManager::nativeAlertHandler(int result) {
  if (result == 1)
    GrownUpGate::Ask("the app's reviews in the store",
                     [] { engine::Engine::get().openLink(store::appStoreReviewLink()); });
}
