// The JSON file reader. Depends on nlohmann-json, fmt and POSIX file calls
// (so that a failure says why, from errno).
#include "engine/json_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Reads a JSON file in two stages that each stop at the first problem: the bytes are loaded under
// a size limit, then the text is checked for depth, parsed and required to be an object. Both
// stages return the same kind of result, whose wording is built here to follow a file's name, so a
// loader can log it as it stands. Text without a file enters at the second stage.
JsonRead fault(JsonFileFault f, std::string problem) {
  return {f, std::move(problem)};
}

// Only whole mebibytes are shortened: 16777216 gives "16 MiB", while 99 gives "99 bytes" and
// 1572864 stays in bytes, so the limit is never rounded.
std::string byteCount(size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return fmt::format("{} MiB", bytes >> 20);
  return fmt::format("{} bytes", bytes);
}

// The parser's message without its "[json.exception...] " tag, and with the
// bytes it quotes from the file made printable, so it stays one log line.
std::string parseProblem(const nlohmann::json::exception& error) {
  std::string_view text = error.what();
  // Cuts at the first "] " only; a message without a tag is kept whole.
  if (auto tagEnd = text.find("] "); tagEnd != std::string_view::npos)
    text.remove_prefix(tagEnd + 2);
  std::string printable;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    // A newline becomes \x0a. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
    // The cast to unsigned matters: as a signed char those bytes would be negative and count as
    // below 0x20.
    printable += byte < 0x20 || byte == 0x7f ? fmt::format("\\x{:02x}", byte) : std::string(1, c);
  }
  return printable;
}

// Where the text first nests deeper than the limit, as an offset; npos when
// it never does. Brackets inside strings do not count.
size_t tooDeepAt(std::string_view text, int limit) {
  // One flat pass with a counter, so the check itself cannot run out of stack on deep text. It
  // does not validate; mismatched brackets are left to the parser.
  int depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 128, the 129th bracket open at once is the one reported.
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace

JsonRead readTextFile(const std::filesystem::path& file, size_t maxBytes, std::string& out) {
  // Emptied before anything can fail, so a file refused at the open or by its type or size leaves
  // no old text behind.
  out.clear();
  // Non-blocking, so that a pipe without a writer cannot hang the open.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0)
    return fault(JsonFileFault::CannotOpen,
                 fmt::format("cannot be opened ({})", std::strerror(errno)));
  // The result is built before this runs, so errno is already worded when close might change it.
  auto closeWith = [fd](JsonRead r) {
    ::close(fd);
    return r;
  };
  struct stat info {};
  // Asks about the open descriptor, not the path, so the file that is checked is the one that is
  // read.
  if (::fstat(fd, &info) != 0)
    return closeWith(
        fault(JsonFileFault::CannotRead, fmt::format("cannot be read ({})", std::strerror(errno))));
  // A folder opens for reading without an error, so it is caught here, before the general check
  // below would word it less exactly.
  if (S_ISDIR(info.st_mode))
    return closeWith(fault(JsonFileFault::CannotRead,
                           fmt::format("cannot be read ({})", std::strerror(EISDIR))));
  if (!S_ISREG(info.st_mode))
    return closeWith(fault(JsonFileFault::CannotRead, "cannot be read (is not a regular file)"));
  if (static_cast<unsigned long long>(info.st_size) > maxBytes)
    return closeWith(
        fault(JsonFileFault::TooLarge, "is larger than " + byteCount(maxBytes) + ", the limit"));
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  out.reserve(static_cast<size_t>(info.st_size));
  char buffer[8192];
  // Reads until end of file instead of trusting the size from fstat. A read interrupted by a
  // signal (EINTR) is simply tried again.
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      // The file may grow while it is read.
      if (out.size() + static_cast<size_t>(n) > maxBytes)
        return closeWith(fault(JsonFileFault::TooLarge,
                               "is larger than " + byteCount(maxBytes) + ", the limit"));
      out.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      return closeWith(fault(JsonFileFault::CannotRead,
                             fmt::format("cannot be read ({})", std::strerror(errno))));
    }
  }
  return closeWith({});
}

JsonRead parseJsonObject(std::string_view text, nlohmann::json& doc) {
  if (size_t at = tooDeepAt(text, kMaxJsonDepth); at != std::string_view::npos) {
    std::string_view before = text.substr(0, at);
    size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    size_t lineStart = before.rfind('\n');
    size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
    return fault(
        JsonFileFault::TooDeep,
        fmt::format("nests lists and objects deeper than {} levels (at line {}, column {})",
                    kMaxJsonDepth, line, column));
  }
  try {
    doc = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    // A syntax error, or a number past double range ("1e400").
    return fault(JsonFileFault::NotJson, "is not valid JSON: " + parseProblem(e));
  }
  if (!doc.is_object())
    return fault(JsonFileFault::NotAnObject,
                 "should hold a JSON object, not " + describeJsonType(doc));
  return {};
}

JsonRead readJsonFile(const std::filesystem::path& file, nlohmann::json& doc) {
  std::string text;
  if (JsonRead r = readTextFile(file, kMaxJsonFileBytes, text); !r) return r;
  return parseJsonObject(text, doc);
}

std::string describeJsonType(const nlohmann::json& j) {
  using T = nlohmann::json::value_t;
  switch (j.type()) {
    case T::null:
      return "null";
    case T::boolean:
      return "a boolean";
    // The parser stores 5 as unsigned and -5 as signed; a reader of the message sees no
    // difference.
    case T::number_integer:
    case T::number_unsigned:
      return "an integer";
    case T::number_float:
      return "a number";
    case T::string:
      return "a string";
    case T::array:
      return "a list of " + std::to_string(j.size());
    case T::object:
      return "an object";
    default:
      return "an unknown value";
  }
}

std::string jsonTypeProblem(std::string_view at, std::string_view expected,
                            const nlohmann::json& value) {
  return fmt::format("{} should be {}, not {}", at, expected, describeJsonType(value));
}

}  // namespace engine
