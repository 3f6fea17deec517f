// The app's bridge to the plugin's consent and its about, privacy and
// protocol pages. The plugin answers on its own thread; the answer crosses to
// the main thread through an atomic flag polled every frame. Depends on the
// engine core and native_plugin.h.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "platform/native_plugin.h"

// Lives on the hidden object "PrivacyObject", kept across scene loads and
// made on the first call of Instance().
class PrivacyManager : public engine::Component {
  ENGINE_COMPONENT(PrivacyManager, engine::Component)
 public:
  static constexpr const char* kObjectName = "PrivacyObject";
  // The bridge of the running engine, made on first use.
  static PrivacyManager& Instance();

  // Shows the plugin's consent screen naming the two pages; `complete` runs
  // once, on the main thread, with the answer (true: agreed). A later Init
  // replaces an answer still awaited.
  void Init(const std::string& privacyHtmlFile, const std::string& protocolHtmlFile,
            std::function<void(bool traceable)> complete);
  void ShowPrivacy();
  void ShowProtocol();
  void ShowAbout();
  // What the plugin calls, on its thread (null before the first Init).
  std::shared_ptr<plugin::PrivacyListener> listener() const;

  static void describe(engine::TypeBuilder<PrivacyManager>& t);

  class Receiver;

 protected:
  void update() override;

 private:
  std::shared_ptr<Receiver> receiver_;
  std::function<void(bool)> complete_;
};
