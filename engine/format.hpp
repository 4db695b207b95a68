// Text forms of values for the trace, the state dump and the settings file.
// Owns the one rule for numbers (shortest text that reads back to the same value) and JSON quoting.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Shortest decimal text that reads back to the same float ("0.06", "1", "-2.5").
[[nodiscard]] std::string format_number(float value);
/// Shortest decimal text that reads back to the same double.
[[nodiscard]] std::string format_number(double value);
/// The shortest text that reads back as exactly `value`, laid out as std::to_chars lays it out ("1e+05",
/// "0.001", "-0", "inf", "nan"), on standard libraries that lack floating-point to_chars too.
[[nodiscard]] std::string exact_text(float value);
[[nodiscard]] std::string exact_text(double value);
/// The number that the whole of `text` spells, read as std::from_chars reads it (no sign "+", no spaces, no
/// hexadecimal, the same in every locale); nothing when it is not one or is out of range.
[[nodiscard]] std::optional<float> parse_float(std::string_view text);
[[nodiscard]] std::optional<double> parse_double(std::string_view text);
/// Plain decimal text of an integer.
[[nodiscard]] std::string format_number(int value);
/// Seconds with exactly three decimals, as trace lines begin.
[[nodiscard]] std::string format_seconds(double seconds);
/// The text as a JSON string literal, quotes included.
[[nodiscard]] std::string json_quote(std::string_view text);
/// Outside input as a message quotes it: JSON-quoted, its first 200 bytes only, "..." after it when cut.
[[nodiscard]] std::string json_quote_short(std::string_view text);

}  // namespace eng
