#include "game/shell/save_load_GlobalSettings.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/sound_source.hpp"
#include "engine/ui_slider.hpp"
#include "engine/ui_toggle.hpp"
#include "engine/world.hpp"
#include "game/core/_initScript_globalVar.hpp"
#include "game/core/gun_catalogue.hpp"
#include "game/core/settings_keys.hpp"
#include "game/shell/media_panel.hpp"
#include "game/shell/sli_slow_tools.hpp"

namespace game {

namespace {

constexpr int kLastMenuPosition = 19;
constexpr int kWednesday = 3;
constexpr int kSaturday = 6;

/// The day the device's own calendar shows at the world's date clock.
struct CalendarDay {
  int year;
  int day_of_year;  ///< 1 to 366
  int day_of_week;  ///< 0 Sunday to 6 Saturday
};

CalendarDay today(const eng::World& world) {
  const std::time_t now = std::chrono::system_clock::to_time_t(world.now());
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_yday + 1, local.tm_wday};
}

/// A stored "PrviPut" of another type was still written by an earlier run, so the first start is behind us.
bool is_first_start(eng::World& world) {
  auto& store = world.store();
  if (store.has_key(keys::PrviPut.name) && store.get_string(keys::PrviPut.name, "x") == "x" &&
      store.get_string(keys::PrviPut.name, "").empty()) {
    world.log().warning("settings key \"PrviPut\" does not hold a text; the first start is taken as done");
    return false;
  }
  return read(world, keys::PrviPut) == "yes";
}

/// The stored gun order with every element a gun index; a damaged element shows the gun of its own position.
std::vector<int> load_gun_order(eng::World& world) {
  std::vector<int> order = read(world, keys::vr_Oruzja);
  for (std::size_t p = 0; p < order.size(); ++p) {
    if (is_gun_index(order[p])) continue;
    world.log().warning("gun order: position " + std::to_string(p) + " holds " + std::to_string(order[p]) +
                        ", which is no gun; it shows gun " + std::to_string(p % kGunCount));
    order[p] = static_cast<int>(p % kGunCount);
  }
  return order;
}

void set_active(eng::Object* object, bool active) {
  if (object) object->set_active(active);
}

}  // namespace

void save_load_GlobalSettings::describe(eng::ClassTable<save_load_GlobalSettings>& t) {
  t.shared("checkKontrole_b", &Shared::checkKontrole_b)
      .shared("vr_Oruzja", &Shared::vr_Oruzja)
      .shared("br_dostupnih_oruzja", &Shared::br_dostupnih_oruzja)
      .field("checkKontrole", &save_load_GlobalSettings::checkKontrole)
      .field("slider", &save_load_GlobalSettings::slider)
      .field("GlobalSetting", &save_load_GlobalSettings::GlobalSetting)
      .field("MasterParent", &save_load_GlobalSettings::MasterParent)
      .field("MasterParentDrag", &save_load_GlobalSettings::MasterParentDrag)
      .field("AudSrc", &save_load_GlobalSettings::AudSrc)
      .field("view", &save_load_GlobalSettings::view)
      .field("quiet_first_opening", &save_load_GlobalSettings::quiet_first_opening)
      .message("GlobalSettingOpen", &save_load_GlobalSettings::GlobalSettingOpen)
      .message("GlobalSettingClose", &save_load_GlobalSettings::GlobalSettingClose)
      .message("playShort", &save_load_GlobalSettings::playShort)
      .routine("SacekajMasterParent", &save_load_GlobalSettings::SacekajMasterParent);
}

// [SECTION] start-of-run bookkeeping

void save_load_GlobalSettings::cold_Init(eng::World& world) {
  auto& shared = world.state<save_load_GlobalSettings>();
  // The stored count is read and at once replaced: every menu position is available, whatever was stored.
  shared.br_dostupnih_oruzja = read(world, keys::br_dostupnih_o);
  shared.br_dostupnih_oruzja = kLastMenuPosition;

  if (is_first_start(world)) {
    write(world, keys::PrviPut, "no");
    write(world, keys::setting_set, 1);
    std::vector<int> order(kGunCount);
    for (int g = 0; g < kGunCount; ++g) order[static_cast<std::size_t>(g)] = g;
    write(world, keys::vr_Oruzja, order);
  }
  shared.vr_Oruzja = load_gun_order(world);

  const CalendarDay day = today(world);
  const int day_number = day.year * 365 + day.day_of_year;
  if (read(world, keys::danzadnjegpokretanja, day.year * 365) >= day_number) return;
  write(world, keys::danzadnjegpokretanja, day_number);

  const int days_started = read(world, keys::starost_app);
  write(world, keys::starost_app, days_started + 1);
  if (days_started < 2) return;
  if (day.day_of_week != kWednesday && day.day_of_week != kSaturday) return;

  const int raised = shared.br_dostupnih_oruzja + 1;
  shared.br_dostupnih_oruzja = std::min(raised, kLastMenuPosition);
  if (raised >= kLastMenuPosition + 1) world.state<_initScript_globalVar>().novoOruzje = true;
  write(world, keys::br_dostupnih_o, shared.br_dostupnih_oruzja);
}

// [SECTION] the panel opening and closing

bool save_load_GlobalSettings::is_panel() const { return GlobalSetting.object() == &object(); }

eng::Object* save_load_GlobalSettings::panel() const {
  if (eng::Object* o = GlobalSetting.object()) return o;
  return world().find_any("GlobalSetting");
}

eng::Object* save_load_GlobalSettings::drag_area() const {
  if (eng::Object* o = MasterParentDrag.object()) return o;
  return world().find_any("MasterParent_drag");
}

void save_load_GlobalSettings::on_activate() {
  if (!is_panel()) return;
  // The first opening at start-up only loads the flags, so that the shots know whether to vibrate.
  const bool drawn = !(quiet_first_opening && !opened_before_);
  opened_before_ = true;
  if (eng::Object* contents = view.object()) contents->set_active(drawn);

  _init_menu = find("_init_menu");
  _init = find("_init");

  auto& shared = state<save_load_GlobalSettings>();
  const int toggles = static_cast<int>(checkKontrole.size());
  shared.checkKontrole_b = read(world(), BoolArrayKey{keys::checkKontrole.name, false, toggles});
  show_flags(shared.checkKontrole_b);

  if (auto* s = slider.get()) {
    s->set_value(read(world(), keys::slider), true);
    // The label follows the loaded value even when it equals the slider's last one.
    for (sli_slow_tools* label : world().components<sli_slow_tools>(true))
      if (label->object().is_descendant_of(&object())) label->show_value(s->value());
  }

  cold_Init(world());
}

void save_load_GlobalSettings::on_deactivate() {
  if (!is_panel()) return;
  // Merged into what is stored now rather than written over it: the media panel, open at the same time over the
  // first gun, may have stored its own changes since this panel opened.
  auto& shared = state<save_load_GlobalSettings>();
  std::vector<bool> flags = read(world(), BoolArrayKey{keys::checkKontrole.name, false,
                                                       static_cast<int>(checkKontrole.size())});
  for (std::size_t i = 0; i < checkKontrole.size(); ++i) {
    auto* toggle = checkKontrole[i].get();
    if (toggle && i < shown_.size() && toggle->is_on() != shown_[i]) flags[i] = toggle->is_on();
  }
  shared.checkKontrole_b = flags;
  write(world(), keys::checkKontrole, flags);
  if (auto* s = slider.get()) write(world(), keys::slider, s->value());

  // Whatever closed the panel, the gun it hid comes back.
  set_active(drag_area(), true);
  for (media_panel* media : world().components<media_panel>()) media->show_stored_flags();

  if (eng::Object* menu = _init_menu.object()) {
    if (menu->active_in_hierarchy()) world().send_message(menu, "init_obj_after_settings");
  } else if (eng::Object* gun_scene = _init.object()) {
    world().send_message(gun_scene, "init_obj_after_settings");
  }
}

void save_load_GlobalSettings::show_flags(const std::vector<bool>& flags) {
  shown_.assign(checkKontrole.size(), false);
  for (std::size_t i = 0; i < checkKontrole.size(); ++i) {
    shown_[i] = flag(flags, static_cast<int>(i));
    if (auto* toggle = checkKontrole[i].get()) toggle->set_on(shown_[i], true);
  }
}

void save_load_GlobalSettings::show_stored_flags() {
  if (!is_panel() || !live()) return;
  std::vector<bool> stored = read(world(), BoolArrayKey{keys::checkKontrole.name, false,
                                                        static_cast<int>(checkKontrole.size())});
  // A toggle the user has changed here keeps the change until this panel closes.
  for (std::size_t i = 0; i < checkKontrole.size() && i < shown_.size(); ++i) {
    auto* toggle = checkKontrole[i].get();
    if (!toggle || toggle->is_on() != shown_[i]) continue;
    shown_[i] = stored[i];
    toggle->set_on(stored[i], true);
  }
  auto& copy = state<save_load_GlobalSettings>().checkKontrole_b;
  for (std::size_t i = 0; i < copy.size() && i < stored.size(); ++i) copy[i] = stored[i];
}

void save_load_GlobalSettings::GlobalSettingOpen() {
  set_active(drag_area(), false);
  set_active(panel(), true);
}

void save_load_GlobalSettings::GlobalSettingClose() { start_routine("SacekajMasterParent"); }

eng::Routine save_load_GlobalSettings::SacekajMasterParent() {
  set_active(drag_area(), true);
  co_await eng::seconds(0.3f);
  set_active(panel(), false);
}

void save_load_GlobalSettings::playShort() {
  if (auto* sound = AudSrc.get()) sound->play();
}

}  // namespace game
