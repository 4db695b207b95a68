/*
 * Reads numbers with std::from_chars, which ignores the locale and skips no leading spaces, and
 * gives nullopt unless the whole text is consumed and the value lies within the inclusive bounds.
 */
#include "apps/runtime/number_text.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace app {

std::optional<long long> read_whole(std::string_view text, long long lo, long long hi) {
  long long value = 0;
  // For "12x" the parse itself succeeds with 12 but end stops at the x, so only the comparison of
  // end refuses it.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lo || value > hi)
    return std::nullopt;
  return value;
}

std::optional<double> read_real(std::string_view text, double lo, double hi) {
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // from_chars also reads "inf" and "nan", which no option or line means.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      value < lo || value > hi)
    return std::nullopt;
  return value;
}

}  // namespace app
