// A sprite: a picture made of flat vector shapes (polygons, circles, rounded rectangles), in local units, or a
// raster picture (a downloaded banner, a camera frame) stretched over its frame.
// Loaded by the resources; drawn by the front ends through sprite renderers and user-interface images.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/picture.hpp"

namespace eng {

struct Shape {
  enum class Kind { polygon, circle, rounded_rect };
  Kind kind = Kind::polygon;
  std::vector<Vec2> points;  ///< polygon corners in order (concave allowed)
  Vec2 center;               ///< circle centre
  Vec2 radii;                ///< circle radii (an ellipse when they differ)
  Vec2 min, max;             ///< rounded rectangle corners
  float corner = 0;          ///< rounded rectangle corner radius
  Color color;
};

struct Sprite {
  using ShapeReader = std::function<std::vector<Shape>()>;

  std::string name;  ///< its resource path, or "" for a sprite written inside a template
  Vec2 min, max;  ///< the frame a user-interface image fits into its rectangle
  /// Nine-slice border, in the sprite's units: fitted into a user-interface rectangle, this much of each edge keeps
  /// its size (one unit a reference pixel) and only the middle stretches, so rounded corners never stretch.
  float slice = 0;
  PicturePtr picture;  ///< drawn over the whole frame, under the shapes; null for a vector sprite

  /// The shapes, in drawing order. A sprite of a sheet that gives its frame reads them when they are first asked
  /// for (when it is first drawn), so that a picture that is never shown costs nothing but its frame.
  [[nodiscard]] const std::vector<Shape>& shapes() const {
    if (read_shapes_) {
      shapes_ = read_shapes_();
      read_shapes_ = nullptr;
    }
    return shapes_;
  }
  /// Whether shapes() answers without reading anything.
  [[nodiscard]] bool shapes_read() const { return !read_shapes_; }
  void set_shapes(std::vector<Shape> shapes) {
    shapes_ = std::move(shapes);
    read_shapes_ = nullptr;
  }
  /// Shapes to be read by `read` when they are first asked for (on the thread that draws).
  void set_shapes_later(ShapeReader read) { read_shapes_ = std::move(read); }

 private:
  mutable std::vector<Shape> shapes_;
  mutable ShapeReader read_shapes_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

/// A sprite of a whole raster picture with its pivot at the centre, `pixels_per_unit` pixels to a world unit.
[[nodiscard]] inline SpritePtr picture_sprite(PicturePtr picture, std::string name, float pixels_per_unit = 100) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  const float hw = static_cast<float>(picture->width) / pixels_per_unit / 2;
  const float hh = static_cast<float>(picture->height) / pixels_per_unit / 2;
  s->min = {-hw, -hh};
  s->max = {hw, hh};
  s->picture = std::move(picture);
  return s;
}

}  // namespace eng
