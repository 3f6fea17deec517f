// The key/value settings store (ratings asked, last play day, volume...):
// ints, floats and strings kept in a small human-readable JSON file.
// Depends on the log and on nlohmann-json (in the .cpp only).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

// Steps of loading and saving where a test may inject a failure, standing in
// for a full disk, a failing rename or a crash between steps.
enum class SettingsStep { WriteTemp, SyncTemp, Rename, SyncFolder, MoveAside };

// While set, the hook is asked before each step and a true answer makes that
// step fail as if the system call had. Pass an empty function to clear it.
void setSettingsFaultHook(std::function<bool(SettingsStep)> hook);

class Settings {
 public:
  // In memory only: nothing is read, and save() writes nothing.
  Settings() = default;

  // Loads the file now. A missing file gives an empty store. A file that
  // cannot be read as a whole (not a regular file, too large, not JSON, a
  // number past double range, nested too deep, not an object) is logged,
  // renamed to "<name>.corrupt-YYYYMMDD-HHMMSS" and treated as empty, so the
  // next save cannot destroy what the player had. An entry that is not an
  // int, float or string, or is out of range, is logged by key and left out.
  explicit Settings(std::filesystem::path file);

  bool hasKey(const std::string& key) const;

  // Each getter returns the fallback when the key is missing or holds another
  // type (logged once by key); getInt never converts a float and getFloat
  // never converts an int.
  int getInt(const std::string& key, int fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0.f) const;
  std::string getString(const std::string& key, const std::string& fallback = "") const;

  // A setter replaces the key's value and its type. Floats must be finite.
  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setString(const std::string& key, const std::string& value);

  void deleteKey(const std::string& key);
  void deleteAll();

  // Writes every key to the file, creating its folder if needed. The write
  // is atomic and durable: after a crash or power loss the file holds either
  // the previous or the new contents. Returns false and logs on failure; the
  // values stay in memory, so a later save can retry.
  bool save();

  const std::filesystem::path& file() const { return file_; }

  // From now on save() writes nothing and says once why (`reason`): another
  // copy of the app owns the data folder. The values still change in memory.
  void keepInMemory(std::string reason);

  // Whether `candidate` is one of the files save() stages the new contents
  // in before renaming them over `file`: "<name>.tmp-XXXXXX", a new name for
  // each save, so that two saves at once never write into one file. A
  // leftover one is from an interrupted save; it is never read, and a
  // successful save removes those older than an hour.
  static bool isTempFileOf(const std::filesystem::path& file,
                           const std::filesystem::path& candidate);

 private:
  using Value = std::variant<int, float, std::string>;

  template <typename T>
  T get(const std::string& key, const T& fallback, const char* wanted) const;
  void load();
  void moveAside(const std::string& problem);

  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  // Set when a broken file could not be moved aside; saving then would
  // overwrite the only copy of the player's settings.
  bool saveBlocked_ = false;
  std::string inMemoryReason_;  // set by keepInMemory
};

// One copy of the app at a time keeps its files in a data folder: the first
// to start holds an exclusive lock on "<folder>/playroom.lock" (flock), which
// the system lets go when that copy ends, even by a crash. A second copy
// does not get it and runs without saving (see Engine).
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "playroom.lock";
  // Creates the folder if needed and tries to take the lock, without waiting.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  bool held() const { return fd_ >= 0; }
  // True when another copy holds it (not when locking failed for another
  // reason, such as a file system without locks).
  bool heldElsewhere() const { return heldElsewhere_; }
  // Why it is not held: "another copy of the app is using FOLDER", or the error.
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  bool heldElsewhere_ = false;
  std::string problem_;
};

}  // namespace engine
