// The drag of the zoomed gun: a finger moves the gun while the view is zoomed; left-over ejected rounds and
// shells are cleared when it becomes active. Sits on the gun's drag holder; the gatling gun reads its finger flag.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class _drag : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool prstDole = false;  ///< a finger is down on the dragged object
  };

  eng::Vec3 screenPoint;  ///< the object's screen position at the press; z is the depth kept while dragging
  eng::Vec3 offset;       ///< the object's position minus the world point under the finger at the press

  static void describe(eng::ClassTable<_drag>& t) { t.shared("prstDole", &Shared::prstDole); }

  void on_activate() override;
  void on_first_frame() override { state<_drag>().prstDole = false; }
  void on_deactivate() override { state<_drag>().prstDole = false; }
  void on_pointer_down() override;
  void on_pointer_drag() override;
  void on_pointer_up() override { state<_drag>().prstDole = false; }

 private:
  [[nodiscard]] eng::Vec3 world_under_finger() const;
};

}  // namespace game
