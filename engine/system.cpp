// Platform facts and services: language detection and names, the data
// folder, the local date text and guarded link opening.
// Depends on the log, SDL2 (SDL_OpenURL) and POSIX (environment, passwd).
#include "engine/system.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

// Turns what the environment, the account and the build say into plain values for the app, and
// guards the opening of links. Locale texts are split into lower-case parts, and both language
// detection and language naming decide from those parts. Folders come from the XDG variables first
// and the home folder second, and are only worked out here, not created. A link has to pass the
// character and scheme check before an opener sees it. The environment is read again on every
// call; nothing is cached.
char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Unlike std::isalpha, this does not depend on the C locale and takes negative char values without
// undefined behaviour.
bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

// A language code's parts, lower case: "zh_Hant_TW.UTF-8@x" gives zh, hant, tw.
std::vector<std::string> codeParts(std::string_view code) {
  // Drops the encoding and modifier. With neither present the search gives npos, and substr keeps
  // the whole text.
  code = code.substr(0, code.find_first_of(".@"));
  std::vector<std::string> parts;
  std::string part;
  for (char c : code) {
    if (c == '_' || c == '-') {
      parts.push_back(part);
      part.clear();
    } else {
      part += lowerAscii(c);
    }
  }
  // Added even when empty, so the result has at least one part and callers may use front() without
  // a check; an empty code gives one empty part.
  parts.push_back(part);
  return parts;
}

// Part 0 is the language, so both loops start at 1. The script is looked for in all parts before
// any region counts: "zh_Hans_HK" is Simplified although HK alone would mean Traditional, and
// "zh_CN" matches nothing and is Simplified.
bool isTraditionalChinese(const std::vector<std::string>& parts) {
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] == "hans") return false;  // the script outranks the region
    if (parts[i] == "hant") return true;
  }
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") return true;
  }
  return false;
}

// "in" and "iw" are the old codes Android still reports for Indonesian and Hebrew.
constexpr std::pair<std::string_view, std::string_view> kLanguageNames[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"bn", "Bengali"},    {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},
    {"de", "German"},     {"el", "Greek"},      {"en", "English"},    {"es", "Spanish"},
    {"et", "Estonian"},   {"eu", "Basque"},     {"fa", "Persian"},    {"fi", "Finnish"},
    {"fil", "Filipino"},  {"fo", "Faroese"},    {"fr", "French"},     {"ga", "Irish"},
    {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "Croatian"},   {"hu", "Hungarian"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},
    {"iw", "Hebrew"},     {"ja", "Japanese"},   {"ko", "Korean"},     {"lt", "Lithuanian"},
    {"lv", "Latvian"},    {"ms", "Malay"},      {"nb", "Norwegian"},  {"nl", "Dutch"},
    {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ro", "Romanian"},   {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},
    {"sr", "Serbian"},    {"sv", "Swedish"},    {"sw", "Swahili"},    {"ta", "Tamil"},
    {"th", "Thai"},       {"tl", "Filipino"},   {"tr", "Turkish"},    {"uk", "Ukrainian"},
    {"ur", "Urdu"},       {"vi", "Vietnamese"},
};

std::optional<std::string> languageFromLocale(std::string_view locale) {
  // The "C." prefix covers forms such as "C.UTF-8". An empty result tells the caller to try its
  // next source.
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.substr(0, 2) == "C.")
    return std::nullopt;
  std::vector<std::string> parts = codeParts(locale);
  const std::string& language = parts.front();
  if (language.size() < 2 || language.size() > 3) return std::nullopt;
  for (char c : language) {
    if (!isAsciiLetter(c)) return std::nullopt;
  }
  // The region is dropped for other languages, so "pt_BR" gives "pt"; here both "zh_TW" and
  // "zh_Hant_HK" give "zh-TW".
  if (language == "zh" && isTraditionalChinese(parts)) return std::string("zh-TW");
  return language;
}

// An unset variable and an empty one look the same to callers. The view points into the
// environment's own storage, so it must be used or copied before anything changes that variable.
std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

// Link text for a log line: escaped, and cut short so a huge link cannot
// flood the events file.
std::string linkForLog(std::string_view url) {
  constexpr size_t kMaxShown = 200;
  if (url.size() <= kMaxShown) return logQuoted(url);
  // The limit counts link bytes before escaping, so the logged text can be longer than 200.
  return logQuoted(url.substr(0, kMaxShown)) + "...";
}

}  // namespace

// Compares with the names from platformKindName, so each spelling is kept in one place. A new kind
// has to be added to this list as well as to that switch, or its name will not parse.
std::optional<PlatformKind> parsePlatformKind(std::string_view text) {
  for (PlatformKind kind : {PlatformKind::Desktop, PlatformKind::Android, PlatformKind::Ios}) {
    if (equalsIgnoringCase(text, platformKindName(kind))) return kind;
  }
  return std::nullopt;
}

std::optional<DeviceType> parseDeviceType(std::string_view text) {
  for (DeviceType type : {DeviceType::Desktop, DeviceType::Handheld}) {
    if (equalsIgnoringCase(text, deviceTypeName(type))) return type;
  }
  return std::nullopt;
}

const char* platformKindName(PlatformKind kind) {
  switch (kind) {
    case PlatformKind::Desktop:
      return "desktop";
    case PlatformKind::Android:
      return "android";
    case PlatformKind::Ios:
      return "ios";
  }
  // Reached only by a value outside the enum. With NDEBUG the assert is gone and the name falls
  // back to "desktop".
  assert(false && "unknown PlatformKind");
  return "desktop";
}

const char* deviceTypeName(DeviceType type) {
  switch (type) {
    case DeviceType::Desktop:
      return "desktop";
    case DeviceType::Handheld:
      return "handheld";
  }
  assert(false && "unknown DeviceType");
  return "desktop";
}

PlatformKind currentPlatform() {
#if defined(__ANDROID__)
  return PlatformKind::Android;
#elif defined(__IPHONEOS__)  // set by SDL_platform.h for iOS builds
  return PlatformKind::Ios;
#else
  return PlatformKind::Desktop;
#endif
}

DeviceType currentDeviceType() {
  return currentPlatform() == PlatformKind::Desktop ? DeviceType::Desktop : DeviceType::Handheld;
}

std::string systemLanguageName(std::string_view code) {
  std::vector<std::string> parts = codeParts(code);
  const std::string& language = parts.front();
  // Chinese is handled before the table, which has no "zh" entry, because its name depends on the
  // script and region parts too.
  if (language == "zh")
    return isTraditionalChinese(parts) ? "Chinese (Traditional)" : "Chinese (Simplified)";
  for (const auto& [known, name] : kLanguageNames) {
    if (language == known) return std::string(name);
  }
  return "Unknown";
}

std::string detectLanguageCode() {
  std::string_view list = environment("LANGUAGE");  // a priority list: "pt_BR:pt:en"
  while (!list.empty()) {
    size_t colon = list.find(':');
    // Unusable entries are skipped rather than ending the search: "C:pt_BR:en" gives "pt". Without
    // a colon, npos makes substr take all that is left.
    if (auto language = languageFromLocale(list.substr(0, colon))) return *language;
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (auto language = languageFromLocale(environment(name))) return *language;
  }
  return "en";
}

namespace {

// $HOME, or the account's home folder when HOME is not set; empty if neither.
std::string homeDir() {
  std::string home(environment("HOME"));
  if (home.empty()) {
    passwd entry{};
    passwd* found = nullptr;
    std::array<char, 4096> buffer{};
    // A return of 0 with a null `found` means the account has no entry, so both are checked. A
    // failed lookup leaves `home` empty.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
      // pw_dir points into the local buffer, so the text is copied into `home` before the buffer
      // goes away.
      home = found->pw_dir;
    }
  }
  return home;
}

}  // namespace

std::filesystem::path defaultDataDir() {
  // Relative XDG paths are invalid by the XDG rules and must be ignored.
  std::string_view xdg = environment("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return std::filesystem::path(xdg) / "playroom";
  std::string home = homeDir();
  if (home.empty()) {
    // The fallback is a relative path, so where the data ends up depends on the folder the app was
    // started from.
    logWarning("system: neither XDG_DATA_HOME nor HOME is set; keeping data in ./playroom-data");
    return "playroom-data";
  }
  return std::filesystem::path(home) / ".local" / "share" / "playroom";
}

std::filesystem::path defaultCacheDir() {
  std::string_view xdg = environment("XDG_CACHE_HOME");
  if (!xdg.empty() && xdg.front() == '/') return std::filesystem::path(xdg) / "playroom";
  std::string home = homeDir();
  if (home.empty()) return {};  // nowhere to keep it: nothing is cached
  return std::filesystem::path(home) / ".cache" / "playroom";
}

std::string localDateText(std::time_t now) {
  std::tm parts{};
  // Fails when the year does not fit in std::tm. The empty text returned then differs from that of
  // any real day.
  if (!localtime_r(&now, &parts)) {
    logWarning("system: time {} has no local date", static_cast<long long>(now));
    return "";
  }
  // What "%x" gives in the C locale, fixed here so a locale set elsewhere in
  // the app cannot change the stored text.
  char text[32];
  // The result has eight characters, such as "12/23/26", so the buffer has ample room. With a
  // two-digit year, days a century apart give the same text.
  size_t length = std::strftime(text, sizeof text, "%m/%d/%y", &parts);
  return std::string(text, length);
}

bool isAllowedLink(std::string_view url) {
  for (char c : url) {
    auto byte = static_cast<unsigned char>(c);
    // Refuses control characters, the space (0x20), DEL (0x7f) and every non-ASCII byte, so a line
    // break cannot get through in a link.
    if (byte <= 0x20 || byte >= 0x7f) return false;
  }
  size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view scheme = url.substr(0, colon);
  // The scheme must match as a whole: "HTTPS" passes, while "httpsx", "file" and the empty scheme
  // of ":x" do not.
  if (!equalsIgnoringCase(scheme, "http") && !equalsIgnoringCase(scheme, "https") &&
      !equalsIgnoringCase(scheme, "market")) {
    return false;
  }
  // "https:" or "https://" alone names nothing to open.
  return url.find_first_not_of('/', colon + 1) != std::string_view::npos;
}

LinkVerdict openLink(const std::string& url, const LinkOpener& opener) {
  // Runs before either way of opening, so a custom opener is never handed a refused link.
  if (!isAllowedLink(url)) {
    logWarning("system: refusing to open link {}: only http, https and market links are allowed",
               linkForLog(url));
    return LinkVerdict::Refused;
  }
  // An empty std::function counts as false, so leaving the argument out leads to SDL_OpenURL
  // below.
  if (opener) {
    if (opener(url)) return LinkVerdict::Opened;
    logError("system: could not open link {}", linkForLog(url));
    return LinkVerdict::Failed;
  }
  // SDL returns 0 once the request was handed on; that does not say the page was shown.
  if (SDL_OpenURL(url.c_str()) == 0) return LinkVerdict::Opened;
  logError("system: could not open link {}: {}", linkForLog(url), SDL_GetError());
  return LinkVerdict::Failed;
}

}  // namespace engine
