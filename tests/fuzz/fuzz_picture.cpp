// Fuzz target: downloaded bytes taken for a banner picture. The decoder gives a picture whose pixels fill it, or
// nothing; the banner's sprite is made or refused the same way.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/picture.hpp"
#include "game/host/promo_server.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // A small limit keeps each input fast; the limit itself is what is tested past it.
  if (const auto picture = eng::decode_picture(bytes, 1u << 20)) {
    if (picture->width <= 0 || picture->height <= 0 ||
        picture->rgba.size() != static_cast<std::size_t>(picture->width) * picture->height * 4)
      std::abort();
    if (static_cast<std::size_t>(picture->width) * picture->height > (1u << 20)) std::abort();
  }
  if (bytes.size() < (64u << 10)) (void)game::banner_sprite(bytes, "fuzz");
  return 0;
}
