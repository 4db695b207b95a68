// The machine pistol's trigger "st_018_trigger": held, it fires every 0.15 s in automatic, once a press in
// semi-automatic; the last round leaves the slide back. Counts with stechkin_bullets.
#pragma once

#include "game/models/model_trigger.hpp"

namespace game {
using st_trigger = ModelTrigger<family::Model::st>;
}  // namespace game
