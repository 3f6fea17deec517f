// Logging for the whole app: leveled messages go to registered sinks (the app
// writes them to its events file) and are echoed to stderr.
// Depends on fmt only; safe to call from any thread.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// "debug", "info", "warning" or "error".
const char* logLevelName(LogLevel level);

// A sink sees every message. It runs on the logging thread while the log lock
// is held, so it must be quick and must not add or remove sinks. Messages a
// sink logs itself are echoed but not handed to the sinks again.
using LogSink = std::function<void(LogLevel, std::string_view)>;

// Returns an id for removeLogSink. Once removeLogSink returns, the sink is
// never called again, so it may capture locals of the caller.
int addLogSink(LogSink sink);
void removeLogSink(int id);

// Registers a sink for the lifetime of this object.
class ScopedLogSink {
 public:
  explicit ScopedLogSink(LogSink sink) : id_(addLogSink(std::move(sink))) {}
  ~ScopedLogSink() { removeLogSink(id_); }
  ScopedLogSink(const ScopedLogSink&) = delete;
  ScopedLogSink& operator=(const ScopedLogSink&) = delete;

 private:
  int id_;
};

// Echo defaults to on: each message becomes one "[warning] text" line on stderr.
void setLogEcho(bool toStderr);

void logWrite(LogLevel level, std::string_view text);

template <typename... Args>
void logDebug(fmt::format_string<Args...> format, Args&&... args) {
  logWrite(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void logInfo(fmt::format_string<Args...> format, Args&&... args) {
  logWrite(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void logWarning(fmt::format_string<Args...> format, Args&&... args) {
  logWrite(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void logError(fmt::format_string<Args...> format, Args&&... args) {
  logWrite(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

// Writes the text only the first time this exact text is seen in the run, at
// either level, so a resource missing every frame is reported once. Returns
// true when the message was written. With arguments the text is formatted
// first, as logError's: logErrorOnce("{}: no clip {}", file, name). A text
// alone is written as it is, braces and all.
bool logErrorOnce(std::string_view text);
bool logWarningOnce(std::string_view text);

template <typename... Args>
requires(sizeof...(Args) > 0) bool logErrorOnce(fmt::format_string<Args...> format,
                                                Args&&... args) {
  return logErrorOnce(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}
template <typename... Args>
requires(sizeof...(Args) > 0) bool logWarningOnce(fmt::format_string<Args...> format,
                                                  Args&&... args) {
  return logWarningOnce(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}

// Forgets which texts were already written once; for tests.
void resetLogOnce();

// Text from files or the outside world, quoted and with control characters
// escaped, so it cannot break a log line in two or forge another entry.
std::string logQuoted(std::string_view text);

}  // namespace engine
