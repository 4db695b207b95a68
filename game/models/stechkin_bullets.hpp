// The machine pistol's round counter on "stechkin_gui_bullets": 20 rounds a magazine, shown as "count/20".
// Called by st_trigger, st_reload_script and st_clip_button.
#pragma once

#include "game/models/model_counter.hpp"

namespace game {
using stechkin_bullets = ModelCounter<family::Model::st>;
}  // namespace game
