// Tests for platform facts and services: link checks and opening, language
// names and detection, the data folder and the local date text.
// Depends on GoogleTest; changes environment variables and restores them.
#include "engine/system.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

// Sets environment variables for one test and puts the old values back.
class EnvTest : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so a value set by one test cannot reach the next.
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        // A variable that did not exist before is removed rather than left empty.
        unsetenv(name.c_str());
      }
    }
    // The C library keeps the zone it last read from TZ. Without this call, local times would stay
    // in a test's zone after TZ itself is back.
    tzset();
  }

  // An empty optional unsets the variable.
  void setVar(const std::string& name, const std::optional<std::string>& value) {
    // Only the first change of a name saves its value. The tables below set the same variable once
    // per case, and saving again would record the previous case's value as the original.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      // The text is copied before setenv runs, because the pointer from getenv may not survive a
      // change to the variable.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }

 private:
  // Values from before the test. A name that maps to an empty optional was unset, while a name
  // that is absent was never touched.
  std::map<std::string, std::optional<std::string>> saved_;
};

// Collects log lines in memory so a test can check what was logged, with the log's echo off while
// it runs.
class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override { setLogEcho(false); }
  void TearDown() override { setLogEcho(true); }

  std::vector<std::string> lines_;
  // Declared after lines_ because members are destroyed in reverse order: the sink goes first and
  // cannot append to a vector that is already gone.
  ScopedLogSink sink_{[this](LogLevel, std::string_view text) { lines_.emplace_back(text); }};
};

TEST_F(LinkTest, OnlyWellFormedWebAndStoreLinksAreAllowed) {
  const std::pair<std::string_view, bool> cases[] = {
      {"http://example.com", true},
      {"https://example.com/page?x=1#top", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"Market://details?id=x", true},
      {"market://details?id=x", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"data:text/html,hi", false},
      {"", false},
      {"http", false},
      {"https:", false},
      {"https://", false},
      {"ftp://x", false},
      {"httpsx://x", false},
      {"xhttps://x", false},
      {"https://a b", false},
      {"https://a\nb", false},
      {"https://a\tb", false},
      {"https://a\x7f", false},
      {" https://x", false},
      {"https://x ", false},
      {"https://bär.de", false},
      {"https%3A//x", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(isAllowedLink(url), allowed) << logQuoted(url);
}

TEST_F(LinkTest, OpenerGetsAllowedLinksOnly) {
  std::vector<std::string> opened;
  // Takes the place of the real opener and records what reaches it, so the test can tell a refused
  // link from one that was passed on.
  auto opener = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  EXPECT_EQ(openLink("market://details?id=x", opener), LinkVerdict::Opened);
  // A link that opens leaves no log line.
  EXPECT_TRUE(lines_.empty());

  // The link holds a real line break. The log must show it as a backslash and an "n" within one
  // line, or the link could add a log line of its own.
  EXPECT_EQ(openLink("javascript:alert(1)\nforged line", opener), LinkVerdict::Refused);
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=x"});
  // ASSERT stops the test here, since the next line reads lines_[0].
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("javascript:alert(1)\\nforged line"), std::string::npos) << lines_[0];
}

// A link that passes the check but does not open gives Failed, not Refused, and the log line names
// it.
TEST_F(LinkTest, OpenerFailureIsReportedAndLogged) {
  EXPECT_EQ(openLink("https://example.com", [](const std::string&) { return false; }),
            LinkVerdict::Failed);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("https://example.com"), std::string::npos) << lines_[0];
}

TEST(SystemLanguageTest, CodesGetEnglishNames) {
  // Region, encoding and "@" parts are ignored except for Chinese, where they choose the script.
  // An explicit script beats the region: "zh_HK" is Traditional but "zh-Hans-HK" is Simplified.
  // The language part must match whole, so "english" is not read as "en".
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"en", "English"},
      {"en-US", "English"},
      {"EN_gb.UTF-8", "English"},
      {"fr", "French"},
      {"pt_BR", "Portuguese"},
      {"de_DE@euro", "German"},
      {"iw", "Hebrew"},
      {"zh", "Chinese (Simplified)"},
      {"zh-CN", "Chinese (Simplified)"},
      {"zh_SG", "Chinese (Simplified)"},
      {"zh-Hans", "Chinese (Simplified)"},
      {"zh-Hans-HK", "Chinese (Simplified)"},
      {"zh-TW", "Chinese (Traditional)"},
      {"zh_TW", "Chinese (Traditional)"},
      {"zh_HK.UTF-8", "Chinese (Traditional)"},
      {"ZH-tw", "Chinese (Traditional)"},
      {"zh-Hant", "Chinese (Traditional)"},
      {"xx", "Unknown"},
      {"", "Unknown"},
      {"C", "Unknown"},
      {"english", "Unknown"},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(systemLanguageName(code), name) << code;
}

using LanguageDetectTest = EnvTest;

TEST_F(LanguageDetectTest, FirstUsableVariableWins) {
  struct Case {
    // An empty optional means unset, which is a different case from a variable set to "".
    std::optional<std::string> language, lcAll, lcMessages, lang;
    std::string expected;
  };
  // The order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG. Empty values, "C", "POSIX" and "1234" are
  // passed over, and "en" is the last resort. LANGUAGE is a list: "pt_BR:en" gives its first
  // entry, and ":sv" skips the empty one.
  const Case cases[] = {
      {{}, {}, {}, {}, "en"},
      {{}, {}, {}, "zh_CN.UTF-8", "zh"},
      {{}, {}, {}, "zh_TW.UTF-8", "zh-TW"},
      {{}, {}, {}, "C", "en"},
      {{}, {}, {}, "C.UTF-8", "en"},
      {{}, "fr_FR.UTF-8", "de_DE", "ja_JP", "fr"},
      {{}, {}, "de_DE", "ja_JP", "de"},
      {"pt_BR:en", "fr_FR", {}, "ja_JP", "pt"},
      {":sv", {}, {}, "ja_JP", "sv"},
      {"", "", "", "ko_KR.UTF-8", "ko"},
      {{}, "POSIX", {}, "it_IT", "it"},
      {{}, {}, {}, "1234", "en"},
  };
  for (const Case& c : cases) {
    // All four are set in each round, so neither the machine's own locale nor the previous case
    // can decide the result.
    setVar("LANGUAGE", c.language);
    setVar("LC_ALL", c.lcAll);
    setVar("LC_MESSAGES", c.lcMessages);
    setVar("LANG", c.lang);
    EXPECT_EQ(detectLanguageCode(), c.expected)
        << c.language.value_or("-") << " " << c.lcAll.value_or("-") << " "
        << c.lcMessages.value_or("-") << " " << c.lang.value_or("-");
  }
}

using DataDirTest = EnvTest;

TEST_F(DataDirTest, FollowsXdgDataHomeElseHome) {
  struct Case {
    std::optional<std::string> xdg;
    std::string expected;
  };
  // An empty or relative XDG_DATA_HOME counts as unset and falls back to the folder below HOME.
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/playroom"},
      {{}, "/home/kid/.local/share/playroom"},
      {"", "/home/kid/.local/share/playroom"},
      {"relative/dir", "/home/kid/.local/share/playroom"},
  };
  setVar("HOME", "/home/kid");
  for (const Case& c : cases) {
    setVar("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(defaultDataDir(), std::filesystem::path(c.expected)) << c.xdg.value_or("unset");
  }
}

TEST_F(DataDirTest, TheCacheFollowsXdgCacheHomeElseHome) {
  struct Case {
    std::optional<std::string> xdg;
    std::string expected;
  };
  const Case cases[] = {
      {"/cache/xdg", "/cache/xdg/playroom"},
      {{}, "/home/kid/.cache/playroom"},
      {"relative/dir", "/home/kid/.cache/playroom"},
  };
  // Fixed so the fallback path does not depend on who runs the test.
  setVar("HOME", "/home/kid");
  for (const Case& c : cases) {
    setVar("XDG_CACHE_HOME", c.xdg);
    EXPECT_EQ(defaultCacheDir(), std::filesystem::path(c.expected)) << c.xdg.value_or("unset");
  }
}

using DateTextTest = EnvTest;

TEST_F(DateTextTest, GivesTheLocalDay) {
  constexpr std::time_t kDec23Utc = 1766448000;  // 2025-12-23 00:00:00 UTC
  struct Case {
    const char* timeZone;
    std::time_t time;
    const char* text;
  };
  // Adding 86399 gives the last second of the same day, and 86400 the first of the next. In a
  // POSIX TZ string the sign is reversed, so "CST-8" is eight hours ahead of UTC: 23:00 UTC on the
  // 22nd is 07:00 on the 23rd there.
  const Case cases[] = {
      {"UTC0", kDec23Utc, "12/23/25"},
      {"UTC0", kDec23Utc + 86399, "12/23/25"},
      {"UTC0", kDec23Utc + 86400, "12/24/25"},
      {"UTC0", kDec23Utc - 3600, "12/22/25"},
      {"CST-8", kDec23Utc - 3600, "12/23/25"},  // already the next day in UTC+8
      {"UTC0", 0, "01/01/70"},
  };
  for (const Case& c : cases) {
    setVar("TZ", c.timeZone);
    // Makes the new TZ take effect before the date is formatted.
    tzset();
    EXPECT_EQ(localDateText(c.time), c.text) << c.timeZone << " " << c.time;
  }
}

TEST(PlatformNameTest, NamesParseBackAndJunkIsRejected) {
  for (PlatformKind kind : {PlatformKind::Desktop, PlatformKind::Android, PlatformKind::Ios}) {
    EXPECT_EQ(parsePlatformKind(platformKindName(kind)), kind);
  }
  for (DeviceType type : {DeviceType::Desktop, DeviceType::Handheld}) {
    EXPECT_EQ(parseDeviceType(deviceTypeName(type)), type);
  }
  // Case does not matter, but the whole text must match: "iOS" parses, while "ios " with its
  // trailing space does not.
  const std::pair<std::string_view, std::optional<PlatformKind>> platforms[] = {
      {"android", PlatformKind::Android},
      {"iOS", PlatformKind::Ios},
      {"desktop", PlatformKind::Desktop},
      {"", std::nullopt},
      {"linux", std::nullopt},
      {"ios ", std::nullopt},
  };
  for (const auto& [text, kind] : platforms) EXPECT_EQ(parsePlatformKind(text), kind) << text;
  const std::pair<std::string_view, std::optional<DeviceType>> devices[] = {
      {"handheld", DeviceType::Handheld},
      {"Desktop", DeviceType::Desktop},
      {"phone", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, type] : devices) EXPECT_EQ(parseDeviceType(text), type) << text;
}

}  // namespace
}  // namespace engine
