// The orthographic camera: what part of the world the screen shows, the background colour, the mirror view.
// Used by the renderer, by hit-testing and by components that convert between world and screen.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace eng {

class Camera : public Component {
 public:
  float size = 5;  ///< half the visible height, in world units
  Color background{0, 0, 0, 1};

  static void describe(ClassTable<Camera>& t) { t.field("size", &Camera::size).field("background", &Camera::background); }

  /// Screen width over height.
  [[nodiscard]] float aspect() const;
  /// The view drawn mirrored left to right; hit-testing and conversions follow it.
  [[nodiscard]] bool mirrored() const { return mirrored_; }
  void set_mirrored(bool mirrored) { mirrored_ = mirrored; }
  /// Screen pixels (y up) of a world point, as drawn.
  [[nodiscard]] Vec2 world_to_screen(Vec3 world) const;
  /// The world point drawn at a screen pixel, at depth `world_z`.
  [[nodiscard]] Vec3 screen_to_world(Vec2 screen, float world_z = 0) const;
  /// Screen pixels per world unit.
  [[nodiscard]] float pixels_per_unit() const;

 private:
  bool mirrored_ = false;
};

}  // namespace eng
