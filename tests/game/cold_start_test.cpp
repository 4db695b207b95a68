// The start-of-run bookkeeping: the first start of an installation, the gun order, the once-a-day count of the
// days the app was started and the new gun on the Wednesdays and Saturdays that qualify; the driver's `date`.
#include <gtest/gtest.h>

#include "apps/runtime/script_runner.hpp"
#include "game/core/_initScript_globalVar.hpp"
#include "game/shell/save_load_GlobalSettings.hpp"
#include "sim_fixture.hpp"

namespace {

using game::save_load_GlobalSettings;
using game_test::Sim;

std::vector<int> first_start_order() {
  std::vector<int> order(20);
  for (int i = 0; i < 20; ++i) order[static_cast<std::size_t>(i)] = i;
  return order;
}

/// One start of the app on a day: the scene, its first frame (before the app-wide component clears the new-gun
/// flag one second in).
void start_on(Sim& sim, const std::string& date) { sim.run("date " + date + "\nscene main\nframes 1"); }

int stored(Sim& sim, const char* key) { return sim.world().store().get_int(key, -1); }

TEST(ColdStart, AnEmptyStoreIsTheFirstStart) {
  Sim sim;
  start_on(sim, "2026-03-05");
  const auto& store = sim.world().store();
  EXPECT_EQ(store.get_string("PrviPut", ""), "no");
  EXPECT_EQ(stored(sim, "setting_set"), 1);
  EXPECT_EQ(store.get_int_array("vr_Oruzja", -1, 0), first_start_order());
  EXPECT_EQ(stored(sim, "danzadnjegpokretanja"), 2026 * 365 + 64);
  EXPECT_EQ(stored(sim, "starost_app"), 1);
  EXPECT_FALSE(store.has_key("br_dostupnih_o"));

  const auto& shared = sim.world().state<save_load_GlobalSettings>();
  EXPECT_EQ(shared.vr_Oruzja, first_start_order());
  EXPECT_EQ(shared.br_dostupnih_oruzja, 19);
  EXPECT_FALSE(sim.world().state<game::_initScript_globalVar>().novoOruzje);
}

TEST(ColdStart, AGunOrderMissingAfterTheFirstStartReadsTwentyOnes) {
  Sim sim;
  sim.run("store-string PrviPut no");
  start_on(sim, "2026-03-05");
  EXPECT_EQ(sim.world().state<save_load_GlobalSettings>().vr_Oruzja, std::vector<int>(20, 1));
  EXPECT_FALSE(sim.world().store().has_key("setting_set"));
}

struct Day {
  const char* date;
  int days_started;  // "starost_app" after the start
  bool new_gun;
};

class OnceADay : public testing::TestWithParam<std::vector<Day>> {};

TEST_P(OnceADay, CountsEachNewDayAndOffersANewGunOnQualifyingDays) {
  Sim sim;
  for (const Day& day : GetParam()) {
    SCOPED_TRACE(day.date);
    const bool had_new_gun_key = sim.world().store().has_key("br_dostupnih_o");
    start_on(sim, day.date);
    EXPECT_EQ(stored(sim, "starost_app"), day.days_started);
    EXPECT_EQ(sim.world().state<game::_initScript_globalVar>().novoOruzje, day.new_gun);
    if (day.new_gun) {
      EXPECT_EQ(stored(sim, "br_dostupnih_o"), 19);
    } else if (!had_new_gun_key) {
      EXPECT_FALSE(sim.world().store().has_key("br_dostupnih_o"));
    }
    EXPECT_EQ(sim.world().state<save_load_GlobalSettings>().br_dostupnih_oruzja, 19);
    sim.run("seconds 1.1");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Calendars, OnceADay,
    testing::Values(
        // Thursday, Friday, then a Saturday that is the third day: the first qualifying day.
        std::vector<Day>{{"2026-01-01", 1, false},
                         {"2026-01-02", 2, false},
                         {"2026-01-03", 3, true},
                         {"2026-01-03", 3, false},
                         {"2026-01-04", 4, false},
                         {"2026-01-07", 5, true}},
        // A Wednesday and a Saturday among the first two days do not count.
        std::vector<Day>{{"2026-01-07", 1, false}, {"2026-01-10", 2, false}, {"2026-01-14", 3, true}},
        // A day earlier than the last start (the clock set back) is no new day.
        std::vector<Day>{{"2026-01-10", 1, false}, {"2026-01-09", 1, false}, {"2026-01-11", 2, false}},
        // 31 December of a leap year and the next 1 January have the same day number.
        std::vector<Day>{{"2024-12-31", 1, false}, {"2025-01-01", 1, false}, {"2025-01-02", 2, false}}));

TEST(ColdStart, OpeningTheSettingsTwiceOnAQualifyingDayOffersOneNewGun) {
  Sim sim;
  sim.run("store-string PrviPut no\nstore-int starost_app 5");
  start_on(sim, "2026-01-03");
  EXPECT_TRUE(sim.world().state<game::_initScript_globalVar>().novoOruzje);
  sim.run("seconds 1.1");  // the app-wide component clears it
  sim.run("tap btn_settings\ntap btn_settings_close\nseconds 0.4\ntap btn_settings");
  EXPECT_FALSE(sim.world().state<game::_initScript_globalVar>().novoOruzje);
  EXPECT_EQ(stored(sim, "starost_app"), 6);
}

TEST(ColdStart, AStoredPrviPutOfAnotherTypeIsNoFirstStart) {
  Sim sim;
  sim.run("store-int PrviPut 0\nstore-int setting_set 2");
  start_on(sim, "2026-03-05");
  EXPECT_EQ(stored(sim, "setting_set"), 2) << "the first gun's settings do not open again";
  EXPECT_GE(sim.traced("log warning \"settings key \\\"PrviPut\\\" does not hold a text; the first start is taken as "
                       "done").size(),
            1u);
}

struct OrderCase {
  std::vector<int> stored;
  std::vector<int> loaded;
  const char* warning;
};

class DamagedGunOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(DamagedGunOrder, ShowsAGunAtEveryPositionAndSaysWhy) {
  const OrderCase c = GetParam();
  Sim sim;
  sim.run("store-string PrviPut no");
  sim.world().store().set_int_array("vr_Oruzja", c.stored);
  start_on(sim, "2026-03-05");
  EXPECT_EQ(sim.world().state<save_load_GlobalSettings>().vr_Oruzja, c.loaded);
  // Said at each run of the bookkeeping: the panel's start-up load and the start menu's first frame.
  EXPECT_GE(sim.traced(c.warning).size(), 1u);
  EXPECT_EQ(sim.world().store().get_int_array("vr_Oruzja", 0, 0), c.stored) << "the stored order is left as it was";
}

std::vector<int> with(std::vector<int> order, std::size_t at, int value) {
  order[at] = value;
  return order;
}

INSTANTIATE_TEST_SUITE_P(
    Orders, DamagedGunOrder,
    testing::Values(
        OrderCase{with(first_start_order(), 7, 57), first_start_order(),
                  "log warning \"gun order: position 7 holds 57, which is no gun; it shows gun 7\""},
        OrderCase{with(first_start_order(), 0, -1), first_start_order(),
                  "log warning \"gun order: position 0 holds -1, which is no gun; it shows gun 0\""},
        OrderCase{{4, 5, 6},
                  {4, 5, 6, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                  "log warning \"settings key \\\"vr_Oruzja\\\" holds 3 elements"}));

TEST(ColdStart, TheOpenedGunComesFromTheLoadedOrder) {
  Sim sim;
  sim.run("store-string PrviPut no");
  sim.world().store().set_int_array("vr_Oruzja", with(first_start_order(), 3, 18));
  sim.run("open-gun 3\nseconds 1");
  EXPECT_EQ(sim.object("Paintball_gun_17")["active_in_hierarchy"], true);
}

TEST(DateCommand, SetsTheDayUntilTheNextAndRefusesWhatIsNoDate) {
  Sim sim;
  start_on(sim, "2028-02-29");
  EXPECT_EQ(stored(sim, "danzadnjegpokretanja"), 2028 * 365 + 60);
  sim.run("seconds 2\nscene main\nframes 1");
  EXPECT_EQ(stored(sim, "starost_app"), 1) << "the date stays until the next date command";
  for (const char* bad : {"date 2027-02-29", "date 2026-13-01", "date 2026-1-5", "date tomorrow", "date"})
    EXPECT_THROW(sim.run(bad), app::ScriptError) << bad;
}

}  // namespace
