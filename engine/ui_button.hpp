// A push button: released over itself while interactable, it sends its bindings and calls its listeners.
// The content binds its click by name; components may also listen in code.
#pragma once

#include <functional>
#include <vector>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ui_binding.hpp"

namespace eng {

class UiButton : public Component {
 public:
  bool interactable = true;
  std::vector<UiBinding> on_click;

  static void describe(ClassTable<UiButton>& t) {
    t.field("interactable", &UiButton::interactable).field("on_click", &UiButton::on_click);
  }

  void add_listener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  /// Held down right now (drawn darker).
  [[nodiscard]] bool pressed() const { return pressed_; }

  void on_pointer_down() override { pressed_ = interactable; }
  void on_pointer_up() override { pressed_ = false; }
  void on_pointer_click() override;
  void on_deactivate() override { pressed_ = false; }

 private:
  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
};

}  // namespace eng
