// A one-line text field: a click focuses it, typed text goes in, Enter or a press elsewhere ends the edit
// and sends the bindings (with the text when they pass it). Text changes are traced.
#pragma once

#include <string>
#include <vector>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ui_binding.hpp"

namespace eng {

class UiInputField : public Component {
 public:
  std::string placeholder;
  int character_limit = 0;  ///< 0 for none
  int size = 40;
  Color color{1, 1, 1, 1};
  std::vector<UiBinding> on_end_edit;

  static void describe(ClassTable<UiInputField>& t) {
    t.field("text", &UiInputField::text_)
        .field("placeholder", &UiInputField::placeholder)
        .field("character_limit", &UiInputField::character_limit)
        .field("size", &UiInputField::size)
        .field("color", &UiInputField::color)
        .field("on_end_edit", &UiInputField::on_end_edit);
  }

  [[nodiscard]] const std::string& text() const { return text_; }
  void set_text(std::string text);
  [[nodiscard]] bool focused() const { return focused_; }
  void focus();
  /// Leaves the field and sends the end-of-edit bindings.
  void end_edit();

  void on_pointer_click() override { focus(); }
  void on_frame() override;
  void on_deactivate() override { focused_ = false; }

 private:
  std::string text_;
  bool focused_ = false;
};

}  // namespace eng
