// The simpler toolbar hook a gun template may carry instead of _toolScript: the same setters, for the buttons'
// _toolScript_ButtonsReflection_gun components. No part of the game calls them; a gun's scene may bind them.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace game {

class _toolScript_gun : public eng::Component {
 public:
  eng::Ref<> panel_gun_menu;
  eng::Ref<> scrFIRE, scrRELOAD, scrLOCK, scrCLIP, scrAttGrenade, scrFireGranade, scrSilencer, scrGunStock,
      scrFrontHandle;

  static void describe(eng::ClassTable<_toolScript_gun>& t);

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
  void FireGranade(int click);
};

}  // namespace game
