/*
 * Edits some of the stored control flags through toggles, where `elements[k]` is the flag index
 * behind `toggles[k]`. Opening and closing only switch the panel object on or off; loading happens
 * on activation and storing on deactivation. `shown_` holds the value each toggle was last given
 * from the store, and a toggle that differs from it counts as changed by the user. A component
 * that does not sit on the panel itself can open and close it but never loads or stores.
 */
#include "game/shell/media_panel.hpp"

#include <algorithm>

#include "engine/sound_source.hpp"
#include "engine/ui_toggle.hpp"
#include "engine/world.hpp"
#include "game/core/settings_keys.hpp"
#include "game/shell/save_load_GlobalSettings.hpp"

namespace game {

void media_panel::describe(eng::ClassTable<media_panel>& t) {
  t.field("panel", &media_panel::panel)
      .field("toggles", &media_panel::toggles)
      .field("elements", &media_panel::elements)
      .field("AudSrc", &media_panel::AudSrc)
      .message("playShort", &media_panel::playShort)
      .message("MediaOpen", &media_panel::MediaOpen)
      .message("MediaClose", &media_panel::MediaClose);
}

bool media_panel::is_panel() const { return panel.object() == &object(); }

void media_panel::MediaOpen() {
  eng::Object* target = panel.object() ? panel.object() : world().find_any("PanelMediaMenu");
  if (target) target->set_active(true);
}

void media_panel::MediaClose() {
  eng::Object* target = panel.object() ? panel.object() : world().find_any("PanelMediaMenu");
  if (target) target->set_active(false);
}

void media_panel::playShort() {
  if (auto* sound = AudSrc.get()) sound->play();
}

std::vector<bool> media_panel::stored_flags() {
  // The length asked for covers the highest index in `elements`, since on_deactivate writes to the
  // list by that index: an element of 40 asks for at least 41 flags.
  int length = keys::checkKontrole.length;
  for (int e : elements) length = std::max(length, e + 1);
  return read(world(), BoolArrayKey{keys::checkKontrole.name, false, length});
}

void media_panel::on_activate() {
  if (!is_panel()) return;
  _init_menu = find("_init_menu");
  _init = find("_init");
  const std::vector<bool> flags = stored_flags();
  shown_.assign(toggles.size(), false);
  for (std::size_t k = 0; k < toggles.size() && k < elements.size(); ++k) {
    shown_[k] = flag(flags, elements[k]);
    if (auto* toggle = toggles[k].get()) toggle->set_on(shown_[k], true);
  }
}

void media_panel::on_deactivate() {
  if (!is_panel()) return;
  // Only what the user changed here is written, over what is stored now: the settings panel may be open too.
  std::vector<bool> flags = stored_flags();
  for (std::size_t k = 0; k < toggles.size() && k < elements.size() && k < shown_.size(); ++k) {
    auto* toggle = toggles[k].get();
    if (toggle && elements[k] >= 0 && toggle->is_on() != shown_[k])
      flags[static_cast<std::size_t>(elements[k])] = toggle->is_on();
  }
  write(world(), keys::checkKontrole, flags);
  for (save_load_GlobalSettings* settings : world().components<save_load_GlobalSettings>()) settings->show_stored_flags();

  if (eng::Object* menu = _init_menu.object()) {
    // A menu object that was found but is inactive gets no message, and neither does the gun
    // scene, which is told only when there is no menu object.
    if (menu->active_in_hierarchy()) world().send_message(menu, "init_obj_after_settings");
  } else if (eng::Object* gun_scene = _init.object()) {
    world().send_message(gun_scene, "init_obj_after_settings");
  }
}

void media_panel::show_stored_flags() {
  if (!is_panel() || !live()) return;
  const std::vector<bool> flags = stored_flags();
  for (std::size_t k = 0; k < toggles.size() && k < elements.size() && k < shown_.size(); ++k) {
    auto* toggle = toggles[k].get();
    // A toggle the user has changed but not yet stored is left alone, together with its `shown_`
    // value. If it was shown off and is now on, it stays on, and closing the panel still sees the
    // difference and writes it.
    if (!toggle || toggle->is_on() != shown_[k]) continue;
    shown_[k] = flag(flags, elements[k]);
    toggle->set_on(shown_[k], true);
  }
}

}  // namespace game
