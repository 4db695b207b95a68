#include "log.hpp"

#include <spdlog/spdlog.h>

namespace eng {

std::string_view level_name(LogLevel level) {
  switch (level) {
    case LogLevel::normal: return "normal";
    case LogLevel::warning: return "warning";
    case LogLevel::error: return "error";
  }
  return "normal";
}

void Log::add_sink(Sink sink) { sinks_.push_back(std::move(sink)); }

void Log::write(LogLevel level, std::string_view text) {
  if (console_) {
    switch (level) {
      case LogLevel::normal: spdlog::info("{}", text); break;
      case LogLevel::warning: spdlog::warn("{}", text); break;
      case LogLevel::error: spdlog::error("{}", text); break;
    }
  }
  for (auto& sink : sinks_) sink(level, text);
}

}  // namespace eng
