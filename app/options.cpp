// Parsing the command line strictly: an unknown flag, a missing value or a
// malformed number is an error, never silently ignored.
#include "app/options.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <type_traits>

namespace app {

namespace {

// Turns the command line's words into an options value, or into an error message and no value. One
// pass goes through the words from left to right; a flag's value is taken from after its "=" or
// from the next word, checked, and stored, with the number helpers refusing anything they cannot
// read to its last character. Rules that involve two flags are checked after the pass, when the
// order of the flags no longer matters.
template <typename T>
bool parseNumber(const std::string& s, T& out) {
  const char* end = s.data() + s.size();
#ifndef __cpp_lib_to_chars
  // A standard library without floating-point from_chars (the browser
  // build's): strtod, held to what from_chars takes (no leading space or
  // '+', no hexadecimal, infinity or NaN).
  if constexpr (std::is_floating_point_v<T>) {
    // This keeps out forms that strtod takes and from_chars does not: "0x10" fails on its x, "inf"
    // on its i. Something like "1-2" gets through here but stops strtod at the minus, so the end
    // check refuses it.
    if (s.empty() || s[0] == '+' || s.find_first_not_of("0123456789.eE-+") != std::string::npos)
      return false;
    char* stop = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old error would
    // otherwise look like a new one.
    errno = 0;
    out = static_cast<T>(std::strtod(s.c_str(), &stop));
    return errno == 0 && stop == end;
  } else
#endif
  {
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // Both conditions are needed: "60fps" reads 60 without an error but stops at the f, while a
    // number too large for T sets ec although all its digits were read.
    return ec == std::errc() && p == end;
  }
}

// Past this a run's frame count no longer fits the loop's counter.
constexpr double kMaxSeconds = 1e7;

// Used for run lengths and screenshot times. Both bounds are included, so 0 and 10000000 pass;
// from_chars can read "inf" and "nan", and neither gets through here.
bool parseSeconds(const std::string& s, double& out) {
  if (!parseNumber(s, out)) return false;
  return std::isfinite(out) && out >= 0 && out <= kMaxSeconds;
}

}  // namespace

const char* usageText() {
  // In a raw string the first closing parenthesis followed directly by a double quote ends the
  // text, so that pair must not appear inside it. Nothing ties this text to the parser: a flag,
  // default or range changed there has to be changed here by hand.
  return R"(usage: playroom [flags]
  --headless             run without a window (scripted input, screenshots, logs)
  --assets DIR           the assets folder (default: <prefix>/share/playroom/assets
                         beside the program, else ./assets)
  --data DIR             where settings are kept (default: see below)
  --scene NAME           start in this scene instead of the first one
  --screen WxH           screen size in pixels (headless default 1080x1920)
  --lang en|zh           the system language
  --platform desktop|android|ios
  --device desktop|handheld   desktop reads the mouse, handheld the first touch
  --seed N               one seed for all randomness
  --fps N                headless fixed frame rate (default 60; headless only)
  --seconds S | --frames N    run length (headless default 10 seconds; a window
                         runs until closed, and at its end the events file
                         gets the frames shown and the seconds they took)
  --input FILE           input script: "<seconds> down|move|up|cancel|tap <x> <y> [<finger>]"
                         a line (finger 0 when left out), or "<seconds> close"
                         for the window's close request
  --screenshot S:FILE    save a PNG of the frame at S seconds (repeatable;
                         headless only)
  --dump FILE            write the scene tree as JSON at the end of the run
  --events FILE          write what happens (scenes, sounds, logs, links) as JSON lines
  --frame-times FILE     a window run writes each frame's time to FILE as it goes:
                         milliseconds from the frame's present to the one before,
                         one a line (for measuring)
  --date TEXT            the local date text
  --consent accept|refuse   answer the consent screen (headless runs)
  --fullscreen           open the window full screen
  --windowed             open a window, not full screen (the default; the
                         later of --fullscreen and --windowed wins)
  --kiosk                full screen, the keyboard kept while the window has
                         the focus, and closing only through the grown-ups'
                         gate (from a game or the menu closing always asks it)
  --mute, --nosound      play no sound (the events file still lists them)
  --help, -h             print this help
  --version              print the version

A flag's value may follow it as the next word or after "=": --scene=10.

SIGTERM and SIGINT end the app at once, settings saved, with exit status
128 plus the signal's number.

Settings (settings.json: volume, last play day, ratings asked...) are kept in
$XDG_DATA_HOME/playroom, or ~/.local/share/playroom when XDG_DATA_HOME is
unset or not an absolute path; --data DIR keeps them in DIR instead.
)";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    // "--flag=value" and "--flag value" mean the same; after "=" the value
    // may start with "--", as a separate word it may not.
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    // The split is at the first "=", so "--input=a=b" gives the value "a=b". Words with a single
    // dash are not split: "-h=1" stays whole and ends as an unknown flag.
    if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = flag.substr(eq + 1);
      flag.resize(eq);
    }
    // Fetches the flag's value and, when it is a separate word, moves i past it so the loop does
    // not read it again as a flag. An empty value counts as missing, so "--data=" is an error. A
    // word such as "-5" is taken as a value and left to the flag's own check.
    auto value = [&](std::string& out) {
      if (inlineValue) {
        out = *inlineValue;
      } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
        out = args[++i];
      } else {
        out.clear();
      }
      if (out.empty()) {
        error = flag + " needs a value";
        return false;
      }
      return true;
    };
    // An inline value that is empty is still a value, so "--mute=" is refused as well.
    auto noValue = [&] {
      if (!inlineValue) return true;
      error = flag + " takes no value, not \"" + *inlineValue + "\"";
      return false;
    };
    std::string v;
    if (flag == "--headless") {
      if (!noValue()) return std::nullopt;
      o.headless = true;
    } else if (flag == "--fullscreen" || flag == "--windowed") {
      if (!noValue()) return std::nullopt;
      o.fullscreen = flag == "--fullscreen";  // the later of the two wins
    } else if (flag == "--kiosk") {
      if (!noValue()) return std::nullopt;
      o.kiosk = true;
    } else if (flag == "--mute" || flag == "--nosound") {
      if (!noValue()) return std::nullopt;
      o.mute = true;
    } else if (flag == "--help" || flag == "-h") {
      if (!noValue()) return std::nullopt;
      o.help = true;
    } else if (flag == "--version") {
      if (!noValue()) return std::nullopt;
      o.version = true;
    } else if (flag == "--assets") {
      if (!value(o.assetsDir)) return std::nullopt;
    } else if (flag == "--data") {
      if (!value(o.dataDir)) return std::nullopt;
    } else if (flag == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (flag == "--screen") {
      if (!value(v)) return std::nullopt;
      auto x = v.find('x');
      int w = 0, h = 0;
      // The test for a missing x comes first because the two substr calls rely on its position.
      // For "1080x1920" x is 4, giving "1080" and "1920"; in "1080x1920x2" the second number stops
      // at the next x and is refused.
      if (x == std::string::npos || !parseNumber(v.substr(0, x), w) ||
          !parseNumber(v.substr(x + 1), h) || w < 16 || h < 16 || w > 16384 || h > 16384) {
        error = "--screen wants WIDTHxHEIGHT in pixels (16 to 16384), not \"" + v + "\"";
        return std::nullopt;
      }
      o.screenWidth = w;
      o.screenHeight = h;
    } else if (flag == "--lang") {
      if (!value(v)) return std::nullopt;
      if (v != "en" && v != "zh") {
        error = "--lang wants en or zh, not \"" + v + "\"";
        return std::nullopt;
      }
      o.languageCode = v;
    } else if (flag == "--platform") {
      if (!value(v)) return std::nullopt;
      auto p = engine::parsePlatformKind(v);
      if (!p) {
        error = "--platform wants desktop, android or ios, not \"" + v + "\"";
        return std::nullopt;
      }
      o.platform = *p;
    } else if (flag == "--device") {
      if (!value(v)) return std::nullopt;
      auto d = engine::parseDeviceType(v);
      if (!d) {
        error = "--device wants desktop or handheld, not \"" + v + "\"";
        return std::nullopt;
      }
      o.device = *d;
    } else if (flag == "--seed") {
      if (!value(v)) return std::nullopt;
      uint64_t s = 0;
      // For an unsigned type from_chars takes no minus sign, so "-1" is refused instead of
      // wrapping to a huge seed; so is a number past 64 bits.
      if (!parseNumber(v, s)) {
        error = "--seed wants a whole number, not \"" + v + "\"";
        return std::nullopt;
      }
      o.seed = s;
    } else if (flag == "--fps") {
      if (!value(v)) return std::nullopt;
      int fps = 0;
      if (!parseNumber(v, fps) || fps < 1 || fps > 1000) {
        error = "--fps wants a whole number from 1 to 1000, not \"" + v + "\"";
        return std::nullopt;
      }
      o.fps = fps;
    } else if (flag == "--seconds") {
      if (!value(v)) return std::nullopt;
      double s = 0;
      if (!parseSeconds(v, s)) {
        error = "--seconds wants a number of seconds from 0 to 10000000, not \"" + v + "\"";
        return std::nullopt;
      }
      o.seconds = s;
    } else if (flag == "--frames") {
      if (!value(v)) return std::nullopt;
      long long n = 0;
      // 0 is accepted, and the only upper limit is what long long can hold.
      if (!parseNumber(v, n) || n < 0) {
        error = "--frames wants a whole number, not \"" + v + "\"";
        return std::nullopt;
      }
      o.frames = n;
    } else if (flag == "--input") {
      if (!value(o.inputFile)) return std::nullopt;
    } else if (flag == "--screenshot") {
      if (!value(v)) return std::nullopt;
      // The first colon separates the two parts, so a file name may contain more of them:
      // "2:C:/a.png" is second 2 and file "C:/a.png".
      auto colon = v.find(':');
      Screenshot shot;
      // Refuses a word without a colon and an empty file name such as "2:". An empty time, as in
      // ":a.png", fails in the number parser.
      if (colon == std::string::npos || colon + 1 >= v.size() ||
          !parseSeconds(v.substr(0, colon), shot.seconds)) {
        error = "--screenshot wants SECONDS:FILE, not \"" + v + "\"";
        return std::nullopt;
      }
      shot.file = v.substr(colon + 1);
      // Repeats add up here, while repeating another flag with a value replaces the earlier one.
      o.screenshots.push_back(shot);
    } else if (flag == "--dump") {
      if (!value(o.dumpFile)) return std::nullopt;
    } else if (flag == "--events") {
      if (!value(o.eventsFile)) return std::nullopt;
    } else if (flag == "--frame-times") {
      if (!value(o.frameTimesFile)) return std::nullopt;
    } else if (flag == "--date") {
      if (!value(o.dateText)) return std::nullopt;
    } else if (flag == "--consent") {
      if (!value(v)) return std::nullopt;
      if (v != "accept" && v != "refuse") {
        error = "--consent wants accept or refuse, not \"" + v + "\"";
        return std::nullopt;
      }
      o.consent = v;
    } else {
      error = "unknown flag \"" + flag + "\"";
      return std::nullopt;
    }
  }
  // This comes after the loop, so a malformed or unknown flag beside --help is still an error;
  // only the checks between flags are skipped.
  if (o.help || o.version) return o;  // nothing runs: the other flags do not matter
  if (o.seconds && o.frames) {
    error = "give --seconds or --frames, not both";
    return std::nullopt;
  }
  // A window shows the frames as fast as the display takes them and draws
  // with the GPU: a fixed frame rate and software screenshots are for
  // headless runs only.
  if (!o.headless && o.fps) {
    // Checked here and not in the loop, so "--fps 30 --headless" works as well as the other order.
    error = "--fps sets the frame rate of headless runs only; add --headless";
    return std::nullopt;
  }
  if (!o.headless && !o.screenshots.empty()) {
    error = "--screenshot works in headless runs only; add --headless";
    return std::nullopt;
  }
  return o;
}

const char* versionText() {
  // The compiler joins these pieces into one string, which requires PLAYROOM_VERSION to be defined
  // as a quoted literal.
  return "playroom " PLAYROOM_VERSION "\n";
}

}  // namespace app
