// The rating prompt: on Android, a plugin alert asks the parent to rate the
// app, in Chinese or English after the device language, and its rating button
// opens the app's reviews in the store once the grown-ups' gate is passed. Depends on the engine
// core, the game state (language), native_plugin.h and store_review.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "platform/native_plugin.h"

// Hands the plugin's button taps to `action`; called on the plugin's thread.
class AndroidClick : public plugin::AlertPlugin::AlertViewCallback {
 public:
  explicit AndroidClick(std::function<void(int)> a) : action(std::move(a)) {}
  std::function<void(int)> action;
  void onButtonTapped(int index) override {
    if (action) action(index);
  }
};

// On the object the title makes from "Prefab/FiveStartManager"; kept across
// scene loads by the title.
class FiveStartManager : public engine::Component {
  ENGINE_COMPONENT(FiveStartManager, engine::Component)
 public:
  // The prompt, or null before the title has made it (and after it is gone).
  static FiveStartManager* Main() { return main; }

  // Title, message, the later button's label, the rating button's label.
  std::vector<std::string> strs;

  // Shows the prompt and returns at once; the answer arrives later. Does
  // nothing unless the app runs on Android.
  void ShowHaoPing();
  // The answer of the App Store's own rating alert on Apple devices: 1 opens
  // the review page there, through the grown-ups' gate. Nothing on Android calls it.
  static void nativeAlertHandler(int result);

  // The plugin's AlertPlugin class and instance, made on first use and kept.
  plugin::AlertPluginClass* PluginClass();
  plugin::AlertPlugin* PluginInstance();

  static void describe(engine::TypeBuilder<FiveStartManager>& t);

 protected:
  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  // Runs on the main thread for each tap the plugin reported.
  void buttonTapped(int index);

  static inline FiveStartManager* main = nullptr;
  plugin::AlertPluginClass* _pluginClass = nullptr;
  plugin::AlertPlugin* _pluginInstance = nullptr;
  class Taps;
  std::shared_ptr<Taps> taps_;
  std::shared_ptr<AndroidClick> click_;
};
