// The flight of an ejected round or case: the look of a named sprite object and one of five numbered clips.
// Shared by MeciRif and CaureRif, which differ only in the names they use.
#pragma once

#include <string>
#include <string_view>

#include "engine/animation.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine/world.hpp"

namespace game {

/// Copies the sprite of `look` onto `self` and plays `clip_prefix` followed by a number from 1 to 5, each as likely.
inline void fly_ejected(eng::Object& self, std::string_view look, std::string_view clip_prefix) {
  eng::World& world = self.world();
  auto* from = world.find_component<eng::SpriteRenderer>(look);
  if (auto* to = self.get<eng::SpriteRenderer>(); to && from) to->set_sprite(from->sprite());
  const int path = world.random_range(1, 6);
  if (auto* player = self.get<eng::Animation>()) player->play(std::string(clip_prefix) + std::to_string(path));
}

}  // namespace game
