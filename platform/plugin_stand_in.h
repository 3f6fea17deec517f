// Our desktop stand-in for the maker's native plugin: consent screen, splash,
// about, privacy and protocol pages and alerts, drawn on an overlay canvas
// above every scene; callbacks come on the plugin's own thread. Depends on
// the engine's UI, texts, tweens, settings and audio, and plugin_thread.h.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "engine/settings.h"
#include "platform/native_plugin.h"
#include "platform/plugin_thread.h"

namespace engine {
class Engine;
class Button;
}  // namespace engine

namespace plugin {

enum class Page { About, Privacy, Protocol };

// Per engine: Engine::get().service<StandIn>().
//
// The plugin keeps its own memory, apart from the app's settings: the file
// "native_plugin.json" in the data folder (in memory only when the engine
// has no data folder), holding "consentAccepted" = 1 once a parent agreed.
// Only an agreement is kept; after a refusal the next run asks again.
class StandIn {
 public:
  explicit StandIn(engine::Engine& engine);
  ~StandIn();
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  static constexpr const char* kMemoryFile = "native_plugin.json";
  static constexpr const char* kConsentKey = "consentAccepted";
  // How long the start-up splash shows, in game seconds.
  static constexpr float kSplashSeconds = 1.0f;
  // The longest the main thread waits for a callback to be delivered.
  static constexpr std::chrono::milliseconds kDeliveryLimit{2000};

  // The calls of the plugin's classes (native_plugin.h) land here.
  void askConsent(std::shared_ptr<PrivacyListener> listener, const std::string& privacyPage,
                  const std::string& protocolPage);
  void presetConsent(bool accept) { preset_ = accept; }
  bool consentRemembered() const;
  void showPage(Page page);
  void startServices(std::shared_ptr<AdsListener> listener);
  void showAlert(const std::vector<std::string>& texts,
                 std::shared_ptr<AlertPlugin::AlertViewCallback> callback);

  PrivacyManager& privacyManager() { return privacy_; }
  AlertPluginClass& alertPluginClass() { return alertClass_; }
  AlertPlugin& alertPlugin() { return alert_; }
  Activity& activity() { return activity_; }
  PluginThread& thread() { return *thread_; }

  // What shows now, for tests and tools: the kept root "NativePlugin" and
  // its screens "consent", "splash", "page" and "alert" (null when not shown).
  engine::Object* root() const { return root_.get(); }
  engine::Object* screen(const char* name) const;

 private:
  // Runs `job` on the plugin thread and waits (within kDeliveryLimit) until
  // it has run, so a run repeats frame for frame while the app still
  // receives the callback on another thread.
  void deliver(std::function<void()> job);
  void answerConsent(bool accept);
  engine::Object* ensureRoot();
  engine::Object* makeScreen(const char* name);
  void closeScreen(const char* name);
  engine::Button* addButton(engine::Object* parent, const char* name, const char* sprite,
                            const std::string& label, int fontSize, engine::Color textColor,
                            float x, float y, float w, float h, std::function<void()> action,
                            const char* mark = nullptr);
  void tapSound();

  engine::Engine& engine_;
  engine::Settings memory_;
  std::optional<bool> preset_;
  std::shared_ptr<PrivacyListener> consentListener_;  // until the screen closes
  std::string privacyPage_ = "privacy.html", protocolPage_ = "protocol.html";
  engine::Ref<engine::Object> root_;
  Activity activity_;
  PrivacyManager privacy_;
  AlertPluginClass alertClass_;
  AlertPlugin alert_;
  // Last: its thread stops (after delivering what was posted) before the
  // listeners above are released.
  std::unique_ptr<PluginThread> thread_;
};

// The stand-in of the running engine; null when none runs.
StandIn* standIn();

}  // namespace plugin
