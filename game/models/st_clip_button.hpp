// The machine pistol's magazine "st_018_clip_empty": a touch takes it out (asking for an advert after three
// magazines of shots) or puts a full one in. Read by st_trigger and st_reload_script.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using st_clip_button = ModelPart<family::Role::clip, family::Model::st>;
}  // namespace game
