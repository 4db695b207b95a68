// Draws a sprite at its object's place in the world, tinted, in a sorting layer and order.
// Components swap its sprite, tint and visibility; every change is traced.
#pragma once

#include <string>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/graphic.hpp"
#include "engine/resources.hpp"

namespace eng {

class SpriteRenderer : public Component {
 public:
  std::string layer = "Default";
  int order = 0;
  /// How much of a raster picture is shown across and up, from its origin (1, 1: all of it).
  Vec2 texture_scale{1, 1};

  static void describe(ClassTable<SpriteRenderer>& t);
  void on_create() override;

  [[nodiscard]] const SpritePtr& sprite() const { return sprite_; }
  [[nodiscard]] Color color() const { return color_; }
  [[nodiscard]] bool visible() const { return visible_; }
  [[nodiscard]] int layer_index() const { return layer_index_; }
  void set_sprite(SpritePtr s) { set_traced_sprite(*this, sprite_, std::move(s)); }
  void set_color(Color c) { set_traced_color(*this, color_, c); }
  void set_visible(bool v) { set_traced_visible(*this, visible_, v); }

 private:
  SpritePtr sprite_;
  Color color_{1, 1, 1, 1};
  bool visible_ = true;
  int layer_index_ = 0;
};

}  // namespace eng
