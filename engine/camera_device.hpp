// The device's cameras as live pictures: the list of camera devices, and a stream from one of them that the
// camera view puts on its plane. Provided to the world as a service (`world.provide<CameraDevices>`); with none,
// or an empty list, there is no camera and the camera view hides itself.
#pragma once

// One back end per place: V4L2 on the desktop (apps/runtime/v4l2_camera), getUserMedia on the web, and
// FakeCameraDevices in tests and `paintball-sim --camera fake`. Main thread only: poll() is called once a frame
// and brings the stream's picture and size up to date.

#include <memory>
#include <string>
#include <vector>

#include "engine/picture.hpp"

namespace eng {

struct CameraDeviceInfo {
  std::string name;     ///< the device's name, as the platform lists it
  bool front = false;   ///< faces the user
};

class CameraStream {
 public:
  virtual ~CameraStream() = default;
  /// Starts capturing; false when the device cannot be started (it then is not playing).
  virtual bool start() = 0;
  virtual void stop() = 0;
  [[nodiscard]] virtual bool playing() const = 0;
  /// Brings width, height and picture up to date with the newest frame. True when the picture changed.
  virtual bool poll() = 0;
  /// The size the stream reports: a placeholder (below 100) until its first real frames arrive.
  [[nodiscard]] virtual int width() const = 0;
  [[nodiscard]] virtual int height() const = 0;
  /// Clockwise degrees the picture must be turned to stand upright (0, 90, 180 or 270).
  [[nodiscard]] virtual int rotation() const = 0;
  /// The newest frame, or null before the first.
  [[nodiscard]] virtual PicturePtr picture() const = 0;
};

class CameraDevices {
 public:
  virtual ~CameraDevices() = default;
  /// The cameras, in the platform's order.
  [[nodiscard]] virtual std::vector<CameraDeviceInfo> devices() = 0;
  /// A stream of the named device, not yet started; null when there is no such device.
  [[nodiscard]] virtual std::unique_ptr<CameraStream> open(const std::string& name) = 0;
};

/// Two cameras, "Fake rear camera" then "Fake front camera". A started stream reports 16 x 16 for its first
/// three polls, then 1280 x 720 (or the size given), with a video rotation of 90 degrees.
class FakeCameraDevices final : public CameraDevices {
 public:
  FakeCameraDevices(int width = 1280, int height = 720, int rotation = 90)
      : width_(width), height_(height), rotation_(rotation) {}
  std::vector<CameraDeviceInfo> devices() override;
  std::unique_ptr<CameraStream> open(const std::string& name) override;

 private:
  int width_, height_, rotation_;
};

}  // namespace eng
