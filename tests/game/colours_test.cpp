// The colour panel of the gun view: opened from the palette button, fifteen paint colours, kept per menu position,
// the see-through magazine's rounds recoloured at once and on the next opening of the gun.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui_toggle.hpp"
#include "game/toolbar/ChangeColorsScripts.hpp"
#include "sim_fixture.hpp"

namespace {

using game_test::Sim;

// Menu position 6 is the marker with the see-through magazine whose rounds show.
constexpr int kSeeThrough = 6;

std::string open_gun(int position) {
  // The first gun after installation brings up the settings over it; these users have been there before.
  return "scene main\nseconds 1.2\nstore-int setting_set 2\nopen-gun " + std::to_string(position) + "\nseconds 0.6";
}

std::string colour_key(int position) { return "IndexColor_" + std::to_string(position); }

/// The number of the colour toggle that is on, or 0; -1 when more than one is.
int toggle_on(Sim& sim) {
  int on = 0;
  for (int n = 1; n <= 15; ++n) {
    auto* toggle = sim.world().find_any("color_" + std::to_string(n))->get<eng::UiToggle>();
    if (!toggle->is_on()) continue;
    if (on != 0) return -1;
    on = n;
  }
  return on;
}

std::string round_sprite(Sim& sim, const std::string& round) {
  return sim.object(round)["sprite"]["name"].get<std::string>();
}

bool stored(Sim& sim, const std::string& key) { return sim.world().store().has_key(key); }

// [SECTION] choosing and saving

struct SaveCase {
  const char* label;
  int stored_before;  // -1: nothing stored
  int tapped;         // 0: saved without a change
  int toggle_shown;   // the toggle on when the panel opens
  int stored_after;
};

class ColourSave : public testing::TestWithParam<SaveCase> {};

TEST_P(ColourSave, StoresTheColourForTheGunAndRecoloursItsRounds) {
  const SaveCase c = GetParam();
  Sim sim;
  if (c.stored_before >= 0) sim.run("store-int " + colour_key(kSeeThrough) + " " + std::to_string(c.stored_before));
  sim.run(open_gun(kSeeThrough));
  sim.run("tap btn_colors");
  EXPECT_EQ(toggle_on(sim), c.toggle_shown);
  if (c.tapped != 0) sim.run("tap color_" + std::to_string(c.tapped));
  EXPECT_EQ(toggle_on(sim), c.tapped != 0 ? c.tapped : c.toggle_shown) << "the colours are one group";
  sim.run("tap btn_color_save");

  EXPECT_EQ(sim.world().store().get_int(colour_key(kSeeThrough), 0), c.stored_after);
  const std::string sprite = "guns/rounds/round_" + std::to_string(c.stored_after);
  EXPECT_EQ(round_sprite(sim, "MetakT1"), sprite);
  EXPECT_EQ(round_sprite(sim, "MetakT30"), sprite);
  EXPECT_FALSE(sim.object("PanelChangeColor")["active"].get<bool>());
  EXPECT_EQ(sim.traced("log normal \"Sacuvani_index_je " + std::to_string(c.stored_after) + "\"").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Colours, ColourSave,
                         testing::Values(SaveCase{"NothingStoredSavedUnchanged", -1, 0, 1, 1},
                                         SaveCase{"LastColour", -1, 15, 1, 15},
                                         SaveCase{"StoredColourShownAndKept", 7, 0, 7, 7},
                                         SaveCase{"StoredColourChanged", 7, 2, 7, 2},
                                         SaveCase{"OutOfRangeShowsTheFirst", 99, 0, 1, 1},
                                         SaveCase{"NegativeShowsTheFirst", -5, 0, 1, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

// [SECTION] opening and closing

TEST(ColourPanel, OpeningMovesTheGunAwayAndClosingBringsItBackWithoutStoring) {
  Sim sim;
  sim.run(open_gun(kSeeThrough));
  ASSERT_TRUE(sim.object("btn_colors")["active_in_hierarchy"].get<bool>());
  sim.run("tap btn_colors");
  EXPECT_TRUE(sim.object("PanelChangeColor")["active_in_hierarchy"].get<bool>());
  EXPECT_EQ(sim.object("MasterParent")["world_position"], nlohmann::json::parse("[-100, 0, 0]"));
  EXPECT_EQ(sim.traced("log normal \"Otvori panel!\"").size(), 1u);

  sim.run("tap color_9\ntap btn_color_close");
  EXPECT_FALSE(sim.object("PanelChangeColor")["active"].get<bool>());
  EXPECT_EQ(sim.object("MasterParent")["world_position"], nlohmann::json::parse("[0, 0, -3]"));
  EXPECT_FALSE(stored(sim, colour_key(kSeeThrough)));
  EXPECT_EQ(round_sprite(sim, "MetakT1"), "guns/rounds/round_1");
  EXPECT_EQ(sim.traced("log normal \"Zatvori panel!\"").size(), 1u);

  // Opened again, the panel shows the colour the gun has, not the one left unsaved.
  sim.run("tap btn_colors");
  EXPECT_EQ(toggle_on(sim), 1);

  // The back key leaves the gun view with the panel open; the next gun opens without it, in view.
  sim.run("back\nseconds 0.3\nopen-gun 2\nseconds 0.6");
  EXPECT_FALSE(sim.object("PanelChangeColor")["active"].get<bool>());
  EXPECT_EQ(sim.object("MasterParent")["local_position"], nlohmann::json::parse("[0, 0, -3]"));
}

TEST(ColourPanel, ATappedColourSoundsOnceAndTheButtonsClick) {
  Sim sim;
  sim.run(open_gun(kSeeThrough) + "\ntap btn_colors");
  sim.clear_trace();
  sim.run("tap color_5");
  // The colour switched off by the group makes no second sound.
  EXPECT_EQ(sim.traced("sound PanelChangeColor settings_click oneshot").size(), 1u);
  sim.run("tap color_5");
  EXPECT_EQ(sim.traced("sound PanelChangeColor settings_click oneshot").size(), 1u) << "already on: no change";
  sim.run("tap btn_color_close");
  EXPECT_EQ(sim.traced("sound ControlButtons button_short oneshot").size(), 1u);
}

// [SECTION] per gun

TEST(ColourPanel, EachGunKeepsItsOwnColourAcrossOpenings) {
  Sim sim;
  sim.run(open_gun(kSeeThrough) + "\ntap btn_colors\ntap color_4\ntap btn_color_save");
  // Another gun: the panel shows that gun's colour, not the one just saved for the first.
  sim.run("open-gun 3\nseconds 0.6\ntap btn_colors");
  EXPECT_EQ(toggle_on(sim), 1);
  sim.run("tap color_11\ntap btn_color_save");
  EXPECT_EQ(sim.world().store().get_int(colour_key(kSeeThrough), 0), 4);
  EXPECT_EQ(sim.world().store().get_int(colour_key(3), 0), 11);

  sim.run("open-gun " + std::to_string(kSeeThrough) + "\nseconds 0.6");
  EXPECT_EQ(round_sprite(sim, "MetakT1"), "guns/rounds/round_4");
  sim.run("tap btn_colors");
  EXPECT_EQ(toggle_on(sim), 4);
}

}  // namespace
