// The generic carbine's magazine "clip": a tap takes it out or puts a full one in, setting clip_script.clip and
// the count of bulletSS. Read by trigger_script.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using clip_toggle = ModelPart<family::Role::clip, family::Model::generic>;
}  // namespace game
