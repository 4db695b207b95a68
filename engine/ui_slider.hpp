// A horizontal slider between a minimum and a maximum; pressing or dragging sets the value under the finger.
// A change sends the bindings (with the value when they pass it).
#pragma once

#include <vector>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ui_binding.hpp"

namespace eng {

class UiSlider : public Component {
 public:
  float min = 0;
  float max = 1;
  bool whole_numbers = false;
  bool interactable = true;
  std::vector<UiBinding> on_changed;

  static void describe(ClassTable<UiSlider>& t) {
    t.field("value", &UiSlider::value_)
        .field("min", &UiSlider::min)
        .field("max", &UiSlider::max)
        .field("whole_numbers", &UiSlider::whole_numbers)
        .field("interactable", &UiSlider::interactable)
        .field("on_changed", &UiSlider::on_changed);
  }

  [[nodiscard]] float value() const { return value_; }
  /// Clamps (and rounds for whole numbers); a change sends the bindings unless `quiet`.
  void set_value(float value, bool quiet = false);
  /// Where the value stands between min and max, 0 to 1.
  [[nodiscard]] float fraction() const;

  void on_pointer_down() override { follow_pointer(); }
  void on_pointer_drag() override { follow_pointer(); }

 private:
  void follow_pointer();
  float value_ = 0;
};

}  // namespace eng
