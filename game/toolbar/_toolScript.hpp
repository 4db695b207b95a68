// The toolbar hook on every gun template's root: names the gun's parts and hands each to its toolbar button.
// The gun scene bootstrap calls the nine setters once the gun is built.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace game {

class _toolScript : public eng::Component {
 public:
  eng::Ref<> panel_gun_menu;
  eng::Ref<> scrFIRE, scrRELOAD, scrLOCK, scrCLIP, scrAttGrenade, scrRammingRod, scrSilencer, scrGunStock,
      scrFrontHandle;

  static void describe(eng::ClassTable<_toolScript>& t);

  void on_first_frame() override;

  // Each takes the button's click (not used).
  void FIRE(int click);
  void RELOAD(int click);
  void LOCK(int click);
  void CLIP(int click);
  void AttGrenade(int click);
  void Silencer(int click);
  void GunStock(int click);
  void FrontHandle(int click);
  void RammingRod(int click);
};

}  // namespace game
