/*
 * Builds one space-separated line and hands it to the sink, adding no trailing space for empty
 * details.
 */
#include "trace.hpp"

#include "engine/format.hpp"

namespace eng {

void Trace::write(double seconds, std::string_view kind, std::string_view details) const {
  if (!sink_) return;
  std::string line = format_seconds(seconds);
  line += ' ';
  line += kind;
  if (!details.empty()) {
    line += ' ';
    line += details;
  }
  sink_(line);
}

}  // namespace eng
