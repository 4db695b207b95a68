// The four-position rifle's magazine "AK_007_clip_full": a touch takes it out (asking for an advert after 120
// shots) or puts a full one in. Read by ak_trigger; a finger on it keeps the trigger still.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using ak_clip_button = ModelPart<family::Role::clip, family::Model::ak>;
}  // namespace game
