/*
 * Keeps the class-wide round count, refreshes its capacity from this gun before drawing it, and
 * clears gizmo's OnceReloaded when the count is set to 100 or, depending on the handle, runs
 * empty.
 */
#include "game/controls/bulletsNo.hpp"

#include <algorithm>

#include "game/controls/gizmo.hpp"
#include "game/core/main_init.hpp"
#include "game/core/part_names.hpp"

namespace game {

void bulletsNo::inc_bulets() { state<bulletsNo>().Bullets += 1; }

void bulletsNo::dec_bulets() {
  if (state<main_init>()._unlimitAmmo) return;
  int& bullets = state<bulletsNo>().Bullets;
  bullets = std::max(bullets - 1, 0);
}

void bulletsNo::set_bulets(int i) {
  state<bulletsNo>().Bullets = i;
  if (i == 100) state<gizmo>().OnceReloaded = false;
}

void bulletsNo::on_first_frame() {
  repetir = find(part::reload_handle);
  count_text_.find_or_report(world());
  state<bulletsNo>().Bullets = 0;
}

void bulletsNo::on_frame() {
  auto& shared = state<bulletsNo>();
  shared.max_bullets = brojMetkova;
  count_text_.show(shared.Bullets, shared.max_bullets);
  if (shared.Bullets != 0) return;
  // An empty count leaves OnceReloaded as it was when there is no handle or its NoAnimOnMouseUp is
  // set.
  auto* handle = repetir ? repetir.object()->get<gizmo>() : nullptr;
  if (handle && !handle->NoAnimOnMouseUp) state<gizmo>().OnceReloaded = false;
}

}  // namespace game
