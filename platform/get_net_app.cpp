// The panel of the maker's other apps: the catalogue request, its answer
// checked entry by entry, the icons side by side and the shared "more"
// picture. Depends on the engine's UI, resources and link policy, the web
// requests and the store settings.
#include "platform/get_net_app.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/system.h"
#include "engine/ui.h"
#include "platform/store_review.h"
#include "platform/web_requests.h"

using engine::Engine;
using Json = nlohmann::json;

// Starting the panel sends at most one catalogue request; its answer is kept in date, and entries
// are matched to slots by index. Each transfer goes through fetch, which notes its id in running_,
// drops it when the answer comes and passes the body on only if the transfer succeeded and the
// panel still exists. While ids remain, update polls the web requests, and onDestroy cancels
// whatever is left. A slot finds its images by their position among its children, so the scene's
// child order matters.
ENGINE_REGISTER_COMPONENT(NetApp)
ENGINE_REGISTER_COMPONENT(GetNetApp)

namespace {

// The prefix must be in lower case, since only the text is lowered: "HTTPS:" matches the prefix
// "https:", but not the other way round. The cast is there because std::tolower is undefined for
// negative values.
bool startsWithIgnoringCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

engine::RawImage* rawImageOf(engine::Object* o) {
  return o ? o->getComponent<engine::RawImage>() : nullptr;
}

// Gives null for a missing object as well as a childless one, so calls can be nested, as
// SetMoreApp does to go two levels down.
engine::Object* firstChild(engine::Object* o) {
  return o && !o->children().empty() ? o->children().front().get() : nullptr;
}

}  // namespace

// --- a slot --------------------------------------------------------------------------

bool isCatalogueLink(const std::string& url) {
  return (startsWithIgnoringCase(url, "https:") || startsWithIgnoringCase(url, "market:")) &&
         engine::isAllowedLink(url);
}

void NetApp::describe(engine::TypeBuilder<NetApp>&) {}

void NetApp::SetClick(const std::string& url) {
  // Checked before anything is added, so a refused link leaves both links_ and the button's
  // handlers as they were.
  if (!isCatalogueLink(url)) {
    engine::logWarning("catalogue: slot {} ignores the link {}: only https and market links open",
                       engine::logQuoted(object()->path()), engine::logQuoted(url.substr(0, 120)));
    return;
  }
  auto* button = getComponent<engine::Button>();
  if (!button) {
    engine::logWarningOnce(fmt::format("catalogue: slot {} has no Button; its link cannot open",
                                       engine::logQuoted(object()->path())));
    return;
  }
  links_.push_back(url);
  // The handler keeps its own copy of the link, because url belongs to the caller and may be gone
  // by the time of the click.
  button->addListener([url] { Engine::get().openLink(url); });
}

void NetApp::SetTexture(std::shared_ptr<engine::Texture> texture) {
  if (engine::RawImage* icon = rawImageOf(firstChild(object())))
    icon->texture = std::move(texture);
  else
    engine::logWarningOnce(fmt::format("catalogue: slot {} has no icon (a RawImage first child)",
                                       engine::logQuoted(object()->path())));
}

void NetApp::SetMoreApp(std::shared_ptr<engine::Texture> texture) {
  if (engine::RawImage* more = rawImageOf(firstChild(firstChild(object())))) {
    more->texture = std::move(texture);
    more->color.a = 1;  // a scene may keep it hidden until there is one
  } else
    engine::logWarningOnce(
        fmt::format("catalogue: slot {} has no \"more\" picture (a RawImage below its icon)",
                    engine::logQuoted(object()->path())));
}

// --- the panel -------------------------------------------------------------------------

void GetNetApp::describe(engine::TypeBuilder<GetNetApp>& t) {
  t.field("apps", &GetNetApp::apps).field("ipadapp", &GetNetApp::ipadapp);
}

std::string GetNetApp::requestAddress(const std::string& str, int r) {
  const std::string address =
      Engine::get().settings().getString(kCatalogueAddressKey, kCatalogueAddressDefault);
  // The query is appended straight after the address, so an address that already holds a '?' or
  // '#' is refused.
  const bool usable = startsWithIgnoringCase(address, "https://") &&
                      address.find("/appinfo/") != std::string::npos &&
                      address.find_first_of("?# ") == std::string::npos &&
                      engine::isAllowedLink(address);
  if (!usable) {
    engine::logErrorOnce(fmt::format(
        "catalogue: the setting {} ({}) is not an https address of a script below /appinfo/; "
        "no request is sent",
        engine::logQuoted(kCatalogueAddressKey), engine::logQuoted(address.substr(0, 120))));
    return "";
  }
  // The package identifier is checked to be letters, digits, '_' and dots.
  return fmt::format("{}?app_id={}&platform={}&r={}", address, store::packageId(), str, r);
}

void GetNetApp::start() {
  Engine& e = Engine::get();
  const bool apple = e.platform() == engine::PlatformKind::Ios;
  // A width of exactly 1400 counts as wide. The extra slot goes last in apps, so behind three
  // scene slots it is filled only if the answer has a fourth entry.
  if (apple && e.screenWidth() >= kWideAppleScreen && ipadapp.get()) {
    ipadapp.get()->object()->setActive(true);
    apps.push_back(ipadapp);
  }
  switch (e.platform()) {
    case engine::PlatformKind::Android:
      GetGames("android");
      break;
    case engine::PlatformKind::Ios:
      GetGames("ios");
      break;
    case engine::PlatformKind::Desktop:
      break;  // no catalogue for a computer
  }
}

void GetNetApp::update() {
  if (!running_.empty()) Engine::get().service<WebRequests>().poll();
}

void GetNetApp::onDestroy() {
  // The scene was left mid-download: end the transfers, call nothing back.
  WebRequests& web = Engine::get().service<WebRequests>();
  for (int id : running_) web.cancel(id);
  running_.clear();
}

void GetNetApp::fetch(const std::string& url, size_t maxBytes,
                      std::function<void(GetNetApp&, const std::string& body)> use) {
  engine::Ref<GetNetApp> self(this);
  // The id is known only once get returns, but the callback that needs it must be built before
  // that; the shared int lets it see the value written afterwards.
  auto id = std::make_shared<int>(0);
  *id = Engine::get().service<WebRequests>().get(
      url, maxBytes, [self, id, url, use = std::move(use)](const WebAnswer& a) {
        GetNetApp* g = self.get();
        if (!g) return;
        // Dropped before use runs, and on failure too. When the catalogue answer starts three
        // icons and the "more" picture, transfers() is therefore 4, not 5.
        std::erase(g->running_, *id);
        if (!a.ok) {
          engine::logWarning("catalogue: {} failed: {}", engine::logQuoted(url.substr(0, 160)),
                             a.error);
          return;
        }
        use(*g, a.body);
      });
  running_.push_back(*id);
}

std::string GetNetApp::pictureAddress(const Json& path) const {
  // Each key is tested before it is read, because operator[] on a const json object requires the
  // key to exist. An empty result tells the callers to leave the pictures alone.
  if (!date.is_object() || !date.contains("baseUrl") || !date["baseUrl"].is_string() ||
      !path.is_string())
    return "";
  // The parts are joined with no slash added: "img" and "a.png" would give "imga.png", so one of
  // them has to bring it.
  return date["baseUrl"].get<std::string>() + path.get<std::string>();
}

void GetNetApp::GetGames(const std::string& str) {
  platform_ = str;
  const std::string url = requestAddress(str, Engine::get().randomInt(0, 1000));
  if (url.empty()) return;
  engine::logInfo("catalogue: asking {}", engine::logQuoted(url));
  fetch(url, kMaxAnswerBytes, [](GetNetApp& g, const std::string& body) {
    Json answer = Json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (answer.is_discarded() || !answer.is_object()) {
      engine::logWarning("catalogue: the answer is not a JSON object; the slots stay as they are");
      return;
    }
    // Stored before any slot is filled, since GetSprite and GetMoreGame read their paths from
    // date, and entries points into it during the loop.
    g.date = std::move(answer);
    const Json* entries = g.date.contains("apps") ? &g.date["apps"] : nullptr;
    if (!entries || !entries->is_array()) {
      engine::logWarning("catalogue: the answer has no \"apps\" list; the slots stay as they are");
      return;
    }
    const size_t filled = std::min(entries->size(), g.apps.size());
    if (entries->size() < g.apps.size())
      engine::logInfo("catalogue: {} apps for {} slots; the rest stay as they are", entries->size(),
                      g.apps.size());
    for (size_t i = 0; i < filled; ++i) {
      const Json& entry = (*entries)[i];
      NetApp* slot = g.apps[i].get();
      // An empty reference uses up its entry: the slots after it still take the entry of their own
      // index.
      if (!slot) continue;
      if (!entry.is_object() || !entry.contains("link") || !entry["link"].is_string() ||
          !entry.contains("icon") || !entry["icon"].is_string()) {
        engine::logWarning("catalogue: entry {} is not a link and an icon; slot {} stays as it is",
                           i, i);
        continue;
      }
      // A link that SetClick refuses does not hold back the icon, which is asked for either way.
      slot->SetClick(entry["link"].get<std::string>());
      g.GetSprite(static_cast<int>(i));
    }
    if (g.platform_ == "android") g.GetMoreGame();
  });
}

void GetNetApp::GetSprite(int i) {
  // Checked again because this method is public and may be called with any index or before an
  // answer. On a non-const json object, operator[] would insert a missing key instead of failing.
  if (i < 0 || static_cast<size_t>(i) >= apps.size() || !date.contains("apps") ||
      !date["apps"].is_array() || static_cast<size_t>(i) >= date["apps"].size() ||
      !date["apps"][i].is_object() || !date["apps"][i].contains("icon"))
    return;
  const std::string url = pictureAddress(date["apps"][i]["icon"]);
  if (url.empty()) {
    engine::logWarning("catalogue: no picture address for slot {}; its picture stays", i);
    return;
  }
  // The callback keeps the index and looks the slot up when the picture arrives, so apps must not
  // shrink while icons are on their way.
  fetch(url, kMaxPictureBytes, [i, url](GetNetApp& g, const std::string& body) {
    std::string error;
    std::shared_ptr<engine::Texture> texture = engine::decodePictureBytes(body, error);
    if (!texture) {
      engine::logWarning("catalogue: the icon {} {}; slot {} keeps its picture",
                         engine::logQuoted(url.substr(0, 160)), error, i);
      return;
    }
    texture->setPath(url);
    if (NetApp* slot = g.apps[static_cast<size_t>(i)].get()) slot->SetTexture(texture);
  });
}

void GetNetApp::GetMoreGame() {
  const std::string url =
      date.is_object() && date.contains("more") ? pictureAddress(date["more"]) : "";
  if (url.empty()) {
    engine::logWarning("catalogue: no \"more\" picture in the answer; the slots keep theirs");
    return;
  }
  fetch(url, kMaxPictureBytes, [url](GetNetApp& g, const std::string& body) {
    std::string error;
    std::shared_ptr<engine::Texture> texture = engine::decodePictureBytes(body, error);
    if (!texture) {
      engine::logWarning("catalogue: the \"more\" picture {} {}; the slots keep theirs",
                         engine::logQuoted(url.substr(0, 160)), error);
      return;
    }
    texture->setPath(url);
    // The slots share one decoded texture, so a change to its pixels would show on each of them.
    for (auto& slot : g.apps)
      if (NetApp* s = slot.get()) s->SetMoreApp(texture);
  });
}
