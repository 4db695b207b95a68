// Text standing in the world (a label on the gun, a count beside it), drawn in DejaVu Sans.
// Set by components; every change is traced.
#pragma once

#include <string>

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace eng {

class WorldText : public Component {
 public:
  float size = 0.5f;  ///< line height in world units
  Color color{1, 1, 1, 1};
  std::string align = "center";  ///< left, center or right
  bool bold = false;
  std::string layer = "Default";
  int order = 0;

  static void describe(ClassTable<WorldText>& t) {
    t.field("text", &WorldText::text_)
        .field("size", &WorldText::size)
        .field("color", &WorldText::color)
        .field("align", &WorldText::align)
        .field("bold", &WorldText::bold)
        .field("layer", &WorldText::layer)
        .field("order", &WorldText::order);
  }

  [[nodiscard]] const std::string& text() const { return text_; }
  void set_text(std::string text);

 private:
  std::string text_;
};

}  // namespace eng
