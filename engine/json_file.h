// Reading JSON files: one reader that opens a file, parses it and words what
// is wrong the same way for every loader (scenes, templates, armatures,
// animator controllers, settings), so that a log line reads
//   armature "Anim/cat" (assets/Anim/cat.json): is not valid JSON: ...
// whichever loader met the file. Depends on nlohmann-json (only its forward
// header here).
#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

// The most bytes one file of ours may hold (the largest scene is about 100 KB):
// past it the file is refused unread, so a wrong or hostile path such as a
// huge file cannot eat the machine's memory.
inline constexpr size_t kMaxJsonFileBytes = 16u << 20;
// The deepest nesting of lists and objects a document may have (a scene has
// about 15): past it the text is refused before it is parsed, since code
// that walks a document recurses once a level.
inline constexpr int kMaxJsonDepth = 128;

enum class JsonFileFault {
  None,
  CannotOpen,   // missing, or no permission
  CannotRead,   // opened but not read (a folder, a device, a pipe, an I/O error)
  TooLarge,     // more than the limit of bytes
  NotJson,      // the text does not parse, or holds a number past double range
  TooDeep,      // nests lists and objects deeper than kMaxJsonDepth
  NotAnObject,  // parses, but the document is not a JSON object
};

// What reading gave. `problem` is empty on success, else it reads after the
// file's name: "cannot be opened (No such file or directory)", "is not valid
// JSON: parse error at line 3, column 5: ...", "should hold a JSON object,
// not a list of 2".
struct JsonRead {
  JsonFileFault fault = JsonFileFault::None;
  std::string problem;
  explicit operator bool() const { return fault == JsonFileFault::None; }
};

// Reads a whole regular file into `out`, at most `maxBytes` of it; anything
// else (a folder, a device such as /dev/zero, a pipe) is refused unread. The
// problem reads like readJsonFile's: "is not a regular file", "is larger than
// 16 MiB".
JsonRead readTextFile(const std::filesystem::path& file, size_t maxBytes, std::string& out);

// Reads and parses `file` into `doc`, which must be a JSON object (every file
// of ours is one). `doc` is left unspecified on failure.
JsonRead readJsonFile(const std::filesystem::path& file, nlohmann::json& doc);
// The same for JSON text that did not come from a file of its own (an
// animator controller written inline in a scene).
JsonRead parseJsonObject(std::string_view text, nlohmann::json& doc);

// How a value is named in messages: "a string", "a list of 3", "null".
std::string describeJsonType(const nlohmann::json& j);

// A value of the wrong type at a place in a document, worded one way for
// every loader: `at` names the place (a JSON path such as "clips[0].name",
// or an object path and field), `expected` what belongs there:
//   clips[0].name should be a string, not an integer
std::string jsonTypeProblem(std::string_view at, std::string_view expected,
                            const nlohmann::json& value);

}  // namespace engine
