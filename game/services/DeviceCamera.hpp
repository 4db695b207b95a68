// The live image of a device camera on a flat plane that covers the screen: finds the front and rear cameras,
// starts the chosen one, turns the plane with the camera and crops a landscape image to a square. On
// "CameraPlane" of the gun view, driven by the camera buttons; with no camera on the device the buttons hide.
#pragma once

#include <memory>
#include <string>

#include "engine/camera_device.hpp"
#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/routine.hpp"
#include "engine/sprite.hpp"

namespace eng {
class SpriteRenderer;
}

namespace game {

class DeviceCamera : public eng::Component {
 public:
  eng::Ref<> controls;  ///< the camera buttons, shown only where there is a camera

  static void describe(eng::ClassTable<DeviceCamera>& t);
  void on_first_frame() override;
  void on_frame() override;
  void on_destroy() override;

  void turnOnFrontCamera();
  void turnOnRearCamera();
  void turnOFF();

 private:
  void _determineFrontRearDeviceNames();
  void _turnOn(const std::string& camName);
  eng::Routine size_wait();
  void _correctlySetPlaneSoThatItShowsACorrectSquareImage(float incomingWidth, float incomingHeight);
  void show_frame();

  std::unique_ptr<eng::CameraStream> frontCam;
  std::string frontCamName;
  std::string rearCamName;
  eng::SpritePtr plane_;  // the plane's own sprite: its frame is where a camera picture goes
  eng::PicturePtr shown_;
};

}  // namespace game
