/*
 * Builds the gun scene, applies the stored settings to it and takes it down again on the way back
 * to the menu. Init drives the building: build_gun picks the gun from the shelf or the menu order
 * and fills `title_` and `toolbar_`, which lay_out_toolbar then shows. If either fails, Init stops
 * and the later steps do not run. init_obj_after_settings is also a message, so the settings can
 * be applied again without rebuilding the gun. The back key and btn_menu_back share the way out,
 * which destroys the gun and switches the scene roots.
 */
#include "game/core/main_init.hpp"

#include <algorithm>
#include <string>

#include "engine/camera.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine/ui_image.hpp"
#include "engine/ui_text.hpp"
#include "engine/world.hpp"
#include "game/controls/gizmo.hpp"
#include "game/core/gun_catalogue.hpp"
#include "game/core/settings_keys.hpp"
#include "game/host/host_bridge.hpp"
#include "game/mechanisms/btn_Zoom.hpp"
#include "game/mechanisms/mirror.hpp"
#include "game/mechanisms/shakeRotate.hpp"
#include "game/core/shelf_catalogue.hpp"
#include "game/shell/Panel_Main_Menu2.hpp"
#include "game/shell/polica_oruzja.hpp"
#include "game/shell/save_load_GlobalSettings.hpp"
#include "game/shell/start_init.hpp"
#include "game/toolbar/_toolScript.hpp"

namespace game {

namespace {

constexpr std::string_view kClone = "(Clone)";
constexpr std::string_view kIcons = "scene_gun/Menu_Guns/";

void set_active(const eng::Ref<>& ref, bool active) {
  if (eng::Object* o = ref.object()) o->set_active(active);
}

bool active_in_hierarchy(const eng::Ref<>& ref) {
  eng::Object* o = ref.object();
  return o && o->active_in_hierarchy();
}

eng::Camera* main_camera(eng::World& world) {
  return world.find_component<eng::Camera>("Main Camera");
}

}  // namespace

// Goes by name alone: an object with the marker anywhere in its name is destroyed, so an
// instantiated object that has to survive a sweep must be renamed first.
void destroy_clones(eng::World& world) {
  for (eng::Object* o : world.objects())
    if (o->name().find(kClone) != std::string::npos) world.destroy(o);
}

void main_init::describe(eng::ClassTable<main_init>& t) {
  t.shared("_unlimitAmmo", &Shared::_unlimitAmmo)
      .shared("advOnStart", &Shared::advOnStart)
      .shared("checkKontrole_b", &Shared::checkKontrole_b)
      .field("oruzja", &main_init::oruzja)
      .field("Sound_Effects", &main_init::Sound_Effects)
      .field("Particle_Media_Effect", &main_init::Particle_Media_Effect)
      .field("Init1", &main_init::Init1)
      .field("InitMenu", &main_init::InitMenu)
      .field("InitMain", &main_init::InitMain)
      .field("InitMenuMain", &main_init::InitMenuMain)
      .field("PanelMediaMenu", &main_init::PanelMediaMenu)
      .field("PanelSettings", &main_init::PanelSettings)
      .field("MasterParentDrag", &main_init::MasterParentDrag)
      .field("Tips", &main_init::Tips)
      .message("init_obj_after_settings", &main_init::init_obj_after_settings)
      .message("btn_menu_back", &main_init::btn_menu_back)
      .message("provereZaFlash", &main_init::provereZaFlash)
      .routine("Init", &main_init::Init)
      .routine("HideBanner", &main_init::HideBanner)
      .routine("SetButtons", &main_init::SetButtons)
      .routine("IE_init_obj_after_settings", &main_init::IE_init_obj_after_settings);
}

// [SECTION] activation

void main_init::on_activate() {
  start_routine("Init");
  // Runs alongside Init, and both test and set `advOnStart`, so a change to the waits in one
  // affects the other.
  start_routine("HideBanner");
  invoke("provereZaFlash", 0.05f);
}

// The flag is class-wide and can hold a value from an earlier component, so each new one starts it
// at false.
void main_init::on_first_frame() { state<main_init>().advOnStart = false; }

eng::Routine main_init::Init() {
  co_await eng::end_of_frame();
  auto& shared = state<main_init>();
  if (shared.advOnStart) {
    world().log().normal("TREBA REKLAMA");
  } else {
    host_bridge(world()).Zuvovod_Reklame();
    co_await eng::seconds(0.5f);
    shared.advOnStart = true;
  }

  eng::Object* holder = find("MasterParent");
  M_Parent = holder;
  if (!holder) co_return;
  // The gun is expected to be the holder's first child; SetButtons and btn_menu_back look for it
  // there too. The old one therefore has to go before the new one is attached.
  if (eng::Object* previous = holder->child(0)) world().destroy(previous);

  if (!build_gun(*holder)) co_return;
  if (!lay_out_toolbar()) co_return;
  start_routine("SetButtons");
  // The players must exist before the settings are applied, because init_obj_after_settings is
  // what starts or stops them.
  create_ambient_players();
  init_obj_after_settings();
  co_await eng::seconds(0.3f);
}

bool main_init::build_gun(eng::Object& holder) {
  eng::TemplateRef chosen;
  // A name left here takes precedence over the menu position, which is then not read at all.
  const std::string& shelf_name = state<polica_oruzja>().izabrano;
  if (!shelf_name.empty()) {
    // A gun off the more-weapons shelf: its own row of the shelf table gives its template, title and toolbar.
    const auto shelf = shelf_guns(world().resources());
    const ShelfGun* gun = find_shelf_gun(shelf, shelf_name);
    if (!gun) {
      world().log().warning("no shelf gun " + shelf_name);
      return false;
    }
    world().log().normal("Izabrano oruzje s police " + gun->name);
    title_ = gun->title;
    toolbar_ = gun->toolbar;
    chosen = eng::TemplateRef{gun->template_path};
  } else {
    // The stored position is not a gun index but a place in the user's gun order. With an order of
    // 4, 0, 7 and position 2, the gun is index 7, "Paintball_gun_8".
    int position = read(world(), keys::menu_pozicija);
    const auto& order = state<save_load_GlobalSettings>().vr_Oruzja;
    if (position < 0 || position >= static_cast<int>(order.size())) {
      world().log().warning("menu position " + std::to_string(position) + " has no gun in the gun order");
      return false;
    }
    int gun = order[static_cast<std::size_t>(position)];
    pom_indeks_oruzja = gun;
    world().log().normal("Izabrano oruzje " + std::to_string(gun));
    // The range test comes first so that a negative index never reaches the casts. `oruzja` is
    // filled separately from the catalogue and may be shorter or have empty entries, so both are
    // tested as well.
    if (!is_gun_index(gun) || gun >= static_cast<int>(oruzja.size()) ||
        oruzja[static_cast<std::size_t>(gun)].path.empty()) {
      world().log().warning("gun index " + std::to_string(gun) + " has no template");
      return false;
    }
    title_ = std::string(gun_name(gun));
    // Buttons count from 1 and `toolbar_` from 0: catalogue row 7 shows buttons 1 to 4, which sets
    // entries 0 to 3.
    for (int i = 1; i <= 9; ++i) toolbar_[static_cast<std::size_t>(i - 1)] = shows_toolbar_button(gun, i);
    chosen = oruzja[static_cast<std::size_t>(gun)];
  }

  // These two are class-wide, so without a reset the new gun would start with the previous gun's
  // values.
  state<gizmo>().repetiranje = false;
  state<btn_Zoom>().zoom_ratio = 0;
  eng::Camera* camera = main_camera(world());
  if (!camera) return false;
  camera->size = 5;
  holder.set_local_position({0, 0, -3});
  eng::Object* drag = find("MasterParent_drag");
  if (!drag) return false;
  drag->set_position({0, 0, 1});
  // Has to come before instantiate, as the new gun may carry the marker until it is renamed below
  // and would be swept away with the rest.
  destroy_clones(world());

  eng::Object* instance = world().instantiate(chosen, {0, 0, -1}, eng::Quat{});
  if (!instance) return false;
  go_GUN = instance;
  // Renamed, so that later "(Clone)" sweeps leave the gun itself alone.
  std::string name = instance->name();
  if (auto at = name.find(kClone); at != std::string::npos) name.erase(at, kClone.size());
  instance->set_name(name);
  float template_scale = instance->local_scale().x;

  // fit_gun_to_screen left the previous gun's scale on the holder. It is cleared before the new
  // gun is attached, and the fitting is applied only afterwards.
  holder.set_local_scale({1, 1, 1});
  instance->set_parent(&holder, true);
  fit_gun_to_screen(holder, template_scale);
  return true;
}

void main_init::fit_gun_to_screen(eng::Object& holder, float s) {
  float aspect = static_cast<float>(world().screen_width()) / static_cast<float>(world().screen_height());
  // The factor is 1 at 16:9 and changes as much as the aspect does: 4:3 gives about 0.56 and 2:1
  // about 1.22.
  float k = aspect - 1.7777778f + 1;
  holder.set_local_scale({k, k, k});
  eng::Object* gun = go_GUN.object();
  if (!gun) return;
  // Corrects the gun on top of the holder's factor, with the template's x scale used for both
  // axes. Aspects from 1.4 to 1.75 match no branch and keep the template's own scale; exactly 2.0
  // falls to the last one.
  if (aspect > 1.75f && aspect < 2.0f)
    gun->set_local_scale({s * 0.91f, s * 0.9f, 1});
  else if (aspect < 1.4f)
    gun->set_local_scale({s * 1.1f, s * 1.11f, 1});
  else if (aspect >= 2.0f)
    gun->set_local_scale({s * 0.78f, s * 0.8f, 1});
}

bool main_init::lay_out_toolbar() {
  eng::Object* panel = find("panel_gun_menu");
  panel_gun_meny = panel;
  if (!panel) return false;
  eng::Object* title = panel->find_child("txt_gun_name");
  auto* title_text = title ? title->get<eng::UiText>() : nullptr;
  if (!title_text) return false;
  title_text->set_text(title_);

  // One object with this tag anywhere in the world switches the whole toolbar to the other icon
  // names: button 4 gets "003" instead of "03".
  const bool flint = world().find_with_tag("flint") != nullptr;
  float y = -100;
  for (int i = 1; i <= 9; ++i) {
    eng::Object* button = panel->find_child("btn_gun_meny_" + std::to_string(i));
    auto* image = button ? button->get<eng::UiImage>() : nullptr;
    // One missing button fails the whole layout, and Init then ends before the settings are
    // applied.
    if (!image) return false;
    if (!toolbar_[static_cast<std::size_t>(i - 1)]) {
      image->set_sprite(world().resources().sprite(std::string(kIcons) + "xx"));
      button->set_active(false);
      continue;
    }
    button->set_active(true);
    image->set_sprite(world().resources().sprite(std::string(kIcons) + (flint ? "00" : "0") + std::to_string(i - 1)));
    // FIRE, the largest, stays in the corner where the thumb rests; the others stack down the left edge.
    if (i == 1) continue;
    // `y` advances only for buttons that are shown, so hidden ones leave no gap. With buttons 1, 2
    // and 4 shown, 2 lands at -100 and 4 at -150.
    eng::Vec3& at = button->ensure_rect().anchored_position;
    at = {at.x, y, at.z};
    y -= 50;
  }
  return true;
}

void main_init::create_ambient_players() {
  // Init runs at every activation; without this test each one would add another set of players to
  // the object.
  if (!source_Sound_Effects.empty()) return;
  for (const eng::SoundRef& clip : Sound_Effects) {
    auto* player = world().add_component<eng::SoundSource>(object());
    player->clip = clip;
    player->loop = true;
    player->play_on_awake = false;
    source_Sound_Effects.push_back(player);
  }
}

eng::Routine main_init::SetButtons() {
  eng::Object* holder = find("MasterParent");
  if (!holder) co_return;
  // Switched off and on so that the holder and the new gun under it are activated afresh before
  // the toolbar calls below.
  holder->set_active(false);
  holder->set_active(true);
  co_await eng::seconds(0.3f);
  // Looked up again because the holder or the gun may have gone during the wait.
  holder = find("MasterParent");
  eng::Object* gun = holder ? holder->child(0) : nullptr;
  auto* toolbar = gun ? gun->get<_toolScript>() : nullptr;
  if (!toolbar) co_return;
  toolbar->FIRE(1);
  toolbar->RELOAD(1);
  toolbar->LOCK(1);
  toolbar->CLIP(1);
  toolbar->AttGrenade(1);
  toolbar->Silencer(1);
  toolbar->GunStock(1);
  toolbar->FrontHandle(1);
  toolbar->RammingRod(1);
}

eng::Routine main_init::HideBanner() {
  co_await eng::seconds(0.11f);
  auto& shared = state<main_init>();
  // While the flag is unset the banner is hidden after 0.11 + 0.5 = 0.61 seconds, otherwise after
  // 0.11.
  if (!shared.advOnStart) {
    co_await eng::seconds(0.5f);
    shared.advOnStart = true;
  }
  host_bridge(world()).HideBanner();
}

// [SECTION] settings

void main_init::init_obj_after_settings() {
  auto& shared = state<main_init>();
  shared.checkKontrole_b = read(world(), keys::checkKontrole);
  const auto& flags = shared.checkKontrole_b;
  eng::Object* camera_object = find("Main Camera");
  auto* camera = camera_object ? camera_object->get<eng::Camera>() : nullptr;
  if (!camera) return;
  camera->background = eng::Color{0, 0, 0, 1};

  eng::Object* backdrop_object = camera_object->child(0);
  auto* backdrop = backdrop_object ? backdrop_object->get<eng::SpriteRenderer>() : nullptr;
  // Leaving here, or at the camera test above, also skips sounds, speed, effects and ammunition,
  // which then keep their earlier state.
  if (!backdrop) return;
  // Neither backdrop chosen: the camera's "range" child, a dim paintball range under everything, even the device
  // camera's picture, stands in for a black void behind the gun.
  if (flag(flags, 14))
    backdrop->set_sprite(world().resources().sprite(std::string(kIcons) + "blur"));
  else if (flag(flags, 15))
    backdrop->set_sprite(world().resources().sprite(std::string(kIcons) + "blur2"));

  // Entry i is the settings flag for player i, so this order has to match that of `Sound_Effects`.
  // The size test in the loop allows for fewer clips than flags.
  const int ambient_flags[] = {6, 7, 8, 9, 18};
  for (std::size_t i = 0; i < std::size(ambient_flags) && i < source_Sound_Effects.size(); ++i) {
    eng::SoundSource* player = source_Sound_Effects[i];
    if (!flag(flags, ambient_flags[i])) {
      player->stop();
      continue;
    }
    if (i == 1) player->volume = 0.3f;
    player->play();
  }

  // A slider at 20 gives normal speed and higher values are capped there. 15 gives 0.75, slower
  // but not counted as slow motion; 10 gives 0.5, which is below 0.55 and is.
  float speed = read(world(), keys::slider) / 20;
  bool slow_motion = false;
  if (speed > 1)
    speed = 1;
  else
    slow_motion = speed < 0.55f;
  state<shakeRotate>().slowMotion = slow_motion;
  // This entry follows from the slider, whatever the store held for it, and is changed only in the
  // shared copy.
  shared.checkKontrole_b[2] = slow_motion;
  world().set_time_scale(speed);
  // Has to follow set_time_scale, because it reads the scale back from the world.
  slowdown();

  // The flags run downwards: effect 0 goes with flag 12, effect 2 with flag 10.
  const int effect_flags[] = {12, 11, 10};
  for (std::size_t i = 0; i < std::size(effect_flags) && i < Particle_Media_Effect.size(); ++i)
    set_active(Particle_Media_Effect[i], flag(flags, effect_flags[i]));

  shared._unlimitAmmo = flag(flags, 5);
  start_routine("IE_init_obj_after_settings");
}

eng::Routine main_init::IE_init_obj_after_settings() {
  co_await eng::end_of_frame();
  // Read from the shared flags after the wait, so if the settings are applied twice in one frame
  // the later values count.
  state<mirror>().mirorBool = flag(state<main_init>().checkKontrole_b, 3);
}

void main_init::slowdown() {
  float scale = world().time().scale;
  // Repeated calls at an unchanged speed leave the players' pitch alone.
  if (scale == lastScale) return;
  lastScale = scale;
  // Pitch follows the speed but stops at 0.5: a scale of 0.75 gives 0.75, and 0.25 gives 0.5.
  for (eng::SoundSource* player : world().components<eng::SoundSource>()) player->set_pitch(std::max(scale, 0.5f));
}

// [SECTION] flash, back key, way back

void main_init::provereZaFlash() {
  start_init* menu = state<start_init>().Instance.get();
  if (!menu) return;
  menu->FlashTurnedOn = read(world(), keys::FlashUkljucen);
  if (state<start_init>().hasCameraPremission) {
    // A stored value other than 0 or 1 leaves the check marks as they were.
    if (menu->FlashTurnedOn == 1 || menu->FlashTurnedOn == 0) {
      set_active(menu->check1, menu->FlashTurnedOn == 1);
      set_active(menu->check2, menu->FlashTurnedOn == 1);
    }
    return;
  }
  set_active(menu->check1, false);
  set_active(menu->check2, false);
  menu->FlashTurnedOn = 0;
  // The stored choice is overwritten too, so the flash stays off until a granted permission or
  // another setting writes 1.
  write(world(), keys::FlashUkljucen, 0);
  world().store().save();
}

void main_init::on_frame() {
  if (!world().input().back_pressed()) return;
  // One press closes one layer: the media panel first, then the settings, and only then the gun
  // itself.
  if (active_in_hierarchy(PanelMediaMenu)) {
    set_active(PanelMediaMenu, false);
    return;
  }
  if (active_in_hierarchy(PanelSettings)) {
    set_active(PanelSettings, false);
    set_active(MasterParentDrag, true);
    return;
  }
  // Must be worked out before btn_menu_back, which deactivates InitMain and would make this false.
  // For a shelf gun that call opens the gun menu itself, so it is not opened a second time here.
  const bool from_shelf = !state<polica_oruzja>().izabrano.empty() && active_in_hierarchy(InitMain);
  btn_menu_back();
  if (!from_shelf) show_gun_menu();
}

void main_init::btn_menu_back() {
  const bool from_shelf = !state<polica_oruzja>().izabrano.empty() && active_in_hierarchy(InitMain);
  // The menu runs at normal speed, whatever the slider set for the gun.
  world().set_time_scale(1);
  eng::Object* holder = find("MasterParent");
  if (holder && holder->child(0)) world().destroy(holder->child(0));
  if (eng::Camera* camera = main_camera(world()))
    camera->size = static_cast<double>(camera->aspect()) >= 1.55 ? 5.f : 4.2f;
  destroy_clones(world());
  set_active(Init1, true);
  set_active(InitMenu, true);
  set_active(InitMain, false);
  set_active(InitMenuMain, false);
  // A shelf gun goes back to the shelf it was taken from, which the gun menu still shows.
  if (from_shelf) show_gun_menu();
}

void main_init::show_gun_menu() {
  start_init* menu = state<start_init>().Instance.get();
  // Without the menu instance no panel is opened.
  if (!menu) return;
  set_active(menu->PanelMenu2, true);
  if (eng::Object* gun_menu = state<Panel_Main_Menu2>().Instance.object())
    world().send_message(gun_menu, "sakri_Menu1");
}

// Static, so _initScript_globalVar can pass the request on without a main_init instance.
void main_init::SarzerReklama(eng::World& world) { host_bridge(world).reklama_Home_NoAdmob(); }

}  // namespace game
