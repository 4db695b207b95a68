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

/// Where brackets outside strings first nest deeper than kMaxJsonDepth (`depth` levels being open already);
/// text.size() when they never do.
std::size_t too_deep_at(std::string_view text, int depth) {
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

/// The JSON value of `text`, which stands at `offset` of `whole` inside `depth` open brackets.
json parse_at(std::string_view whole, std::size_t offset, std::string_view text, int depth, const std::string& file) {
  if (const auto deep = too_deep_at(text, depth); deep < text.size()) {
    throw ContentError(file, "line " + std::to_string(line_of(whole, offset + deep)),
                       "arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  }
  json root;
  Builder builder(root);
  if (json::sax_parse(text.begin(), text.end(), &builder) && !builder.failed()) return root;
  throw ContentError(file, "line " + std::to_string(line_of(whole, offset + builder.position())),
                     builder.failed() ? builder.problem() : std::string("not JSON"));
}

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

}  // namespace

json parse_json_text(std::string_view text, const std::string& file) { return parse_at(text, 0, text, 0, file); }

std::optional<std::vector<JsonMember>> split_json_object(std::string_view text) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  auto skip_space = [&] {
    while (i < n && is_space(text[i])) ++i;
  };
  std::vector<JsonMember> members;
  skip_space();
  if (i == n || text[i] != '{') return std::nullopt;
  ++i;
  skip_space();
  bool more = i < n && text[i] != '}';
  if (!more) ++i;
  while (more) {
    // A plain key: no escapes, no control characters.
    if (i == n || text[i] != '"') return std::nullopt;
    const std::size_t key_begin = ++i;
    while (i < n && text[i] != '"') {
      if (text[i] == '\\' || static_cast<unsigned char>(text[i]) < 0x20) return std::nullopt;
      ++i;
    }
    if (i == n) return std::nullopt;
    JsonMember member;
    member.key = std::string(text.substr(key_begin, i - key_begin));
    ++i;
    skip_space();
    if (i == n || text[i] != ':') return std::nullopt;
    ++i;
    skip_space();
    // The value runs to the comma or brace that closes it at this level.
    member.begin = i;
    int depth = 0;
    bool in_string = false;
    for (; i < n; ++i) {
      const char c = text[i];
      if (in_string) {
        if (c == '\\') ++i;
        else if (c == '"') in_string = false;
      } else if (c == '"') {
        in_string = true;
      } else if (c == '[' || c == '{') {
        ++depth;
      } else if (c == ']' || c == '}') {
        if (depth == 0) break;
        --depth;
      } else if (c == ',' && depth == 0) {
        break;
      }
    }
    if (i >= n) return std::nullopt;
    member.end = i;
    while (member.end > member.begin && is_space(text[member.end - 1])) --member.end;
    if (member.end == member.begin) return std::nullopt;
    members.push_back(std::move(member));
    if (text[i] == ']') return std::nullopt;
    more = text[i] == ',';
    ++i;
    skip_space();
  }
  skip_space();
  if (i != n) return std::nullopt;
  return members;
}

json parse_json_member(std::string_view text, const JsonMember& member, const std::string& file) {
  return parse_at(text, member.begin, text.substr(member.begin, member.end - member.begin), member.depth, file);
}

}  // namespace eng
