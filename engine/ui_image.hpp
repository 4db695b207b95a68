// A user-interface image: a sprite fitted into the element's rectangle, tinted, optionally filled in part
// (the loader's progress bar). Takes the pointer unless told not to; changes are traced.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/graphic.hpp"
#include "engine/resources.hpp"

namespace eng {

class UiImage : public Component {
 public:
  bool raycast = true;          ///< takes the pointer
  bool preserve_aspect = true;  ///< the sprite keeps its proportions inside the rectangle

  static void describe(ClassTable<UiImage>& t);

  [[nodiscard]] const SpritePtr& sprite() const { return sprite_; }
  [[nodiscard]] Color color() const { return color_; }
  [[nodiscard]] bool visible() const { return visible_; }
  void set_sprite(SpritePtr s) { set_traced_sprite(*this, sprite_, std::move(s)); }
  void set_color(Color c) { set_traced_color(*this, color_, c); }
  /// A hidden image takes no pointer.
  void set_visible(bool v);
  /// Shown part from the left, 0 to 1.
  [[nodiscard]] float fill_amount() const { return fill_; }
  void set_fill_amount(float fill) { fill_ = clamp01(fill); }

 private:
  SpritePtr sprite_;
  Color color_{1, 1, 1, 1};
  bool visible_ = true;
  float fill_ = 1;
};

}  // namespace eng
