// The setters that a sprite renderer and a user-interface image share: each change of sprite, tint or shown flag
// is traced as `sprite OBJECT shown|hidden|"SPRITE"|colour=R,G,B,A`.
#pragma once

#include "engine/math.hpp"
#include "engine/sprite.hpp"

namespace eng {

class Component;

void set_traced_sprite(Component& owner, SpritePtr& field, SpritePtr value);
void set_traced_color(Component& owner, Color& field, Color value);
void set_traced_visible(Component& owner, bool& field, bool value);

}  // namespace eng
