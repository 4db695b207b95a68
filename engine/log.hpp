// The debug log: free-form lines at three levels, sent to every attached sink.
// The world attaches the trace; the programs may echo it to the console through spdlog.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { normal, warning, error };

/// Name of a level as the trace prints it ("normal", "warning", "error").
[[nodiscard]] std::string_view level_name(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  /// Adds a receiver of every later line.
  void add_sink(Sink sink);
  /// Also writes each line of level `from` or above to standard error through spdlog.
  void echo_to_console(bool on, LogLevel from = LogLevel::normal) {
    console_ = on;
    console_from_ = from;
  }

  void write(LogLevel level, std::string_view text);
  void normal(std::string_view text) { write(LogLevel::normal, text); }
  void warning(std::string_view text) { write(LogLevel::warning, text); }
  void error(std::string_view text) { write(LogLevel::error, text); }

 private:
  std::vector<Sink> sinks_;
  bool console_ = false;
  LogLevel console_from_ = LogLevel::normal;
};

}  // namespace eng
