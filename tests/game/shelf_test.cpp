// The more-weapons shelf as a user meets it: its tiles with pictures and titles, a tap that opens a shelf gun in the
// gun view with the toolbar and title of its own table row, never locked, and the back button back to the shelf.
// Also the driver's `open-gun NAME` and the shelf table's errors.
#include <gtest/gtest.h>

#include <string>

#include "apps/runtime/gun_list.hpp"
#include "engine/content_error.hpp"
#include "engine/ui_image.hpp"
#include "engine/ui_text.hpp"
#include "game/core/gun_catalogue.hpp"
#include "game/core/shelf_catalogue.hpp"
#include "game/shell/polica_oruzja.hpp"
#include "sim_fixture.hpp"

namespace {

using game_test::Sim;

constexpr const char* kShelfGun = "Gatling_paintball_gun";

bool showing(Sim& sim, const std::string& name) {
  eng::Object* o = sim.world().find_any(name);
  return o && o->active_in_hierarchy();
}

TEST(Shelf, ItsTilesShowEachShelfGunsPictureAndTitle) {
  Sim sim;
  sim.run("scene main\nframes 2\nstore-int menu_pozicija 19");
  sim.world().find_any("Panel_main-menu2")->set_active(true);
  sim.run("frames 1\ntap btn_next\nframes 1");
  ASSERT_TRUE(showing(sim, "MoreWeap"));
  const auto guns = game::shelf_guns(sim.world().resources());
  ASSERT_FALSE(guns.empty());
  for (const game::ShelfGun& gun : guns) {
    const std::string tile = game::polica_oruzja::tile_name(gun.name);
    EXPECT_TRUE(showing(sim, tile)) << tile;
    eng::Object* o = sim.world().find_any(tile);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->find_child("picture")->get<eng::UiImage>()->sprite()->name, gun.picture);
    EXPECT_EQ(o->find_child("title")->get<eng::UiText>()->text(), gun.title);
  }
}

TEST(Shelf, ATapOpensTheGunWithItsOwnTitleAndToolbarAndBackReturnsToTheShelf) {
  Sim sim;
  // A locked-looking store (no unlocks at all) does not matter: a shelf gun is never locked.
  sim.run(std::string("scene main\nstore-int setting_set 2\nopen-gun ") + kShelfGun + "\nseconds 1");
  const auto guns = game::shelf_guns(sim.world().resources());
  const game::ShelfGun* gun = game::find_shelf_gun(guns, kShelfGun);
  ASSERT_NE(gun, nullptr);
  EXPECT_TRUE(showing(sim, "InitMain"));
  eng::Object* holder = sim.world().find("MasterParent");
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->child(0), nullptr);
  EXPECT_EQ(holder->child(0)->name(), kShelfGun);
  EXPECT_EQ(sim.object("txt_gun_name")["text"], gun->title);
  for (int i = 1; i <= 9; ++i)
    EXPECT_EQ(showing(sim, "btn_gun_meny_" + std::to_string(i)), gun->toolbar[static_cast<std::size_t>(i - 1)]) << i;

  sim.run("tap btn_menu_back\nframes 2");
  EXPECT_FALSE(showing(sim, "InitMain"));
  EXPECT_TRUE(showing(sim, "MoreWeap"));
  EXPECT_TRUE(showing(sim, game::polica_oruzja::tile_name(kShelfGun)));

  // From the shelf, a catalogue gun opened again is the catalogue's, with its own title.
  sim.run("open-gun 3\nseconds 1");
  EXPECT_EQ(sim.world().find("MasterParent")->child(0)->name(), game::gun_name(3));
  EXPECT_EQ(sim.object("txt_gun_name")["text"], game::gun_name(3));
  sim.run("tap btn_menu_back\nframes 2");
  EXPECT_FALSE(showing(sim, "Panel_main-menu2"));  // a catalogue gun's back button leads to the start menu
}

TEST(Shelf, OpenGunByNameReachesACatalogueGunThroughItsMenuPosition) {
  Sim sim;
  sim.run(std::string("scene main\nstore-int setting_set 2\nopen-gun ") + std::string(game::gun_name(7)) + "\nseconds 1");
  EXPECT_EQ(sim.world().find("MasterParent")->child(0)->name(), game::gun_name(7));
  EXPECT_EQ(sim.world().store().get_int("menu_pozicija", -1), 7);
  EXPECT_THROW(sim.run("open-gun No_such_gun"), app::ScriptError);
}

TEST(Shelf, OpenGunByNameReachesEveryGunFromWhereverTheLastOneWasOpened) {
  Sim sim;
  sim.run("scene main\nstore-int setting_set 2");
  // Shelf to shelf (back from a shelf gun the shelf shows, and is left by its own back button), shelf to
  // catalogue and back to the shelf.
  for (const std::string& gun : {std::string(kShelfGun), std::string("Rifle_Marker"), std::string(game::gun_name(3)),
                                 std::string("Compact_Pistol_Marker")}) {
    SCOPED_TRACE(gun);
    sim.run("open-gun " + gun + "\nseconds 1");
    eng::Object* holder = sim.world().find("MasterParent");
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->child(0), nullptr);
    EXPECT_EQ(holder->child(0)->name(), gun);
  }
}

TEST(Shelf, ListsEveryGunWithItsPlaceAndComponents) {
  Sim sim;
  const auto lines = app::gun_list(sim.runtime());
  ASSERT_GE(lines.size(), 21u);
  EXPECT_EQ(lines[0].rfind(std::string(game::gun_name(0)) + " position=0 components=_toolScript,", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("mguntrigger"), std::string::npos);
  EXPECT_EQ(lines[20].rfind(std::string(kShelfGun) + " position=shelf components=", 0), 0u) << lines[20];
}

struct BadRow {
  const char* table;
  const char* where;
};

class ShelfTable : public testing::TestWithParam<BadRow> {};

TEST_P(ShelfTable, ABadRowFailsTheLoadWithItsPath) {
  const std::string flags = R"("toolbar": ["P", "1", " ", "1", " ", " ", " ", " ", " "])";
  std::string table = GetParam().table;
  if (auto at = table.find("FLAGS"); at != std::string::npos) table.replace(at, 5, flags);
  Sim sim(1920, 1080, {{"shelf.json", table}});
  try {
    (void)game::shelf_guns(sim.world().resources());
    FAIL() << "loaded";
  } catch (const eng::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find(std::string("shelf.json: ") + GetParam().where), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ShelfTable,
    testing::Values(BadRow{R"({"guns": 3})", "/guns"},
                    BadRow{R"({"guns": [{"title": "A", "description": "B", FLAGS}]})", "/guns/0"},
                    BadRow{R"({"guns": [{"name": "No_template", "title": "A", "description": "B", FLAGS}]})",
                           "/guns/0/template"},
                    BadRow{R"({"guns": [{"name": "Gatling_paintball_gun", "title": "A", "description": "B",
                                         "toolbar": ["P"]}]})", "/guns/0/toolbar"},
                    BadRow{R"({"guns": [{"name": "Gatling_paintball_gun", "title": "A", "description": "B", "size": 1, FLAGS}]})",
                           "/guns/0/size"}));

}  // namespace
