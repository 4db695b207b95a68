// Small steps the magazine, the reload handle and the lid share: the round counter reached by name, a sound
// played once, a part's collider switched, a position flag set after the magazine's latch time.
#pragma once

#include <string_view>

#include "engine/box_collider.hpp"
#include "engine/sound_source.hpp"
#include "engine/world.hpp"
#include "game/controls/bulletsNo.hpp"
#include "game/core/part_names.hpp"

namespace game::parts {

/// Sets the count through the counter on "gui_bullets"; without one the count is left alone.
inline void set_count(eng::World& world, int rounds) {
  if (auto* c = world.find_component<bulletsNo>(part::round_counter)) c->set_bulets(rounds);
}

inline void play_once(eng::SoundSource* player, const eng::SoundRef& clip, float volume_scale = 1) {
  if (player && clip) player->play_one_shot(clip, volume_scale);
}

/// Switches the pointer box of a named part; a part without one is left alone.
inline void set_collider(eng::World& world, std::string_view part, bool on) {
  if (auto* box = world.find_component<eng::BoxCollider>(part)) box->set_enabled(on);
}

}  // namespace game::parts
