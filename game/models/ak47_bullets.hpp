// The four-position rifle's round counter on "ak47_gui_bullets": 30 rounds a magazine, shown as "count/30".
// Called by ak_trigger, ak_reload_script and ak_clip_button.
#pragma once

#include "game/models/model_counter.hpp"

namespace game {
using ak47_bullets = ModelCounter<family::Model::ak>;
}  // namespace game
