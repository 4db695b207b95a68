#include "engine/json_text.hpp"

#include <algorithm>

#include "engine/content_error.hpp"

namespace eng {

namespace {

using nlohmann::json;

/// The library's tree builder, with the place of an error kept and the nesting counted.
class Builder {
 public:
  explicit Builder(json& root) : dom_(root) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
  bool string(json::string_t& v) { return dom_.string(v); }
  bool binary(json::binary_t& v) { return dom_.binary(v); }
  bool start_object(std::size_t n) { return dom_.start_object(n); }
  bool key(json::string_t& v) { return dom_.key(v); }
  bool end_object() { return dom_.end_object(); }
  bool start_array(std::size_t n) { return dom_.start_array(n); }
  bool end_array() { return dom_.end_array(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    position_ = position;
    // Drop the library's "[json.exception.parse_error.101] " tag; the rest says what.
    const std::string_view what = e.what();
    const auto tag_end = what.find("] ");
    problem_ = std::string(tag_end == std::string_view::npos ? what : what.substr(tag_end + 2));
    return false;
  }

  [[nodiscard]] bool failed() const { return !problem_.empty(); }
  [[nodiscard]] std::size_t position() const { return position_; }
  [[nodiscard]] const std::string& problem() const { return problem_; }

 private:
  nlohmann::detail::json_sax_dom_parser<json> dom_;
  std::size_t position_ = 0;
  std::string problem_;
};

/// Where brackets outside strings first nest deeper than kMaxJsonDepth; text.size() when they never do.
std::size_t too_deep_at(std::string_view text) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

std::size_t line_of(std::string_view text, std::size_t at) {
  at = std::min(at, text.size());
  return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

}  // namespace

json parse_json_text(std::string_view text, const std::string& file) {
  if (const auto deep = too_deep_at(text); deep < text.size()) {
    throw ContentError(file, "line " + std::to_string(line_of(text, deep)),
                       "arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  }
  json root;
  Builder builder(root);
  if (json::sax_parse(text.begin(), text.end(), &builder) && !builder.failed()) return root;
  throw ContentError(file, "line " + std::to_string(line_of(text, builder.position())),
                     builder.failed() ? builder.problem() : std::string("not JSON"));
}

}  // namespace eng
