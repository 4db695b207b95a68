// A raster picture: 8-bit RGBA pixels, rows from the top. Decoded from downloaded PNG (or any format the
// decoder reads) for the promotion banners, and the frames of a device camera. Drawn through a sprite.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes
};

using PicturePtr = std::shared_ptr<const Picture>;

/// Decodes PNG, JPEG, BMP, GIF or TGA data into RGBA; nothing when the data is no picture. Pictures larger than
/// `max_pixels` are refused before they are decoded.
[[nodiscard]] std::optional<Picture> decode_picture(std::string_view data, std::size_t max_pixels = 16u << 20);
/// Encodes a picture as PNG; empty on failure.
[[nodiscard]] std::string encode_png(const Picture& picture);
/// The data starts with the PNG signature.
[[nodiscard]] bool is_png(std::string_view data);

}  // namespace eng
