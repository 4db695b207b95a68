/*
 * Lets the user pick one of fifteen colours for the gun on screen and stores the choice under that
 * gun's menu position, pozicija. ChangeColorButton reads the stored index, shows it on the toggles
 * and moves the gun aside; from there either Save or Close brings the gun back and hides the
 * panel. The toggles themselves hold the pending choice, and indexColor takes it over only in
 * Save, so Close has nothing to undo.
 */
#include "game/toolbar/ChangeColorsScripts.hpp"

#include <string>

#include "engine/world.hpp"
#include "game/core/part_names.hpp"
#include "game/core/settings_keys.hpp"
#include "game/shell/Panel_Main_Menu2.hpp"

namespace game {

namespace {

using Toggle = eng::Ref<eng::UiToggle> ChangeColorsScripts::*;

// Entry n - 1 must be Color n, because the stored index is the toggle's number; swapping two
// entries would make saved guns show another colour. When kColours grows, an entry has to be added
// as well: std::array fills missing ones with null member pointers, which toggle() would then
// dereference.
constexpr std::array<Toggle, ChangeColorsScripts::kColours> kToggles = {
    &ChangeColorsScripts::Color1,  &ChangeColorsScripts::Color2,  &ChangeColorsScripts::Color3,
    &ChangeColorsScripts::Color4,  &ChangeColorsScripts::Color5,  &ChangeColorsScripts::Color6,
    &ChangeColorsScripts::Color7,  &ChangeColorsScripts::Color8,  &ChangeColorsScripts::Color9,
    &ChangeColorsScripts::Color10, &ChangeColorsScripts::Color11, &ChangeColorsScripts::Color12,
    &ChangeColorsScripts::Color13, &ChangeColorsScripts::Color14, &ChangeColorsScripts::Color15};

// Where the gun waits while the panel covers the screen, and where it stands in the gun view.
constexpr eng::Vec3 kGunAway{-100, 0, 0};
constexpr eng::Vec3 kGunHome{0, 0, -3};

}  // namespace

void ChangeColorsScripts::describe(eng::ClassTable<ChangeColorsScripts>& t) {
  t.field("Color1", &ChangeColorsScripts::Color1)
      .field("Color2", &ChangeColorsScripts::Color2)
      .field("Color3", &ChangeColorsScripts::Color3)
      .field("Color4", &ChangeColorsScripts::Color4)
      .field("Color5", &ChangeColorsScripts::Color5)
      .field("Color6", &ChangeColorsScripts::Color6)
      .field("Color7", &ChangeColorsScripts::Color7)
      .field("Color8", &ChangeColorsScripts::Color8)
      .field("Color9", &ChangeColorsScripts::Color9)
      .field("Color10", &ChangeColorsScripts::Color10)
      .field("Color11", &ChangeColorsScripts::Color11)
      .field("Color12", &ChangeColorsScripts::Color12)
      .field("Color13", &ChangeColorsScripts::Color13)
      .field("Color14", &ChangeColorsScripts::Color14)
      .field("Color15", &ChangeColorsScripts::Color15)
      .field("indexColor", &ChangeColorsScripts::indexColor)
      .field("ChangeColorsPanel", &ChangeColorsScripts::ChangeColorsPanel)
      .field("MasterParent", &ChangeColorsScripts::MasterParent)
      .field("ControlButtons", &ChangeColorsScripts::ControlButtons)
      .field("ButtonClick", &ChangeColorsScripts::ButtonClick)
      .field("CheckSound", &ChangeColorsScripts::CheckSound)
      .message("ChangeColorButton", &ChangeColorsScripts::ChangeColorButton)
      .message("Save", &ChangeColorsScripts::Save)
      .message("Close", &ChangeColorsScripts::Close)
      .message("SoundEffectCheck", &ChangeColorsScripts::SoundEffectCheck)
      .message("ClickEffect", &ChangeColorsScripts::ClickEffect)
      .message("ColorToggled", &ChangeColorsScripts::ColorToggled);
}

// Numbers start at 1 and array slots at 0: n = 15 reads slot 14, while 0 and 16 give null.
eng::UiToggle* ChangeColorsScripts::toggle(int n) const {
  if (n < 1 || n > kColours) return nullptr;
  return (this->*kToggles[static_cast<std::size_t>(n - 1)]).get();
}

// The key is indexed by the shared pozicija, so the answer changes with the selected gun; a caller
// must ask again instead of relying on an earlier result.
int ChangeColorsScripts::stored_colour() const {
  return read(world(), keys::IndexColor_, state<Panel_Main_Menu2>().pozicija);
}

void ChangeColorsScripts::on_first_frame() {
  if (eng::Object* panel = ChangeColorsPanel.object()) aud = panel;
  if (eng::Object* buttons = ControlButtons.object()) aud_button = buttons;
  indexColor = stored_colour();
  show_stored_colour();
}

void ChangeColorsScripts::on_deactivate() {
  if (eng::Object* panel = ChangeColorsPanel.object()) panel->set_active(false);
}

// A stored 0 or a value such as 16 lights Color1, yet indexColor itself keeps the odd value. A
// Save without another tap then stores 1, as it reads the toggles.
void ChangeColorsScripts::show_stored_colour() {
  const int n = indexColor >= 1 && indexColor <= kColours ? indexColor : 1;
  // The toggles form one group, so switching one on switches the others off; the change is not the user's.
  if (eng::UiToggle* t = toggle(n)) t->set_on(true, true);
}

void ChangeColorsScripts::put_gun(eng::Vec3 world_position) {
  // The holder belongs to the gun view, not to the panel; unset, it is found by its name.
  if (!MasterParent.object()) MasterParent = world().find_any("MasterParent");
  if (eng::Object* gun = MasterParent.object()) gun->set_position(world_position);
}

void ChangeColorsScripts::ChangeColorButton() {
  world().log().normal("Otvori panel!");
  // The toggles show the colour of the gun now on screen, which may not be the gun of the panel's first frame.
  indexColor = stored_colour();
  show_stored_colour();
  put_gun(kGunAway);
  if (eng::Object* panel = ChangeColorsPanel.object()) panel->set_active(true);
}

void ChangeColorsScripts::Save() {
  world().log().normal("Sacuvaj boju!");
  // With no toggle on, indexColor keeps the value loaded at opening; were several on, the highest
  // number would win.
  for (int n = 1; n <= kColours; ++n)
    if (eng::UiToggle* t = toggle(n); t && t->is_on()) indexColor = n;
  const int position = state<Panel_Main_Menu2>().pozicija;
  // The index is stored before the message goes out, so that code reached by changeColorMunicija
  // can already read the new colour.
  write(world(), keys::IndexColor_, position, indexColor);
  world().send_message(world().find(part::magazine), "changeColorMunicija");
  world().log().normal("Sacuvani_index_je " + std::to_string(read(world(), keys::IndexColor_, position)));
  put_gun(kGunHome);
  if (eng::Object* panel = ChangeColorsPanel.object()) panel->set_active(false);
}

void ChangeColorsScripts::Close() {
  world().log().normal("Zatvori panel!");
  put_gun(kGunHome);
  if (eng::Object* panel = ChangeColorsPanel.object()) panel->set_active(false);
}

void ChangeColorsScripts::SoundEffectCheck() {
  if (eng::SoundSource* player = aud.get(); player && CheckSound) player->play_one_shot(CheckSound);
}

void ChangeColorsScripts::ClickEffect() {
  if (eng::SoundSource* player = aud_button.get(); player && ButtonClick) player->play_one_shot(ButtonClick);
}

// In a group one tap changes two toggles, the old one to 0 and the new one to 1; the test lets
// that tap sound once.
void ChangeColorsScripts::ColorToggled(int on) {
  if (on != 0) SoundEffectCheck();
}

}  // namespace game
