// Space: Euler helpers in degrees, rotation order, matrix composition, inverse and decomposition.
#include "engine_fixture.hpp"

namespace eng::test {
namespace {

// Checks rotations, matrices and object transforms against values worked out by hand, comparing
// vectors component by component within an absolute tolerance. Rotations are compared by what they
// do to the three axes, because a quaternion and its negation are the same rotation. The plain
// math tests need no world; the last one runs the same composition through a hierarchy of three
// objects.
void expect_near(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

/// Two rotations are the same when they turn every axis alike.
void expect_same_rotation(Quat a, Quat b) {
  for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) expect_near(a.rotate(axis), b.rotate(axis));
}

// The two sides differ where a given angle is negative: -90 reads back as 270, and -30 as 330.
struct EulerCase {
  Vec3 given;
  Vec3 read_back;  // each angle in [0, 360)
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackTheAnglesItWasGiven) {
  Quat q = Quat::from_euler(GetParam().given);
  Vec3 e = q.euler();
  // These are degrees that have gone through a quaternion and back, hence the wider tolerance. It
  // still tells 359.99 from 0 or 360, which are 0.01 or more away.
  expect_near(e, GetParam().read_back, 2e-3f);
  expect_same_rotation(Quat::from_euler(e), q);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{0, 0, -90}, {0, 0, 270}}, EulerCase{{-30, 200, 45}, {330, 200, 45}},
                                           EulerCase{{80, 300, 170}, {80, 300, 170}},
                                           EulerCase{{0, 0, 359.99f}, {0, 0, 359.99f}}));

// With x at 90 or -90 degrees, the y and z turns share one axis, so many angle pairs give the same
// rotation. Only the rotation is compared, not the angles.
TEST(EulerGimbal, AQuarterTurnAboutXStillReadsBackTheSameRotation) {
  for (Vec3 given : {Vec3{90, 30, 0}, Vec3{90, 30, 40}, Vec3{-90, 10, 20}}) {
    Quat q = Quat::from_euler(given);
    expect_same_rotation(Quat::from_euler(q.euler()), q);
  }
}

// The single quarter turns fix the sense of each axis first. The combined turn then tells the
// orders apart: y, then x, then z would take the x axis to {-1, 0, 0} instead.
TEST(EulerOrder, TurnsAboutZThenXThenY) {
  expect_near(Quat::from_euler({0, 0, 90}).rotate({1, 0, 0}), {0, 1, 0});
  expect_near(Quat::from_euler({90, 0, 0}).rotate({0, 1, 0}), {0, 0, 1});
  expect_near(Quat::from_euler({0, 90, 0}).rotate({0, 0, 1}), {1, 0, 0});
  // z first takes x to y, x then takes y to z, y then takes z to x.
  expect_near(Quat::from_euler({90, 90, 90}).rotate({1, 0, 0}), {1, 0, 0});
}

TEST(Matrices, CompositionInverseAndDecompositionAgree) {
  Mat4 parent = Mat4::trs({1, 2, 3}, Quat::from_euler({0, 0, 90}), {2, 2, 2});
  Mat4 child = Mat4::trs({1, 0, 0}, Quat::from_euler({0, 30, 0}), {1, 3, 1});
  Mat4 world = parent * child;
  // The child's origin {1, 0, 0} is scaled to {2, 0, 0}, turned to {0, 2, 0} and moved by {1, 2,
  // 3}, which gives {1, 4, 3}.
  expect_near(world.transform_point({0, 0, 0}), {1, 4, 3});
  expect_near(world.transform_point({0, 1, 0}), parent.transform_point(child.transform_point({0, 1, 0})));
  expect_near(world.inverse().transform_point(world.transform_point({5, -6, 7})), {5, -6, 7});
  expect_near((parent.inverse() * world).transform_point({2, 2, 2}), child.transform_point({2, 2, 2}));

  Vec3 position, scale;
  Quat rotation;
  // A mirrored matrix does not say which axis was negative, since another axis with another
  // rotation gives the same matrix. The expected values pin the sign to x.
  Mat4::trs({4, 5, 6}, Quat::from_euler({10, 20, 30}), {-2, 1, 0.5f}).decompose(position, rotation, scale);
  expect_near(position, {4, 5, 6});
  expect_near(scale, {-2, 1, 0.5f});
  expect_same_rotation(rotation, Quat::from_euler({10, 20, 30}));
}

class ObjectTransforms : public EngineTest {};

TEST_F(ObjectTransforms, WorldValuesComposeThroughTheHierarchy) {
  Object* a = world().create_object("A");
  Object* b = world().create_object("B", a);
  Object* c = world().create_object("C", b);
  a->set_local_position({10, 0, 0});
  a->set_local_euler({0, 0, 90});
  b->set_local_position({1, 0, 0});
  b->set_local_scale({2, 2, 2});
  c->set_local_position({0, 1, 0});
  expect_near(b->position(), {10, 1, 0});
  // C's offset {0, 1, 0} is doubled by B's scale, turned by A to {-2, 0, 0} and added to B's {10,
  // 1, 0}.
  expect_near(c->position(), {8, 1, 0});
  EXPECT_NEAR(c->euler().z, 90, 1e-3);
  expect_near(c->lossy_scale(), {2, 2, 2});

  c->set_position({0, 0, 0});
  expect_near(c->position(), {0, 0, 0});
  // The parents already turn by 90, so a world angle of 45 needs a local one of -45, read back as
  // 315.
  c->set_euler({0, 0, 45});
  EXPECT_NEAR(c->local_euler().z, 315, 1e-3);
  // The move is along world axes. Along B's turned axes it would have ended at {11, 1, 0}.
  b->translate({0, -1, 0});
  expect_near(b->position(), {10, 0, 0});
}

}  // namespace
}  // namespace eng::test
