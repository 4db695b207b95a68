// An on/off toggle with a check mark; toggles sharing a group name on one canvas are exclusive.
// A click flips it; a change shows the check mark and sends the bindings (with 0 or 1 when they pass the value).
#pragma once

#include <string>
#include <vector>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ui_binding.hpp"

namespace eng {

class UiToggle : public Component {
 public:
  bool interactable = true;
  std::string group;         ///< "" for none
  Ref<Object> check;         ///< shown while on
  std::vector<UiBinding> on_changed;

  static void describe(ClassTable<UiToggle>& t) {
    t.field("on", &UiToggle::on_)
        .field("interactable", &UiToggle::interactable)
        .field("group", &UiToggle::group)
        .field("check", &UiToggle::check)
        .field("on_changed", &UiToggle::on_changed);
  }

  [[nodiscard]] bool is_on() const { return on_; }
  /// Sets the state; a change updates the check mark and sends the bindings unless `quiet`.
  void set_on(bool on, bool quiet = false);

  void on_create() override;
  void on_pointer_click() override;

 private:
  bool on_ = false;
};

}  // namespace eng
