// The error of a content file that is wrong: it names the file and where in it.
// Thrown by every loader of content; the programs let it end the load loudly.
#pragma once

#include <stdexcept>
#include <string>

namespace eng {

class ContentError : public std::runtime_error {
 public:
  /// `where` is a JSON pointer ("/objects/3/components/0/speed") or "line N".
  ContentError(const std::string& file, const std::string& where, const std::string& message)
      : std::runtime_error(file + ": " + (where.empty() ? std::string("/") : where) + ": " + message) {}
};

}  // namespace eng
