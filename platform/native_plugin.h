// The maker's native plugin as the app calls it: consent, the about, privacy
// and protocol pages, start-up services with a splash, and alert dialogs.
// Here our desktop stand-in answers (plugin_stand_in.h), calling back on a
// thread of its own as the real one does. Depends on the engine.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace plugin {

// The window the plugin draws into: the running app's engine.
struct Activity {
  engine::Engine* engine = nullptr;
};
// The activity of the running engine; null when none runs.
Activity* currentActivity();

// --- consent and pages ------------------------------------------------------

// Told when the consent screen has closed; called on the plugin's thread.
class PrivacyListener {
 public:
  virtual ~PrivacyListener() = default;
  // traceable: the parent agreed (false: declined).
  virtual void onPrivacyClosed(bool traceable) = 0;
};

class PrivacyManager {
 public:
  // The plugin's privacy manager for the running engine; null when none runs.
  static PrivacyManager* getInstance();

  // Shows the consent screen over the app, naming the two pages it links to.
  // Consent given in an earlier run (kept in the plugin's own file, see
  // plugin_stand_in.h) is reported at once without a screen. The answer goes
  // to `listener` on the plugin's thread, once per call.
  void init(Activity* activity, std::shared_ptr<PrivacyListener> listener,
            const std::string& privacyHtmlFile, const std::string& protocolHtmlFile);
  void showPrivacy();
  void showProtocol();
  void showAbout();
};

// --- start-up services ------------------------------------------------------

// The services' callbacks, all called on the plugin's thread.
class AdsListener {
 public:
  virtual ~AdsListener() = default;
  virtual void OnSplashComplete() = 0;
  virtual void OnInterstitialClosed() = 0;
  virtual void OnRewardedClosed() = 0;
  virtual void OnPrivacyClosed() = 0;
  virtual void OnInterstitialShow() = 0;
  virtual void OnError(const std::string& errorMessage) = 0;
  virtual void OnRewardedShow() = 0;
  virtual void OnRewarded() = 0;
  virtual void OnAdLoaded(const std::string& adType) = 0;
};

class AdsManager {
 public:
  // Starts the services and shows their splash; OnSplashComplete follows when
  // it has ended. `orientation` is the screen orientation to return to
  // afterwards, as the engine numbers it (see screen_orientation.h).
  void init(Activity* activity, std::shared_ptr<AdsListener> listener, bool traceable, bool flag,
            const std::string& platform, bool test, int orientation,
            const std::string& localServer);
  // Prepares ads for later; the desktop has none, so nothing is loaded.
  void cacheAds();
};

// --- alert dialogs ----------------------------------------------------------

class AlertPlugin {
 public:
  // Told which button of an alert was tapped; called on the plugin's thread.
  class AlertViewCallback {
   public:
    virtual ~AlertViewCallback() = default;
    virtual void onButtonTapped(int index) = 0;
  };
  // The index each button reports, as Android numbers dialog buttons.
  static constexpr int kPositiveButton = -1;  // the last label of the texts
  static constexpr int kNegativeButton = -2;  // the label before it

  // texts: title, message, then the negative and the positive button's
  // labels (or only one label: a single positive button). Other counts are
  // logged and nothing is shown. Needs AlertPluginClass::mainActivity set.
  void showAlertView(const std::vector<std::string>& texts,
                     std::shared_ptr<AlertViewCallback> callback);
};

// The AlertPlugin class itself: its static field and factory, as the app
// reaches them through the plugin's class handle.
struct AlertPluginClass {
  Activity* mainActivity = nullptr;  // where alerts are shown; the app sets it
  AlertPlugin* getInstance();
};
// The class handle for the running engine; null when none runs.
AlertPluginClass* findAlertPluginClass();

// --- the app's hook for scripted runs -----------------------------------------

// Answers the consent screen ahead of time (the command line's --consent):
// the plugin then reports this answer at once instead of waiting for a tap,
// and an acceptance is remembered as a tapped one would be.
void answerConsentScreen(engine::Engine& engine, bool accept);

}  // namespace plugin
