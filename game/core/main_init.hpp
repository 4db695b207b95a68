// The gun scene bootstrap on "_init": builds the chosen gun under "MasterParent", fits it to the screen, lays out
// the toolbar, applies the settings, and leads back to the menu. Started by the gun menu activating the gun roots.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/sound_source.hpp"

namespace game {

class main_init : public eng::Component {
 public:
  struct Shared {
    bool _unlimitAmmo = false;  ///< firing and ejecting consume no round
    bool advOnStart = false;    ///< the start-up advert of this run has been asked for
    std::vector<bool> checkKontrole_b;  ///< the settings flags as the gun scene last applied them
  };

  std::vector<eng::TemplateRef> oruzja;  ///< the twenty gun templates, by gun index
  eng::Ref<> M_Parent;
  std::vector<eng::SoundRef> Sound_Effects;  ///< ambient loops; players 0 to 4 follow the settings
  std::vector<eng::SoundSource*> source_Sound_Effects;
  std::vector<eng::Ref<>> Particle_Media_Effect;  ///< the three effect objects
  eng::Ref<> Init1, InitMenu, InitMain, InitMenuMain;
  eng::Ref<> PanelMediaMenu, PanelSettings, MasterParentDrag;
  eng::Ref<> Tips;
  int pom_indeks_oruzja = 0;
  eng::Ref<> panel_gun_meny;
  eng::Ref<> go_GUN;
  float lastScale = 0;

  static void describe(eng::ClassTable<main_init>& t);

  /// Applies the stored settings to the gun scene.
  void init_obj_after_settings();
  /// Back to the menus: the gun and every copy of a template go, the menu roots come back.
  void btn_menu_back();
  /// The advert request of the magazine components.
  static void SarzerReklama(eng::World& world);
  /// Keeps the flash option in step with the camera permission.
  void provereZaFlash();

  void on_activate() override;
  void on_first_frame() override;
  void on_frame() override;

 private:
  eng::Routine Init();
  eng::Routine HideBanner();
  eng::Routine SetButtons();
  eng::Routine IE_init_obj_after_settings();
  void slowdown();
  [[nodiscard]] bool build_gun(eng::Object& holder);
  void fit_gun_to_screen(eng::Object& holder, float template_scale);
  [[nodiscard]] bool lay_out_toolbar();
  void create_ambient_players();
  /// The gun menu over the start menu, as the back key leaves it.
  void show_gun_menu();
  std::string title_;                // the gun's title over the toolbar
  std::array<bool, 9> toolbar_{};    // which of the nine toolbar buttons the gun shows
};

/// Destroys every object whose name contains "(Clone)", inactive ones included.
void destroy_clones(eng::World& world);

}  // namespace game
