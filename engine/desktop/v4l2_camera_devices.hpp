// The desktop's cameras: Video4Linux2 capture devices (/dev/video0 to /dev/video63 that can capture), read in
// YUYV through memory-mapped buffers without blocking, converted to RGBA. A desktop camera faces its user, so
// each counts as a front camera. With no device the list is empty: there is no camera.
#pragma once

#include "engine/camera_device.hpp"

namespace eng {

class V4l2CameraDevices final : public CameraDevices {
 public:
  std::vector<CameraDeviceInfo> devices() override;
  std::unique_ptr<CameraStream> open(const std::string& name) override;
};

}  // namespace eng
