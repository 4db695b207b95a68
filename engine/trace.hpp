// The trace: one line for everything a user could see or hear and everything that leaves the app.
// The world writes it; the headless driver prints it and tests read it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

class Trace {
 public:
  using Sink = std::function<void(std::string_view line)>;

  /// Lines are built only while a sink is attached.
  void set_sink(Sink sink) { sink_ = std::move(sink); }
  [[nodiscard]] bool enabled() const { return static_cast<bool>(sink_); }
  /// Writes "<seconds> <kind> <details>".
  void write(double seconds, std::string_view kind, std::string_view details) const;

 private:
  Sink sink_;
};

}  // namespace eng
