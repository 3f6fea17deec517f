// The JSON-lines events file.
#include "engine/events.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace engine {

EventLog::~EventLog() {
  close();
}

bool EventLog::open(const std::filesystem::path& file) {
  close();
  out_ = std::fopen(file.string().c_str(), "w");
  if (!out_) logError("cannot write the events file {}", file.string());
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
  for (auto& [k, v] : fields.items()) line[k] = v;
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fflush(out_);
  writing_ = false;
}

void EventLog::close() {
  if (out_) std::fclose(out_);
  out_ = nullptr;
}

}  // namespace engine
