// Placement of a user-interface object inside its parent's rectangle, in the canvas's reference pixels.
// Set by the content; read by the layout, the hit test and the renderer.
#pragma once

#include "engine/math.hpp"

namespace eng {

struct RectTransform {
  Vec2 anchor_min{0.5f, 0.5f};  ///< fractions of the parent rectangle
  Vec2 anchor_max{0.5f, 0.5f};
  Vec3 anchored_position;       ///< the pivot's offset from the anchors' reference point
  Vec2 size{100, 100};          ///< added to the anchors' span
  Vec2 pivot{0.5f, 0.5f};
};

/// A rectangle in screen pixels (y up) or canvas units.
struct Rect {
  Vec2 min, max;
  [[nodiscard]] Vec2 center() const { return (min + max) * 0.5f; }
  [[nodiscard]] Vec2 size() const { return max - min; }
  [[nodiscard]] bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

}  // namespace eng
