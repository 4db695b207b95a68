// web_icons: draws the web app's icons from a gun's menu picture with the shared software renderer, as the
// manifest lists them (192 and 512 pixels square). The web build runs it under node: web_icons CONTENT_DIR OUT_DIR.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "apps/draw/draw_target.hpp"
#include "apps/draw/scene_renderer.hpp"
#include "apps/draw/shape_batch.hpp"
#include "apps/draw/text_cache.hpp"
#include "engine/class_table.hpp"
#include "engine/content_error.hpp"
#include "engine/resources.hpp"

namespace {

// The marker the icon shows, and the colours of the tile it sits on.
constexpr const char* kPicture = "guns/menu/Paintball_gun_14";
constexpr draw::Rgba kTile{24, 28, 36, 255};
constexpr draw::Rgba kRing{255, 138, 31, 255};

bool write_icon(const std::shared_ptr<const eng::Sprite>& picture, int size, const std::filesystem::path& file) {
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  draw::PixelTarget target;
  target.set_pixels(argb.data(), size * 4, size, size);
  draw::ShapeBatch batch(target);
  draw::TextCache text;
  draw::SceneRenderer scene(batch, text);
  const auto s = static_cast<float>(size);
  batch.clear({0, 0, 0, 255});
  batch.fill_circle({s / 2, s / 2}, s / 2, kRing, draw::Affine2::identity());
  batch.fill_circle({s / 2, s / 2}, s * 0.46f, kTile, draw::Affine2::identity());
  // The picture's frame (y up) fitted into the middle of the tile (y down), its aspect kept.
  const eng::Vec2 span = picture->max - picture->min;
  const float k = 0.72f * s / std::max(span.x, span.y);
  scene.draw_sprite(picture, draw::Rgba::white(),
                    draw::Affine2::translation(s / 2, s / 2) * draw::Affine2::scaling(k, -k) *
                        draw::Affine2::translation(-(picture->min.x + picture->max.x) / 2,
                                                   -(picture->min.y + picture->max.y) / 2));
  batch.flush();
  std::vector<std::uint8_t> rgba;
  rgba.reserve(argb.size() * 4);
  for (std::uint32_t p : argb) rgba.insert(rgba.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p), 255});
  return stbi_write_png(file.string().c_str(), size, size, 4, rgba.data(), size * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: web_icons CONTENT_DIR OUT_DIR\n";
    return 2;
  }
  try {
    eng::Registry registry;
    eng::Resources resources(argv[1], registry);
    const auto picture = resources.sprite(kPicture);
    for (int size : {192, 512}) {
      const auto file = std::filesystem::path(argv[2]) / ("icon-" + std::to_string(size) + ".png");
      if (!write_icon(picture, size, file)) {
        std::cerr << "web_icons: cannot write " << file << "\n";
        return 1;
      }
    }
  } catch (const eng::ContentError& e) {
    std::cerr << "web_icons: content error: " << e.what() << "\n";
    return 3;
  }
  return 0;
}
