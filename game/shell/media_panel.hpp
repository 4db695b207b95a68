// The media panel: quick toggles for the ambient sounds and the backdrops, each editing one element of the stored
// settings flags; loaded when it opens, stored when it closes, then applied by the screen that shows.
#pragma once

#include <vector>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace eng {
class SoundSource;
class UiToggle;
}  // namespace eng

namespace game {

/// As with the settings panel, the instance on the panel itself (its `panel` is its own object) loads and stores;
/// one on the media button only opens and closes it.
class media_panel : public eng::Component {
 public:
  eng::Ref<> panel;  ///< the media panel; found by name ("PanelMediaMenu") when the scene leaves it unset
  std::vector<eng::Ref<eng::UiToggle>> toggles;
  std::vector<int> elements;  ///< the flag element each toggle edits, in toggle order
  eng::Ref<eng::SoundSource> AudSrc;  ///< the panel's click sound

  static void describe(eng::ClassTable<media_panel>& t);

  void MediaOpen();
  void MediaClose();
  void playShort();
  /// While the panel is open: its toggles the user has not touched show the flags as stored now.
  void show_stored_flags();

  void on_activate() override;
  void on_deactivate() override;

 private:
  [[nodiscard]] bool is_panel() const;
  [[nodiscard]] std::vector<bool> stored_flags();

  eng::Ref<> _init_menu;
  eng::Ref<> _init;
  std::vector<bool> shown_;  ///< what each toggle showed when it was last set from the store
};

}  // namespace game
