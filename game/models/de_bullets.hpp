// The heavy pistol's round counter on "de_gui_bullets": 9 rounds a magazine, shown as "count/9" and on the
// counter object's own text. Called by de_trigger_script, de_reload_script and de_clip_script.
#pragma once

#include "game/models/model_counter.hpp"

namespace game {
using de_bullets = ModelCounter<family::Model::de>;
}  // namespace game
