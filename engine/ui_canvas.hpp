// A user-interface canvas: the root of a tree of placed elements, scaled from its reference resolution to the screen.
// Read by the layout, the hit test and the renderer; canvases draw in ascending order.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace eng {

class UiCanvas : public Component {
 public:
  Vec2 reference{1920, 1080};
  int order = 0;

  static void describe(ClassTable<UiCanvas>& t) {
    t.field("reference", &UiCanvas::reference).field("order", &UiCanvas::order);
  }

  /// Screen pixels per reference pixel: the whole reference frame fits the screen.
  [[nodiscard]] float scale() const;
};

}  // namespace eng
