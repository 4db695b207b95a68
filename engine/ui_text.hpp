// A user-interface text: a string drawn in DejaVu Sans inside the element's rectangle.
// Set by components (counts, names, captions); every change is traced.
#pragma once

#include <string>

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace eng {

class UiText : public Component {
 public:
  int size = 40;  ///< font size in reference pixels
  Color color{1, 1, 1, 1};
  std::string align = "center";  ///< left, center or right
  bool bold = false;
  bool raycast = false;  ///< takes the pointer

  static void describe(ClassTable<UiText>& t) {
    t.field("text", &UiText::text_)
        .field("size", &UiText::size)
        .field("color", &UiText::color)
        .field("align", &UiText::align)
        .field("bold", &UiText::bold)
        .field("raycast", &UiText::raycast);
  }

  [[nodiscard]] const std::string& text() const { return text_; }
  void set_text(std::string text);

 private:
  std::string text_;
};

}  // namespace eng
