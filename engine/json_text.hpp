// Parses the text of a content file (scene, template, sprite sheet, clip sheet, sound recipe, layers) as JSON.
// Used by the resources and the recipe reader; whatever is wrong with the text is a ContentError at its line.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// How deep arrays and objects may nest in a content file. Far above what any content needs; it keeps every
/// reader that walks a file from recursing without bound.
inline constexpr int kMaxJsonDepth = 200;

/// The JSON value of `text`. A syntax error, a number beyond a double or nesting deeper than kMaxJsonDepth throws
/// ContentError naming `file` and the line.
[[nodiscard]] nlohmann::json parse_json_text(std::string_view text, const std::string& file);

/// One member of a JSON object found by split_json_object: its key and where its value's text lies.
struct JsonMember {
  std::string key;
  std::size_t begin = 0;
  std::size_t end = 0;
  int depth = 1;  ///< brackets open around the value in its file
  /// The value's own members, when it is an object split too; nothing otherwise.
  std::optional<std::vector<JsonMember>> members;
};

/// The members of the object `text`, found by matching brackets without parsing any value, so that a sheet of
/// many entries can be parsed one entry at a time; the members of members that are objects too, `nest` levels
/// down. Nothing when the text is not an object of plain keys this can split; the caller then parses it whole,
/// which names whatever is wrong.
[[nodiscard]] std::optional<std::vector<JsonMember>> split_json_object(std::string_view text, int nest = 0);

/// The value of `member` of `text` (an object split by split_json_object), its errors named at their line of `file`.
[[nodiscard]] nlohmann::json parse_json_member(std::string_view text, const JsonMember& member,
                                               const std::string& file);

}  // namespace eng
