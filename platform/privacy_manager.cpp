// The consent bridge: the plugin's listener sets an atomic flag on the
// plugin thread; the bridge's per-frame step hands the answer to the app.
// Depends on the engine core and the plugin.
#include "platform/privacy_manager.h"

#include <atomic>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "platform/native_plugin.h"

ENGINE_REGISTER_COMPONENT(PrivacyManager)

// Written on the plugin thread, read on the main thread: the answer is
// stored before the flag is released, so whoever sees the flag sees it.
class PrivacyManager::Receiver : public plugin::PrivacyListener {
 public:
  void onPrivacyClosed(bool traceable) override {
    traceable_.store(traceable, std::memory_order_relaxed);
    closed_.store(true, std::memory_order_release);
  }
  // True once per report; `traceable` then holds its answer.
  bool take(bool& traceable) {
    if (!closed_.exchange(false, std::memory_order_acquire)) return false;
    traceable = traceable_.load(std::memory_order_relaxed);
    return true;
  }

 private:
  std::atomic<bool> closed_{false};
  std::atomic<bool> traceable_{true};
};

namespace {
engine::Ref<PrivacyManager> instance;
}

void PrivacyManager::describe(engine::TypeBuilder<PrivacyManager>& t) {
  t.method("ShowPrivacy", &PrivacyManager::ShowPrivacy)
      .method("ShowProtocol", &PrivacyManager::ShowProtocol)
      .method("ShowAbout", &PrivacyManager::ShowAbout);
}

PrivacyManager& PrivacyManager::Instance() {
  if (PrivacyManager* p = instance.get()) return *p;
  engine::World& world = engine::Engine::get().world();
  engine::Object* o = world.createObject(kObjectName);
  world.keepAcrossLoads(o);
  PrivacyManager* p = o->addComponent<PrivacyManager>();
  instance.reset(p);
  return *p;
}

void PrivacyManager::Init(const std::string& privacyHtmlFile, const std::string& protocolHtmlFile,
                          std::function<void(bool traceable)> complete) {
  complete_ = std::move(complete);
  // A fresh receiver starts with the flag clear, and a late answer to an
  // earlier Init cannot be taken for this one.
  receiver_ = std::make_shared<Receiver>();
  plugin::PrivacyManager* native = plugin::PrivacyManager::getInstance();
  if (!native) {
    engine::logError("privacy: the plugin is not available; consent cannot be asked");
    return;
  }
  native->init(plugin::currentActivity(), receiver_, privacyHtmlFile, protocolHtmlFile);
}

std::shared_ptr<plugin::PrivacyListener> PrivacyManager::listener() const {
  return receiver_;
}

void PrivacyManager::update() {
  bool traceable = true;
  if (!receiver_ || !receiver_->take(traceable)) return;
  // Once: the handler is dropped before it runs, so it may call Init again.
  std::function<void(bool)> complete = std::move(complete_);
  complete_ = nullptr;
  if (complete) complete(traceable);
}

void PrivacyManager::ShowPrivacy() {
  if (auto* native = plugin::PrivacyManager::getInstance()) native->showPrivacy();
}
void PrivacyManager::ShowProtocol() {
  if (auto* native = plugin::PrivacyManager::getInstance()) native->showProtocol();
}
void PrivacyManager::ShowAbout() {
  if (auto* native = plugin::PrivacyManager::getInstance()) native->showAbout();
}
