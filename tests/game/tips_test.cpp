// Hints that remove themselves and the tips toggle, as a user sees them: the gun view's hints go after their
// time, also when the view was left and opened again before then; the toggle flips its state on every tap.
#include <gtest/gtest.h>

#include <string>

#include "game/shell/showTips.hpp"
#include "sim_fixture.hpp"

namespace {

using game_test::ExtraContent;
using game_test::Sim;

/// A scene of two hints, one short, and the menu's tips toggle from its template.
const ExtraContent kHintScene = {
    {"scenes/hints.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "hint_long", "rect": {"size": [400, 80]}, "components": [{"type": "help"}]},
        {"name": "hint_short", "rect": {"size": [400, 80]}, "components": [{"type": "help", "singleShot": true}]},
        {"template": "menu/tips_toggle"}
      ]}
    ]})"}};

struct HintCase {
  std::string hint;
  float lifetime;
};

class HintLifetime : public testing::TestWithParam<HintCase> {};

TEST_P(HintLifetime, TheHintGoesItsTimeAfterItsFirstFrame) {
  Sim sim(1920, 1080, kHintScene);
  sim.run("scene hints\nframes 1");  // the first frame starts the timer
  const float t = GetParam().lifetime;
  sim.run("seconds " + std::to_string(t - 0.05f));
  EXPECT_NE(sim.world().find(GetParam().hint), nullptr);
  sim.run("seconds 0.1");
  EXPECT_EQ(sim.world().find(GetParam().hint), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Hints, HintLifetime,
                         testing::Values(HintCase{"hint_short", 0.7f}, HintCase{"hint_long", 1.5f}));

TEST(GunViewHints, ShowWhenTheGunOpensAndGoAfterTheirTime) {
  Sim sim;
  sim.run("open-gun 3\nframes 1");
  EXPECT_NE(sim.world().find("hint_fire"), nullptr);
  EXPECT_NE(sim.world().find("hint_reload"), nullptr);
  sim.run("seconds 1.6");
  EXPECT_EQ(sim.world().find("hint_fire"), nullptr);
  EXPECT_EQ(sim.world().find("hint_reload"), nullptr);
  EXPECT_NE(sim.world().find("Tips"), nullptr);
}

TEST(GunViewHints, AHintCutShortByLeavingTheGunStillGoesWhenTheGunOpensAgain) {
  Sim sim;
  sim.run("open-gun 3\nseconds 0.3");
  // The gun view's back button, as its binding sends it.
  sim.world().send_message(sim.world().find("_init"), "btn_menu_back", {}, true);
  sim.run("seconds 0.5");
  ASSERT_NE(sim.world().find_any("hint_fire"), nullptr);
  EXPECT_FALSE(sim.object("hint_fire")["active_in_hierarchy"]);
  sim.run("open-gun 3\nseconds 1.6");
  EXPECT_EQ(sim.world().find_any("hint_fire"), nullptr);
  EXPECT_EQ(sim.world().find_any("hint_reload"), nullptr);
}

TEST(TipsToggle, StartsOffAndEveryTapFlipsIt) {
  Sim sim(1920, 1080, kHintScene);
  sim.world().state<game::showTips>().tipsOn = true;  // what an earlier screen left
  sim.run("scene hints\nframes 1");
  auto& shared = sim.world().state<game::showTips>();
  EXPECT_FALSE(shared.tipsOn);
  sim.run("tap ShowTips");
  EXPECT_TRUE(shared.tipsOn);
  EXPECT_TRUE(sim.object("check")["active"]);
  sim.run("tap ShowTips");
  EXPECT_FALSE(shared.tipsOn);
  EXPECT_FALSE(sim.object("check")["active"]);
}

}  // namespace
