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

/// A table of the bytes that stop a skip.
struct ByteSet {
  explicit constexpr ByteSet(std::string_view bytes) {
    for (const char c : bytes) in[static_cast<unsigned char>(c)] = true;
  }
  bool in[256] = {};
  [[nodiscard]] bool has(char c) const { return in[static_cast<unsigned char>(c)]; }
};

constexpr ByteSet kLevelBytes("\"[]{}");      // inside an array or object: what opens or closes a level
constexpr ByteSet kStringBytes("\"\\");      // inside a string
constexpr ByteSet kScalarEnd(",]} \n\r\t");  // after a number, true, false or null

/// Finds the members of objects by matching brackets, touching each byte once and parsing nothing.
class Splitter {
 public:
  explicit Splitter(std::string_view text) : t_(text) {}

  /// The object at the start of the text, its members' members found too `nest` levels down.
  std::optional<std::vector<JsonMember>> whole(int nest) {
    std::vector<JsonMember> members;
    skip_space();
    if (!object(members, nest, 1)) return std::nullopt;
    skip_space();
    if (i_ != t_.size()) return std::nullopt;
    return members;
  }

 private:
  void skip_space() {
    while (i_ < t_.size() && is_space(t_[i_])) ++i_;
  }
  void skip_to(const ByteSet& stop) {
    while (i_ < t_.size() && !stop.has(t_[i_])) ++i_;
  }
  /// Past the string whose opening quote is at i_.
  bool string() {
    for (++i_;;) {
      skip_to(kStringBytes);
      if (i_ >= t_.size()) return false;
      if (t_[i_] == '"') break;
      i_ += 2;
    }
    ++i_;
    return true;
  }
  /// Past the value at i_.
  bool value() {
    const char first = t_[i_];
    if (first == '"') return string();
    if (first != '[' && first != '{') {
      skip_to(kScalarEnd);
      return true;
    }
    for (int depth = 0;;) {
      skip_to(kLevelBytes);
      if (i_ >= t_.size()) return false;
      const char c = t_[i_];
      if (c == '"') {
        if (!string()) return false;
        continue;
      }
      ++i_;
      if (c == '[' || c == '{') ++depth;
      else if (--depth == 0) return true;
    }
  }
  /// The members of the object at i_, `depth` levels deep in the text; false when it does not split.
  bool object(std::vector<JsonMember>& members, int nest, int depth) {
    const std::size_t n = t_.size();
    if (i_ == n || t_[i_] != '{') return false;
    ++i_;
    skip_space();
    if (i_ < n && t_[i_] == '}') {
      ++i_;
      return true;
    }
    for (;;) {
      // A plain key: no escapes, no control characters.
      if (i_ == n || t_[i_] != '"') return false;
      const std::size_t key_begin = ++i_;
      while (i_ < n && t_[i_] != '"') {
        if (t_[i_] == '\\' || static_cast<unsigned char>(t_[i_]) < 0x20) return false;
        ++i_;
      }
      if (i_ == n) return false;
      JsonMember member;
      member.key = std::string(t_.substr(key_begin, i_ - key_begin));
      member.depth = depth;
      ++i_;
      skip_space();
      if (i_ == n || t_[i_] != ':') return false;
      ++i_;
      skip_space();
      if (i_ == n) return false;
      member.begin = i_;
      if (nest > 0 && t_[i_] == '{') {
        std::vector<JsonMember> inner;
        if (object(inner, nest - 1, depth + 1)) {
          member.members = std::move(inner);
        } else {
          i_ = member.begin;  // left to its own parse, which names what is wrong
          if (!value()) return false;
        }
      } else if (!value()) {
        return false;
      }
      member.end = i_;
      if (member.end == member.begin) return false;
      members.push_back(std::move(member));
      skip_space();
      if (i_ == n) return false;
      const char c = t_[i_++];
      if (c == '}') return true;
      if (c != ',') return false;
      skip_space();
    }
  }

  std::string_view t_;
  std::size_t i_ = 0;
};

}  // namespace

json parse_json_text(std::string_view text, const std::string& file) { return parse_at(text, 0, text, 0, file); }

std::optional<std::vector<JsonMember>> split_json_object(std::string_view text, int nest) {
  return Splitter(text).whole(nest);
}

json parse_json_member(std::string_view text, const JsonMember& member, const std::string& file) {
  return parse_at(text, member.begin, text.substr(member.begin, member.end - member.begin), member.depth, file);
}

}  // namespace eng
