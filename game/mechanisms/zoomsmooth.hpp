// The mouse-wheel zoom of the desktop: the wheel sets a camera size, approached smoothly frame by frame.
// Sits on the gun camera beside the zoom button; sizes the zoom button sets are taken over, not undone.
#pragma once

#include "engine/camera.hpp"
#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace game {

class zoomsmooth : public eng::Component {
 public:
  float zoomSpeed = 1;    ///< size units per wheel step
  float targetOrtho = 0;  ///< the size being approached
  float smoothSpeed = 2;  ///< size units per second
  float minOrtho = 1, maxOrtho = 20;

  static void describe(eng::ClassTable<zoomsmooth>& t) {
    t.field("zoomSpeed", &zoomsmooth::zoomSpeed)
        .field("smoothSpeed", &zoomsmooth::smoothSpeed)
        .field("minOrtho", &zoomsmooth::minOrtho)
        .field("maxOrtho", &zoomsmooth::maxOrtho);
  }

  void on_first_frame() override;
  void on_frame() override;

 private:
  eng::Camera* camera() const;
  float size_left_ = 0;  // the size this component left the camera at
};

}  // namespace game
