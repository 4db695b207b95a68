// The ammunition lid ("PanelDown", or "PanelUp" on the sniper): a tap opens or closes it, the toolbar refill opens
// it for a moment, and on gun 17 it shows the hopper's loose rounds. The magazine refuses a refill while it is shut.
#pragma once

#include <vector>

#include "engine/animator.hpp"
#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/sound_source.hpp"

namespace game {

class PanelUp : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool panelOpen = false;
    bool gun_17_static = false;
    int cost = 0;  ///< where gun 17's count of hopper rounds starts again once the hopper is emptied
  };

  eng::Ref<eng::SoundSource> aud;
  eng::SoundRef open, close;
  eng::Ref<eng::Animator> anim;
  std::vector<eng::Ref<>> metkoviPanelDown;  ///< the loose rounds seen in gun 17's hopper
  bool sniper = false;
  bool gun_17 = false;

  static void describe(eng::ClassTable<PanelUp>& t);

  void Poklopac();
  void ReloadOnButtonOpen();
  void ReloadOnButtonClose();
  void PrekinutoPunjenje();
  void NastaviDalje();

  void on_first_frame() override;
  void on_pointer_down() override;

 private:
  eng::Routine SacekajMunicijaPrazno();
  eng::Routine SacekajMalo();
  eng::Routine SacekajMunicijaZatvori();
  eng::Routine SacekajMunicijaPrekinutoPunjenje();
  eng::Routine SacekajMunicijaPuniSe();

  /// Gun 17 with a partly used hopper: opening the lid pours out what is left.
  void empty_hopper();
  void show_hopper_rounds(bool shown);
  void show(const char* state, const eng::SoundRef& sound);
};

}  // namespace game
