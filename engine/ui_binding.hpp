// A user-interface binding set in content: which message a button, toggle, slider or field sends, and to whom.
// Fired by the user-interface components; the receiver is required, so a wrong binding shows in the log.
#pragma once

#include <string>
#include <vector>

#include "engine/ref.hpp"
#include "engine/value.hpp"

namespace eng {

struct UiBinding {
  Ref<Object> target;
  std::string message;
  Arg arg;                  ///< sent as is, unless pass_value
  bool pass_value = false;  ///< send the element's new value instead (toggle 0/1, slider float, field text)
};

/// Sends each binding's message; `value` is the element's value for bindings that pass it.
void fire_bindings(World& world, const std::vector<UiBinding>& bindings, const Arg& value);

template <>
struct Codec<Arg> {
  static void read(const nlohmann::json& j, Arg& v, const LoadContext& ctx);
  static std::string write(const Arg& v);
};

template <>
struct Codec<UiBinding> {
  /// {"target": "path", "message": "name", "arg": 3, "value": false}
  static void read(const nlohmann::json& j, UiBinding& v, const LoadContext& ctx);
  static std::string write(const UiBinding& v) { return json_quote(v.message); }
};

}  // namespace eng
