/*
 * Keeps a class-wide round count, writes it to the screen on each frame, and clears
 * reload_script's OnceReloaded when the count is empty or is set to 30.
 */
#include "game/controls/bulletSS.hpp"

#include <algorithm>

#include "game/core/main_init.hpp"
#include "game/models/reload_script.hpp"

namespace game {

// There is no upper bound here, so a count of 30 becomes 31.
void bulletSS::inc_bulets() { state<bulletSS>().Bullets += 1; }

void bulletSS::dec_bulets() {
  if (state<main_init>()._unlimitAmmo) return;
  int& bullets = state<bulletSS>().Bullets;
  bullets = std::max(bullets - 1, 0);
}

void bulletSS::set_bulets(int i) {
  state<bulletSS>().Bullets = i;
  if (i == 30) state<reload_script>().OnceReloaded = false;
}

void bulletSS::on_first_frame() {
  count_text_.find_or_report(world());
  state<bulletSS>().Bullets = 0;
}

void bulletSS::on_frame() {
  auto& shared = state<bulletSS>();
  count_text_.show(shared.Bullets, shared.max_bullets);
  if (shared.Bullets == 0) state<reload_script>().OnceReloaded = false;
}

}  // namespace game
