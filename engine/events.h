// The events file: one JSON object a line, each with the game time "t" and
// the "frame", for tests and tools to read back what a run did (scenes
// loaded, sounds, log lines, links, quit). Depends on nlohmann-json (the
// header only on its forward declarations).
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class EventLog {
 public:
  EventLog() = default;
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Starts writing to `file` (truncated). False and a log line on failure.
  bool open(const std::filesystem::path& file);
  bool isOpen() const { return out_ != nullptr; }
  // Empty while every line so far reached the file (or none was asked for);
  // else what went wrong first ("cannot be opened (Permission denied)", "a
  // line could not be written (No space left on device)"). The run's result
  // must then not be reported as a success.
  const std::string& failure() const { return failure_; }
  // Where "t" and "frame" come from.
  void setClock(std::function<std::pair<double, long long>()> clock) { clock_ = std::move(clock); }
  // Writes {"t":..,"frame":..,"type":type, ...fields}; a no-op when closed.
  // Fields given as {{"name", value}} need <nlohmann/json.hpp> at the call.
  void write(const std::string& type);
  void write(const std::string& type, const nlohmann::json& fields);
  void close();

 private:
  std::FILE* out_ = nullptr;
  std::function<std::pair<double, long long>()> clock_;
  bool writing_ = false;  // a log line about a failed write must not recurse
  std::string failure_;
};

}  // namespace engine
