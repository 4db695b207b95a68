// The piano board of the start menu (thirteen keys, C4 to C5, heard through the real mixer), the gun-name field's
// keeper `test` and the shot on request `testEff`.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/mixer.hpp"
#include "engine/ui_input_field.hpp"
#include "game/shell/Panel_Main_Menu2.hpp"
#include "sim_fixture.hpp"

namespace {

using game_test::Sim;

constexpr int kRate = 48000;

/// C4 and the semitones above it: key n of the board.
double key_hz(int n) { return 261.6256 * std::pow(2.0, (n - 1) / 12.0); }

/// What the mixer plays over the next `seconds`.
std::vector<float> listen(Sim& sim, double seconds) {
  std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
  sim.runtime().mixer().mix(out.data(), static_cast<int>(out.size()));
  return out;
}

/// The strongest period between lo and hi Hz, refined between lags.
double pitch_hz(std::span<const float> s, double lo_hz, double hi_hz) {
  const int min_lag = static_cast<int>(kRate / hi_hz), max_lag = static_cast<int>(kRate / lo_hz) + 1;
  auto corr = [&](int lag) {
    double sum = 0;
    for (std::size_t i = 0; i + static_cast<std::size_t>(lag) < s.size(); ++i) sum += s[i] * s[i + lag];
    return sum;
  };
  int best = min_lag;
  double best_value = corr(min_lag);
  for (int lag = min_lag + 1; lag <= max_lag; ++lag)
    if (double v = corr(lag); v > best_value) best = lag, best_value = v;
  const double a = corr(best - 1), b = best_value, c = corr(best + 1);
  const double shift = (a - c) / (2 * (a - 2 * b + c));
  return kRate / (best + shift);
}

/// The level of one frequency in the samples (Goertzel), as an amplitude.
double level_at(std::span<const float> s, double hz) {
  const double w = 2 * std::numbers::pi * hz / kRate;
  double re = 0, im = 0;
  for (std::size_t i = 0; i < s.size(); ++i) re += s[i] * std::cos(w * i), im += s[i] * std::sin(w * i);
  return 2 * std::hypot(re, im) / static_cast<double>(s.size());
}

double peak(std::span<const float> s) {
  double p = 0;
  for (float v : s) p = std::max(p, static_cast<double>(std::abs(v)));
  return p;
}

constexpr const char* kPianoOpen = "scene main\nseconds 1.2\ntap btn_piano";

bool piano_showing(Sim& sim) { return sim.object("PanelPiano")["active_in_hierarchy"].get<bool>(); }

// [SECTION] piano board

TEST(PianoBoard, EachKeyPlaysItsOwnNoteInTune) {
  Sim sim;
  sim.run(kPianoOpen);
  ASSERT_TRUE(piano_showing(sim));
  for (int n = 1; n <= 13; ++n) {
    const std::string note = "piano_" + std::to_string(n);
    sim.clear_trace();
    listen(sim, 0.1);  // what came before has faded since the board was last closed
    sim.run("tap piano_key_" + std::to_string(n));
    EXPECT_EQ(sim.traced("sound PanelPiano " + note + " oneshot").size(), 1u) << note;
    EXPECT_EQ(sim.traced("sound ").size(), 1u) << note;

    const std::vector<float> heard = listen(sim, 0.45);
    const auto steady = std::span<const float>(heard).subspan(kRate / 10, kRate * 3 / 10);
    EXPECT_NEAR(pitch_hz(steady, 200, 700), key_hz(n), key_hz(n) * 0.01) << note;
    EXPECT_LT(peak(heard), 1.0) << note;
    // Closing the board silences it; opened again, the next key sounds alone.
    sim.run("tap btn_piano_close\ntap btn_piano");
  }
}

TEST(PianoBoard, KeysPressedTogetherRingTogetherWithoutClipping) {
  Sim sim;
  sim.run(kPianoOpen);
  listen(sim, 0.1);
  // C4 and G4 one frame apart: both ring.
  sim.run("tap piano_key_1\ntap piano_key_8");
  const std::vector<float> chord = listen(sim, 0.5);
  const auto steady = std::span<const float>(chord).subspan(kRate / 5, kRate / 5);
  const double c4 = level_at(steady, key_hz(1)), g4 = level_at(steady, key_hz(8));
  const double between = level_at(steady, key_hz(4));
  EXPECT_GT(c4, 10 * between);
  EXPECT_GT(g4, 10 * between);

  // Every key in a quick run: the mixer's headroom and limiter keep the sum below full scale.
  std::string all;
  for (int n = 1; n <= 13; ++n) all += "tap piano_key_" + std::to_string(n) + "\n";
  sim.run(all);
  EXPECT_LT(peak(listen(sim, 2.0)), 1.0);
}

TEST(PianoBoard, TheBackButtonAndTheBackKeyCloseIt) {
  Sim sim;
  sim.run(kPianoOpen);
  ASSERT_TRUE(piano_showing(sim));
  sim.run("tap btn_piano_close");
  EXPECT_FALSE(piano_showing(sim));
  sim.run("tap btn_piano");
  ASSERT_TRUE(piano_showing(sim));
  sim.run("back");
  EXPECT_FALSE(piano_showing(sim));
  EXPECT_TRUE(sim.object("Panel_main-menu1")["active_in_hierarchy"].get<bool>());
}

// [SECTION] the gun-name keeper and the shot on request

// A small screen: the menu's name field, a field that keeps the name, its pencil, and a shot button.
const char* kNamesScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "size": 5}]},
  {"name": "SoundObj", "components": [{"type": "SoundSource", "clip": "shot_1"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "gun_name_rw", "rect": {"anchor": [0.5, 0.5], "pos": [0, 300], "size": [800, 100]},
     "components": [{"type": "InputField", "text": "     Add Gun Name"}]},
    {"name": "own_name", "rect": {"anchor": [0.5, 0.5], "pos": [0, 0], "size": [800, 100]},
     "components": [{"type": "InputField", "text": ""}, {"type": "test", "EditNamePencil": "Canvas/own_name/pencil"}],
     "children": [{"name": "pencil", "active": false, "rect": {"anchor": [1, 0.5], "size": [60, 60]},
                   "components": [{"type": "Image", "sprite": "ui/button", "raycast": false}]}]},
    {"name": "btn_shot", "rect": {"anchor": [0.5, 0.5], "pos": [0, -300], "size": [200, 200]},
     "components": [{"type": "Image", "sprite": "ui/button"},
                    {"type": "Button", "on_click": [{"target": "Canvas/btn_shot", "message": "Pucanj"}]},
                    {"type": "testEff"}]}
  ]}
]})";

constexpr const char* kNoName = "     Add Gun Name";

struct NameCase {
  const char* label;
  const char* menu_shows;  // the menu field's text when the name is submitted
  const char* typed;
  bool pencil;
};

class NameKeeper : public testing::TestWithParam<NameCase> {};

TEST_P(NameKeeper, StoresTheTypedNameForTheGunAndFollowsTheMenuField) {
  const NameCase c = GetParam();
  Sim sim(1920, 1080, {{"scenes/names.json", kNamesScene}});
  sim.run("scene names\nframes 2");
  sim.world().state<game::Panel_Main_Menu2>().pozicija_vr = 7;
  sim.world().find_any("gun_name_rw")->get<eng::UiInputField>()->set_text(c.menu_shows);
  sim.run(std::string("type own_name ") + c.typed);

  ASSERT_TRUE(sim.world().store().has_key("VirPozAr7"));
  EXPECT_EQ(sim.world().store().get_string("VirPozAr7"), c.typed);
  EXPECT_EQ(sim.world().find_any("own_name")->get<eng::UiInputField>()->text(), c.menu_shows);
  EXPECT_EQ(sim.object("pencil")["active"].get<bool>(), c.pencil);
}

INSTANTIATE_TEST_SUITE_P(Names, NameKeeper,
                         testing::Values(NameCase{"NameWhileTheMenuHasNone", kNoName, "Blue Thunder", true},
                                         NameCase{"TheNoNameTextItself", kNoName, kNoName, true},
                                         NameCase{"MenuShowsAName", "Blue Thunder", "Blue Thunder", false},
                                         NameCase{"EmptyName", "", "", false},
                                         NameCase{"AnyCharacters", "Žuta \"pčela\" #7", "Žuta \"pčela\" #7", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(NameKeeper, WithoutTheMenuFieldTheNameIsStillStored) {
  Sim sim(1920, 1080, {{"scenes/names.json", kNamesScene}});
  sim.run("scene names\nframes 2");
  sim.world().destroy(sim.world().find_any("gun_name_rw"));
  sim.run("frames 1\ntype own_name Rex");
  EXPECT_EQ(sim.world().store().get_string("VirPozAr0"), "Rex");
  EXPECT_EQ(sim.world().find_any("own_name")->get<eng::UiInputField>()->text(), "Rex");
  EXPECT_FALSE(sim.object("pencil")["active"].get<bool>());
}

TEST(ShotOnRequest, PlaysTheShotFromItsStartEachTime) {
  Sim sim(1920, 1080, {{"scenes/names.json", kNamesScene}});
  sim.run("scene names\nframes 2\ntap btn_shot\ntap btn_shot");
  EXPECT_EQ(sim.traced("sound SoundObj shot_1 pitch").size(), 2u) << "played, not laid over itself";
}

TEST(ShotOnRequest, WithoutTheSoundObjectNothingPlays) {
  std::string scene = kNamesScene;
  const std::string sound_line = R"(  {"name": "SoundObj", "components": [{"type": "SoundSource", "clip": "shot_1"}]},
)";
  scene.erase(scene.find(sound_line), sound_line.size());
  Sim sim(1920, 1080, {{"scenes/names.json", scene}});
  sim.run("scene names\nframes 2\ntap btn_shot");
  EXPECT_TRUE(sim.traced("sound ").empty());
}

}  // namespace
