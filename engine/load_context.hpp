// Where a value being read from content comes from (file and JSON path), and the references still to resolve.
// Passed by the scene builder to every field reader; a reader that meets a wrong value calls fail().
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content_error.hpp"

namespace eng {

class Object;
class World;
class Resources;

struct PendingRef {
  std::string path;  ///< names from the root of the file being built, '/'-separated; "" is that root
  std::string file;
  std::string pointer;
  std::function<void(Object*)> assign;
};

struct LoadContext {
  World* world = nullptr;
  Resources* resources = nullptr;
  std::string file;
  std::string pointer;
  std::vector<PendingRef>* pending = nullptr;

  [[noreturn]] void fail(const std::string& message) const { throw ContentError(file, pointer, message); }
  [[nodiscard]] LoadContext at(std::string_view key) const {
    LoadContext c = *this;
    c.pointer += '/';
    c.pointer += key;
    return c;
  }
  [[nodiscard]] LoadContext at(std::size_t index) const { return at(std::to_string(index)); }
};

}  // namespace eng
