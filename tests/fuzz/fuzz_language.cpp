// Fuzz target: a language file. It is read or refused with a line number inside the file; nothing else happens.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/services/language_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto result = game::parse_language_file(text);
  if (!result.ok && (result.line < 1 || result.problem.empty())) std::abort();
  return 0;
}
