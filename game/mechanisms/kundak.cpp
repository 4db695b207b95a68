/*
 * Turns presses and releases into a fold, an unfold or a stop click. The press stores one point,
 * the release stores the other and tests the direction between them. The helpers fold, unfold and
 * stop_click only set the pitch on the one sound source, so the caller plays it once after they
 * have run. `buttOut` decides which way a gesture goes.
 */
#include "game/mechanisms/kundak.hpp"

#include "engine/world.hpp"
#include "game/controls/swipe_direction.hpp"
#include "game/core/trigger_common.hpp"

namespace game {

void kundak::describe(eng::ClassTable<kundak>& t) {
  t.field("buttOut", &kundak::buttOut).message("StaviKapislu", &kundak::StaviKapislu);
}

void kundak::on_first_frame() {
  buttOut = true;
  buttAud.set(&object());
  buttAnim.set(&object());
}

void kundak::fold() {
  // One clip serves both ways: 0 and 1 here, 1 and -1 in unfold.
  play_clip_from(buttAnim.get(), "buttAnimIn", 0, 1, true);
  if (auto* player = buttAud.get()) player->set_pitch(0.96f);
  buttOut = false;
}

void kundak::unfold() {
  play_clip_from(buttAnim.get(), "buttAnimIn", 1, -1, true);
  if (auto* player = buttAud.get()) player->set_pitch(1.1f);
  buttOut = true;
}

void kundak::stop_click() {
  if (auto* player = buttAud.get()) player->set_pitch(1.8f);
}

void kundak::StaviKapislu() {
  if (buttOut)
    fold();
  else
    unfold();
  if (auto* player = buttAud.get()) player->play();
}

void kundak::on_pointer_down() { firstPressPos = world().input().pointer_position(); }

// Right, left and down in turn; down acts on the stock as the first two left it.
void kundak::on_pointer_up() {
  secondPressPos = world().input().pointer_position();
  currentSwipe = swipe_direction(firstPressPos, secondPressPos);
  const eng::Vec2 v = currentSwipe;
  // With v = (1, 0.2) an unfolded stock folds, and a folded one is at its stop and clicks.
  if (v.x > 0 && v.y > -0.5f && v.y < 0.5f) {
    if (buttOut)
      fold();
    else
      stop_click();
  }
  if (v.x < 0 && v.y > -0.5f && v.y < 0.5f) {
    if (buttOut)
      stop_click();
    else
      unfold();
  }
  if (v.y < 0 && v.x > -0.87f && v.x < 0.87f) {
    if (buttOut)
      fold();
    else
      unfold();
  }
  if (auto* player = buttAud.get()) player->play();
}

}  // namespace game
