// The store addresses the title's "more apps" button opens, and the app's own
// package identifier, as settings so a release can point them elsewhere
// without a rebuild. Depends on the engine's settings store.
#pragma once

#include <string>

// Settings keys, each read with the default beside it when the key is unset.
// The App Store page of our developer account (used on iOS).
inline constexpr const char* kDeveloperPageAppStoreKey = "DeveloperPageAppStore";
inline constexpr const char* kDeveloperPageAppStoreDefault =
    "https://apps.apple.com/developer/id1563219004";
// The Google Play page of our developer account (used on Android): the path
// "/store/apps/dev" with the developer id under "id".
inline constexpr const char* kDeveloperPageGooglePlayKey = "DeveloperPageGooglePlay";
inline constexpr const char* kDeveloperPageGooglePlayDefault =
    "https://play.google.com/store/apps/dev?id=6720847872553662727";
// The app's package identifier in the stores (its review page is built from it).
inline constexpr const char* kAppPackageIdKey = "AppPackageId";
inline constexpr const char* kAppPackageIdDefault = "com.playroom.toddlergames";
