// Values a damaged or edited settings file can hold that the game counts with: each is read as its key's default,
// with a warning, where it lies outside what the game can do arithmetic on (UBSan fails the test otherwise).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/controls/bulletsNo.hpp"
#include "game/core/_initScript_globalVar.hpp"
#include "ready_gun.hpp"
#include "sim_fixture.hpp"

namespace {

using game_test::Sim;

struct StoredCase {
  const char* what;
  const char* stored;   // script lines that write the store
  const char* warning;  // the warning a read gives
};

class StoredValues : public testing::TestWithParam<StoredCase> {};

TEST_P(StoredValues, OutOfRangeReadsAsTheDefaultAndTheGunStillFires) {
  const StoredCase c = GetParam();
  Sim sim;
  sim.run(std::string(c.stored) + "\nscene main\nstore-int setting_set 2\nopen-gun 0\nseconds 1");
  game_test::ready_gun(sim, 0);
  const int before = sim.world().state<game::bulletsNo>().Bullets;
  sim.run("hold trigger 0.5\nseconds 0.3");
  EXPECT_LT(sim.world().state<game::bulletsNo>().Bullets, before) << "the gun fired";
  EXPECT_FALSE(sim.traced(std::string("log warning \"") + c.warning).empty()) << c.warning;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StoredValues,
    testing::Values(
        StoredCase{"rounds_total_at_the_top", "store-int ukupno_metaka 2147483647",
                   "settings key \\\"ukupno_metaka\\\" holds 2147483647, outside 0 to 1000000000"},
        StoredCase{"colour_at_the_bottom", "store-int IndexColor_0 -2147483648",
                   "settings key \\\"IndexColor_0\\\" holds -2147483648, outside 0 to 15"},
        StoredCase{"days_started_at_the_top", "store-int starost_app 2147483647",
                   "settings key \\\"starost_app\\\" holds 2147483647, outside 0 to 1000000"},
        StoredCase{"slider_beyond_its_range", "store-float slider 3e38",
                   "settings key \\\"slider\\\" holds 3e+38, outside 2 to 100"}),
    [](const auto& info) { return std::string(info.param.what); });

// A float the settings file can spell but no slider gives.
TEST(StoredValuesFile, ANotANumberSliderReadsAsFullSpeed) {
  Sim sim;
  sim.world().store().set_float("slider", std::nanf(""));
  sim.run("scene main\nstore-int setting_set 2\nopen-gun 0\nseconds 1");
  EXPECT_FALSE(sim.traced("log warning \"settings key \\\"slider\\\" holds null").empty());
  EXPECT_EQ(sim.world().time().scale, 1.f);
}

}  // namespace
