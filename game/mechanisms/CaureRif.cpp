/*
 * Sounds the case if "SoundObj" has a player, then leaves look and flight to fly_ejected.
 */
#include "game/mechanisms/CaureRif.hpp"

#include "game/mechanisms/ejection_path.hpp"

namespace game {

void CaureRif::on_first_frame() {
  Gunshot.set(find("SoundObj"));
  if (auto* player = Gunshot.get()) player->play();
  fly_ejected(object(), "ShellSprite", "m16_shell_anim_");
}

}  // namespace game
