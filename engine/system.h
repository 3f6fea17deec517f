// Facts about the platform the app runs on and small services around it:
// language, data folder, the local date, and opening web or store links.
// Depends on the log and on SDL2 (in the .cpp only, for opening links).
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DeviceType { Desktop, Handheld };
enum class PlatformKind { Desktop, Android, Ios };

// Names as written in config files and command lines: "desktop", "android",
// "ios" and "desktop", "handheld". Letter case is ignored.
std::optional<PlatformKind> parsePlatformKind(std::string_view text);
std::optional<DeviceType> parseDeviceType(std::string_view text);
const char* platformKindName(PlatformKind kind);
const char* deviceTypeName(DeviceType type);

// What this build runs on, and the matching device type (phones and tablets
// are handheld).
PlatformKind currentPlatform();
DeviceType currentDeviceType();

// The English name of a language code such as "en", "pt-BR" or "zh_TW.UTF-8";
// "Unknown" for codes it does not know. Every Chinese name contains
// "Chinese": plain "zh" and mainland/Singapore codes are "Chinese
// (Simplified)", Taiwan, Hong Kong, Macau and "Hant" codes "Chinese
// (Traditional)".
std::string systemLanguageName(std::string_view code);

// The user's language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG, first set
// one winning; "C" and "POSIX" count as unset. Gives the bare lower-case
// language ("zh_CN.UTF-8" gives "zh"), except Traditional Chinese locales give
// "zh-TW" so the script survives. "en" when nothing usable is set.
std::string detectLanguageCode();

// $XDG_DATA_HOME/playroom, else $HOME/.local/share/playroom. Not created here.
std::filesystem::path defaultDataDir();
// The app's cache folder: $XDG_CACHE_HOME/playroom, else ~/.cache/playroom;
// empty when there is no home folder (nothing is cached then).
std::filesystem::path defaultCacheDir();

// The local calendar day of the time as short text, e.g. "12/23/26". The
// same day always gives the same text, so it can be stored and compared to
// notice a new day; it is not meant for showing or parsing.
std::string localDateText(std::time_t now);

enum class LinkVerdict { Opened, Refused, Failed };

// Opens a link in the browser or store app. Returns true when it was handed on.
using LinkOpener = std::function<bool(const std::string& url)>;

// True for http, https and market links (scheme in any letter case) with
// something after the colon, made only of printable ASCII without spaces.
bool isAllowedLink(std::string_view url);

// Refuses and logs links isAllowedLink rejects. Otherwise hands the link to
// the opener, or to SDL_OpenURL when none is given, which starts the system
// opener without a shell; a failure is logged.
LinkVerdict openLink(const std::string& url, const LinkOpener& opener = {});

}  // namespace engine
