// The JSON file reader. Depends on nlohmann-json, fmt and POSIX file calls
// (so that a failure says why, from errno).
#include "engine/json_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

JsonRead fault(JsonFileFault f, std::string problem) {
  return {f, std::move(problem)};
}

JsonRead readWholeFile(const std::filesystem::path& file, std::string& out) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return fault(JsonFileFault::CannotOpen,
                 fmt::format("cannot be opened ({})", std::strerror(errno)));
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      std::string why = std::strerror(errno);
      ::close(fd);
      return fault(JsonFileFault::CannotRead, fmt::format("cannot be read ({})", why));
    }
  }
  ::close(fd);
  return {};
}

// The parser's message without its "[json.exception...] " tag, and with the
// bytes it quotes from the file made printable, so it stays one log line.
std::string parseProblem(const nlohmann::json::parse_error& error) {
  std::string_view text = error.what();
  if (auto tagEnd = text.find("] "); tagEnd != std::string_view::npos)
    text.remove_prefix(tagEnd + 2);
  std::string printable;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    printable += byte < 0x20 || byte == 0x7f ? fmt::format("\\x{:02x}", byte) : std::string(1, c);
  }
  return printable;
}

}  // namespace

JsonRead parseJsonObject(std::string_view text, nlohmann::json& doc) {
  try {
    doc = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    return fault(JsonFileFault::NotJson, "is not valid JSON: " + parseProblem(e));
  }
  if (!doc.is_object())
    return fault(JsonFileFault::NotAnObject,
                 "should hold a JSON object, not " + describeJsonType(doc));
  return {};
}

JsonRead readJsonFile(const std::filesystem::path& file, nlohmann::json& doc) {
  std::string text;
  if (JsonRead r = readWholeFile(file, text); !r) return r;
  return parseJsonObject(text, doc);
}

std::string describeJsonType(const nlohmann::json& j) {
  using T = nlohmann::json::value_t;
  switch (j.type()) {
    case T::null:
      return "null";
    case T::boolean:
      return "a boolean";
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
