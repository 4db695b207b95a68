// The compact pistol's round counter on "p250_gui_bullets": 15 rounds a magazine, shown as "count/15".
// Called by p250_trigger, p250_reload_script and p250_clip_script.
#pragma once

#include "game/models/model_counter.hpp"

namespace game {
using p250_bullets = ModelCounter<family::Model::p250>;
}  // namespace game
