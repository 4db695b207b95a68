// The gun selection menu on "Panel_main-menu2": pages through the twenty menu positions and the more-weapons panel,
// shows each gun's picture, name, description, lock and the user's own name, and opens the chosen gun.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/ui_input_field.hpp"
#include "engine/ui_text.hpp"

namespace game {

class Panel_Main_Menu2 : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    int pozicija = 0;     ///< the current menu position, stored as "menu_pozicija"
    int pozicija_vr = 0;  ///< the gun index of `pozicija`
    eng::Ref<Panel_Main_Menu2> Instance;
    int brojac_ulaza = 0;  ///< written to the debug log only
  };

  /// What a gun shows in its name field while the user has not named it.
  static constexpr std::string_view kNoName = "     Add Gun Name";
  static constexpr std::string_view kUnlockCaption = "WATCH VIDEO\nTO UNLOCK";

  std::vector<eng::SpritePtr> Menu_Oruzja;  ///< the big gun pictures, by gun index
  eng::Ref<> oruzje;                        ///< "btn_Oruzje": shows the picture and opens the gun
  eng::Ref<> Init1, InitMenu, InitMain, InitMenuMain;  ///< found by name when the scene leaves them unset
  eng::Ref<> SelWeap, Panel;  ///< the gun display, hidden while the more-weapons panel shows
  eng::Ref<> MoreWeap;
  eng::Ref<> banerCanvas;
  eng::Ref<> NaziviOruzja;  ///< the gun-name input field's object
  eng::Ref<> EditNamePencil;
  bool active = false;  ///< the more-weapons panel is showing (0.01 s behind it)
  eng::Ref<eng::UiInputField> iField;
  std::string myInput;
  eng::Ref<> Unlock_btn;
  eng::Ref<> UNLOACK_BTN_NEW;
  eng::Ref<> text_info, edit_text, edit_text_icon;
  eng::Ref<eng::UiText> TextVideo;
  /// Default names, row = gun index: ("VirPoz" + g, kNoName).
  std::array<std::array<std::string, 2>, 20> VirPoz;
  bool CitajVrednost = false;  ///< a name is being edited

  static void describe(eng::ClassTable<Panel_Main_Menu2>& t);

  /// Lock state of a menu position: the first six are open, a later one once its unlock key holds it.
  [[nodiscard]] static bool is_unlocked(eng::World& world, int position);

  void nextWPN();
  void prevWPN();
  /// The gun button was released.
  void btn_Oruzje();
  /// Switches to the gun view, whose bootstrap builds the chosen gun; `name` goes to the analytics event.
  void otvori_oruzje(std::string name);
  /// A rewarded video was watched: the lock display is applied again.
  void NastaviClick(std::string ima);
  /// The name field's end of editing: the typed name is stored.
  void IzmeniImena();
  void ReadName();
  void KliknutInput();
  void prikazi_Menu1();
  void sakri_Menu1();
  void sakri_Menu2();
  /// The more-weapons panel's back button: the gun the panel was entered from shows again.
  void MoreWeapBack();
  /// The unlock button: a rewarded video is asked for by the advert component.
  void PrikaziVIDEO();

  void on_create() override;
  void on_first_frame() override;
  void on_activate() override;
  void on_frame() override;

 private:
  /// Shows the banner room and asks the promotion banners to show in it.
  void show_promotion();
  eng::Routine IE_btn_Oruzje();
  eng::Routine IE_otvori_oruzje();
  eng::Routine Wait();
  eng::Routine Wait2();
  eng::Routine NastaviClick_pauza();
  eng::Routine FlurySend();
  eng::Routine UpisiIme();
  eng::Routine IE_sakri_Menu2();

  void apply_lock_display(int position);
  /// The gun index of a menu position; a position the gun order cannot answer falls back to position 0.
  int gun_of_position();
  void show_gun();
  void fill_name_field();
  void ask_for_reward_video();
  void set_start_menu_hidden(bool hidden);
  void set_own_hidden(bool hidden);
  [[nodiscard]] eng::Object* gun_button();
  /// An element of the menu by name, inactive ones included; outside the menu, an active object.
  [[nodiscard]] eng::Object* named(std::string_view name) const;
  void set_label(std::string_view name, std::string_view text);
  [[nodiscard]] eng::Object* root(eng::Ref<>& ref, std::string_view name);
  [[nodiscard]] int last_position() const;
  bool entered_more_from_end_ = true;
  std::string otvara_;  // the gun being opened, for the analytics event
};

}  // namespace game
