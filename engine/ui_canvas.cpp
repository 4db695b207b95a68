/*
 * Scales by the tighter axis: a 1920x1080 reference on a 960x1080 screen gives min(0.5, 1) = 0.5.
 */
#include "ui_canvas.hpp"

#include <algorithm>

#include "engine/world.hpp"

namespace eng {

float UiCanvas::scale() const {
  float sx = static_cast<float>(world().screen_width()) / reference.x;
  float sy = static_cast<float>(world().screen_height()) / reference.y;
  return std::min(sx, sy);
}

}  // namespace eng
