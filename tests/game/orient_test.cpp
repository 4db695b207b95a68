// The natural-orientation probe through a fake platform bridge: every rotation and configuration the platform
// can report, a failing call, and the desktop, where there is no bridge and both flags stay false.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform_bridge.hpp"
#include "game/services/orient.hpp"
#include "tests/game/sim_fixture.hpp"

namespace {

using game_test::Sim;

struct Device {
  int rotation;
  int orientation;
  bool tablet;
};

// GoogleTest finds this function by argument-dependent lookup and prints a failing parameter
// through it; without it, the report would show the struct as raw bytes.
void PrintTo(const Device& d, std::ostream* out) {
  *out << "rotation " << d.rotation << ", orientation " << d.orientation;
}

class Orientation : public ::testing::TestWithParam<Device> {};

TEST_P(Orientation, TheProbeRunsHalfASecondAfterStartAndSetsExactlyOneFlag) {
  const Device d = GetParam();
  Sim sim;
  auto bridge = std::make_shared<eng::FakePlatformBridge>(d.rotation, d.orientation);
  sim.world().provide<eng::PlatformBridge>(bridge);
  // The two runs add up, so the flags are read at about 0.4 s and again at about 0.6 s, one on
  // each side of the half second.
  sim.run("scene main\nseconds 0.4");
  EXPECT_FALSE(sim.world().state<game::orient>().mobilePhone);
  EXPECT_FALSE(sim.world().state<game::orient>().tablet);
  sim.run("seconds 0.2");
  EXPECT_EQ(sim.world().state<game::orient>().tablet, d.tablet);
  // Together with the check above, this demands that the flags are opposites: neither both set nor
  // both clear passes.
  EXPECT_EQ(sim.world().state<game::orient>().mobilePhone, !d.tablet);

  // Asked again, the probe reuses what it fetched and answers the device's current state.
  auto* probe = sim.world().components<game::orient>().front();
  EXPECT_EQ(probe->GetDeviceDefaultOrientation(), d.tablet ? game::orient::LANDSCAPE : game::orient::PORTRAIT);
  // Still one after the direct call above, so the second answer came without taking the activity
  // again.
  EXPECT_EQ(bridge->activities_taken(), 1);
}

// A tablet is a device reporting orientation 2 at rotation 0 or 2, or orientation 1 at rotation 1
// or 3. The remaining rows are phones, including those with orientation 0.
INSTANTIATE_TEST_SUITE_P(Devices, Orientation,
                         ::testing::Values(Device{0, 2, true}, Device{2, 2, true}, Device{1, 1, true},
                                           Device{3, 1, true}, Device{0, 1, false}, Device{2, 1, false},
                                           Device{1, 2, false}, Device{3, 2, false}, Device{0, 0, false},
                                           Device{1, 0, false}, Device{3, 0, false}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique, which the pair of numbers gives.
                           return "rotation" + std::to_string(info.param.rotation) + "_orientation" +
                                  std::to_string(info.param.orientation);
                         });

TEST(OrientationProbe, AFailingCallLeavesBothFlagsFalseAndIsLogged) {
  for (const char* failing : {"getSystemService", "getResources", "getConfiguration", "getDefaultDisplay",
                              "getRotation", "orientation"}) {
    Sim sim;
    // Rotation 0 with orientation 2 would set the tablet flag if the probe succeeded, so a flag
    // left false shows that the named failure stopped it.
    sim.world().provide<eng::PlatformBridge>(std::make_shared<eng::FakePlatformBridge>(0, 2, failing));
    sim.run("scene main\nseconds 1");
    EXPECT_FALSE(sim.world().state<game::orient>().mobilePhone) << failing;
    EXPECT_FALSE(sim.world().state<game::orient>().tablet) << failing;
    EXPECT_THAT(sim.traced("log error \"orientation probe failed"), testing::SizeIs(1)) << failing;
  }
}

TEST(OrientationProbe, WithoutABridgeItDoesNotRunAndBothFlagsStayFalse) {
  Sim sim;
  sim.run("scene main\nseconds 2");
  EXPECT_FALSE(sim.world().state<game::orient>().mobilePhone);
  EXPECT_FALSE(sim.world().state<game::orient>().tablet);
  EXPECT_THAT(sim.traced("log error"), testing::IsEmpty());
}

}  // namespace
