// The panel carbine's magazine "M4A1_022_clip_full": a touch takes it out (asking for an advert after three
// magazines of shots) or puts a full one in. Read by M4A1_trigger and M4A1_reload_script.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using M4A1_clip_script = ModelPart<family::Role::clip, family::Model::m4a1>;
}  // namespace game
