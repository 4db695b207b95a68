/*
 * Shows a device camera's pictures by swapping the sprite on this object's renderer. The first
 * frame keeps the original sprite as plane_ and scales the object to cover the view. A turn-on
 * message then looks up the camera names, stops the old stream, opens the new one and starts
 * size_wait, which crops the image once its size is known. After that each frame polls the stream
 * and passes a new picture to show_frame. frontCam holds whichever camera is on, the rear one too.
 */
#include "game/services/DeviceCamera.hpp"

#include <algorithm>

#include "engine/camera.hpp"
#include "engine/format.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine/world.hpp"

namespace game {

void DeviceCamera::describe(eng::ClassTable<DeviceCamera>& t) {
  t.field("controls", &DeviceCamera::controls)
      .message("turnOnFrontCamera", &DeviceCamera::turnOnFrontCamera)
      .message("turnOnRearCamera", &DeviceCamera::turnOnRearCamera)
      .message("turnOFF", &DeviceCamera::turnOFF);
}

void DeviceCamera::on_first_frame() {
  // No camera on this device: the view is a feature it does not have, and its buttons go.
  eng::CameraDevices* devices = world().service<eng::CameraDevices>();
  if (!devices || devices->devices().empty()) {
    world().log().normal("no camera");
    if (eng::Object* c = controls.get()) c->set_active(false);
  }
  auto* renderer = object().get<eng::SpriteRenderer>();
  if (!renderer || !renderer->sprite()) return;
  plane_ = renderer->sprite();
  // Reset first, so that the lossy scale read next holds only what the parents add and the factor
  // below is not multiplied by an old scale.
  object().set_local_scale({1, 1, 1});
  const eng::Vec3 scale = object().lossy_scale();
  const float w = (plane_->max.x - plane_->min.x) * std::abs(scale.x);
  const float h = (plane_->max.y - plane_->min.y) * std::abs(scale.y);
  eng::Camera* cam = world().main_camera();
  if (!cam || w <= 0 || h <= 0) return;
  const float s = cam->size;
  const float W = static_cast<float>(world().screen_width());
  const float H = static_cast<float>(world().screen_height());
  // The camera's size is half the view height. With size 5, a 1920 x 1080 screen and a 10 x 10
  // plane, fx is 17.78 / 10 = 1.78 and fy is 1; the larger one covers both directions and keeps
  // the plane's proportions.
  const float fx = (2 * s / H * W) / w;
  const float fy = 2 * s / h;
  const float f = std::max(fx, fy);
  object().set_local_scale({f, f, 1});
}

void DeviceCamera::on_frame() {
  if (frontCam && frontCam->playing() && frontCam->poll()) show_frame();
}

void DeviceCamera::on_destroy() {
  if (frontCam) frontCam->stop();
}

void DeviceCamera::show_frame() {
  auto* renderer = object().get<eng::SpriteRenderer>();
  eng::PicturePtr picture = frontCam ? frontCam->picture() : nullptr;
  // A picture already shown is skipped, so no new sprite is built for it.
  if (!renderer || !plane_ || !picture || picture == shown_) return;
  shown_ = picture;
  auto sprite = std::make_shared<eng::Sprite>();
  sprite->name = "camera";
  sprite->min = plane_->min;
  sprite->max = plane_->max;
  sprite->picture = std::move(picture);
  renderer->set_sprite(std::move(sprite));
}

void DeviceCamera::turnOnFrontCamera() {
  _determineFrontRearDeviceNames();
  _turnOn(frontCamName);
}

void DeviceCamera::turnOnRearCamera() {
  _determineFrontRearDeviceNames();
  _turnOn(rearCamName);
}

void DeviceCamera::turnOFF() {
  if (frontCam && frontCam->playing()) frontCam->stop();
  // Ends a wait for the image size that may still be running, as the stopped stream no longer
  // needs it.
  stop_routine("size_wait");
  if (auto* renderer = object().get<eng::SpriteRenderer>()) renderer->set_visible(false);
}

void DeviceCamera::_determineFrontRearDeviceNames() {
  eng::CameraDevices* devices = world().service<eng::CameraDevices>();
  if (!devices) return;
  int i = 0;
  // The loop runs to the end, so with several cameras facing the same way the last one listed is
  // used.
  for (const auto& d : devices->devices()) {
    world().log().normal("... " + std::to_string(i) + " devices[i].name:" + d.name);
    if (d.front) {
      frontCamName = d.name;
      world().log().normal("that's a front camera .. " + d.name);
    } else {
      rearCamName = d.name;
      world().log().normal("that's a rear camera .. " + d.name);
    }
    ++i;
  }
}

void DeviceCamera::_turnOn(const std::string& camName) {
  auto* renderer = object().get<eng::SpriteRenderer>();
  if (renderer) renderer->set_visible(true);
  if (camName.empty()) {
    world().log().normal("no such camera as " + camName);
    return;
  }
  world().log().normal("powering up this cam name: " + camName);
  // A device streams to one reader: the camera that was on goes off first.
  if (frontCam) frontCam->stop();
  stop_routine("size_wait");
  eng::CameraDevices* devices = world().service<eng::CameraDevices>();
  frontCam = devices ? devices->open(camName) : nullptr;
  if (!frontCam) return;
  // Forgets the old camera's picture and puts the plain sprite and full texture scale back, so
  // neither its last image nor its crop carries over.
  shown_ = nullptr;
  if (renderer && plane_) {
    renderer->set_sprite(plane_);
    renderer->texture_scale = {1, 1};
  }
  frontCam->start();
  if (frontCam->playing()) world().log().normal("isPlaying is now true ...........");
  start_routine("size_wait", size_wait());
  object().set_local_euler({0, 0, -static_cast<float>(frontCam->rotation())});
}

eng::Routine DeviceCamera::size_wait() {
  while (frontCam) {
    const float w = static_cast<float>(frontCam->width());
    const float h = static_cast<float>(frontCam->height());
    // A width below 100 counts as not ready yet; the routine looks again each frame until the
    // stream reports a real size.
    if (w < 100) {
      world().log().normal("the width/height values are not yet ready. " + eng::format_number(w) + " " +
                           eng::format_number(h));
      co_await eng::next_frame();
      continue;
    }
    world().log().normal("the width/height values are now meaningful. " + eng::format_number(w) + " " +
                         eng::format_number(h));
    _correctlySetPlaneSoThatItShowsACorrectSquareImage(w, h);
    co_return;
  }
}

void DeviceCamera::_correctlySetPlaneSoThatItShowsACorrectSquareImage(float incomingWidth, float incomingHeight) {
  if (incomingWidth <= incomingHeight) return;
  // The share of the width to keep: 640 x 480 gives 0.75, and 0.75 of 640 is 480, a square.
  // Portrait and square images have returned above and keep scale 1.
  const float t = incomingHeight / incomingWidth;
  world().log().normal("usual situation, raw shape is landscape. newTilingFactor " + eng::format_number(t));
  if (auto* renderer = object().get<eng::SpriteRenderer>()) renderer->texture_scale = {t, 1};
}

}  // namespace game
