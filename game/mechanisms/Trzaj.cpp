/*
 * A press plays the sound at once and kicks the gun about 0.115 s later, the sum of the two waits.
 * Without a player or a sound the kick still runs.
 */
#include "game/mechanisms/Trzaj.hpp"

#include "engine/world.hpp"
#include "game/mechanisms/shakeRotate.hpp"

namespace game {

void Trzaj::on_first_frame() { aud.set(Audio.object()); }

void Trzaj::on_pointer_down() {
  world().log().normal("Trzaj onMouseDown");
  if (auto* player = aud.get(); player && efekat_trzaj) player->play_one_shot(efekat_trzaj);
  start_routine("Shake");
}

eng::Routine Trzaj::Shake() {
  world().log().normal("Shake udjes li ovde");
  co_await eng::seconds(0.015f);
  co_await eng::seconds(0.1f);
  co_await shakeRotate::kick(world());
}

}  // namespace game
