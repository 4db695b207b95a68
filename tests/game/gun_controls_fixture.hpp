// A small test gun at menu position 4 (its toolbar shows FIRE, RELOAD, LOCK and CLIP) with a selector, a trigger,
// a slide stop and a bare probe object, opened in the real gun view.
#pragma once

#include <string>

#include "engine/world.hpp"
#include "sim_fixture.hpp"

namespace gun_controls {

inline constexpr int kPosition = 4;

/// What a test sets on the gun: extra fields of the selector, the trigger and the toolbar hook (JSON members).
struct GunFields {
  std::string selector = {};
  std::string trigger = {};
  std::string toolbar = R"("scrFIRE": "trigger", "scrLOCK": "lock")";
};

inline std::string lever_clip(const std::string& name) {
  return R"({"name": ")" + name + R"(", "length": 0.1, "tracks": [{"path": "", "rotation_z": [[0, 0], [0.1, 30]]}]})";
}

inline std::string gun_template(const GunFields& f) {
  auto more = [](const std::string& fields) { return fields.empty() ? std::string() : ", " + fields; };
  return R"({"name": "Paintball_gun_1",
 "components": [{"type": "_toolScript")" + more(f.toolbar) + R"(}],
 "children": [
  {"name": "lock", "position": [3, -2, 0], "components": [
    {"type": "BoxCollider", "size": [1, 1, 0.2]},
    {"type": "Animation", "clips": [)" + lever_clip("locked_auto") + ", " + lever_clip("semi_auto") + ", " +
         lever_clip("fullauto_semi") + ", " + lever_clip("fullauto_locked") + R"(]},
    {"type": "SoundSource"},
    {"type": "swipeHoriz", "on": "selector_click", "off": "button_short", "lockedsnd": "dry_click")" +
         more(f.selector) + R"(}]},
  {"name": "trigger", "position": [0, -2, 0], "components": [
    {"type": "BoxCollider", "size": [1, 1, 0.2]},
    {"type": "SoundSource"},
    {"type": "mguntrigger")" + more(f.trigger) + R"(}]},
  {"name": "slideRel", "position": [-3, -2, 0], "components": [
    {"type": "BoxCollider", "size": [1, 1, 0.2]},
    {"type": "SoundSource", "clip": "bolt_catch"},
    {"type": "Animation", "clips": [)" + lever_clip("slideDown") + R"(]},
    {"type": "SlideRelease"}]},
  {"name": "Oroz"},
  {"name": "probe"}
 ]})";
}

inline game_test::ExtraContent gun_content(const GunFields& f) {
  return {{"templates/guns/Paintball_gun_1.json", gun_template(f)}};
}

/// Opens the test gun the user's way and lets the toolbar receive its targets.
inline void open_gun(game_test::Sim& sim) {
  // Past the first gun ever opened, which the settings and media panels greet.
  if (sim.world().scene_name() != "main") sim.run("scene main\nstore-int setting_set 2");
  sim.run("open-gun " + std::to_string(kPosition) + "\nseconds 1");
  sim.clear_trace();
}

}  // namespace gun_controls
