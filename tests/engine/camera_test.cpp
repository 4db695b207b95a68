// The orthographic camera: conversions between world and screen, the mirror view, and hit-testing through it.
#include "engine/box_collider.hpp"
#include "engine/camera.hpp"
#include "engine_fixture.hpp"

namespace eng::test {
namespace {

using ::testing::ElementsAre;

class CameraView : public EngineTest {
 protected:
  // Each call creates another object tagged as the main camera, so a test calls this once and
  // keeps the reference.
  Camera& camera() {
    Object* o = world().create_object("Main Camera");
    o->set_tag("MainCamera");
    o->set_local_position({1, 2, -10});
    return *o->add<Camera>();
  }
};

struct ConversionCase {
  int width, height;
  bool mirrored;
  Vec3 world;
  Vec2 screen;
};

class Conversions : public CameraView, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(Conversions, WorldToScreenAndBackFollowTheProjectionAsDrawn) {
  const auto& c = GetParam();
  // The size comes first, because the camera's aspect and scale follow from it.
  world().set_screen_size(c.width, c.height);
  Camera& cam = camera();
  cam.set_mirrored(c.mirrored);
  EXPECT_FLOAT_EQ(cam.aspect(), static_cast<float>(c.width) / static_cast<float>(c.height));
  // Ten units fill the height, so 1080 pixels give 108 per unit. The point (3, 4) is two units
  // right of and above the camera, which puts it 216 pixels from the centre both ways; mirroring
  // flips the sign of x only.
  Vec2 s = cam.world_to_screen(c.world);
  EXPECT_NEAR(s.x, c.screen.x, 1e-3);
  EXPECT_NEAR(s.y, c.screen.y, 1e-3);
  // Starts from the expected screen point, not from `s`, so two opposite errors cannot cancel out.
  // A screen point has no depth, so z is passed in and must come back unchanged.
  Vec3 back = cam.screen_to_world(c.screen, c.world.z);
  EXPECT_NEAR(back.x, c.world.x, 1e-4);
  EXPECT_NEAR(back.y, c.world.y, 1e-4);
  EXPECT_EQ(back.z, c.world.z);
}

// The camera stands at (1, 2) showing 5 units above and below its centre.
INSTANTIATE_TEST_SUITE_P(Screens, Conversions,
                         ::testing::Values(ConversionCase{1920, 1080, false, {3, 4, 0}, {960 + 216, 540 + 216}},
                                           ConversionCase{1920, 1080, true, {3, 4, 0}, {960 - 216, 540 + 216}},
                                           ConversionCase{1080, 1920, false, {0, -3, 2}, {540 - 192, 960 - 960}},
                                           ConversionCase{800, 600, true, {-1, 2, 0}, {400 + 120, 300}}));

TEST_F(CameraView, AMirroredViewIsHitWhereTheColliderIsDrawn) {
  Camera& cam = camera();
  Probe& target = probe("Target");
  target.object().set_local_position({4, 2, 0});
  target.object().add<BoxCollider>();
  // One frame lets the probe's start-up steps happen, so that clearing the trace removes them.
  step();
  clear_trace();
  // Other pointer steps, such as enter or up, stay out of the trace.
  target.only = {"down"};
  // Taken before mirroring, to know where the box would otherwise be.
  Vec2 plain = cam.world_to_screen(target.object().position());

  cam.set_mirrored(true);
  Vec2 drawn = cam.world_to_screen(target.object().position());
  // The two positions are reflections about the screen's middle, so their x values add up to the
  // width.
  EXPECT_NEAR(drawn.x, 1920 - plain.x, 1e-3);
  press(plain);
  release();
  EXPECT_THAT(steps(), ::testing::IsEmpty()) << "nothing is drawn where the unmirrored box would be";
  press(drawn);
  release();
  EXPECT_THAT(steps(), ElementsAre("Target down"));
}

TEST_F(CameraView, TheMainCameraIsTheOneTaggedSo) {
  // The untagged camera is created first, so simply taking the first camera would fail the check.
  Object* other = world().create_object("Other");
  other->add<Camera>();
  Camera& main = camera();
  EXPECT_EQ(world().main_camera(), &main);
  // Deactivating the object rules its camera out even though the tag is still there.
  main.object().set_active(false);
  EXPECT_EQ(world().main_camera(), other->get<Camera>()) << "with no tagged camera, any live one draws";
}

}  // namespace
}  // namespace eng::test
