// The compact pistol's magazine "p238_028_clip_empty": a touch takes it out or puts a full one in; it never asks
// for an advert. Read by p250_trigger; a finger on it keeps the trigger still.
#pragma once

#include "game/models/model_part.hpp"

namespace game {
using p250_clip_script = ModelPart<family::Role::clip, family::Model::p250>;
}  // namespace game
