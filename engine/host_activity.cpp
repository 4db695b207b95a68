/*
 * Writes calls to the trace as host lines, an argument added as quoted JSON, and answers questions
 * from scripted replies, false when none was set.
 */
#include "host_activity.hpp"

#include "engine/format.hpp"
#include "engine/trace.hpp"

namespace eng {

void RecordingHostActivity::call(std::string_view method, std::optional<std::string_view> arg) {
  std::string details(method);
  if (arg) details += " " + json_quote(*arg);
  trace_.write(now_(), "host", details);
}

bool RecordingHostActivity::call_bool(std::string_view method) {
  call(method, std::nullopt);
  auto it = replies_.find(method);
  return it != replies_.end() && it->second;
}

}  // namespace eng
