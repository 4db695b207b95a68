/*
 * Passes its object and two names to fly_ejected, which does the rest.
 */
#include "game/mechanisms/MeciRif.hpp"

#include "game/mechanisms/ejection_path.hpp"

namespace game {

void MeciRif::on_first_frame() { fly_ejected(object(), "BulletSprite", "t21_bullet_anim_"); }

}  // namespace game
