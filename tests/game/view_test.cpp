// The gun view around the gun: the mirror view, the zoom button's levels by screen shape, the wheel zoom, the
// drag of the zoomed gun, and the small layout helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/sprite_renderer.hpp"
#include "game/controls/swipeHoriz.hpp"
#include "game/mechanisms/btn_Zoom.hpp"
#include "game/mechanisms/mirror.hpp"
#include "game/mechanisms/okreniSvetlo.hpp"
#include "game/mechanisms/zoomsmooth.hpp"
#include "game/toolbar/_ResizeSprite.hpp"
#include "game/toolbar/_drag.hpp"
#include "game/toolbar/_reposition.hpp"
#include "game/toolbar/_rotate.hpp"
#include "gun_controls_fixture.hpp"

namespace {

using game_test::Sim;

float size_of(Sim& sim) { return sim.camera()["orthographic_size"].get<float>(); }
float world_x(Sim& sim, const std::string& name) { return sim.object(name)["world_position"][0].get<float>(); }

TEST(MirrorView, TheFlippedLeverIsWhereTheFingerGoes) {
  Sim sim(1920, 1080, gun_controls::gun_content({}));
  gun_controls::open_gun(sim);
  EXPECT_EQ(sim.camera()["mirror"], false);
  sim.world().state<game::mirror>().mirorBool = true;
  sim.run("frames 1");
  EXPECT_EQ(sim.camera()["mirror"], true);

  // The lever stands right of the centre in the world; mirrored, it is drawn and touched left of it.
  auto lock = sim.object("lock")["world_position"];
  const float pixels_per_unit = 1080 / 2.f / size_of(sim);
  const int x = static_cast<int>(std::lround(960 - lock[0].get<float>() * pixels_per_unit));
  const int y = static_cast<int>(std::lround(540 + lock[1].get<float>() * pixels_per_unit));
  ASSERT_LT(x, 960);
  // Seen mirrored, a swipe to the right on the screen is a swipe to the left on the lever: safety off.
  sim.run("touch-swipe " + std::to_string(x - 20) + " " + std::to_string(y) + " " + std::to_string(x + 40) + " " +
          std::to_string(y) + "\nseconds 0.2");
  EXPECT_FALSE(sim.world().state<game::swipeHoriz>().locked);

  sim.world().state<game::mirror>().mirorBool = false;
  sim.run("frames 1");
  EXPECT_EQ(sim.camera()["mirror"], false);
}

struct ZoomCase {
  int width, height;
  float start, closer, closest;
};

class ZoomButton : public testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomButton, ThreePressesGoCloserClosestAndBack) {
  const ZoomCase c = GetParam();
  Sim sim(c.width, c.height, gun_controls::gun_content({}));
  gun_controls::open_gun(sim);
  EXPECT_FLOAT_EQ(size_of(sim), c.start);
  EXPECT_EQ(sim.object("menu_Zoom")["picture"], "scene_gun/Menu_Guns/zoom0");
  const std::vector<std::tuple<int, float, std::string>> presses = {
      {1, c.closer, "zoom1"}, {2, c.closest, "zoom2"}, {0, 5.f, "zoom0"}};
  for (const auto& [level, size, picture] : presses) {
    sim.world().find("MasterParent_drag")->set_position({1, 1, 1});
    sim.run("tap menu_Zoom");
    EXPECT_EQ(sim.world().state<game::btn_Zoom>().zoom_ratio, level);
    EXPECT_FLOAT_EQ(size_of(sim), size);
    EXPECT_EQ(sim.object("menu_Zoom")["picture"], "scene_gun/Menu_Guns/" + picture);
  }
  // Back at the whole gun, it stands in its home place again.
  EXPECT_FLOAT_EQ(world_x(sim, "MasterParent_drag"), 0);
  EXPECT_EQ(sim.object("MasterParent")["local_position"], nlohmann::json::parse("[0, 0, -3]"));
}

INSTANTIATE_TEST_SUITE_P(Screens, ZoomButton,
                         testing::Values(ZoomCase{1600, 1200, 4.2f, 2.8f, 1.6f}, ZoomCase{1920, 1080, 5, 4, 2},
                                         ZoomCase{1280, 800, 5, 2.8f, 1.6f}));

TEST(ZoomButton, AGunOpenedAgainStartsWholeAtTheScreensSize) {
  Sim sim(1600, 1200, gun_controls::gun_content({}));
  gun_controls::open_gun(sim);
  sim.run("tap menu_Zoom\ntap menu_Zoom\nopen-gun 4\nseconds 1");
  EXPECT_EQ(sim.world().state<game::btn_Zoom>().zoom_ratio, 0);
  EXPECT_FLOAT_EQ(size_of(sim), 4.2f);
  EXPECT_EQ(sim.object("menu_Zoom")["picture"], "scene_gun/Menu_Guns/zoom0");
  sim.run("tap menu_Zoom");
  EXPECT_FLOAT_EQ(size_of(sim), 2.8f);
}

TEST(WheelZoom, TheWheelZoomsSmoothlyAndTheButtonsSizeStays) {
  Sim sim(1920, 1080, gun_controls::gun_content({}));
  gun_controls::open_gun(sim);
  sim.run("frames 1\nwheel 2\nseconds 0.25");
  // Two units a second: 16 frames in, 0.53 of the way from 5 to 3.
  EXPECT_NEAR(size_of(sim), 5 - 2 * 16 / 60.f, 1e-4);
  sim.run("seconds 1");
  EXPECT_FLOAT_EQ(size_of(sim), 3);
  sim.run("wheel -30\nseconds 10");
  EXPECT_FLOAT_EQ(size_of(sim), 20);
  // A size the zoom button sets is kept, not pulled back to the wheel's.
  sim.run("tap menu_Zoom\nseconds 1");
  EXPECT_FLOAT_EQ(size_of(sim), 4);
}

TEST(DragGun, OnlyTheZoomedGunFollowsTheFinger) {
  Sim sim(1920, 1080, gun_controls::gun_content({}));
  gun_controls::open_gun(sim);
  auto& dragging = sim.world().state<game::_drag>().prstDole;
  sim.run("down MasterParent_drag\nmove 135 0");
  EXPECT_TRUE(dragging);
  sim.run("up");
  EXPECT_FALSE(dragging);
  EXPECT_FLOAT_EQ(world_x(sim, "MasterParent_drag"), 0);

  sim.run("tap menu_Zoom\ndown MasterParent_drag\nmove 135 0\nmove 135 0\nup");
  // At size 4 a unit is 135 pixels; the gun goes with its holder.
  EXPECT_NEAR(world_x(sim, "MasterParent_drag"), 2, 1e-4);
  EXPECT_NEAR(world_x(sim, "MasterParent"), 2, 1e-4);
  EXPECT_FLOAT_EQ(sim.object("MasterParent_drag")["world_position"][2].get<float>(), 1);
}

TEST(DragGun, BecomingActiveClearsLeftOverRoundsAndShells) {
  Sim sim(1920, 1080, gun_controls::gun_content({}));
  gun_controls::open_gun(sim);
  eng::World& w = sim.world();
  const std::vector<std::pair<std::string, bool>> objects = {
      {"Paint_bullet(Clone)", true},          {"Paint_bullet_1(Clone)", true},
      {"gun_shell(Clone)", true},             {"ShellAnimHold(Clone)", true},
      {"AnimHold_Bullet_Rif(Clone)x", true},  {"Shell_end_shell(Clone)", true},
      {"Paint_bullet", false},                {"shell(Clone)", false},
      {"Prefab_ShakePhone(Clone)", false},
  };
  for (const auto& [name, _] : objects) w.create_object(name);
  eng::Object* holder = w.find("MasterParent_drag");
  holder->set_active(false);
  holder->set_active(true);
  sim.run("frames 1");
  for (const auto& [name, gone] : objects) EXPECT_EQ(sim.object(name).is_null(), gone) << name;
}

TEST(LayoutHelpers, BackdropFitsTheScreenAndBottomCentreAndSpinAndLight) {
  Sim sim(1921, 1080, gun_controls::gun_content({}));
  gun_controls::open_gun(sim);
  eng::World& w = sim.world();

  eng::Object* backdrop = w.create_object("wide_backdrop");
  auto sprite = std::make_shared<eng::Sprite>();
  sprite->min = {-5, -5};
  sprite->max = {5, 5};
  w.add_component<eng::SpriteRenderer>(*backdrop)->set_sprite(sprite);
  w.add_component<game::_ResizeSprite>(*backdrop);

  eng::Object* pinned = w.create_object("pinned");
  w.add_component<game::_reposition>(*pinned);

  eng::Object* spinner = w.create_object("spinner");
  w.add_component<game::_rotate>(*spinner);

  w.create_object("SvetloRev");
  eng::Object* light = w.create_object("light");
  light->set_euler({10, 50, 20});
  w.add_component<game::okreniSvetlo>(*light)->darker = true;

  sim.run("seconds 1");
  // Width scale (2 * 5 / 1080 * 1921) / 10 beats the height scale 1.
  EXPECT_NEAR(backdrop->local_scale().x, 1921.f / 1080.f, 1e-5);
  EXPECT_NEAR(backdrop->local_scale().y, 1921.f / 1080.f, 1e-5);
  // Pixel column 960 of 1921 lies half a pixel left of the centre; 1% of the height up from the bottom.
  EXPECT_NEAR(pinned->position().x, -0.5f / 108, 1e-5);
  EXPECT_NEAR(pinned->position().y, (10.8f - 540) / 108, 1e-4);
  EXPECT_NEAR(spinner->local_euler().y, 60, 0.5);
  for (eng::Object* turned : {light, w.find("SvetloRev")}) {
    EXPECT_NEAR(turned->euler().x, 10, 1e-3);
    EXPECT_NEAR(turned->euler().y, 290, 1e-3);
    EXPECT_NEAR(turned->euler().z, 20, 1e-3);
  }
}

}  // namespace
