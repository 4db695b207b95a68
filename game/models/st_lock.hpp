// The machine pistol's selector on the slide "st_018_reload_part": a tap moves it safe, semi-automatic, automatic,
// semi again, safe. Read by st_trigger.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using st_lock = ModelPart<family::Role::lock, family::Model::st>;
}  // namespace game
