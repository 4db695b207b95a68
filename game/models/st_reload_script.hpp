// The machine pistol's slide "st_018_reload_part": a pull chambers a round, throws the chambered one out or frees
// the slide the last shot left back; the trigger moves it by message. Read by st_trigger.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using st_reload_script = ModelPart<family::Role::reload, family::Model::st>;
}  // namespace game
