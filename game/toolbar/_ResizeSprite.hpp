// A background sprite stretched to the screen: scaled up until it fills the width the camera shows.
// Sits on backdrop objects; works once, before the first frame.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class _ResizeSprite : public eng::Component {
 public:
  void on_first_frame() override { Resize(); }

 private:
  void Resize();
};

}  // namespace game
