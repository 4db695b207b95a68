#include "format.hpp"

#include <fmt/format.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace eng {

namespace {

/// std::to_chars's plain layout of a finite, non-zero `value` whose shortest digits fmt finds: the fixed form, or
/// the scientific one when it is strictly shorter.
template <class T>
std::string to_chars_layout(T value) {
  const T magnitude = std::abs(value);
  const std::string shortest = fmt::format("{}", magnitude);
  // shortest = digits x 10^exponent, digits without leading or trailing zeros.
  const auto e = shortest.find('e');
  std::string digits = shortest.substr(0, e);
  int exponent = e == std::string::npos ? 0 : std::stoi(shortest.substr(e + 1));
  if (const auto dot = digits.find('.'); dot != std::string::npos) {
    exponent -= static_cast<int>(digits.size() - dot - 1);
    digits.erase(dot, 1);
  }
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  const int n = static_cast<int>(digits.size());
  const int scientific_exponent = exponent + n - 1;
  std::string scientific = digits.substr(0, 1);
  if (n > 1) scientific += "." + digits.substr(1);
  scientific += fmt::format("e{}{:02}", scientific_exponent < 0 ? '-' : '+', std::abs(scientific_exponent));
  std::string fixed;
  if (exponent >= 0) {
    // A whole number is written with all of its digits, as it is.
    fixed = fmt::format("{:.0f}", magnitude);
  } else if (n + exponent > 0) {
    fixed = digits.substr(0, static_cast<std::size_t>(n + exponent)) + "." +
            digits.substr(static_cast<std::size_t>(n + exponent));
  } else {
    fixed = "0." + std::string(static_cast<std::size_t>(-(n + exponent)), '0') + digits;
  }
  return (value < 0 ? "-" : "") + (scientific.size() < fixed.size() ? scientific : fixed);
}

template <class T>
std::string exact(T value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  return to_chars_layout(value);
}

template <class T>
std::string shortest(T value) {
  if (std::isnan(value)) return "null";
  if (std::isinf(value)) return value > 0 ? "1e999" : "-1e999";
  if (value == 0) return "0";  // also folds -0
  return to_chars_layout(value);
}

template <class T>
std::optional<T> parse(std::string_view text) {
  T value{};
#if defined(__EMSCRIPTEN__)
  // Emscripten's libc++ has no floating-point from_chars: strtod reads the same numbers once the forms that
  // from_chars refuses (a leading space or "+", hexadecimal) are turned away; it has no locale but "C" there.
  if (text.empty() || text.find_first_of("xX") != std::string_view::npos) return std::nullopt;
  const char first = text[0] == '-' && text.size() > 1 ? text[1] : text[0];
  if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '.' || first == 'i' || first == 'I' ||
        first == 'n' || first == 'N'))
    return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  if constexpr (std::is_same_v<T, float>) {
    value = std::strtof(copy.c_str(), &end);
  } else {
    value = std::strtod(copy.c_str(), &end);
  }
  if (errno == ERANGE || end != copy.c_str() + copy.size()) return std::nullopt;
#else
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
#endif
  return value;
}

}  // namespace

std::string format_number(float value) { return shortest(value); }
std::string format_number(double value) { return shortest(value); }
std::string exact_text(float value) { return exact(value); }
std::string exact_text(double value) { return exact(value); }
std::optional<float> parse_float(std::string_view text) { return parse<float>(text); }
std::optional<double> parse_double(std::string_view text) { return parse<double>(text); }
std::string format_number(int value) { return std::to_string(value); }

std::string format_seconds(double seconds) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
  return buffer;
}

std::string json_quote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string json_quote_short(std::string_view text) {
  constexpr std::size_t limit = 200;
  if (text.size() <= limit) return json_quote(text);
  // Cut before a UTF-8 continuation byte, so the quote stays whole characters.
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return json_quote(text.substr(0, cut)) + "...";
}

}  // namespace eng
