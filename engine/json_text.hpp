// Parses the text of a content file (scene, template, sprite sheet, clip sheet, sound recipe, layers) as JSON.
// Used by the resources and the recipe reader; whatever is wrong with the text is a ContentError at its line.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

/// How deep arrays and objects may nest in a content file. Far above what any content needs; it keeps every
/// reader that walks a file from recursing without bound.
inline constexpr int kMaxJsonDepth = 200;

/// The JSON value of `text`. A syntax error, a number beyond a double or nesting deeper than kMaxJsonDepth throws
/// ContentError naming `file` and the line.
[[nodiscard]] nlohmann::json parse_json_text(std::string_view text, const std::string& file);

}  // namespace eng
