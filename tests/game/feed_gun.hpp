// A small test gun for the magazine, handle and lid tests: the gun at menu position 0 replaced by one whose
// magazine, handle, trigger and lid carry the parts, clips and sounds those components look up by name.
#pragma once

#include <string>
#include <utility>

#include "sim_fixture.hpp"

namespace feed_test {

/// Extra scene-set fields, each a JSON fragment with a leading comma (",\"ImaShake\": true").
struct GunOptions {
  // A std::string of magazine fields can be passed wherever the options are expected. A bare
  // literal given to gun() does not convert, as that would take two conversions in a row; wrap it
  // in std::string. The other fields are set by name afterwards.
  GunOptions(std::string magazine_fields = {}) : magazine(std::move(magazine_fields)) {}  // NOLINT: implicit on purpose
  std::string magazine;  ///< clip_script
  std::string handle;    ///< gizmo
  std::string trigger;   ///< mguntrigger
  // Any text that is not empty brings the lid, together with its two balls and the refill button.
  // For a lid without extra fields a single space will do, since it leaves the JSON valid.
  std::string lid;       ///< PanelUp; empty: the gun has no lid
  int capacity = 200;
};

// Makes a 0.1 s clip that moves its own object in a straight line, along x if `axis_path` begins
// with 'x' and along y otherwise. `events` is a ready JSON array and is left out when empty. For
// example, going from 0 to -1 on "x" gives the keys [0, 0, 1.5, 0] and [0.1, -1, 1.5, 0].
inline std::string slide(const char* name, float from, float to, const char* axis_path, const std::string& events) {
  // A key is time, x, y, z. The fixed 1.5 is the y at which rel_button stands, and the fixed 0 is
  // the x of the magazine; if either object is moved in the template, change these too or its
  // clips will make it jump.
  auto key = [&](float t, float v) {
    return std::string("[") + std::to_string(t) + (axis_path[0] == 'x' ? ", " + std::to_string(v) + ", 1.5, 0]"
                                                                       : ", 0, " + std::to_string(v) + ", 0]");
  };
  return std::string("{\"name\": \"") + name + "\", \"length\": 0.1, \"tracks\": [{\"path\": \"\", \"position\": [" +
         key(0, from) + ", " + key(0.1f, to) + "]}]" + (events.empty() ? "" : ", \"events\": " + events) + "}";
}

// Each options string is pasted behind the last field of its component, just before the closing
// brace, hence the leading commas.
inline std::string gun_template(const GunOptions& o = {}) {
  // Starts with a comma because it follows the magazine in "children"; when empty, the list simply
  // ends there.
  const std::string lid =
      o.lid.empty()
          ? ""
          : R"(,{"name": "PanelDown", "position": [3, 1, 0], "components": [
               {"type": "SpriteRenderer", "sprite": {"shapes": [{"rect": [-0.5, -0.3, 0.5, 0.3]}]}},
               {"type": "BoxCollider", "size": [1, 0.6, 1]}, {"type": "SoundSource"},
               {"type": "Animator", "states": [
                 {"name": "poklopac_close", "clip": {"name": "c", "length": 0.1, "tracks": [{"path": "", "rotation_z": [[0, 0]]}]}},
                 {"name": "poklopac_open", "clip": {"name": "o", "length": 0.1, "tracks": [{"path": "", "rotation_z": [[0, 0], [0.1, 60]]}]}}]},
               {"type": "PanelUp", "open": "lid_open", "close": "lid_close",
                "metkoviPanelDown": ["PanelDown/ball_1", "PanelDown/ball_2"])" +
                o.lid + R"(}],
             "children": [{"name": "ball_1", "components": [{"type": "SpriteRenderer", "sprite": "demo/paint_ball"}]},
                          {"name": "ball_2", "components": [{"type": "SpriteRenderer", "sprite": "demo/paint_ball"}]}]},
            {"name": "refill", "position": [3, 2.5, 0], "components": [
               {"type": "BoxCollider", "size": [1, 0.6, 1]}, {"type": "pozoviSarzer"}]})";
  // The clips have to join up, each starting where the one before it ends. The magazine has three
  // heights: -3 is out, -1 is half way and 0 is seated, so clip_up runs from -3 to -1 and
  // clip_up_full from there to 0. The handle goes from 0 to -1 and back, and XlockMax is that same
  // -1. ReloadBack and ReloadFwd fire at 0.1 s, the very end of rel_part_back2 and rel_part_fwd;
  // the Animator's rel_part_back has no event.
  return R"({"name": "Paintball_gun_19",
 "components": [{"type": "_toolScript", "scrFIRE": "trigger", "scrRELOAD": "rel_button", "scrCLIP": "clip"}],
 "children": [
  {"name": "gui_bullets", "components": [{"type": "bulletsNo", "brojMetkova": )" + std::to_string(o.capacity) + R"(}]},
  {"name": "trigger", "position": [2, -1, 0], "components": [
    {"type": "BoxCollider", "size": [0.6, 0.6, 1]}, {"type": "SoundSource"},
    {"type": "Animation", "clips": [{"name": "triggerDoPola", "length": 0.05,
                                     "tracks": [{"path": "", "rotation_z": [[0, 0], [0.05, -8]]}]}]},
    {"type": "mguntrigger")" +
         o.trigger + R"(}]},
  {"name": "co2", "components": [{"type": "SpriteRenderer", "sprite": "demo/paint_ball"}]},
  {"name": "Caura", "components": [{"type": "SpriteRenderer", "sprite": "demo/paint_ball"}]},
  {"name": "SmokeC", "components": [{"type": "ParticleSystem"}]},
  {"name": "rel_button", "position": [0, 1.5, 0], "components": [
    {"type": "SpriteRenderer", "sprite": {"shapes": [{"rect": [-0.8, -0.3, 0.8, 0.3]}]}},
    {"type": "BoxCollider", "size": [1.6, 0.6, 1]}, {"type": "SoundSource"},
    {"type": "Animator", "states": [
      {"name": "rel_part_idle", "clip": )" +
         slide("idle", 0, 0, "x", "") + R"(},
      {"name": "rel_part_back", "clip": )" +
         slide("back", 0, -1, "x", "") + R"(},
      {"name": "rel_part_fwd", "clip": )" +
         slide("fwd", -1, 0, "x", R"([[0.1, "ReloadFwd"]])") + R"(}]},
    {"type": "Animation", "clips": [)" +
         slide("rel_part_back2", 0, -1, "x", R"([[0.1, "ReloadBack"]])") + R"(]},
    {"type": "gizmo", "Gun_Reload_Back": "handle_back", "Gun_Reload_Fwd": "handle_forward",
     "Shell_Fall": "shell_fall", "co2plavi": "co2", "XlockMax": -1)" +
         o.handle + R"(}]},
  {"name": "clip", "position": [0, -3, 0], "components": [
    {"type": "SpriteRenderer", "sprite": {"shapes": [{"rect": [-0.4, -0.9, 0.4, 0.9]}]}, "layer": "Gun"},
    {"type": "BoxCollider", "size": [0.8, 1.8, 1]}, {"type": "SoundSource"},
    {"type": "Animator", "states": [
      {"name": "clip_idle", "clip": )" +
         slide("idle", -3, -3, "y", "") + R"(},
      {"name": "clip_up", "clip": )" +
         slide("up", -3, -1, "y", "") + R"(},
      {"name": "clip_up_full", "clip": )" +
         slide("full", -1, 0, "y", "") + R"(},
      {"name": "clip_down", "clip": )" +
         slide("down", 0, -3, "y", "") + R"(},
      {"name": "clip_down_half", "clip": )" +
         slide("down_half", -1, -3, "y", "") + R"(}]},
    {"type": "clip_script", "clip_in": "mag_in", "clip_out": "mag_out", "municija_zakljucana": "refill_refused",
     "swipe_effect": "swipe_whoosh", "clip_in_full": "mag_seated")" +
         o.magazine + R"(},
    {"type": "clip_insert"}]})" +
         lid + "]}";
}

// Content to construct the Sim with: the path is that of the gun at menu position 0, so open_gun()
// brings up this one. The text is built at once, and later changes to the options do not reach it.
inline game_test::ExtraContent gun(const GunOptions& o = {}) {
  return {{"templates/guns/Paintball_gun_19.json", gun_template(o)}};
}

/// Opens the test gun the user's way, lets it settle for a second and runs `then`.
inline void open_gun(game_test::Sim& sim, const std::string& then = {}) {
  // Past the first gun ever opened, which the settings and media panels greet.
  if (sim.world().scene_name() != "main") sim.run("scene main\nstore-int setting_set 2");
  // Runs on every call, so a test can open the gun again in the same scene without the scene being
  // loaded anew.
  sim.run("open-gun 0\nseconds 1");
  if (!then.empty()) sim.run(then);
}

}  // namespace feed_test
