// Logging core: sink registry, stderr echo and the once-only filter.
// Depends on fmt. One mutex guards all state so other threads may log.
#include "engine/log.h"

#include <cassert>
#include <cstdio>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, LogSink>> sinks;
  int nextId = 1;
  bool echo = true;
  std::set<std::string, std::less<>> seenOnce;
};

LogState& state() {
  static LogState s;
  return s;
}

// Set while this thread runs the sinks; a sink that logs must not take the
// lock again or walk the sink list it is being called from.
thread_local bool tDispatching = false;

void echoLine(LogLevel level, std::string_view text) {
  // One fwrite per line keeps lines from different threads whole.
  std::string line = fmt::format("[{}] {}\n", logLevelName(level), text);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

bool writeOnce(LogLevel level, std::string_view text) {
  {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.seenOnce.find(text) != s.seenOnce.end()) return false;
    s.seenOnce.emplace(text);
  }
  logWrite(level, text);
  return true;
}

}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  assert(false && "unknown LogLevel");
  return "unknown";
}

int addLogSink(LogSink sink) {
  assert(sink && "addLogSink needs a callable sink");
  assert(!tDispatching && "a log sink must not add sinks");
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void removeLogSink(int id) {
  assert(!tDispatching && "a log sink must not remove sinks");
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  for (auto it = s.sinks.begin(); it != s.sinks.end(); ++it) {
    if (it->first == id) {
      s.sinks.erase(it);
      return;
    }
  }
  assert(false && "removeLogSink: no sink with this id");
}

void setLogEcho(bool toStderr) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.echo = toStderr;
}

void logWrite(LogLevel level, std::string_view text) {
  LogState& s = state();
  if (tDispatching) {
    // Logged from inside a sink: this thread already holds the lock.
    if (s.echo) echoLine(level, text);
    return;
  }
  std::lock_guard lock(s.mutex);
  if (s.echo) echoLine(level, text);
  struct DispatchFlag {
    DispatchFlag() { tDispatching = true; }
    ~DispatchFlag() { tDispatching = false; }
  } flag;
  for (auto& [id, sink] : s.sinks) sink(level, text);
}

bool logErrorOnce(std::string_view text) {
  return writeOnce(LogLevel::Error, text);
}

bool logWarningOnce(std::string_view text) {
  return writeOnce(LogLevel::Warning, text);
}

void resetLogOnce() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.seenOnce.clear();
}

std::string logQuoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          out += fmt::format("\\x{:02x}", byte);
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace engine
