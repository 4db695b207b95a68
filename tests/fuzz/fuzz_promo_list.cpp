// Fuzz target: a downloaded promotion list, read as the banners read it: the app id after the first "=", which
// must be a package-style id before it goes into the store address a browser opens; the banner list split at "|".
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/host/promo_server.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto pieces = game::split(text, '=');
  if (pieces.empty()) std::abort();
  if (pieces.size() >= 2) {
    const std::string id = game::trimmed(pieces[1]);
    if (game::is_app_id(id)) {
      const std::string page = game::store_page("play.google.com", id);
      for (const char c : page)
        if (c == ' ' || c == '"' || c == '<' || c == '>' || static_cast<unsigned char>(c) < 0x20) std::abort();
    }
  }
  std::size_t joined = 0;
  for (const auto& link : game::split(text, '|')) joined += link.size() + 1;
  if (joined != text.size() + 1) std::abort();
  return 0;
}
