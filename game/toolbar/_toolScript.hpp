// The toolbar hook on every gun template's root: the nine setters that hand the gun's parts to the toolbar buttons.
// The gun scene bootstrap calls them once the gun is built; what each setter does comes with the toolbar.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class _toolScript : public eng::Component {
 public:
  static void describe(eng::ClassTable<_toolScript>&) {}

  // Each takes the button's click (not used). Until the toolbar's buttons exist they have no target to set.
  void FIRE(int) {}
  void RELOAD(int) {}
  void LOCK(int) {}
  void CLIP(int) {}
  void AttGrenade(int) {}
  void Silencer(int) {}
  void GunStock(int) {}
  void FrontHandle(int) {}
  void RammingRod(int) {}
};

}  // namespace game
