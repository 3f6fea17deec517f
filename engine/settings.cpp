// The settings store: loading with repair of broken files, and atomic,
// durable saving (temp file, fsync, rename, fsync of the folder).
// Depends on the log, the JSON file reader, nlohmann-json, fmt and POSIX file
// calls.
#include "engine/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/browser_storage.h"
#include "engine/json_file.h"
#include "engine/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::function<bool(SettingsStep)>& faultHook() {
  static std::function<bool(SettingsStep)> hook;
  return hook;
}

// True when a test asked this step to fail; errno then reads like a real I/O error.
bool injectedFault(SettingsStep step) {
  if (faultHook() && faultHook()(step)) {
    errno = EIO;
    return true;
  }
  return false;
}

std::string errnoText() {
  return std::strerror(errno);
}

bool writeAll(int fd, const std::string& text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // Some file systems cannot sync a folder at all; the rename is then as
  // durable as they allow.
  bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  int savedErrno = errno;
  ::close(fd);
  errno = savedErrno;
  return ok;
}

// The float's shortest decimal form as a double, so the file says 0.1 rather
// than 0.10000000149011612 and reading it back yields the same float.
double readableDouble(float value) {
  std::string text = fmt::format("{}", value);
  double result = value;
#ifdef __cpp_lib_to_chars
  std::from_chars(text.data(), text.data() + text.size(), result);
#else
  // A standard library without floating-point from_chars (the browser
  // build's): strtod reads the same text, and the C locale is the only one.
  result = std::strtod(text.c_str(), nullptr);
#endif
  return result;
}

std::string localStamp() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  char text[32] = "unknown-time";
  if (localtime_r(&now, &parts)) std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

bool pathIsFree(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() == fs::file_type::not_found;
}

}  // namespace

void setSettingsFaultHook(std::function<bool(SettingsStep)> hook) {
  faultHook() = std::move(hook);
}

Settings::Settings(std::filesystem::path file) : file_(std::move(file)) {
  assert(!file_.empty() && "use the default constructor for an in-memory store");
  load();
}

namespace {
std::string tempPrefixOf(const fs::path& file) {
  return file.filename().string() + ".tmp-";
}
}  // namespace

bool Settings::isTempFileOf(const fs::path& file, const fs::path& candidate) {
  const std::string prefix = tempPrefixOf(file);
  const std::string name = candidate.filename().string();
  return candidate.parent_path() == file.parent_path() && name.size() == prefix.size() + 6 &&
         name.compare(0, prefix.size(), prefix) == 0;
}

void Settings::keepInMemory(std::string reason) {
  inMemoryReason_ = std::move(reason);
}

void Settings::load() {
  std::error_code ec;
  fs::file_status status = fs::symlink_status(file_, ec);
  if (status.type() == fs::file_type::not_found) return;  // first run

  json root;
  if (JsonRead read = readJsonFile(file_, root); !read) {
    moveAside(read.problem);
    return;
  }

  for (const auto& [key, value] : root.items()) {
    std::string skipped;
    switch (value.type()) {
      case json::value_t::number_integer: {
        auto number = value.get<std::int64_t>();
        if (number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max()) {
          values_[key] = static_cast<int>(number);
        } else {
          skipped = fmt::format("holds {}, too large for an int", number);
        }
        break;
      }
      case json::value_t::number_unsigned: {
        auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
          values_[key] = static_cast<int>(number);
        } else {
          skipped = fmt::format("holds {}, too large for an int", number);
        }
        break;
      }
      case json::value_t::number_float: {
        auto number = value.get<double>();
        if (std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max()) {
          values_[key] = static_cast<float>(number);
        } else {
          skipped = fmt::format("holds {}, too large for a float", number);
        }
        break;
      }
      case json::value_t::string:
        values_[key] = value.get<std::string>();
        break;
      default:
        skipped = fmt::format("holds a JSON {}, not an int, float or string", value.type_name());
        break;
    }
    if (!skipped.empty()) {
      logWarning("settings: {}: key {} {}; ignoring it", file_.string(), logQuoted(key), skipped);
    }
  }
}

void Settings::moveAside(const std::string& problem) {
  fs::path base = file_;
  base += ".corrupt-" + localStamp();
  fs::path backup = base;
  // Several bad files within one second each keep their own backup.
  for (int n = 1; !pathIsFree(backup) && n < 1000; ++n) {
    backup = base;
    backup += fmt::format("-{}", n);
  }
  std::string failure = "no free backup name";
  if (pathIsFree(backup)) {
    if (!injectedFault(SettingsStep::MoveAside) && ::rename(file_.c_str(), backup.c_str()) == 0) {
      logError("settings: {}: {}; moved it to {} and starting with empty settings", file_.string(),
               problem, backup.string());
      return;
    }
    failure = errnoText();
  }
  saveBlocked_ = true;
  logError(
      "settings: {}: {}; it could not be moved aside ({}), so settings will not be saved this run",
      file_.string(), problem, failure);
}

bool Settings::hasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

namespace {

const char* typeName(const std::variant<int, float, std::string>& value) {
  if (std::holds_alternative<int>(value)) return "an int";
  if (std::holds_alternative<float>(value)) return "a float";
  return "a string";
}

}  // namespace

template <typename T>
T Settings::get(const std::string& key, const T& fallback, const char* wanted) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const T* value = std::get_if<T>(&it->second)) return *value;
  // A value the app cannot use is as good as missing, but says so once: a
  // hand-edited file or an older version may have stored another type.
  logWarningOnce("settings: {}: key {} holds {}, not {}; using the default",
                 file_.empty() ? std::string("(in memory)") : file_.string(), logQuoted(key),
                 typeName(it->second), wanted);
  return fallback;
}

int Settings::getInt(const std::string& key, int fallback) const {
  return get<int>(key, fallback, "an int");
}

float Settings::getFloat(const std::string& key, float fallback) const {
  return get<float>(key, fallback, "a float");
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
  return get<std::string>(key, fallback, "a string");
}

void Settings::setInt(const std::string& key, int value) {
  values_[key] = value;
}

void Settings::setFloat(const std::string& key, float value) {
  assert(std::isfinite(value) && "settings floats must be finite");
  if (!std::isfinite(value)) {
    logError("settings: refusing to store {} for key {}", value, logQuoted(key));
    return;
  }
  values_[key] = value;
}

void Settings::setString(const std::string& key, const std::string& value) {
  values_[key] = value;
}

void Settings::deleteKey(const std::string& key) {
  values_.erase(key);
}

void Settings::deleteAll() {
  values_.clear();
}

bool Settings::save() {
  if (file_.empty()) return true;
  if (!inMemoryReason_.empty()) {
    logWarningOnce("settings: not saving {}: {}", file_.string(), inMemoryReason_);
    return false;
  }
  if (saveBlocked_) {
    logErrorOnce("settings: not saving {}: its broken old contents are still in the way",
                 file_.string());
    return false;
  }

  json root = json::object();
  for (const auto& [key, value] : values_) {
    if (const int* number = std::get_if<int>(&value)) {
      root[key] = *number;
    } else if (const float* real = std::get_if<float>(&value)) {
      root[key] = readableDouble(*real);
    } else {
      root[key] = std::get<std::string>(value);
    }
  }
  std::string text;
  try {
    text = root.dump(2);
  } catch (const json::type_error&) {
    logWarning("settings: {}: some text is not valid UTF-8; saving it with replacement characters",
               file_.string());
    text = root.dump(2, ' ', false, json::error_handler_t::replace);
  }
  text += '\n';

  fs::path folder = file_.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    logError("settings: cannot save {}: cannot create folder {} ({})", file_.string(),
             folder.string(), ec.message());
    return false;
  }

  // A name of its own for each save (mkstemp), so that two saves at once, in
  // one process or two, never write into each other's file.
  std::string pattern = (folder / (tempPrefixOf(file_) + "XXXXXX")).string();
  int fd = ::mkstemp(pattern.data());
  const fs::path temp = pattern;
  if (fd < 0) {
    logError("settings: cannot save {}: cannot create a file in {} ({})", file_.string(),
             folder.string(), errnoText());
    return false;
  }
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  ::fchmod(fd, 0644);  // mkstemp makes it private; the settings file never was
  auto giveUp = [&](const char* what) {
    std::string reason = errnoText();
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    logError("settings: cannot save {}: {} failed ({}); the old file is unchanged", file_.string(),
             what, reason);
    return false;
  };
  if (injectedFault(SettingsStep::WriteTemp) || !writeAll(fd, text)) return giveUp("writing");
  if (injectedFault(SettingsStep::SyncTemp) || ::fsync(fd) != 0) return giveUp("flushing to disk");
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return giveUp("closing");
  if (injectedFault(SettingsStep::Rename) || ::rename(temp.c_str(), file_.c_str()) != 0) {
    return giveUp("replacing the old file");
  }
  if (injectedFault(SettingsStep::SyncFolder) || !syncFolder(folder)) {
    logError("settings: {} was written but its folder could not be flushed to disk ({})",
             file_.string(), errnoText());
    return false;
  }
  keepSavedFiles();
  // What interrupted saves left behind: old enough that no save still under
  // way (another store on the same file) can be writing it.
  const auto stale = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::error_code timeError;
    if (isTempFileOf(file_, entry.path()) && entry.last_write_time(timeError) < stale && !timeError)
      fs::remove(entry.path(), ec);
  }
  return true;
}

DataFolderLock::DataFolderLock(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path file = folder / kFileName;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem_ = fmt::format("{} cannot be opened ({})", file.string(), errnoText());
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    heldElsewhere_ = errno == EWOULDBLOCK;
    problem_ = errno == EWOULDBLOCK
                   ? fmt::format("another copy of the app is using {}", folder.string())
                   : fmt::format("{} cannot be locked ({})", file.string(), errnoText());
    ::close(fd);
    return;
  }
  fd_ = fd;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

}  // namespace engine
