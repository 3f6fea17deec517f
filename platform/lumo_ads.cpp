// The start-up services bridge: the plugin's callbacks queued on its thread,
// run in order on the main thread, and the portrait hold during the splash.
// Depends on the engine core and the plugin.
#include "platform/lumo_ads.h"

#include <deque>
#include <mutex>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"

ENGINE_REGISTER_COMPONENT(LumoAdObject)

namespace {
struct Message {
  std::string name;
  std::string detail;
};
}  // namespace

// Every callback becomes a message: handlers touch game state, which lives
// on the main thread only.
class LumoAds::Receiver : public plugin::AdsListener {
 public:
  void OnSplashComplete() override { push("SplashComplete"); }
  void OnInterstitialClosed() override { push("InterstitialClosed"); }
  void OnRewardedClosed() override { push("VideoClosed"); }
  void OnPrivacyClosed() override { push("PrivacyClosed"); }
  void OnInterstitialShow() override { push("InterstitialShow"); }
  void OnError(const std::string& errorMessage) override { push("Error", errorMessage); }
  void OnRewardedShow() override { push("RewardedShow"); }
  void OnRewarded() override { push("Rewarded"); }
  void OnAdLoaded(const std::string& adType) override { push("AdLoaded", adType); }

  std::deque<Message> takeAll() {
    std::lock_guard lock(mutex_);
    return std::exchange(queue_, {});
  }

 private:
  void push(std::string name, std::string detail = {}) {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(name), std::move(detail)});
  }
  std::mutex mutex_;
  std::deque<Message> queue_;
};

void LumoAdObject::update() {
  LumoAds::Instance().Dispatch();
}

LumoAds& LumoAds::Instance() {
  LumoAds& ads = engine::Engine::get().service<LumoAds>();
  ads.ensureObject();
  return ads;
}

LumoAds::LumoAds(engine::Engine& engine)
    : engine_(engine), receiver_(std::make_shared<Receiver>()) {}

LumoAds::~LumoAds() = default;

void LumoAds::ensureObject() {
  if (object_) return;
  engine::Object* o = engine_.world().createObject(kObjectName);
  engine_.world().keepAcrossLoads(o);
  o->addComponent<LumoAdObject>();
  object_.reset(o);
}

std::shared_ptr<plugin::AdsListener> LumoAds::listener() const {
  return receiver_;
}

void LumoAds::Init(bool traceable, bool flag, const std::string& platform) {
  ScreenOrientationState& screen = engine_.service<ScreenOrientationState>();
  if (screen.orientation() != ScreenOrientation::Portrait && !switchedOrientation_) {
    switchedOrientation_ = true;
    savedOrientation_ = screen.orientation();
    savedAutorotate_ = screen.autorotate;
    screen.setOrientation(ScreenOrientation::Portrait);
  }
  ScreenOrientation remembered = switchedOrientation_ ? savedOrientation_ : screen.orientation();
  ads_ = std::make_unique<plugin::AdsManager>();
  ads_->init(plugin::currentActivity(), receiver_, traceable, flag, platform, /*test=*/false,
             static_cast<int>(remembered), /*localServer=*/"");
}

void LumoAds::Dispatch() {
  for (const Message& m : receiver_->takeAll()) {
    if (m.name == "SplashComplete") {
      splashComplete();
    } else if (m.name == "InterstitialClosed") {
      if (onInterstitialClosedCallback) onInterstitialClosedCallback();
    } else if (m.name == "VideoClosed") {
      if (onVideoClosedCallback) onVideoClosedCallback();
    } else if (m.name == "PrivacyClosed") {
      if (onPrivacyClosedCallback) onPrivacyClosedCallback();
    } else if (m.name == "InterstitialShow") {
      if (onInterstitialShowCallback) onInterstitialShowCallback();
    } else if (m.name == "Error") {
      engine::logWarning("services: the plugin reports an error: {}", engine::logQuoted(m.detail));
      if (onErrorCallback) onErrorCallback(m.detail);
    } else if (m.name == "RewardedShow") {
      if (onRewardedShowCallback) onRewardedShowCallback();
    } else if (m.name == "Rewarded") {
      if (onRewardedCallback) onRewardedCallback();
    } else if (m.name == "AdLoaded") {
      if (onAdLoadedCallback) onAdLoadedCallback(m.detail);
    }
  }
}

void LumoAds::splashComplete() {
  if (switchedOrientation_) {
    ScreenOrientationState& screen = engine_.service<ScreenOrientationState>();
    screen.autorotate = savedAutorotate_;
    // A screen may only start turning by itself from an orientation it is
    // allowed to take: when neither portrait is allowed, leave portrait first.
    if (savedOrientation_ == ScreenOrientation::AutoRotation && !savedAutorotate_.portrait &&
        !savedAutorotate_.portraitUpsideDown)
      screen.setOrientation(ScreenOrientation::LandscapeLeft);
    screen.setOrientation(savedOrientation_);
    switchedOrientation_ = false;
  }
  if (ads_) ads_->cacheAds();
  // A copy: a handler may add another for a later splash.
  auto handlers = onSplashCompleteCallback;
  for (auto& handler : handlers)
    if (handler) handler();
}
