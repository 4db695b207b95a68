// The one optional argument of a message: nothing, an int, a float or a string.
// Carried by messages, host callbacks and user-interface bindings.
#pragma once

#include <string>
#include <variant>

namespace eng {

using Arg = std::variant<std::monostate, int, float, std::string>;

}  // namespace eng
