/*
 * Converts between encoded image data and 8-bit RGBA pixels through the stb libraries. Failure is
 * reported by an empty result, not by an exception, and the pixels end up in memory the Picture
 * itself owns.
 */
#include "engine/picture.hpp"

#include <cstring>

#ifdef PAINTBALL_STB_IMPLEMENTATION
// Where no compiled libstb exists (the web build), the two are compiled here.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#endif
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace eng {

bool is_png(std::string_view data) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return data.size() >= 8 && std::memcmp(data.data(), kSignature, 8) == 0;
}

std::optional<Picture> decode_picture(std::string_view data, std::size_t max_pixels) {
  // stb takes the length as an int, so longer data is refused before the cast below could change
  // its value.
  if (data.empty() || data.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  const auto* bytes = reinterpret_cast<const stbi_uc*>(data.data());
  const int length = static_cast<int>(data.size());
  int w = 0, h = 0, channels = 0;
  // Reads the header alone, so the pixel limit is applied before memory for the pixels is
  // allocated.
  if (!stbi_info_from_memory(bytes, length, &w, &h, &channels) || w <= 0 || h <= 0 ||
      static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > max_pixels)
    return std::nullopt;
  // The final 4 makes stb expand any source to four channels; `channels` still reports the
  // source's own count, so the size below uses 4.
  stbi_uc* pixels = stbi_load_from_memory(bytes, length, &w, &h, &channels, 4);
  if (!pixels) return std::nullopt;
  Picture p;
  p.width = w;
  p.height = h;
  p.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return p;
}

std::string encode_png(const Picture& picture) {
  // The writer reads width * height * 4 bytes, so a 2 by 3 picture must hold exactly 24.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4)
    return {};
  std::string out;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &out, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4))
    return {};
  return out;
}

}  // namespace eng
