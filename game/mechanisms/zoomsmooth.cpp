#include "game/mechanisms/zoomsmooth.hpp"

#include <algorithm>

#include "engine/world.hpp"

namespace game {

eng::Camera* zoomsmooth::camera() const { return world().main_camera(); }

void zoomsmooth::on_first_frame() {
  if (eng::Camera* view = camera()) targetOrtho = size_left_ = view->size;
}

void zoomsmooth::on_frame() {
  eng::Camera* view = camera();
  if (!view) return;
  // Another component (the zoom button, the bootstrap) set the size: that is the size to keep.
  if (view->size != size_left_) targetOrtho = view->size;
  const float axis = world().input().wheel();
  if (axis != 0) targetOrtho = std::clamp(targetOrtho - axis * zoomSpeed, minOrtho, maxOrtho);
  const float step = smoothSpeed * world().time().delta;
  view->size = view->size < targetOrtho ? std::min(view->size + step, targetOrtho)
                                        : std::max(view->size - step, targetOrtho);
  size_left_ = view->size;
}

}  // namespace game
