// The camera view in the gun view: the plane covers the screen, the buttons start the rear or front camera, the
// image is turned with the camera and cropped to a square once its real size is known; no camera, no buttons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera_device.hpp"
#include "engine/sprite_renderer.hpp"
#include "tests/game/sim_fixture.hpp"

namespace {

using game_test::Sim;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> camera_log(Sim& sim) {
  std::vector<std::string> out;
  for (const auto& line : sim.traced("log normal"))
    if (line.find("width/height") != std::string::npos || line.find("camera") != std::string::npos ||
        line.find("cam name") != std::string::npos || line.find("isPlaying") != std::string::npos ||
        line.find("newTilingFactor") != std::string::npos)
      out.push_back(line.substr(std::string("log normal ").size()));
  return out;
}

std::unique_ptr<Sim> gun_view_with(std::shared_ptr<eng::CameraDevices> devices) {
  auto sim = std::make_unique<Sim>();
  if (devices) sim->world().provide<eng::CameraDevices>(std::move(devices));
  // A player who has seen the settings once: the first gun ever opened would show them over the view.
  sim->run("scene main\nstore-int setting_set 2\nopen-gun 0\nseconds 0.5");
  return sim;
}

TEST(CameraView, TheRearCameraTurnsThePlaneAndCropsALandscapeImageOnceItsSizeIsReal) {
  auto sim = gun_view_with(std::make_shared<eng::FakeCameraDevices>());
  EXPECT_TRUE(sim->object("camera_controls")["active_in_hierarchy"]);
  sim->clear_trace();
  sim->run("tap btn_cam_rear\nframes 6");
  EXPECT_THAT(camera_log(*sim),
              ElementsAre("\"... 0 devices[i].name:Fake rear camera\"", "\"that's a rear camera .. Fake rear camera\"",
                          "\"... 1 devices[i].name:Fake front camera\"",
                          "\"that's a front camera .. Fake front camera\"",
                          "\"powering up this cam name: Fake rear camera\"", "\"isPlaying is now true ...........\"",
                          "\"the width/height values are not yet ready. 16 16\"",
                          "\"the width/height values are not yet ready. 16 16\"",
                          "\"the width/height values are not yet ready. 16 16\"",
                          "\"the width/height values are now meaningful. 1280 720\"",
                          "\"usual situation, raw shape is landscape. newTilingFactor 0.5625\""));
  auto plane = sim->object("CameraPlane");
  EXPECT_NEAR(std::fmod(plane["rotation_z"].get<float>() + 360.f, 360.f), 270.f, 1e-3);  // -90 degrees
  EXPECT_TRUE(plane["sprite"]["shown"]);
  EXPECT_EQ(plane["sprite"]["name"], "camera");
  // The picture is drawn over the range backdrop that stands behind the gun when no backdrop is chosen.
  const auto* picture = sim->world().find("CameraPlane")->get<eng::SpriteRenderer>();
  const auto* range = sim->world().find("range")->get<eng::SpriteRenderer>();
  EXPECT_TRUE(sim->object("range")["sprite"]["shown"]);
  EXPECT_GT(std::pair(picture->layer_index(), picture->order), std::pair(range->layer_index(), range->order));

  sim->run("tap btn_cam_off\nframes 1");
  EXPECT_FALSE(sim->object("CameraPlane")["sprite"]["shown"]);
}

TEST(CameraView, APortraitImageKeepsItsTiling) {
  auto sim = gun_view_with(std::make_shared<eng::FakeCameraDevices>(480, 640, 0));
  sim->clear_trace();
  sim->run("tap btn_cam_front\nframes 6");
  EXPECT_THAT(camera_log(*sim), Contains("\"the width/height values are now meaningful. 480 640\""));
  EXPECT_THAT(sim->traced("log normal \"usual situation"), IsEmpty());
  EXPECT_FLOAT_EQ(sim->object("CameraPlane")["rotation_z"].get<float>(), 0.f);
}

TEST(CameraView, ThePlaneIsScaledToCoverTheWholeScreen) {
  auto sim = gun_view_with(std::make_shared<eng::FakeCameraDevices>());
  const float size = sim->camera()["orthographic_size"].get<float>();
  // A 10 x 10 plane: the visible width over its width, or the visible height over its height, whichever is larger.
  const float expected = std::max(2 * size / 1080.f * 1920.f / 10.f, 2 * size / 10.f);
  auto scale = sim->object("CameraPlane")["local_scale"];
  EXPECT_NEAR(scale[0].get<float>(), expected, 1e-4);
  EXPECT_NEAR(scale[1].get<float>(), expected, 1e-4);
  if (size == 5.f) {
    EXPECT_NEAR(expected, 1.7778f, 1e-3);
  }
}

TEST(CameraView, WithoutACameraTheButtonsHideAndAMissingSideStartsNothing) {
  auto sim = gun_view_with(nullptr);
  EXPECT_FALSE(sim->object("camera_controls")["active_in_hierarchy"]);
  EXPECT_THAT(sim->traced("log normal \"no camera\""), testing::SizeIs(1));
  // Reached anyway (a binding, a script): the plane shows, nothing plays.
  sim->clear_trace();
  sim->world().send_message(sim->world().find("CameraPlane"), "turnOnRearCamera");
  EXPECT_THAT(camera_log(*sim), ElementsAre("\"no such camera as \""));
  EXPECT_TRUE(sim->object("CameraPlane")["sprite"]["shown"]);
}

TEST(CameraView, SwitchingCamerasStopsTheOneThatWasOn) {
  auto sim = gun_view_with(std::make_shared<eng::FakeCameraDevices>());
  sim->run("tap btn_cam_rear\nframes 6\ntap btn_cam_front\nframes 6");
  EXPECT_THAT(sim->traced("log normal \"powering up"),
              ElementsAre("log normal \"powering up this cam name: Fake rear camera\"",
                          "log normal \"powering up this cam name: Fake front camera\""));
  EXPECT_THAT(sim->traced("log normal \"usual situation"), testing::SizeIs(2));
}

}  // namespace
