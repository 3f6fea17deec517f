// The JSON-lines events file.
#include "engine/events.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace engine {

// Appends each event to a file as one JSON object a line and keeps the first thing that went
// wrong. Opening replaces any earlier file; each write stamps the clock's time and frame, merges
// the caller's fields and flushes. The failure text stays after closing, until the next open, so a
// run can be judged once its file is closed.
EventLog::~EventLog() {
  close();
}

bool EventLog::open(const std::filesystem::path& file) {
  close();
  // Cleared after the close, so a failed close of the previous file does not count against the new
  // one.
  failure_.clear();
  out_ = std::fopen(file.string().c_str(), "w");
  if (!out_) {
    failure_ = fmt::format("cannot be opened ({})", std::strerror(errno));
    logError("cannot write the events file {}: {}", file.string(), failure_);
  }
  return out_ != nullptr;
}

void EventLog::write(const std::string& type) {
  write(type, nlohmann::json::object());
}

void EventLog::write(const std::string& type, const nlohmann::json& fields) {
  if (!out_ || writing_) return;
  writing_ = true;
  nlohmann::json line = nlohmann::json::object();
  auto [t, frame] = clock_ ? clock_() : std::pair<double, long long>{0.0, 0};
  line["t"] = t;
  line["frame"] = frame;
  line["type"] = type;
  // Merged last: a field named "t", "frame" or "type" replaces the stamped value.
  for (auto& [k, v] : fields.items()) line[k] = v;
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  bool written = std::fwrite(text.data(), 1, text.size(), out_) == text.size();
  // The flush stands first in the expression so that it runs even after a short write.
  written = std::fflush(out_) == 0 && written;
  if (!written && failure_.empty()) {
    failure_ = fmt::format("a line could not be written ({})", std::strerror(errno));
    logError("events file: {}", failure_);  // reaches the other sinks; this one is writing
  }
  writing_ = false;
}

void EventLog::close() {
  if (out_ && std::fclose(out_) != 0 && failure_.empty())
    failure_ = fmt::format("could not be closed ({})", std::strerror(errno));
  out_ = nullptr;
}

}  // namespace engine
