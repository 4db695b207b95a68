// The colour panel of the gun view: fifteen paint-colour toggles with Save and Close. Saving keeps the chosen
// colour for the gun's menu position and has the magazine recolour its rounds. The panel's controls call it.
#pragma once

#include <array>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/sound_source.hpp"
#include "engine/ui_toggle.hpp"

namespace game {

class ChangeColorsScripts : public eng::Component {
 public:
  static constexpr int kColours = 15;

  /// The colour toggles; the toggle with number N stands for colour index N.
  eng::Ref<eng::UiToggle> Color1, Color2, Color3, Color4, Color5, Color6, Color7, Color8, Color9, Color10, Color11,
      Color12, Color13, Color14, Color15;
  int indexColor = 0;              ///< the colour being edited, 1 to 15 (0 before anything is stored)
  eng::Ref<> ChangeColorsPanel;    ///< the panel; its sound player plays CheckSound
  eng::Ref<> MasterParent;         ///< the holder of the gun on screen
  eng::Ref<> ControlButtons;       ///< the panel's buttons; their sound player plays ButtonClick
  eng::SoundRef ButtonClick;
  eng::SoundRef CheckSound;
  eng::Ref<eng::SoundSource> aud;         ///< of ChangeColorsPanel
  eng::Ref<eng::SoundSource> aud_button;  ///< of ControlButtons

  static void describe(eng::ClassTable<ChangeColorsScripts>& t);

  void on_first_frame() override;
  /// Leaving the gun view closes the panel, so that the next gun opens without it.
  void on_deactivate() override;

  /// Opens the panel and moves the gun out of view.
  void ChangeColorButton();
  /// Keeps the chosen colour for the gun on screen, recolours its rounds and closes the panel.
  void Save();
  /// Closes the panel without keeping anything.
  void Close();
  /// A toggle was switched on.
  void SoundEffectCheck();
  void ClickEffect();
  /// A colour toggle changed; `on` is its new state. Only a toggle switched on sounds.
  void ColorToggled(int on);

 private:
  /// Toggle number n (1 to 15), or null where the scene left it unset.
  [[nodiscard]] eng::UiToggle* toggle(int n) const;
  /// Switches on the toggle of the stored colour (Color1 for none or a value out of range), without a sound.
  void show_stored_colour();
  [[nodiscard]] int stored_colour() const;
  void put_gun(eng::Vec3 world_position);
};

}  // namespace game
