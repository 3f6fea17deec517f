// Review links from the settings, checked before they are used.
// Depends on the engine's settings store and log.
#include "platform/store_review.h"

#include <cctype>

#include "engine/engine.h"
#include "engine/log.h"

namespace store {

// Builds the address of the app's review page for a given platform. The package identifier and the
// App Store link are read from the settings on each call, so a changed setting counts from the
// next link on; a value that fails its check is logged and replaced by the default. The identifier
// check also lets the link builders join the text into an address without escaping it.
bool isPackageId(const std::string& text) {
  if (text.empty() || text.size() > 255) return false;
  int parts = 0;
  size_t start = 0;
  // The bound includes the size itself so that a trailing dot is caught: for "a." the second round
  // starts at 2, finds an empty part and fails.
  while (start <= text.size()) {
    size_t dot = text.find('.', start);
    size_t end = dot == std::string::npos ? text.size() : dot;
    // The empty test comes first, so text[start] is read only when the part has a character.
    if (end == start || !std::isalpha(static_cast<unsigned char>(text[start]))) return false;
    for (size_t i = start; i < end; ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (!std::isalnum(c) && c != '_') return false;
    }
    ++parts;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts >= 2;
}

std::string packageId() {
  std::string id = engine::Engine::get().settings().getString(kPackageIdKey, "");
  if (id.empty()) return kPackageIdDefault;
  if (!isPackageId(id)) {
    engine::logWarningOnce(fmt::format("settings: {} holds {}, not a package identifier; using {}",
                                       engine::logQuoted(kPackageIdKey), engine::logQuoted(id),
                                       kPackageIdDefault));
    return kPackageIdDefault;
  }
  return id;
}

std::string androidReviewLink() {
  return "market://details?id=" + packageId() + "&showAllReviews=true";
}

std::string webReviewLink() {
  return "https://play.google.com/store/apps/details?id=" + packageId() + "&showAllReviews=true";
}

std::string appStoreReviewLink() {
  std::string link = engine::Engine::get().settings().getString(kAppStoreReviewKey, "");
  if (link.empty()) return kAppStoreReviewDefault;
  std::string scheme = link.substr(0, 8);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "https://" || !engine::isAllowedLink(link)) {
    engine::logWarningOnce(fmt::format("settings: {} holds {}, not an https link; using {}",
                                       engine::logQuoted(kAppStoreReviewKey),
                                       engine::logQuoted(link), kAppStoreReviewDefault));
    return kAppStoreReviewDefault;
  }
  return link;
}

std::string reviewLinkFor(engine::PlatformKind platform) {
  switch (platform) {
    case engine::PlatformKind::Android:
      return androidReviewLink();
    case engine::PlatformKind::Ios:
      return appStoreReviewLink();
    case engine::PlatformKind::Desktop:
      return webReviewLink();
  }
  // Reached only for a value outside the listed platforms.
  return webReviewLink();
}

}  // namespace store
