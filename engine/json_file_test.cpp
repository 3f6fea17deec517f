// The JSON file reader: what each kind of broken file is reported as, and
// that every loader of JSON files reports a broken file in the reader's
// words, with the file's name.
#include "engine/json_file.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <optional>

#include "engine/animator.h"
#include "engine/armature.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs the reader on good and broken files, then runs each loader on broken ones and compares its
// log line with the reader's own words. The first table pairs a file's content with the fault and
// the phrases expected; a second pairs a loader with the file it should stumble over. Plain tests
// between them cover special files, the byte limit, inline text and the wording of type problems.
// The tests that need files put them in a temporary folder of their own.
struct ReadCase {
  const char* name;
  std::optional<std::string> text;  // none: no file at all
  bool folder = false;              // a folder where the file should be
  JsonFileFault fault;
  std::vector<std::string> mentions;  // in the problem, in this order
};

// gtest finds this by argument type and prints the case's name on failure, instead of a dump of
// the struct's bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class JsonFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JsonFileRead, ReportsWhatIsWrongInOneLine) {
  const ReadCase& c = GetParam();
  testing::TempDir dir;
  fs::path file = dir.path() / "data.json";
  // A case with neither text nor folder leaves the path empty, which is how "missing" is set up.
  if (c.text) dir.write("data.json", *c.text);
  if (c.folder) fs::create_directory(file);
  nlohmann::json doc;
  JsonRead read = readJsonFile(file, doc);
  EXPECT_EQ(read.fault, c.fault) << read.problem;
  EXPECT_EQ(static_cast<bool>(read), c.fault == JsonFileFault::None);
  if (c.fault == JsonFileFault::None) {
    EXPECT_EQ(read.problem, "");
    EXPECT_EQ(doc, nlohmann::json::parse(*c.text));
    // Good cases stop here, so their list of mentions stays empty.
    return;
  }
  size_t from = 0;
  // Each search starts after the previous match, so the phrases must appear in the listed order
  // and cannot overlap.
  for (const std::string& m : c.mentions) {
    size_t at = read.problem.find(m, from);
    ASSERT_NE(at, std::string::npos) << "\"" << m << "\" in: " << read.problem;
    from = at + m.size();
  }
  // The problem has to fit one log line, even where the parser quotes a newline or control byte
  // from the file.
  EXPECT_EQ(read.problem.find('\n'), std::string::npos) << read.problem;
  EXPECT_EQ(read.problem.find("[json.exception"), std::string::npos) << read.problem;
}

INSTANTIATE_TEST_SUITE_P(
    Files, JsonFileRead,
    ::testing::Values(
        ReadCase{"good", R"({"a": [1, 2], "b": {"c": "d"}})", false, JsonFileFault::None, {}},
        ReadCase{"empty_object", "{}", false, JsonFileFault::None, {}},
        ReadCase{"missing",
                 std::nullopt,
                 false,
                 JsonFileFault::CannotOpen,
                 {"cannot be opened", "No such file"}},
        ReadCase{"folder",
                 std::nullopt,
                 true,
                 JsonFileFault::CannotRead,
                 {"cannot be read", "Is a directory"}},
        ReadCase{"empty", "", false, JsonFileFault::NotJson, {"is not valid JSON: ", "line 1"}},
        ReadCase{"cut_short",
                 "{\"bones\": [",
                 false,
                 JsonFileFault::NotJson,
                 {"is not valid JSON: ", "line 1, column 12", "unexpected end of input"}},
        ReadCase{"second_line",
                 "{\"a\": 1,\n \"b\" 2}",
                 false,
                 JsonFileFault::NotJson,
                 {"is not valid JSON: ", "line 2"}},
        // A control byte the parser quotes cannot break the log line.
        ReadCase{"control_bytes",
                 "{\"a\":\x01\n}",
                 false,
                 JsonFileFault::NotJson,
                 {"is not valid JSON: ", "line 1, column 6"}},
        // A number past double range is refused like bad syntax, never thrown.
        ReadCase{"number_beyond_double_range",
                 "{\"volume\": 1e400}",
                 false,
                 JsonFileFault::NotJson,
                 {"is not valid JSON: ", "1e400"}},
        ReadCase{
            "nested_too_deep",
            "{\"a\":\n" + std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']') + "}",
            false,
            JsonFileFault::TooDeep,
            {"deeper than 128 levels", "line 2, column 128"}},
        // Brackets in strings are text, not nesting.
        ReadCase{"brackets_in_strings",
                 "{\"a\": \"" + std::string(500, '[') + "\\\"{\"}",
                 false,
                 JsonFileFault::None,
                 {}},
        ReadCase{"just_deep_enough",
                 "{\"a\":" + std::string(kMaxJsonDepth - 1, '[') +
                     std::string(kMaxJsonDepth - 1, ']') + "}",
                 false,
                 JsonFileFault::None,
                 {}},
        ReadCase{"larger_than_the_limit",
                 "{}" + std::string(kMaxJsonFileBytes, ' '),
                 false,
                 JsonFileFault::TooLarge,
                 {"is larger than 16 MiB"}},
        ReadCase{"list",
                 "[1, 2]",
                 false,
                 JsonFileFault::NotAnObject,
                 {"should hold a JSON object, not a list of 2"}},
        ReadCase{"text",
                 "\"scene\"",
                 false,
                 JsonFileFault::NotAnObject,
                 {"should hold a JSON object, not a string"}},
        ReadCase{"number",
                 "3.5",
                 false,
                 JsonFileFault::NotAnObject,
                 {"should hold a JSON object, not a number"}}),
    [](const auto& info) { return std::string(info.param.name); });

// What is not a regular file is refused unread: a device that never ends
// would eat the memory, a pipe with no writer would hang the open.
TEST(JsonFileSpecial, FilesThatAreNotRegularAreRefusedUnread) {
  testing::TempDir dir;
  fs::path fifo = dir.path() / "pipe.json";
  // Nothing ever opens the pipe for writing, so a blocking open for reading would wait here for
  // good.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::path zero = dir.path() / "zero.json";
  // The open follows the link, so the type check sees the device and not a link with a harmless
  // name.
  fs::create_symlink("/dev/zero", zero);
  // /dev/null would read as an empty file; expecting CannotRead, not NotJson, shows that its type
  // alone refuses it.
  for (const fs::path& file : {fifo, zero, fs::path("/dev/null")}) {
    SCOPED_TRACE(file.string());
    nlohmann::json doc;
    JsonRead read = readJsonFile(file, doc);
    EXPECT_EQ(read.fault, JsonFileFault::CannotRead);
    EXPECT_EQ(read.problem, "cannot be read (is not a regular file)");
    // Filled beforehand to show that a refusal still empties the caller's string.
    std::string text = "left over";
    EXPECT_EQ(readTextFile(file, 100, text).fault, JsonFileFault::CannotRead);
    EXPECT_EQ(text, "");
  }
}

TEST(JsonFileSpecial, TextFilesHaveALimitOfTheirOwn) {
  testing::TempDir dir;
  fs::path file = dir.write("script.txt", std::string(100, 'x'));
  std::string text;
  // Exactly at the limit is accepted: 100 bytes pass a limit of 100, and only the limit of 99
  // below refuses them.
  EXPECT_TRUE(readTextFile(file, 100, text));
  EXPECT_EQ(text, std::string(100, 'x'));
  JsonRead read = readTextFile(file, 99, text);
  EXPECT_EQ(read.fault, JsonFileFault::TooLarge);
  EXPECT_EQ(read.problem, "is larger than 99 bytes, the limit");
}

TEST(JsonFileText, InlineTextIsReadLikeAFile) {
  nlohmann::json doc;
  EXPECT_EQ(parseJsonObject("{\"a\": 1}", doc).fault, JsonFileFault::None);
  EXPECT_EQ(doc["a"], 1);
  JsonRead bad = parseJsonObject("[", doc);
  EXPECT_EQ(bad.fault, JsonFileFault::NotJson);
  // rfind with position 0 can match only at the start, so this checks the prefix.
  EXPECT_EQ(bad.problem.rfind("is not valid JSON: ", 0), 0u) << bad.problem;
  // "null" is valid JSON, so it passes the parser and fails only at the check for an object.
  EXPECT_EQ(parseJsonObject("null", doc).problem, "should hold a JSON object, not null");
}

TEST(JsonFileText, AValueOfTheWrongTypeIsNamedByItsPlace) {
  // The expected words are put into the message as given, while the actual type comes from the
  // parsed value. So 2.5 is "a number" and 5 is "an integer", which keeps "a whole number, not a
  // number" meaningful.
  struct Case {
    const char* json;
    const char* expected;
    const char* problem;
  } cases[] = {
      {"5", "a string", "clips[0].name should be a string, not an integer"},
      {"[1, 2, 3]", "a pair of numbers",
       "clips[0].name should be a pair of numbers, not a list of 3"},
      {"true", "a number", "clips[0].name should be a number, not a boolean"},
      {"{}", "a list", "clips[0].name should be a list, not an object"},
      {"2.5", "a whole number", "clips[0].name should be a whole number, not a number"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(jsonTypeProblem("clips[0].name", c.expected, nlohmann::json::parse(c.json)),
              c.problem);
}

// Every loader of JSON files words a broken file as the reader does and
// names the file.
struct LoaderCase {
  const char* name;
  // Has to be the file that the name used in load leads to: loadNow("broken") reads
  // Scenes/broken.json.
  const char* relative;  // the file under the assets folder
  // Also checks what the loader returns for the broken file, as the shared test looks only at the
  // log.
  std::function<void(Engine&)> load;
};

void PrintTo(const LoaderCase& c, std::ostream* os) {
  *os << c.name;
}

class JsonFileLoaders : public ::testing::TestWithParam<LoaderCase> {
 protected:
  void SetUp() override { setLogEcho(false); }
  // gtest runs this even when an ASSERT ends the test early, so the echo is switched on again in
  // that case too.
  void TearDown() override {
    setLogEcho(true);
    resetLogOnce();
  }
};

TEST_P(JsonFileLoaders, ReportTheReadersProblemAndTheFile) {
  const LoaderCase& c = GetParam();
  // One text fails in the parser, the other parses but is a list, so each loader meets both
  // NotJson and NotAnObject.
  for (const char* text : {"{\"objects\": [", "[1, 2]"}) {
    resetLogOnce();
    testing::TempDir dir;
    fs::path file = dir.write(std::string("assets/") + c.relative, text);
    nlohmann::json doc;
    // The expected words come from the reader itself, so a change of its wording needs no change
    // here.
    const std::string problem = readJsonFile(file, doc).problem;
    ASSERT_FALSE(problem.empty());
    std::vector<std::string> errors;
    // Set up before the engine, so warnings from its construction count too. The list is declared
    // before the sink because the lambda refers to it and locals are destroyed in reverse order.
    ScopedLogSink sink([&](LogLevel level, std::string_view line) {
      if (level >= LogLevel::Warning) errors.emplace_back(line);
    });
    EngineConfig config;
    config.assetsDir = dir.path() / "assets";
    Engine engine(config);
    c.load(engine);
    // Exactly one line: a loader that stays silent fails, and so does one that reports the same
    // file twice. It is an ASSERT because errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u) << c.name << ", " << text;
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    // The colon is part of the search, so the problem must follow it whole, as in "(path): is not
    // valid JSON: ...".
    EXPECT_NE(errors[0].find(": " + problem), std::string::npos) << errors[0] << "\n" << problem;
  }
}

// Each load function triggers one loader on the broken file and states its fallback: false, a null
// pointer or a key that is not there. The clip library is the exception, since it is reached
// through a valid armature.
INSTANTIATE_TEST_SUITE_P(
    Loaders, JsonFileLoaders,
    ::testing::Values(
        LoaderCase{"scene", "Scenes/broken.json",
                   [](Engine& e) { EXPECT_FALSE(e.scenes().loadNow("broken")); }},
        LoaderCase{"template", "Prefab/broken.json",
                   [](Engine& e) { EXPECT_EQ(e.resources().templ("Prefab/broken"), nullptr); }},
        LoaderCase{"armature", "Anim/broken.json",
                   [](Engine& e) {
                     EXPECT_EQ(e.service<ArmatureService>().load("Anim/broken"), nullptr);
                   }},
        LoaderCase{"clip_library", "Anim/broken.json",
                   [](Engine& e) {
                     // The temporary stream closes at the end of this statement, so the rig is
                     // fully on disk before it is loaded.
                     std::ofstream(e.resources().assetsDir() / "Anim/rig.json")
                         << R"({"bones": [{"name": "root"}], "clipLibraries": ["Anim/broken"]})";
                     // A broken library does not take the rig down with it; the one log line is
                     // about the library's file.
                     EXPECT_NE(e.service<ArmatureService>().load("Anim/rig"), nullptr);
                   }},
        LoaderCase{"animator", "Anim/broken.json",
                   [](Engine& e) {
                     EXPECT_EQ(e.service<AnimatorService>().load("Anim/broken"), nullptr);
                   }},
        LoaderCase{"settings", "settings.json",
                   [](Engine& e) {
                     Settings settings(e.resources().assetsDir() / "settings.json");
                     // The cut-off text names "objects" before it breaks off, so a half-read
                     // document would show up here as a key.
                     EXPECT_FALSE(settings.hasKey("objects"));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
