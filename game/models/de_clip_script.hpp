// The heavy pistol's magazine "de_017_clip_full": a tap takes it out (asking "_podaci_DD" for an advert after two
// magazines of shots) or puts a full one in. Read by de_trigger_script and de_reload_script.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using de_clip_script = ModelPart<family::Role::clip, family::Model::de>;
}  // namespace game
