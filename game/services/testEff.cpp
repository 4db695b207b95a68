/*
 * Looks up SoundObj once, on the first frame; without it Pucanj does nothing.
 */
#include "game/services/testEff.hpp"

#include "engine/world.hpp"

namespace game {

void testEff::on_first_frame() { Gunshot = find("SoundObj"); }

void testEff::Pucanj() {
  if (eng::SoundSource* shot = Gunshot.get()) shot->play();
}

}  // namespace game
