// The app's review page in the stores, built from settings so that a release
// can point it elsewhere without a rebuild; each setting falls back to its
// default when unset, empty or not valid (logged once). Depends on the
// engine's settings store.
#pragma once

#include <string>

#include "engine/system.h"

namespace store {

// The app's package identifier in the stores. The title screen reads the
// same key for its store pages.
inline constexpr const char* kPackageIdKey = "AppPackageId";
inline constexpr const char* kPackageIdDefault = "com.playroom.toddlergames";
// The App Store page where a review is written (used on Apple devices).
inline constexpr const char* kAppStoreReviewKey = "AppStoreReviewPage";
inline constexpr const char* kAppStoreReviewDefault =
    "https://apps.apple.com/app/id1563219005?mt=8&action=write-review";

// True for a Java-style package name: two or more dot-separated parts, each a
// letter followed by letters, digits or underscores.
bool isPackageId(const std::string& text);
std::string packageId();

// "market://details?id=<package>&showAllReviews=true": the store app's reviews.
std::string androidReviewLink();
// The same reviews on the Google Play website, for a computer.
std::string webReviewLink();
// The App Store review page; only an https link is taken from the settings.
std::string appStoreReviewLink();
// The review page for the platform the app runs on.
std::string reviewLinkFor(engine::PlatformKind platform);

}  // namespace store
