// The app's bridge to the plugin's start-up services and their splash. The
// plugin calls back on its own thread; every callback is queued under a mutex
// and run on the main thread by LumoAdObject's per-frame step. Depends on
// the engine core, native_plugin.h and screen_orientation.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "platform/native_plugin.h"
#include "platform/screen_orientation.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

// On the hidden object "LumoAds", kept across scene loads: drains the queue.
class LumoAdObject : public engine::Component {
  ENGINE_COMPONENT(LumoAdObject, engine::Component)
 protected:
  void update() override;
};

// Per engine (Instance()); made with its object on first use.
class LumoAds {
 public:
  static constexpr const char* kObjectName = "LumoAds";
  static LumoAds& Instance();
  explicit LumoAds(engine::Engine& engine);
  ~LumoAds();
  LumoAds(const LumoAds&) = delete;
  LumoAds& operator=(const LumoAds&) = delete;

  // Starts the plugin's services (not in test mode, no local server). A
  // screen that may turn is held in portrait until the splash has ended.
  void Init(bool traceable, bool flag, const std::string& platform);

  // Run on the main thread, in the order the plugin called back.
  std::vector<std::function<void()>> onSplashCompleteCallback;  // all of them, at each splash's end
  std::function<void()> onInterstitialClosedCallback;
  std::function<void()> onVideoClosedCallback;
  std::function<void()> onPrivacyClosedCallback;
  std::function<void()> onInterstitialShowCallback;
  std::function<void(const std::string& errorMessage)> onErrorCallback;
  std::function<void()> onRewardedShowCallback;
  std::function<void()> onRewardedCallback;
  std::function<void(const std::string& adType)> onAdLoadedCallback;

  // Runs what the plugin has queued since the last call.
  void Dispatch();
  // What the plugin calls, on its thread.
  std::shared_ptr<plugin::AdsListener> listener() const;

  class Receiver;

 private:
  void ensureObject();
  void splashComplete();

  engine::Engine& engine_;
  std::shared_ptr<Receiver> receiver_;
  std::unique_ptr<plugin::AdsManager> ads_;
  engine::Ref<engine::Object> object_;
  // Set when Init turned the screen to portrait: what to turn it back to.
  bool switchedOrientation_ = false;
  ScreenOrientation savedOrientation_ = ScreenOrientation::Portrait;
  AutorotatePermissions savedAutorotate_;
};
