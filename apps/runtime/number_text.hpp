// Numbers as the driver's options and script lines write them: the whole word, plain decimal, within a range.
// Used by paintball-sim's option reader and the script runner, so that both refuse the same malformed text.
#pragma once

#include <optional>
#include <string_view>

namespace app {

/// The whole number that is all of `text` ("60", "-3"), if it lies in lo..hi.
[[nodiscard]] std::optional<long long> read_whole(std::string_view text, long long lo, long long hi);
/// The finite decimal number that is all of `text` ("0.5", "-2", "1e3"), if it lies in lo..hi.
[[nodiscard]] std::optional<double> read_real(std::string_view text, double lo, double hi);

}  // namespace app
