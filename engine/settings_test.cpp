// Tests for the settings store: typed access, file round trips, saves that
// fail or crash part way, and repair of broken files.
// Depends on GoogleTest, nlohmann-json and a scratch folder under /tmp.
#include "engine/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test a new scratch folder and a captured log, so a test can check both the bytes on
// disk and what was said about them. A typical test fills a store or writes raw bytes to `file_`,
// then opens another Settings on the same path to see what really reached the disk. Failures come
// from the fault hook, which is shared by all stores in the process, so a hook left set would
// reach stores opened later. Log lines pile up in `lines_`, and tests that count them clear the
// list first.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setLogEcho(false);
    resetLogOnce();
    // mkdtemp overwrites the six X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/playroom-settings-XXXXXX";
    // A fatal failure in SetUp also keeps the test body from running, so no test goes on with an
    // empty dir_.
    ASSERT_NE(mkdtemp(folder), nullptr);
    dir_ = folder;
    file_ = dir_ / "settings.json";
  }
  void TearDown() override {
    // Test hooks capture locals by reference, and a failed ASSERT leaves a test before it clears
    // its own hook. Without this reset the hook could run later with dangling references.
    setSettingsFaultHook({});
    setLogEcho(true);
    fs::remove_all(dir_);
  }

  // Writes the string by its length, so embedded zero bytes get through. The stream flushes and
  // closes on return, and a store opened on the next line sees all the bytes.
  static void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  // Gives an empty string for a missing file as well as for an empty one, so a test that cares
  // about the difference has to check existence separately.
  static std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The rfind call with position 0 is a starts-with test. Directory order is unspecified, so
  // callers either expect a single backup or compare contents as a set.
  std::vector<fs::path> backups() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().filename().string().rfind("settings.json.corrupt-", 0) == 0)
        found.push_back(entry.path());
    }
    return found;
  }
  // Counts staging files by the store's own naming rule; zero after a save means it cleaned up,
  // whether it succeeded or failed.
  int tempFiles() const {
    int found = 0;
    for (const auto& entry : fs::directory_iterator(dir_))
      found += Settings::isTempFileOf(file_, entry.path()) ? 1 : 0;
    return found;
  }
  bool logMentions(const std::string& text) const {
    for (const auto& line : lines_) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  fs::path dir_;
  fs::path file_;
  std::vector<std::string> lines_;
  // Declared after lines_, so it is built later and destroyed earlier than the vector its lambda
  // writes to. The text arrives as a view and is copied into a string, since the view need not
  // outlive the call.
  ScopedLogSink sink_{[this](LogLevel, std::string_view text) { lines_.emplace_back(text); }};
};

// Asks every key through all three getters. The fallbacks -1, -1.f and "none" differ from each
// stored value, so a returned fallback cannot be mistaken for a hit: "count" gives 7 as an int but
// -1.f as a float.
TEST_F(SettingsTest, GettersGiveTheFallbackForMissingKeysAndOtherTypes) {
  Settings settings;
  settings.setInt("count", 7);
  settings.setFloat("volume", 1.5f);
  settings.setString("name", "seven");

  struct Case {
    const char* key;
    bool present;
    int asInt;
    float asFloat;
    const char* asString;
  };
  const Case cases[] = {
      {"count", true, 7, -1.f, "none"},
      {"volume", true, -1, 1.5f, "none"},
      {"name", true, -1, -1.f, "seven"},
      {"missing", false, -1, -1.f, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(settings.hasKey(c.key), c.present);
    EXPECT_EQ(settings.getInt(c.key, -1), c.asInt);
    EXPECT_EQ(settings.getFloat(c.key, -1.f), c.asFloat);
    EXPECT_EQ(settings.getString(c.key, "none"), c.asString);
  }

  // The same key now holds a string, so the int 7 must be gone and not kept beside the new text.
  settings.setString("count", "now text");
  EXPECT_EQ(settings.getInt("count", -1), -1);
  EXPECT_EQ(settings.getString("count"), "now text");
}

TEST_F(SettingsTest, RoundTripKeepsValuesAndTypesInReadableSortedJson) {
  // Mixes three-byte and four-byte UTF-8 characters with a quote and a newline, which JSON has to
  // escape.
  const std::string unicode = "小熊 🐻 \"hi\"\n";
  {
    Settings settings(file_);
    settings.setInt("HaoPing", 1);
    settings.setInt("lowest", INT_MIN);
    settings.setString("Lastday", "12/23/26");
    settings.setString("name", unicode);
    settings.setFloat("volume", 0.1f);
    settings.setFloat("whole", 2.0f);
    ASSERT_TRUE(settings.save());
  }

  Settings again(file_);
  EXPECT_EQ(again.getInt("HaoPing"), 1);
  EXPECT_EQ(again.getInt("lowest"), INT_MIN);
  EXPECT_EQ(again.getString("Lastday"), "12/23/26");
  EXPECT_EQ(again.getString("name"), unicode);
  EXPECT_EQ(again.getFloat("volume"), 0.1f);
  // The fallback is -1 because the default of 0 would hide less about why a check failed; 2.0 must
  // come from the file.
  EXPECT_EQ(again.getFloat("whole", -1.f), 2.0f);
  // Has to come before the next check: getInt on a float key logs a type mismatch, and the list
  // would no longer be empty.
  EXPECT_TRUE(lines_.empty());
  EXPECT_EQ(again.getInt("whole", -1), -1) << "a whole float must come back as a float";

  const std::string text = readFile(file_);
  nlohmann::json root = nlohmann::json::parse(text);
  EXPECT_TRUE(root["HaoPing"].is_number_integer());
  EXPECT_TRUE(root["whole"].is_number_float());
  EXPECT_NE(text.find("\n  \"HaoPing\": 1,\n"), std::string::npos) << text;
  // The float must be written in its short form. 0.1f widened to double would print as
  // 0.10000000149011612, which is hard to read by hand.
  EXPECT_NE(text.find("\"volume\": 0.1,\n"), std::string::npos) << text;
  // The ".0" is what marks the value as a float on the next load; a bare 2 would come back as an
  // int. No comma follows because this key sorts last.
  EXPECT_NE(text.find("\"whole\": 2.0\n"), std::string::npos) << text;
  // Byte order: upper case sorts before lower case.
  const char* order[] = {"\"HaoPing\"", "\"Lastday\"", "\"lowest\"",
                         "\"name\"",    "\"volume\"",  "\"whole\""};
  for (size_t i = 1; i < std::size(order); ++i)
    EXPECT_LT(text.find(order[i - 1]), text.find(order[i])) << order[i];
}

TEST_F(SettingsTest, SaveCreatesMissingFolders) {
  const fs::path deep = dir_ / "a" / "b" / "settings.json";
  Settings settings(deep);
  settings.setInt("level", 3);
  ASSERT_TRUE(settings.save());
  EXPECT_EQ(Settings(deep).getInt("level"), 3);
}

TEST_F(SettingsTest, DeletedKeysStayDeletedAfterSave) {
  Settings settings(file_);
  settings.setInt("a", 1);
  settings.setInt("b", 2);
  ASSERT_TRUE(settings.save());

  settings.deleteKey("a");
  ASSERT_TRUE(settings.save());
  // This store is a snapshot of the file at this moment. The deleteAll below does not reach it,
  // which is why a new store is opened to check that "b" is gone.
  Settings reloaded(file_);
  EXPECT_FALSE(reloaded.hasKey("a"));
  EXPECT_EQ(reloaded.getInt("b"), 2);

  settings.deleteAll();
  ASSERT_TRUE(settings.save());
  EXPECT_FALSE(Settings(file_).hasKey("b"));
  // An empty store still writes a JSON object. A file of zero bytes would count as broken on the
  // next load and be moved aside.
  EXPECT_EQ(readFile(file_), "{}\n");
}

// The byte 0xff never occurs in UTF-8. The save still succeeds, logs a line naming the file, and
// puts U+FFFD (bytes EF BF BD) in place of the one bad byte.
TEST_F(SettingsTest, TextThatIsNotUtf8IsSavedWithReplacementCharacters) {
  Settings settings(file_);
  settings.setString("name", "bad \xff byte");
  ASSERT_TRUE(settings.save());
  EXPECT_TRUE(logMentions(file_.string()));
  EXPECT_EQ(Settings(file_).getString("name"), "bad \xEF\xBF\xBD byte");
}

TEST_F(SettingsTest, LeftoverTempFileFromACrashedSaveIsNeverRead) {
  {
    Settings settings(file_);
    settings.setFloat("volume", 0.5f);
    ASSERT_TRUE(settings.save());
  }
  // A save killed after starting its temp file leaves half of it behind.
  const fs::path temp = dir_ / "settings.json.tmp-a1B2c3";
  // Checks the test's own setup: if the name did not fit the staging pattern, the cleanup checked
  // below would have no reason to touch it.
  ASSERT_TRUE(Settings::isTempFileOf(file_, temp));
  writeFile(temp, "{\"volume\": 0.");
  // Two hours is past the one-hour limit, so the next successful save removes this file, while the
  // one written just below is too young and stays.
  fs::last_write_time(temp, fs::file_time_type::clock::now() - std::chrono::hours(2));
  const fs::path recent = dir_ / "settings.json.tmp-d4E5f6";
  writeFile(recent, "{\"volume\": 0.");  // may be another store's save under way

  Settings settings(file_);
  EXPECT_EQ(settings.getFloat("volume"), 0.5f);
  EXPECT_TRUE(lines_.empty());
  EXPECT_TRUE(backups().empty());

  settings.setFloat("volume", 0.75f);
  ASSERT_TRUE(settings.save());
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_TRUE(fs::exists(recent));
  EXPECT_EQ(Settings(file_).getFloat("volume"), 0.75f);
}

// The suffix must be exactly six characters: "a1B2c3" fits, an empty one and the seven of
// "a1B2c3d" do not. The second check puts each name in another folder, where even the fitting one
// must be refused.
TEST_F(SettingsTest, TempFileNamesBelongToTheirOwnFile) {
  struct Case {
    const char* name;
    bool belongs;
  } cases[] = {
      {"settings.json.tmp-a1B2c3", true},
      {"settings.json.tmp-", false},
      {"settings.json.tmp-a1B2c3d", false},
      {"native_plugin.json.tmp-a1B2c3", false},
      {"settings.json", false},
      {"settings.json.corrupt-20261225-010203", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Settings::isTempFileOf(file_, dir_ / c.name), c.belongs) << c.name;
    EXPECT_FALSE(Settings::isTempFileOf(file_, dir_ / "other" / c.name)) << c.name;
  }
}

// Two stores on one file saving at the same moment (two copies of the app
// before the data folder was locked, or two stores in one process): each
// save stages its own file, so the result is one whole save, never a mix or
// an empty file.
TEST_F(SettingsTest, SavesAtTheSameTimeNeverMixTheirFiles) {
  for (SettingsStep step : {SettingsStep::WriteTemp, SettingsStep::SyncTemp}) {
    SCOPED_TRACE(static_cast<int>(step));
    Settings first(file_), second(file_);
    first.setString("who", "first");
    second.setString("who", "second, with a much longer value than the first one");
    second.setInt("extra", 1);
    bool inside = false, secondSaved = false;
    // second.save() asks this same hook again, so `inside` is set before the call; otherwise the
    // nested save would start another one without end. Returning false lets both saves go through.
    setSettingsFaultHook([&](SettingsStep at) {
      if (at == step && !inside) {
        inside = true;  // the second save runs in the middle of the first
        secondSaved = second.save();
      }
      return false;
    });
    EXPECT_TRUE(first.save());
    setSettingsFaultHook({});
    EXPECT_TRUE(secondSaved);
    lines_.clear();
    Settings after(file_);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(lines_.empty()) << lines_.front();
    // The nested save finishes completely before the first one renames, so the first store's file
    // lands last. A save writes its whole store and merges nothing, hence "extra" is gone too.
    EXPECT_EQ(after.getString("who"), "first") << readFile(file_);
    EXPECT_FALSE(after.hasKey("extra"));
    EXPECT_EQ(tempFiles(), 0);
  }
}

TEST_F(SettingsTest, AStoreKeptInMemorySavesNothingAndSaysWhyOnce) {
  writeFile(file_, R"({"level": 1})");
  Settings settings(file_);
  settings.keepInMemory("another copy of the app is using the folder");
  settings.setInt("level", 2);
  EXPECT_FALSE(settings.save());
  EXPECT_FALSE(settings.save());
  // Two refused saves, one line: the reason is logged for the first and not repeated.
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_TRUE(logMentions("another copy of the app is using the folder"));
  EXPECT_EQ(settings.getInt("level"), 2);
  EXPECT_EQ(readFile(file_), R"({"level": 1})");
}

TEST_F(SettingsTest, OneCopyAtATimeHoldsTheDataFolder) {
  const fs::path folder = dir_ / "data";
  // Held by pointer so that the lock can be released in the middle of the test.
  auto first = std::make_unique<DataFolderLock>(folder);
  EXPECT_TRUE(first->held()) << first->problem();
  EXPECT_TRUE(fs::is_directory(folder));
  // flock locks belong to the open file description, not the process, so opening the lock file
  // again here conflicts just as a second copy of the app would.
  DataFolderLock second(folder);
  EXPECT_FALSE(second.held());
  EXPECT_TRUE(second.heldElsewhere());
  EXPECT_EQ(second.problem(), "another copy of the app is using " + folder.string());
  first.reset();
  DataFolderLock third(folder);
  EXPECT_TRUE(third.held()) << "the lock goes with its holder";
}

// Fails one step per round. Up to and including the rename the old bytes must survive; SyncFolder
// comes after the rename, so there save() reports failure although the new file is already in
// place.
TEST_F(SettingsTest, FailingSaveStepsLeaveTheOldFileOrTheWholeNewOne) {
  struct Case {
    SettingsStep step;
    bool newFileInPlace;
  };
  const Case cases[] = {
      {SettingsStep::WriteTemp, false},
      {SettingsStep::SyncTemp, false},
      {SettingsStep::Rename, false},
      {SettingsStep::SyncFolder, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    // The rounds share one file, so this store first loads the "new" left by the round before.
    // Saving "old" puts the starting state back.
    Settings settings(file_);
    settings.setString("word", "old");
    setSettingsFaultHook({});
    ASSERT_TRUE(settings.save());
    const std::string oldBytes = readFile(file_);
    lines_.clear();

    settings.setString("word", "new");
    setSettingsFaultHook([&](SettingsStep step) { return step == c.step; });
    EXPECT_FALSE(settings.save());
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_TRUE(logMentions(file_.string()));
    EXPECT_EQ(tempFiles(), 0);
    EXPECT_EQ(Settings(file_).getString("word"), c.newFileInPlace ? "new" : "old");
    if (!c.newFileInPlace) {
      EXPECT_EQ(readFile(file_), oldBytes);
    }

    // The values are still in memory, so a later save succeeds.
    setSettingsFaultHook({});
    EXPECT_EQ(settings.getString("word"), "new");
    ASSERT_TRUE(settings.save());
    EXPECT_EQ(Settings(file_).getString("word"), "new");
  }
}

TEST_F(SettingsTest, BrokenFileIsBackedUpAndReadAsEmpty) {
  // The contents are a std::string because the first case starts with a zero byte. Its length of
  // 12 is given explicitly, since a plain C string would end right there and turn it into the
  // empty-file case.
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"garbage bytes", std::string("\x00\xff garbage \x01", 12)},
      {"truncated JSON", "{\"HaoPing\": 1, \"Lastday\": \"12/2"},
      {"JSON array", "[\"HaoPing\", 1]"},
      {"JSON number", "42"},
      {"empty file", ""},
      {"string not UTF-8", "{\"HaoPing\": \"\xff\"}"},
      {"number past double range", "{\"HaoPing\": 1, \"volume\": 1e400}"},
      {"nested too deep", "{\"HaoPing\": " + std::string(5000, '[') + "}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each round with an empty folder, so that exactly one backup can be expected.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    lines_.clear();
    writeFile(file_, c.bytes);

    Settings settings(file_);
    // Some cases hold a readable "HaoPing": 1 before the damage, as in the one with 1e400. It must
    // not be kept: a broken file is rejected as a whole.
    EXPECT_FALSE(settings.hasKey("HaoPing"));
    EXPECT_FALSE(fs::exists(file_));
    const std::vector<fs::path> saved = backups();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(readFile(saved[0]), c.bytes);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find(file_.string()), std::string::npos) << lines_[0];
    EXPECT_NE(lines_[0].find(saved[0].filename().string()), std::string::npos) << lines_[0];
    // The problem text must stay on one log line, whatever bytes the file held.
    EXPECT_EQ(lines_[0].find('\n'), std::string::npos) << lines_[0];

    settings.setInt("HaoPing", 1);
    ASSERT_TRUE(settings.save());
    // Saving creates a new settings file and must leave the backup byte for byte as it was.
    EXPECT_EQ(readFile(saved[0]), c.bytes);
  }
}

TEST_F(SettingsTest, UnreadableFileIsMovedAside) {
  fs::create_directory(file_);  // opens, but cannot be read as a file
  Settings settings(file_);
  ASSERT_EQ(backups().size(), 1u);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_TRUE(logMentions(file_.string()));
  settings.setInt("level", 2);
  ASSERT_TRUE(settings.save());
  EXPECT_EQ(Settings(file_).getInt("level"), 2);
}

// A pipe or a device in the file's place would hang the start or read
// without end; it is moved aside like any file that cannot be read.
TEST_F(SettingsTest, FileThatIsNotRegularIsMovedAsideUnread) {
  // Opening a FIFO for reading waits for a writer, so a store that opened the path before checking
  // its type would hang here.
  ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
  Settings settings(file_);
  ASSERT_EQ(backups().size(), 1u);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_TRUE(logMentions("is not a regular file")) << lines_[0];
  settings.setInt("level", 2);
  ASSERT_TRUE(settings.save());
  EXPECT_EQ(Settings(file_).getInt("level"), 2);
}

TEST_F(SettingsTest, ValueOfAnotherTypeIsLoggedByKeyAndGivesTheDefault) {
  writeFile(file_, R"({"volume": "loud", "count": 2.5, "name": 3})");
  Settings settings(file_);
  // Wrong types are found when a getter asks, not while loading: the file does not say which type
  // a key should have.
  EXPECT_TRUE(lines_.empty()) << "the file itself is good";
  struct Case {
    const char* key;
    std::function<bool()> givesDefault;
    const char* held;
    const char* wanted;
  } cases[] = {
      {"volume", [&] { return settings.getFloat("volume", 0.8f) == 0.8f; }, "a string", "a float"},
      {"count", [&] { return settings.getInt("count", 4) == 4; }, "a float", "an int"},
      {"name", [&] { return settings.getString("name", "bear") == "bear"; }, "an int", "a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    lines_.clear();
    EXPECT_TRUE(c.givesDefault());
    // The second read gives the fallback again but must add no line.
    EXPECT_TRUE(c.givesDefault());
    ASSERT_EQ(lines_.size(), 1u) << "said once, however often the key is read";
    for (const std::string& word :
         {file_.string(), fmt::format("\"{}\"", c.key), std::string(c.held), std::string(c.wanted)})
      EXPECT_NE(lines_[0].find(word), std::string::npos) << word << " in " << lines_[0];
  }
  EXPECT_TRUE(backups().empty()) << "one bad value does not cost the others";
}

TEST_F(SettingsTest, BackupsNeverReplaceOlderBackups) {
  writeFile(file_, "first broken");
  // The braces matter: `Settings(file_);` would declare an empty local store named file_ and load
  // nothing. This builds a temporary that loads the file and moves it aside.
  Settings{file_};
  writeFile(file_, "second broken");
  // Both loads usually fall within the same second, so a backup name made from the time alone
  // would clash with the first one.
  Settings{file_};

  std::set<std::string> contents;
  for (const fs::path& backup : backups()) contents.insert(readFile(backup));
  EXPECT_EQ(contents, (std::set<std::string>{"first broken", "second broken"}));
}

TEST_F(SettingsTest, BrokenFileThatCannotBeMovedAsideIsNeverOverwritten) {
  writeFile(file_, "broken");
  setSettingsFaultHook([](SettingsStep step) { return step == SettingsStep::MoveAside; });
  Settings settings(file_);
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_TRUE(logMentions(file_.string()));

  settings.setInt("level", 1);
  // The hook fails only MoveAside, so this refusal comes from the store itself and not from an
  // injected write error.
  EXPECT_FALSE(settings.save());
  EXPECT_EQ(readFile(file_), "broken");
}

TEST_F(SettingsTest, EntriesOfUnsupportedTypesAreSkippedAndTheRestKept) {
  // "huge" is past the int maximum of 2147483647, and "vast" fits a double but not a float, which
  // ends near 3.4e38. Both cost only their own entry, unlike 1e400, which no double can hold and
  // which spoils the whole file.
  const std::string text = R"({
    "count": 1, "name": "bear", "volume": 1.5, "negative": -5,
    "flag": true, "nothing": null, "list": [1], "table": {"x": 1},
    "huge": 99999999999, "vast": 1e300
  })";
  writeFile(file_, text);
  Settings settings(file_);

  EXPECT_EQ(settings.getInt("count"), 1);
  EXPECT_EQ(settings.getString("name"), "bear");
  EXPECT_EQ(settings.getFloat("volume"), 1.5f);
  EXPECT_EQ(settings.getInt("negative"), -5);
  std::set<std::string> named;
  for (const char* key : {"flag", "nothing", "list", "table", "huge", "vast"}) {
    EXPECT_FALSE(settings.hasKey(key)) << key;
    for (const auto& line : lines_) {
      if (line.find(fmt::format("\"{}\"", key)) != std::string::npos) named.insert(key);
    }
  }
  EXPECT_EQ(named, (std::set<std::string>{"flag", "nothing", "list", "table", "huge", "vast"}));
  for (const auto& line : lines_) EXPECT_NE(line.find(file_.string()), std::string::npos) << line;
  EXPECT_TRUE(backups().empty());
  // Loading does not rewrite the file, so the skipped entries are still there for someone to look
  // at.
  EXPECT_EQ(readFile(file_), text);
}

TEST_F(SettingsTest, MissingFileIsEmptyAndQuiet) {
  const fs::path missing = dir_ / "not-yet" / "settings.json";
  Settings settings(missing);
  EXPECT_FALSE(settings.hasKey("HaoPing"));
  EXPECT_EQ(settings.file(), missing);
  EXPECT_TRUE(lines_.empty());
  EXPECT_TRUE(fs::is_empty(dir_)) << "loading must not create files or folders";
}

}  // namespace
}  // namespace engine
