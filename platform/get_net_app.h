// The panel of the maker's other apps. `GetNetApp` asks the catalogue
// service (over https, without blocking the frame) which apps to show and
// fills the scene's button slots (`NetApp`) in order: each slot's link and
// icon, and on Android one shared "more" picture on every slot. Nothing is
// stored; each start asks again. What the network sends is not trusted:
// only https and market links are opened, answers and pictures past their
// size caps or timeouts fill nothing, an entry of the wrong shape fills
// nothing of its slot, and fewer apps than slots leave the rest as the
// scene made them. The transfers end with the component. Depends on the
// engine's UI and resources, the web requests and the store settings.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

namespace engine {
class Texture;
}

// Settings: the catalogue service's script (https, a path below "/appinfo/").
inline constexpr const char* kCatalogueAddressKey = "CatalogueAddress";
inline constexpr const char* kCatalogueAddressDefault =
    "https://catalogue.playroom.invalid/appinfo/list.php";

// One button slot of the panel. Its first child holds the icon (a
// RawImage), the first child of that the "more" picture (a RawImage).
class NetApp : public engine::Component {
  ENGINE_COMPONENT(NetApp, engine::Component)
 public:
  static void describe(engine::TypeBuilder<NetApp>& t);

  // Adds a click handler to the slot's button that opens `url`, when it is
  // an https or market link; anything else is logged and ignored. Each call
  // adds one more handler.
  void SetClick(const std::string& url);
  // Shows the texture in the icon image, or in the "more" picture (made
  // opaque, so a scene can keep it hidden until one comes).
  void SetTexture(std::shared_ptr<engine::Texture> texture);
  void SetMoreApp(std::shared_ptr<engine::Texture> texture);

  // The links handlers were added for, in order.
  const std::vector<std::string>& links() const { return links_; }

 private:
  std::vector<std::string> links_;
};

// True for the links a slot may open: https or market, and allowed by the
// engine's link policy.
bool isCatalogueLink(const std::string& url);

class GetNetApp : public engine::Component {
  ENGINE_COMPONENT(GetNetApp, engine::Component)
 public:
  static constexpr size_t kMaxAnswerBytes = 1 << 20;   // 1 MiB
  static constexpr size_t kMaxPictureBytes = 2 << 20;  // 2 MiB for each picture
  static constexpr int kWideAppleScreen = 1400;        // pixels: a large Apple tablet

  std::vector<engine::Ref<NetApp>> apps;  // the slots, in order
  engine::Ref<NetApp> ipadapp;            // an extra slot for large Apple tablets
  nlohmann::json date;                    // the parsed answer

  static void describe(engine::TypeBuilder<GetNetApp>& t);

  // The three routines: the catalogue request for platform `str` ("android"
  // or "ios"), the icon of slot `i`, the shared "more" picture.
  void GetGames(const std::string& str);
  void GetSprite(int i);
  void GetMoreGame();

  // The catalogue request's address for platform `str` with the random
  // number `r`, or "" (logged) when the address setting is unusable.
  static std::string requestAddress(const std::string& str, int r);
  // Transfers of this component still running.
  size_t transfers() const { return running_.size(); }

 protected:
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void fetch(const std::string& url, size_t maxBytes,
             std::function<void(GetNetApp&, const std::string& body)> use);
  std::string pictureAddress(const nlohmann::json& path) const;
  std::string platform_;
  std::vector<int> running_;
};
