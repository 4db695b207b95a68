// Puts an object at the bottom centre of the screen, once, before the first frame.
// Sits on objects the scenes pin to the screen's lower edge.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class _reposition : public eng::Component {
 public:
  eng::Vec2 pos;  ///< the world position chosen

  void on_first_frame() override;
};

}  // namespace game
