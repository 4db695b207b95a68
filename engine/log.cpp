/*
 * Sends a line to the console, if echoing is on and the level is high enough, and then to each
 * sink in the order added, whatever the level.
 */
#include "log.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>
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

namespace {

// Standard error, apart from what a program prints as its output.
spdlog::logger& console() {
  // Created on first use and kept, because spdlog throws when a logger name is registered twice.
  static const std::shared_ptr<spdlog::logger> logger = spdlog::stderr_color_mt("log");
  return *logger;
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
  if (console_ && level >= console_from_) {
    switch (level) {
      case LogLevel::normal: console().info("{}", text); break;
      case LogLevel::warning: console().warn("{}", text); break;
      case LogLevel::error: console().error("{}", text); break;
    }
  }
  for (auto& sink : sinks_) sink(level, text);
}

}  // namespace eng
