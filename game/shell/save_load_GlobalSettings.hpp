// The settings panel: twenty flag toggles and the speed slider, loaded when the panel opens and stored when it
// closes, then applied by the screen that shows; and cold_Init, the first-start and once-a-day bookkeeping.
#pragma once

#include <vector>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace eng {
class SoundSource;
class UiSlider;
class UiToggle;
}  // namespace eng

namespace game {

/// Two kinds of instance share the class: the one on the panel itself (its `GlobalSetting` is its own object)
/// loads and stores the settings as it opens and closes; one on a settings button only opens and closes it.
class save_load_GlobalSettings : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    std::vector<bool> checkKontrole_b;  ///< the panel's copy of the flags, as loaded at its last opening
    std::vector<int> vr_Oruzja;         ///< menu position to gun index, loaded by cold_Init
    int br_dostupnih_oruzja = 20;       ///< the last menu position before the more-weapons panel
  };

  std::vector<eng::Ref<eng::UiToggle>> checkKontrole;  ///< toggle i edits flag element i
  eng::Ref<eng::UiSlider> slider;
  eng::Ref<> GlobalSetting;     ///< the panel; found by name when the scene leaves it unset
  eng::Ref<> MasterParent;      ///< the gun holder
  eng::Ref<> MasterParentDrag;  ///< the gun's drag area, off while the panel shows; found by name when unset
  eng::Ref<eng::SoundSource> AudSrc;
  /// The panel's drawn contents (a child), kept out of sight while the panel opens only to load the flags.
  eng::Ref<> view;
  /// The first opening in the panel's life is the start-up load of the flags, not drawn.
  bool quiet_first_opening = false;

  static void describe(eng::ClassTable<save_load_GlobalSettings>& t);

  /// The start-of-run bookkeeping: the first start, the gun order and the once-a-day count of new guns.
  static void cold_Init(eng::World& world);

  void GlobalSettingOpen();
  void GlobalSettingClose();
  void playShort();
  /// While the panel is open: its toggles the user has not touched show the flags as stored now.
  void show_stored_flags();

  void on_activate() override;
  void on_deactivate() override;

 private:
  eng::Routine SacekajMasterParent();
  [[nodiscard]] bool is_panel() const;
  [[nodiscard]] eng::Object* panel() const;
  [[nodiscard]] eng::Object* drag_area() const;
  /// Sets each toggle from its element of `flags` without sending the toggles' bindings.
  void show_flags(const std::vector<bool>& flags);

  eng::Ref<> _init_menu;  ///< the start menu holder, when it was active as the panel opened
  eng::Ref<> _init;       ///< the gun scene holder, when it was active as the panel opened
  bool opened_before_ = false;
  std::vector<bool> shown_;  ///< what each toggle showed when it was last set from the store
};

}  // namespace game
