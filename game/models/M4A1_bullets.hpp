// The panel carbine's round counter on "M4A1_gui_bullets": 30 rounds a magazine, shown as "count/30".
// Called by M4A1_trigger, M4A1_reload_script and M4A1_clip_script.
#pragma once

#include "game/models/model_counter.hpp"

namespace game {
using M4A1_bullets = ModelCounter<family::Model::m4a1>;
}  // namespace game
