// A sprite: a picture made of flat vector shapes (polygons, circles, rounded rectangles), in local units.
// Loaded by the resources; drawn by the front ends through sprite renderers and user-interface images.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math.hpp"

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
  std::string name;  ///< its resource path, or "" for a sprite written inside a template
  std::vector<Shape> shapes;
  Vec2 min, max;  ///< the frame a user-interface image fits into its rectangle
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace eng
